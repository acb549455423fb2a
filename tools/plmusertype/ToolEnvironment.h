// The installation roots the tool works with, and where each came from.
//
// The library reads its roots from the process environment ("ADL_ODT_IN", one
// override root taken whole, then the ";"-separated items of "ZORInstallPath").
// The tool's --root and --override options are written into those variables
// before the first catalogue is touched, so that the library, the foundation's
// message search and the tool's own readers all see the same roots. The roots
// are then read back with the library's own search path function (on a cache
// of the tool's, so nothing process-wide is filled early).
//
// Call ApplyRootOptions once, on the main thread, before any other work.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plmusertype {

struct RootOptions {
  std::vector<std::string> Roots;       // --root, in order
  std::optional<std::string> Override;  // --override
};

struct SearchRoot {
  std::string Text;    // exactly as the library takes it
  std::string Origin;  // "ADL_ODT_IN", "--override", "ZORInstallPath" or "--root"
  bool IsOverride = false;
};

// What the environment sets that the search path does not hold, and why.
struct IgnoredRoot {
  std::string Text;    // the value as given
  std::string Origin;  // "ADL_ODT_IN", "--override" or "ZORInstallPath"
  std::string Reason;
};

// Whether the library ignores an override root of this text (the platform's
// rule, ZORIsIgnoredOverrideRoot): one that holds ";" could not be told apart
// from two roots of a path list.
bool OverrideRootIgnored(const std::string& overrideRoot);

// The ignored values of "ADL_ODT_IN" and "ZORInstallPath", in that order.
std::vector<IgnoredRoot> IgnoredRoots();

// Checks the options (every root named; no ";" in a --root, which
// "ZORInstallPath" could not carry, nor in --override, which the library would
// ignore) and writes them into the environment. On a problem returns false and
// sets error to one line. A root that does not exist is no problem here: it is
// warned about as every other source's (RootSurvey.h).
bool ApplyRootOptions(const RootOptions& options, std::string& error);

// The roots in search order, as the library reads them now.
std::vector<SearchRoot> CurrentSearchPath();

// Sets (or, for nullopt, removes) a variable of the process environment in
// the form ZORGetEnv reads it (on Windows through the system call, so that an
// empty value and text outside ASCII survive).
void SetProcessVariable(const std::string& name, const std::optional<std::string>& value);

}  // namespace plmusertype
