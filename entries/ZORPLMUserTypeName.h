// ZORPLMUserTypeName: the user type that a user type catalogue entry declares,
// held as the entry's catalogue text exactly as the catalogue gave it.
// Failure: copying the text throws std::bad_alloc when memory runs out, as
// everywhere in the entries layer.
#pragma once

#include "ZORResult.h"
#include "ZORString.h"

class ZORPLMUserTypeName {
 public:
  ZORPLMUserTypeName() = default;

  // Both always succeed and return 0.
  HRESULT Get(ZORString& out) const {
    out = Text;
    return S_OK;
  }
  HRESULT Set(const ZORString& in) {
    Text = in;
    return S_OK;
  }

 private:
  ZORString Text;
};
