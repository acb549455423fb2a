#include "ZORRawCollPV.h"

ZORRawCollPV::ZORRawCollPV(int size) : ZORRawColl<void*>(size) {}
ZORRawCollPV::ZORRawCollPV(const ZORRawCollPV& other) = default;
ZORRawCollPV& ZORRawCollPV::operator=(const ZORRawCollPV& other) = default;
ZORRawCollPV::~ZORRawCollPV() = default;
