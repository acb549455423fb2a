#include "ZORHostServicesModule.h"

#include <cstring>

#include "ZORKbeTypeProtectedServices.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace {

// One service stands for all: a module provides every one of them or the
// process does not load.
const void* ServiceAddress() {
  using Service = HRESULT (*)(const char*, ZORIType_var&);
  const Service service = &ZORKbeTypeProtectedServices::RetrieveKnowledgeType;
  // Function and object pointers have the same size on every platform built
  // here; copying the bits avoids a conversion that ISO C++ leaves open.
  static_assert(sizeof(Service) == sizeof(const void*), "function pointers differ from object pointers");
  const void* address = nullptr;
  std::memcpy(&address, &service, sizeof address);
  return address;
}

}  // namespace

const char* ZORHostServicesModuleName() { return ZOR_HOST_SERVICES_MODULE; }

std::string ZORHostServicesModulePath() {
  try {
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(ServiceAddress()), &module)) {
      return std::string();
    }
    wchar_t wide[32768];
    const DWORD length = GetModuleFileNameW(module, wide, static_cast<DWORD>(sizeof wide / sizeof wide[0]));
    if (length == 0 || length >= sizeof wide / sizeof wide[0]) return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string path(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), &path[0], bytes, nullptr, nullptr);
    return path;
#else
    Dl_info info{};
    if (dladdr(ServiceAddress(), &info) == 0 || info.dli_fname == nullptr) return std::string();
    return info.dli_fname;
#endif
  } catch (...) {
    return std::string();
  }
}
