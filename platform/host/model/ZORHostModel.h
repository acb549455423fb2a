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

#include <cstdint>
#include <filesystem>
#include <string>

#include "ZORSimHost.h"

bool ZORLoadHostModel(const std::filesystem::path& file, ZORSimHost& host, std::string& error);
bool ZORLoadHostModelText(const std::string& text, ZORSimHost& host, std::string& error);

// Reads a model file safely: opened without blocking (a FIFO or a device never
// holds the caller), checked on the open handle to be a regular file of at
// most kZORModelFileSizeLimit bytes, and only then read, to its end but never
// beyond the limit. Sets text only when the status is Read. Detail, for
// CannotOpen and CannotRead, is what the system said, ready to append to a
// message (": reason" or " (error N)"; empty when it said nothing); Size, for
// TooLarge, the bytes found. Throws std::bad_alloc only; any thread.
constexpr std::uint64_t kZORModelFileSizeLimit = 64ull * 1024 * 1024;  // far above a scene of 100,000 types
enum class ZORModelFileStatus { Read, CannotOpen, Folder, NotRegular, TooLarge, CannotRead };
struct ZORModelFileReading {
  ZORModelFileStatus Status = ZORModelFileStatus::Read;
  std::uint64_t Size = 0;
  std::string Detail;
};
ZORModelFileReading ZORReadModelFile(const std::filesystem::path& file, std::string& text);
