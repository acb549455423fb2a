// Export macro of the module's own functions, those that are not host services
// (here MyHostServicesLiveObjects, for the host program's checks).
//
// The host services themselves are exported by the contract's headers
// (ZOR_HOST_SERVICES_API, with ZOR_HOST_SERVICES_EXPORTS defined while building
// this module). Everything else the module defines stays hidden: it is built
// with hidden visibility, so a function of its own API must say so here.
#pragma once

#if defined(_WIN32)
#  if defined(MY_HOST_SERVICES_EXPORTS)
#    define MY_HOST_SERVICES_API __declspec(dllexport)
#  else
#    define MY_HOST_SERVICES_API __declspec(dllimport)
#  endif
#else
#  define MY_HOST_SERVICES_API __attribute__((visibility("default")))
#endif
