// ZORIType: a knowledge type of the host's knowledge typing.
//
// What a host services module provides:
// - TypeName(): the type's name, as the typing services know it (the text
//   RetrieveKnowledgeType and FindTypeByName find it by).
// - DisplayName(): the name shown to users; the empty text when the type has
//   none.
// Both give a new value that the caller owns, never throw, and may be called
// from any thread on which the host services may be called.
#pragma once

#include "ZORBaseUnknown.h"
#include "ZORHostExport.h"
#include "ZORUnicodeString.h"

class ZOR_HOST_API ZORIType : public ZORBaseUnknown {
 public:
  static ZORInterfaceId InterfaceId() noexcept { return ZORInterfaceId{"ZORIType"}; }

  virtual ZORUnicodeString TypeName() const = 0;
  virtual ZORUnicodeString DisplayName() const = 0;

 protected:
  ~ZORIType() override;
};
