// Export macro of the ZORFoundation shared library.
//
// Building ZORFoundation itself (CMake defines ZORFoundation_EXPORTS) marks the
// declarations for export; every consumer sees them as imports on Windows and as
// default-visibility symbols elsewhere, since the project builds with hidden
// visibility by default.
#pragma once

#if defined(_WIN32)
#  if defined(ZORFoundation_EXPORTS)
#    define ZOR_FOUNDATION_API __declspec(dllexport)
#  else
#    define ZOR_FOUNDATION_API __declspec(dllimport)
#  endif
#else
#  define ZOR_FOUNDATION_API __attribute__((visibility("default")))
#endif
