#include "ZORPLMOldNewServices.h"

ZORPLMOldNewServices& ZORPLMOldNewServices::operator=(const ZORPLMOldNewServices&) { return *this; }
ZORPLMOldNewServices& ZORPLMOldNewServices::operator=(ZORPLMOldNewServices&&) { return *this; }
