// ZORPLMTypeId: the identifier of a PLM dictionary type, made of three texts
// that are kept exactly as given, in their order (a null pointer gives the
// empty text). What each text means belongs to the PLM dictionary; callers only
// choose which texts they pass in which place. A plain value, passed by value.
#pragma once

#include "ZORHostExport.h"
#include "ZORString.h"

class ZOR_HOST_API ZORPLMTypeId {
 public:
  ZORPLMTypeId(const char* first, const char* second, const char* third)
      : first_(first), second_(second), third_(third) {}

  const ZORString& First() const noexcept { return first_; }
  const ZORString& Second() const noexcept { return second_; }
  const ZORString& Third() const noexcept { return third_; }

  friend bool operator==(const ZORPLMTypeId& a, const ZORPLMTypeId& b) noexcept {
    return a.first_ == b.first_ && a.second_ == b.second_ && a.third_ == b.third_;
  }
  friend bool operator!=(const ZORPLMTypeId& a, const ZORPLMTypeId& b) noexcept { return !(a == b); }

 private:
  ZORString first_;
  ZORString second_;
  ZORString third_;
};
