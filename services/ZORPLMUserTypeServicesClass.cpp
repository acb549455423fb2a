// The data-free parts of ZORPLMUserTypeServices: its assignment operators,
// which change nothing, and the marker by which a host recognises the library.
#include "ZORPLMUserTypeServices.h"

ZORPLMUserTypeServices& ZORPLMUserTypeServices::operator=(const ZORPLMUserTypeServices&) { return *this; }
ZORPLMUserTypeServices& ZORPLMUserTypeServices::operator=(ZORPLMUserTypeServices&&) { return *this; }

extern "C" int ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices() { return 1; }
