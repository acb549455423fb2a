// Export macro of the simulated host's scene-building interface (ZORSimHost and
// its definitions), which lives in the ZORSimHost shared library beside the
// simulated host's binding of the static host services.
//
// Building ZORSimHost itself (CMake defines ZORSimHost_EXPORTS) marks the
// declarations for export; every consumer sees them as imports on Windows and
// as default-visibility symbols elsewhere.
#pragma once

#if defined(_WIN32)
#  if defined(ZORSimHost_EXPORTS)
#    define ZOR_SIM_HOST_API __declspec(dllexport)
#  else
#    define ZOR_SIM_HOST_API __declspec(dllimport)
#  endif
#else
#  define ZOR_SIM_HOST_API __attribute__((visibility("default")))
#endif
