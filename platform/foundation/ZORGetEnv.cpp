#include "ZORGetEnv.h"

#include <cstdlib>

#if defined(_WIN32)
#  include <cstring>
#  include <string>

#  include "ZORResult.h"  // windows.h
#  include "ZORUtf8.h"

// The C runtime cannot hold a variable set to the empty text, so the process
// environment is read through the system's own call, which can. The wide form
// is used because the 8-bit one answers in the ANSI code page, not in UTF-8:
// an installation root outside ASCII would otherwise name no folder.
const char* ZORGetEnv(const char* name) {
  if (name == nullptr) return nullptr;
  thread_local std::string value;
  const std::u16string units = zor::DecodeUtf8(name, std::strlen(name));
  const std::wstring wideName(units.begin(), units.end());
  const wchar_t* wname = wideName.c_str();
  std::wstring wide;
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(wname, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
    value.clear();
    return value.c_str();
  }
  for (;;) {
    wide.assign(size, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD written = GetEnvironmentVariableW(wname, &wide[0], size);
    if (written == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
    if (written < size) {
      const std::u16string got(wide.begin(), wide.begin() + written);
      value = zor::EncodeUtf8(got.data(), got.size());
      return value.c_str();
    }
    size = written;  // the variable grew between the two calls
  }
}
#else
const char* ZORGetEnv(const char* name) { return name != nullptr ? std::getenv(name) : nullptr; }
#endif
