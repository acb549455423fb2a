/*
 * Gives the live objects their identity, reference counting and interface queries, and forwards
 * their other methods to the scene, which holds the model and the journal. A successful query adds
 * a reference to the object it hands out, and the caller gives that back through Release. Counting
 * never destroys anything, so a count of 0 is an ordinary state.
 */
#include "ZORSimObjects.h"

#include "ZORSimScene.h"

namespace zorsim {

const char* KindText(Kind kind) noexcept {
  switch (kind) {
    case Kind::Type: return "knowledge type";
    case Kind::Dictionary: return "type dictionary";
    case Kind::KnowledgeObject: return "knowledge object";
    case Kind::Component: return "component";
    case Kind::Identificator: return "identificator";
    case Kind::PLMType: return "PLM dictionary type";
  }
  return "object";
}

std::string Counted::Label() const {
  // The dictionary is made with an empty name, so its label is the kind alone, without quotes.
  if (kind_ == Kind::Dictionary) return KindText(kind_);
  return std::string(KindText(kind_)) + " \"" + name_ + "\"";
}

// Returns the count after the addition, but 0 while it is not positive: after one extra release
// the count goes from -1 to 0, and 0 is returned.
unsigned int Counted::Add() noexcept {
  const int now = count_.fetch_add(1, std::memory_order_acq_rel) + 1;
  return now > 0 ? static_cast<unsigned int>(now) : 0U;
}

unsigned int Counted::Give() noexcept {
  const int now = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The count stays negative instead of being reset, so a later AddRef makes up for the extra
  // release and the final accounting shows the difference.
  if (now < 0) {
    // The scene owns the object: an extra release is the caller's fault, is
    // recorded, and frees nothing.
    try {
      // Building the text or storing it may run out of memory, and an exception leaving this
      // noexcept function would end the process.
      scene_.GetJournal().Error("over-release: " + Label() + " was released with no reference outstanding");
    } catch (...) {
    }
    return 0U;
  }
  return static_cast<unsigned int>(now);
}

namespace {

// The answer of an object that offers ZORBaseUnknown and one interface.
template <class Interface>
HRESULT OfferOnly(Interface* self, const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  if (id == ZORBaseUnknown::InterfaceId() || id == Interface::InterfaceId()) {
    ZORBaseUnknown* const unknown = self;
    // The reference is taken before the pointer is handed out and belongs to the caller.
    unknown->AddRef();
    object = unknown;
    return S_OK;
  }
  // A refused query clears the output, so no stale pointer is left to be released.
  object = nullptr;
  return E_NOINTERFACE;
}

}  // namespace

LiveType::LiveType(Scene& scene, const ZORSimKnowledgeType& definition)
    : Counted(scene, Kind::Type, definition.Name()), definition_(definition) {}

HRESULT LiveType::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  return OfferOnly<ZORIType>(this, id, object);
}

ZORUnicodeString LiveType::TypeName() const { return GetScene().TypeName(*this); }
ZORUnicodeString LiveType::DisplayName() const { return GetScene().DisplayName(*this); }

LiveDictionary::LiveDictionary(Scene& scene) : Counted(scene, Kind::Dictionary, std::string()) {}

HRESULT LiveDictionary::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  return OfferOnly<ZORITypeDictionary>(this, id, object);
}

HRESULT LiveDictionary::FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) {
  return GetScene().FindTypeByName(name, type);
}

LiveKbeObject::LiveKbeObject(Scene& scene, const ZORSimKnowledgeObject& definition)
    : Counted(scene, Kind::KnowledgeObject, definition.Name()), definition_(definition) {}

HRESULT LiveKbeObject::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  return OfferOnly<ZORIKbeObject>(this, id, object);
}

// Unlike the other objects made from a definition, a component keeps only the name, so whoever
// links it has to supply the definition again.
LiveComponent::LiveComponent(Scene& scene, const ZORSimComponent& definition)
    : Counted(scene, Kind::Component, definition.Name()) {}

HRESULT LiveComponent::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  if (id == ZORIKbeObject::InterfaceId()) {
    // Whether a component offers this interface depends on its link, not on its class.
    if (knowledge == nullptr) {
      object = nullptr;
      return E_NOINTERFACE;
    }
    // The knowledge object stands for the component: the reference is its.
    knowledge->AddRef();
    object = knowledge->Unknown();
    return S_OK;
  }
  return OfferOnly<ZORIPLMComponent>(this, id, object);
}

HRESULT LiveComponent::GetIdentificator(ZORIAdpPLMIdentificator*& out) {
  return GetScene().GetIdentificator(*this, out);
}

LiveIdentificator::LiveIdentificator(Scene& scene, const ZORSimIdentificator& definition)
    : Counted(scene, Kind::Identificator, definition.Name()), definition_(definition) {}

HRESULT LiveIdentificator::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  return OfferOnly<ZORIAdpPLMIdentificator>(this, id, object);
}

LivePLMType::LivePLMType(Scene& scene, const ZORSimPLMType& definition)
    : Counted(scene, Kind::PLMType, definition.Label()), definition_(definition) {}

HRESULT LivePLMType::QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
  return OfferOnly<ZORIAdpType>(this, id, object);
}

}  // namespace zorsim
