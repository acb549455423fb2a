// Export macro of the ZORPLMUserTypeServices shared library.
//
// Only the functions of the two exported service classes and the marker carry
// it. Inside the library (and in whatever links its objects directly, such as
// the unit tests) it exports; for every other consumer it imports on Windows.
#pragma once

#if defined(_WIN32)
#  if defined(ZORPLMUserTypeServices_EXPORTS)
#    define ExportedByZORPLMUserTypeServices __declspec(dllexport)
#  else
#    define ExportedByZORPLMUserTypeServices __declspec(dllimport)
#  endif
#else
#  define ExportedByZORPLMUserTypeServices __attribute__((visibility("default")))
#endif
