// The library's side of the whole-process comparison: a host process that
// links the library, asks getUserTypeKbeInstance once for one user type (the
// first call loads the user type catalogue of the installation that
// ZORInstallPath names) and exits, so that the library's unload is part of
// the run.
//
//   process_library <name> [--no-call | --quick-exit | --twice | --late]
//
// --no-call     starts and exits without calling the library (what the process
//               costs before any catalogue is read);
// --quick-exit  ends with _exit(0) right after the call, skipping the unload:
//               the run's time after the call is then the kernel's share of
//               the exit alone, and the difference to a normal run is the
//               library's teardown;
// --twice       asks getUserTypeKbeInstance twice for the user type (what a
//               second lookup adds to the process);
// --late        asks getUserType once for the late type <name> instead (the
//               first call loads the late type catalogue).
// Exit status 0 when the user type (or late type) was found (names and values handed out),
// 2 when it was not, 1 on a usage error. Prints ZorProcessReport's line.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "ZORPLMUserTypeServices.h"
#include "ZORProcessReport.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: process_library <name> [--no-call | --quick-exit | --twice | --late]\n");
    return 1;
  }
  bool call = true;
  bool quickExit = false;
  int lookups = 1;
  bool late = false;
  if (argc == 3 && std::strcmp(argv[2], "--no-call") == 0) {
    call = false;
  } else if (argc == 3 && std::strcmp(argv[2], "--quick-exit") == 0) {
    quickExit = true;
  } else if (argc == 3 && std::strcmp(argv[2], "--twice") == 0) {
    lookups = 2;
  } else if (argc == 3 && std::strcmp(argv[2], "--late") == 0) {
    late = true;
  } else if (argc == 3) {
    std::fprintf(stderr, "process_library: unknown option %s\n", argv[2]);
    return 1;
  }
  bool found = true;
  if (call && late) {
    ZORString userType;
    found = ZORPLMOldNewServices::getUserType(ZORString(argv[1]), userType) == S_OK;
  } else if (call) {
    for (int i = 0; i < lookups; ++i) {
      ZORListValZORString* names = nullptr;
      ZORListValZORString* values = nullptr;
      const HRESULT result = ZORPLMOldNewServices::getUserTypeKbeInstance(ZORString(argv[1]), names, values);
      found = found && result == S_OK && names != nullptr && values != nullptr;
      delete names;
      delete values;
    }
  }
  ZorProcessReport();
  if (!found) {
    std::fprintf(stderr, "process_library: no entry declares %s\n", argv[1]);
    return 2;
  }
  if (quickExit) _exit(0);
  return 0;
}
