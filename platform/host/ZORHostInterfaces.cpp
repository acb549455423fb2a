// The out-of-line destructors are the interfaces' key functions: they put each
// vtable and its type information in ZORHost once, for every module to share.
#include "ZORBaseUnknown.h"
#include "ZORIAdpPLMIdentificator.h"
#include "ZORIAdpType.h"
#include "ZORIKbeObject.h"
#include "ZORIPLMComponent.h"
#include "ZORIType.h"
#include "ZORITypeDictionary.h"

ZORBaseUnknown::~ZORBaseUnknown() = default;
ZORIType::~ZORIType() = default;
ZORIKbeObject::~ZORIKbeObject() = default;
ZORITypeDictionary::~ZORITypeDictionary() = default;
ZORIPLMComponent::~ZORIPLMComponent() = default;
ZORIAdpPLMIdentificator::~ZORIAdpPLMIdentificator() = default;
ZORIAdpType::~ZORIAdpType() = default;
