// The simulated host that the host-backed commands ask the library about: the
// scene of a model file (--model, read by ReadModelFile; format in
// "plmusertype help model"), or an empty scene without one. The scene is installed for the rest of the process
// once loaded, so that the host services the library calls answer from it.
//
// Also the sentinels that tell whether a service wrote an out-parameter: texts
// that no host answer can produce (a lone UTF-16 surrogate, a byte that is not
// UTF-8), so that "left untouched" is told apart from "set to empty".
// One scene per process, on the main thread.
#pragma once

#include <memory>
#include <string>

#include "ZORIType_var.h"
#include "ZORSimHost.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

namespace plmusertype {

// Loads and installs the scene. On failure returns null and sets error to one line.
std::unique_ptr<ZORSimHost> InstallHostScene(const std::string& modelFile, std::string& error);

ZORUnicodeString UnicodeSentinel();
ZORString TextSentinel();
inline bool Written(const ZORUnicodeString& value) { return value != UnicodeSentinel(); }
inline bool Written(const ZORString& value) { return value != TextSentinel(); }

// The type's name, empty for a null handle.
std::string TypeNameOf(const ZORIType_var& type);

}  // namespace plmusertype
