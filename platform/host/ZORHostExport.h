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
// - ZOR_HOST_BINDING_API: the static host services (ZORKbeTypeProtectedServices,
//   ZORPLMID::GetAdpIdentificatorFromPLMID, ...). ZORHost declares them but does
//   not define them: the host binding does, a module of its own that the
//   library is linked against (the simulated host ZORSimHost by default, see
//   docs/host-guide.md). Whoever builds a binding defines
//   ZOR_HOST_BINDING_EXPORTS for its sources.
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
#  if defined(ZOR_HOST_BINDING_EXPORTS)
#    define ZOR_HOST_BINDING_API __declspec(dllexport)
#  else
#    define ZOR_HOST_BINDING_API __declspec(dllimport)
#  endif
#else
#  define ZOR_HOST_API __attribute__((visibility("default")))
#  define ZOR_HOST_BINDING_API __attribute__((visibility("default")))
#endif
