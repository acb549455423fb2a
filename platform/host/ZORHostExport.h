// Export macro of the ZORHost shared library.
//
// Building ZORHost itself (CMake defines ZORHost_EXPORTS) marks the declarations
// for export; every consumer sees them as imports on Windows and as
// default-visibility symbols elsewhere, since the project builds with hidden
// visibility by default. Interfaces carry the macro too: their vtables and type
// information live in ZORHost, so that an object implemented outside it (a
// test's own object, a real host binding) links against the same ones.
#pragma once

#if defined(_WIN32)
#  if defined(ZORHost_EXPORTS)
#    define ZOR_HOST_API __declspec(dllexport)
#  else
#    define ZOR_HOST_API __declspec(dllimport)
#  endif
#else
#  define ZOR_HOST_API __attribute__((visibility("default")))
#endif
