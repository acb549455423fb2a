// The answers of a simulated host scene to the host services: record the call,
// apply the injected effect, answer from the frozen model.
//
// The model's own answers: a found object or value is written and gives S_OK;
// nothing to give is E_FAIL with nothing written; a null (or foreign) object
// or name where one is needed is E_INVALIDARG with nothing written. Every
// write comes after the last allocation that could fail, so memory exhaustion
// (E_OUTOFMEMORY) never leaves a half-written call.
#include <new>

#include "ZORSimScene.h"

namespace zorsim {

namespace {

// Runs a service body and turns whatever it throws into a result code, so no exception leaves
// through the noexcept boundary, where it would end the process. The bad_alloc handler has to
// stand before the catch-all: in the other order memory exhaustion would be reported as E_FAIL
// instead of E_OUTOFMEMORY.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Building a std::string from a null pointer is undefined, so a null name becomes the word "null"
// in the journal.
std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string("null"); }

}  // namespace

// Gives the journal text of an argument. The pointer only serves as a key into registry_ and is
// never dereferenced, so an object that does not belong to this scene can be described as
// "foreign" without touching it.
std::string Scene::Describe(const ZORBaseUnknown* unknown) const {
  if (unknown == nullptr) return "null";
  const auto found = registry_.find(unknown);
  if (found == registry_.end()) return "foreign";
  return found->second->GetKind() == Kind::Dictionary ? found->second->Label() : found->second->Name();
}

// Turns a host pointer into the scene's own object, or null when it may not be used. The callers
// static_cast the result to the live class of the kind they asked for, and the kind test here is
// what makes that cast valid.
Counted* Scene::Find(const ZORBaseUnknown* unknown, Kind kind, const char* service) {
  // A null argument is answered without a journal error; the caller's E_INVALIDARG is the only
  // sign of it.
  if (unknown == nullptr) return nullptr;
  const auto found = registry_.find(unknown);
  // The end test must come first, since an end iterator has no object whose kind could be asked.
  if (found == registry_.end() || found->second->GetKind() != kind) {
    journal_.Error(std::string(service) + ": given an object that is no " + KindText(kind) + " of this scene");
    return nullptr;
  }
  return found->second;
}

// Only reports: the service goes on afterwards and may still overwrite the pointer. Callers run it
// before they look at the effect, so the mistake is journalled even when the call is made to write
// nothing.
void Scene::CheckOutNull(const void* out, const char* service) {
  if (out != nullptr) {
    journal_.Error(std::string(service) + ": the out-parameter was not passed null (its reference would be lost)");
  }
}

// Both name lookups share typeByName_, and the flag picks the test that the found type must pass.
// A name known only as a specialization therefore gives E_FAIL from the knowledge lookup and S_OK
// from the specialization lookup; a null name gives E_INVALIDARG from either.
HRESULT Scene::RetrieveType(const char* service, const char* name, bool specialization, ZORIType_var& type) {
  return Guarded([&] {
    const Effect effect = journal_.Record(service, {Text(name)});
    // When the effect forbids writing, the model is not consulted: the effect is handed S_OK as
    // the model's code and the handle stays as the caller passed it.
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (name != nullptr) {
      hr = E_FAIL;
      const auto found = typeByName_.find(name);
      if (found != typeByName_.end()) {
        const ZORSimKnowledgeType& d = found->second->Definition();
        if (specialization ? d.IsSpecializationLookup() : d.IsKnowledgeLookup()) {
          type = ZORIType_var(found->second->Unknown());
          hr = S_OK;
        }
      }
    }
    return effect.Result(hr);
  });
}

HRESULT Scene::RetrieveKnowledgeType(const char* name, ZORIType_var& type) {
  return RetrieveType("RetrieveKnowledgeType", name, false, type);
}

HRESULT Scene::RetrieveSpecializationType(const char* name, ZORIType_var& type) {
  return RetrieveType("RetrieveSpecializationType", name, true, type);
}

HRESULT Scene::GetIconName(const ZORIType_var& type, ZORUnicodeString& iconName, unsigned char flag) {
  return Guarded([&] {
    // The call is recorded before the type is checked, so calls with a null or foreign type appear
    // in the journal too. to_string promotes the flag to int, so a flag of 1 is recorded as the
    // digit "1" and not as a control character. The flag has no influence on the answer.
    const Effect effect = journal_.Record("GetIconName", {Describe(type.Get()), std::to_string(flag)});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live = static_cast<LiveType*>(Find(type.Get(), Kind::Type, "GetIconName"))) {
      hr = E_FAIL;
      if (live->Definition().HasIcon()) {
        // The text is built in a local first, so that if its allocation throws, iconName still
        // holds what the caller passed.
        ZORUnicodeString icon(live->Definition().IconName().c_str());
        iconName = std::move(icon);
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

HRESULT Scene::GetObjectTypeToPresentInUI(const ZORIKbeObject_var& object, ZORIType_var& type) {
  return Guarded([&] {
    const Effect effect = journal_.Record("GetObjectTypeToPresentInUI", {Describe(object.Get())});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live = static_cast<LiveKbeObject*>(
            Find(object.Get(), Kind::KnowledgeObject, "GetObjectTypeToPresentInUI"))) {
      hr = E_FAIL;
      // A knowledge object may have no presented type; that is E_FAIL, unlike the E_INVALIDARG for
      // an object that Find turned down.
      if (live->presented != nullptr) {
        type = ZORIType_var(live->presented->Unknown());
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

HRESULT Scene::GetValueAsString(const ZORIKbeObject_var& object, const ZORUnicodeString& attribute,
                                ZORUnicodeString& value) {
  return Guarded([&] {
    // The conversion runs before Record because the journal needs the 8-bit name. If it throws,
    // the call returns an error without leaving a journal entry.
    const std::string name = attribute.ConvertToChar().Bytes();
    const Effect effect = journal_.Record("GetValueAsString", {Describe(object.Get()), name});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live =
            static_cast<LiveKbeObject*>(Find(object.Get(), Kind::KnowledgeObject, "GetValueAsString"))) {
      hr = E_FAIL;
      const auto& attributes = live->Definition().Attributes();
      const auto found = attributes.find(name);
      if (found != attributes.end()) {
        ZORUnicodeString text(found->second.c_str());
        value = std::move(text);
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

// Reads a field of its own, so a scene can give one object a primary type that differs from its
// presented type.
HRESULT Scene::GetPrimaryType(const ZORIKbeObject_var& object, ZORIType_var& type) {
  return Guarded([&] {
    const Effect effect = journal_.Record("GetPrimaryType", {Describe(object.Get())});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live = static_cast<LiveKbeObject*>(Find(object.Get(), Kind::KnowledgeObject, "GetPrimaryType"))) {
      hr = E_FAIL;
      if (live->primary != nullptr) {
        type = ZORIType_var(live->primary->Unknown());
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

HRESULT Scene::DoesObjectSupportsType(const ZORIKbeObject_var& object, const ZORIType_var& type,
                                      unsigned char& supported) {
  return Guarded([&] {
    const Effect effect = journal_.Record("DoesObjectSupportsType", {Describe(object.Get()), Describe(type.Get())});
    if (!effect.Writes()) return effect.Result(S_OK);
    // Both arguments are looked up before either is tested, so a call with two unsuitable objects
    // journals an error for each of them.
    const auto* live =
        static_cast<LiveKbeObject*>(Find(object.Get(), Kind::KnowledgeObject, "DoesObjectSupportsType"));
    const auto* liveType = static_cast<LiveType*>(Find(type.Get(), Kind::Type, "DoesObjectSupportsType"));
    HRESULT hr = E_INVALIDARG;
    if (live != nullptr && liveType != nullptr) {
      bool found = false;
      // Types are compared by address against the object's own list, and no base types are walked
      // here. With supported holding A and B, asking for B writes 1 and asking for C writes 0,
      // both with S_OK: "not supported" is an answer, not a failure.
      for (const LiveType* candidate : live->supported) found = found || candidate == liveType;
      supported = found ? 1 : 0;
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

HRESULT Scene::IsExposed(const ZORIAdpPLMIdentificator_var& identificator, unsigned char& exposed) {
  return Guarded([&] {
    const Effect effect = journal_.Record("IsExposed", {Describe(identificator.Get())});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live =
            static_cast<LiveIdentificator*>(Find(identificator.Get(), Kind::Identificator, "IsExposed"))) {
      exposed = live->Definition().IsExposed() ? 1 : 0;
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

// Hands out a raw pointer, so the caller receives a reference that it must release. An identifier
// without an entry leaves the pointer as it was.
HRESULT Scene::GetAdpIdentificatorFromPLMID(const ZORPLMID& plmId, ZORIAdpPLMIdentificator*& identificator) {
  return Guarded([&] {
    const Effect effect = journal_.Record("GetAdpIdentificatorFromPLMID", {plmId.Text().Bytes()});
    CheckOutNull(identificator, "GetAdpIdentificatorFromPLMID");
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_FAIL;
    const auto found = identificatorByPLMID_.find(plmId.Text().Bytes());
    // An entry may exist with a null identificator; it is answered like a missing one.
    if (found != identificatorByPLMID_.end() && found->second != nullptr) {
      found->second->AddRef();
      identificator = found->second;
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

// Despite its name it makes nothing new: each successful call hands out the same navigation object
// with one more reference, which the caller must release.
HRESULT Scene::CreatePLMObj(ZORIAdpPLMIdentificator* identificator, ZORBaseUnknown*& object) {
  return Guarded([&] {
    const Effect effect = journal_.Record("CreatePLMObj", {Describe(identificator)});
    CheckOutNull(object, "CreatePLMObj");
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live = static_cast<LiveIdentificator*>(Find(identificator, Kind::Identificator, "CreatePLMObj"))) {
      hr = E_FAIL;
      if (live->navigation != nullptr) {
        live->navigation->AddRef();
        object = live->navigation->Unknown();
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

// There is no result code to return, so a null handle stands for every way of having no
// dictionary: an effect that forbids writing, a scene without one, or an exception.
ZORITypeDictionary_var Scene::GetTypeDictionary() {
  try {
    const Effect effect = journal_.Record("GetTypeDictionary", {});
    if (!effect.Writes() || !dictionary_) return ZORITypeDictionary_var();
    return ZORITypeDictionary_var(dictionary_->Unknown());
  } catch (...) {
    return ZORITypeDictionary_var();
  }
}

HRESULT Scene::GetAdpTypeFromPLMTypeId(const ZORPLMTypeId& typeId, ZORIAdpType*& type) {
  return Guarded([&] {
    // All three parts form the key, so a type is found only when each of them matches.
    PLMTypeKey key{typeId.First().Bytes(), typeId.Second().Bytes(), typeId.Third().Bytes()};
    const Effect effect = journal_.Record("GetAdpTypeFromPLMTypeId", {key[0], key[1], key[2]});
    CheckOutNull(type, "GetAdpTypeFromPLMTypeId");
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_FAIL;
    const auto found = plmTypeByKey_.find(key);
    if (found != plmTypeByKey_.end()) {
      // The entry is used without a null test, so plmTypeByKey_ must hold live objects only.
      found->second->AddRef();
      type = found->second;
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

// A type that is null, foreign or of another kind gives E_INVALIDARG; a valid type without a text
// for the key gives E_FAIL. In both cases text is left alone.
HRESULT Scene::GetNLSValue(const ZORIAdpType* type, const ZORString& key, ZORUnicodeString& text) {
  return Guarded([&] {
    const Effect effect = journal_.Record("GetNLSValue", {Describe(type), key.Bytes()});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_INVALIDARG;
    if (const auto* live = static_cast<LivePLMType*>(Find(type, Kind::PLMType, "GetNLSValue"))) {
      hr = E_FAIL;
      const auto& values = live->Definition().NLSValues();
      const auto found = values.find(key.Bytes());
      if (found != values.end()) {
        ZORUnicodeString value(found->second.c_str());
        text = std::move(value);
        hr = S_OK;
      }
    }
    return effect.Result(hr);
  });
}

// Searches the same map as RetrieveType but asks whether the type is in the dictionary, so a name
// can be found by one service and missed by the other.
HRESULT Scene::FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) {
  return Guarded([&] {
    const std::string text = name.ConvertToChar().Bytes();
    const Effect effect = journal_.Record("FindTypeByName", {text});
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_FAIL;
    const auto found = typeByName_.find(text);
    if (found != typeByName_.end() && found->second->Definition().IsInDictionary()) {
      type = ZORIType_var(found->second->Unknown());
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

// The component arrives as a live scene object, so no registry check is needed and E_INVALIDARG
// cannot arise from the model.
HRESULT Scene::GetIdentificator(const LiveComponent& component, ZORIAdpPLMIdentificator*& identificator) {
  return Guarded([&] {
    const Effect effect = journal_.Record("GetIdentificator", {component.Name()});
    CheckOutNull(identificator, "GetIdentificator");
    if (!effect.Writes()) return effect.Result(S_OK);
    HRESULT hr = E_FAIL;
    if (component.identificator != nullptr) {
      component.identificator->AddRef();
      identificator = component.identificator;
      hr = S_OK;
    }
    return effect.Result(hr);
  });
}

// The effect that Record returns is not used here: the call is journalled and the name is given
// regardless. With no code to return, an exception ends in a default string.
ZORUnicodeString Scene::TypeName(const LiveType& type) {
  try {
    journal_.Record("TypeName", {type.Name()});
    return ZORUnicodeString(type.Name().c_str());
  } catch (...) {
    return ZORUnicodeString();
  }
}

// The journal entry carries the type's name, not the display name that is returned, so entries
// stay tied to the type.
ZORUnicodeString Scene::DisplayName(const LiveType& type) {
  try {
    journal_.Record("DisplayName", {type.Name()});
    return ZORUnicodeString(type.Definition().DisplayName().c_str());
  } catch (...) {
    return ZORUnicodeString();
  }
}

}  // namespace zorsim
