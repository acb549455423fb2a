// ZORPLMID: a PLM identifier, a plain value that names one PLM object.
//
// This platform layer holds the identifier as 8-bit text; the empty text is
// the null identifier. Copies are independent; one object may be read from
// several threads at once.
//
// GetAdpIdentificatorFromPLMID(plmId, identificator): the caller passes a null
// pointer. When the host knows an identificator for plmId, it is written there
// with one reference that the caller releases once, and the result is a
// success code. Otherwise the result is a failure code and `identificator` is
// left as passed. Never throws.
#pragma once

#include "ZORHostExport.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORResult.h"
#include "ZORString.h"

class ZOR_HOST_SERVICES_API ZORPLMID {
 public:
  ZORPLMID() = default;
  explicit ZORPLMID(const char* text) : text_(text) {}
  explicit ZORPLMID(const ZORString& text) : text_(text) {}

  const ZORString& Text() const noexcept { return text_; }
  bool IsNull() const noexcept { return text_.IsEmpty(); }

  friend bool operator==(const ZORPLMID& a, const ZORPLMID& b) noexcept { return a.text_ == b.text_; }
  friend bool operator!=(const ZORPLMID& a, const ZORPLMID& b) noexcept { return a.text_ != b.text_; }

  static HRESULT GetAdpIdentificatorFromPLMID(const ZORPLMID& plmId, ZORIAdpPLMIdentificator*& identificator);

 private:
  ZORString text_;
};
