// The model file reader: builds a simulated host scene from a JSON description
// (the format is in platform/host/MODEL.md).
//
// Both functions add the file's definitions to `host`, which has not been
// installed; they do not install it. They return true when the whole model
// was read and the scene passes ZORSimHost::Check(). On failure they return
// false and set `error` to one message that says where the problem is (for a
// file, starting with its path); `host` may then hold part of the model and is
// to be thrown away. The reading is strict: a field the format does not
// define, a value of the wrong kind, a repeated field and an unknown name are
// all errors. ZORLoadHostModel opens the file without blocking and reads it
// only when the open handle is a regular file of at most 64 MiB. Nothing is
// thrown. One call per host, on the host's thread.
#pragma once

#include <filesystem>
#include <string>

#include "ZORSimHost.h"

bool ZORLoadHostModel(const std::filesystem::path& file, ZORSimHost& host, std::string& error);
bool ZORLoadHostModelText(const std::string& text, ZORSimHost& host, std::string& error);
