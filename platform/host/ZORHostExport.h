// Export macros of the host platform layer.
//
// The layer is two kinds of module, and each kind of declaration says which
// module defines it:
//
// - ZOR_HOST_API: what the contract library ZORHost defines itself, the
//   interfaces (their vtables and type information, so that an object
//   implemented in any module, a test's own object or a real host's, shares
//   them) and the reference-counting handles. CMake defines ZORHost_EXPORTS
//   while building ZORHost.
// - ZOR_HOST_SERVICES_API: the static host services (ZORKbeTypeProtectedServices,
//   ZORPLMID::GetAdpIdentificatorFromPLMID, ...). ZORHost declares them but does
//   not define them: the host services module does, the one module that the
//   library imports them from, by its fixed name (ZORHostServices.dll on
//   Windows, libZORHostServices.so.1 elsewhere). The host provides that module;
//   the simulated host is one such module, for tests and tools. Whoever builds
//   one defines ZOR_HOST_SERVICES_EXPORTS for its sources.
//
// Every other module sees the declarations as imports on Windows and as
// default-visibility symbols elsewhere, since the project builds with hidden
// visibility by default.
#pragma once

#if defined(_WIN32)
#  if defined(ZORHost_EXPORTS)
#    define ZOR_HOST_API __declspec(dllexport)
#  else
#    define ZOR_HOST_API __declspec(dllimport)
#  endif
#  if defined(ZOR_HOST_SERVICES_EXPORTS)
#    define ZOR_HOST_SERVICES_API __declspec(dllexport)
#  else
#    define ZOR_HOST_SERVICES_API __declspec(dllimport)
#  endif
#else
#  define ZOR_HOST_API __attribute__((visibility("default")))
#  define ZOR_HOST_SERVICES_API __attribute__((visibility("default")))
#endif
