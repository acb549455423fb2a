#include "ZORGetEnv.h"

#include <cstdlib>

#if defined(_WIN32)
#  include <string>

#  include "ZORResult.h"  // windows.h

// The C runtime cannot hold a variable set to the empty text, so the process
// environment is read through the system's own call, which can.
const char* ZORGetEnv(const char* name) {
  if (name == nullptr) return nullptr;
  thread_local std::string value;
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
    value.clear();
    return value.c_str();
  }
  for (;;) {
    value.assign(size, '\0');
    const DWORD written = GetEnvironmentVariableA(name, &value[0], size);
    if (written == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
    if (written < size) {
      value.resize(written);
      return value.c_str();
    }
    size = written;  // the variable grew between the two calls
  }
}
#else
const char* ZORGetEnv(const char* name) { return name != nullptr ? std::getenv(name) : nullptr; }
#endif
