// A minimal host services module: every static service of the contract, over a
// host that knows two knowledge types ("Bolt" and "Nut") and a type dictionary
// that finds them. Everything else it does not know, and says so with a
// failure code, writing nothing.
//
// Built as the module the library imports the services from: libZORHostServices.so.1
// (ZORHostServices.dll on Windows), with ZOR_HOST_SERVICES_EXPORTS and
// MY_HOST_SERVICES_EXPORTS defined and hidden visibility. A real host replaces
// the table below by its own knowledge typing, and each service by a call to
// the host's own service of that name.
//
// Rules every service here keeps:
// - it throws nothing (the library calls it from code that must not unwind);
// - on failure it returns a negative code and leaves every out-parameter as the
//   caller passed it;
// - a handle out-parameter (ZORIType_var&) is assigned, which gives back the
//   handle's old reference; a raw pointer out-parameter (ZORIAdpType*& ...)
//   receives one reference, which the caller releases once;
// - any thread may call it: the objects count references atomically and the
//   table never changes.
#include <atomic>
#include <cstring>
#include <new>

#include "MyHostServices.h"
#include "ZORHost.h"

namespace {

std::atomic<int> liveObjects{0};

// What this host knows of a knowledge type.
struct TypeEntry {
  const char* name;
  const char* displayName;
  const char* iconName;  // empty: the type has no icon
};

const TypeEntry kTypes[] = {
    {"Bolt", "Hex bolt", "I_Bolt"},
    {"Nut", "Nut", ""},
};

const TypeEntry* FindEntry(const char* name) {
  if (name == nullptr) return nullptr;
  for (const TypeEntry& entry : kTypes) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

// Reference counting shared by the module's objects: one reference when made,
// deleted by the last Release.
template <class Interface>
class Counted : public Interface {
 public:
  unsigned int AddRef() override { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  unsigned int Release() override {
    const unsigned int left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Counted() { liveObjects.fetch_add(1, std::memory_order_relaxed); }
  ~Counted() override { liveObjects.fetch_sub(1, std::memory_order_relaxed); }

  // QueryInterface for an object that offers Interface and ZORBaseUnknown: the
  // pointer written is the object seen through its ZORBaseUnknown base, with
  // one reference for the caller; anything else gets null and E_NOINTERFACE.
  HRESULT Answer(const ZORInterfaceId& id, ZORBaseUnknown*& object) {
    if (id == Interface::InterfaceId() || id == ZORBaseUnknown::InterfaceId()) {
      object = this;
      AddRef();
      return S_OK;
    }
    object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  std::atomic<unsigned int> references_{1};
};

class Type final : public Counted<ZORIType> {
 public:
  explicit Type(const TypeEntry& entry) : entry_(entry) {}
  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override { return Answer(id, object); }
  ZORUnicodeString TypeName() const override { return ZORUnicodeString(entry_.name); }
  ZORUnicodeString DisplayName() const override { return ZORUnicodeString(entry_.displayName); }

 private:
  const TypeEntry& entry_;
};

class Dictionary final : public Counted<ZORITypeDictionary> {
 public:
  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override { return Answer(id, object); }
  HRESULT FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) override;
};

// Assigns a new Type for `entry` to `type`. The handle takes its own reference
// (by a query), so the one the object was made with is given back at once.
HRESULT Hand(const TypeEntry& entry, ZORIType_var& type) {
  Type* const made = new (std::nothrow) Type(entry);
  if (made == nullptr) return E_OUTOFMEMORY;
  ZORIType_var handle(made);
  made->Release();
  if (handle == nullptr) return E_FAIL;
  type = handle;
  return S_OK;
}

HRESULT Dictionary::FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) {
  const TypeEntry* const entry = FindEntry(name.c_str());
  return entry != nullptr ? Hand(*entry, type) : E_FAIL;
}

}  // namespace

extern "C" int MyHostServicesLiveObjects() { return liveObjects.load(); }

// --- Knowledge typing -------------------------------------------------------

HRESULT ZORKbeTypeProtectedServices::RetrieveKnowledgeType(const char* name, ZORIType_var& type) {
  const TypeEntry* const entry = FindEntry(name);
  return entry != nullptr ? Hand(*entry, type) : E_FAIL;
}

// The flag selects the form of the icon name; the library always passes 1,
// which asks for the name the user interface shows the type's icon by. On
// failure nothing is written: the library hands its caller whatever the string
// holds, even when the code is a failure.
HRESULT ZORKbeTypeProtectedServices::GetIconName(const ZORIType_var& type, ZORUnicodeString& iconName,
                                                 unsigned char flag) {
  if (type == nullptr) return E_INVALIDARG;
  if (flag != 1) return E_INVALIDARG;
  const ZORUnicodeString name = type->TypeName();
  const TypeEntry* const entry = FindEntry(name.c_str());
  if (entry == nullptr || entry->iconName[0] == '\0') return E_FAIL;
  iconName = ZORUnicodeString(entry->iconName);
  return S_OK;
}

// Specializations are the PLM-specific sub-types; this host has none.
HRESULT ZORKbePLMNavSpecializationAccessPublicServices::RetrieveSpecializationType(const char* name,
                                                                                   ZORIType_var&) {
  return name != nullptr ? E_FAIL : E_INVALIDARG;
}

ZORITypeDictionary_var ZORGlobalFunctions::GetTypeDictionary() {
  Dictionary* const made = new (std::nothrow) Dictionary();
  if (made == nullptr) return ZORITypeDictionary_var();
  ZORITypeDictionary_var handle(made);  // the caller's reference
  made->Release();
  return handle;
}

// --- Knowledge objects ------------------------------------------------------
// This host hands out no knowledge object, so none can reach these: a real
// host reads its own object behind the handle.

HRESULT ZORKbeObjectAttrReadUIServices::GetObjectTypeToPresentInUI(const ZORIKbeObject_var& object, ZORIType_var&) {
  return object == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT ZORKbeObjectAttrReadServices::GetValueAsString(const ZORIKbeObject_var& object, const ZORUnicodeString&,
                                                       ZORUnicodeString&) {
  return object == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

HRESULT ZORKbeObjectTypeAccessProtectedServices::GetPrimaryType(const ZORIKbeObject_var& object, ZORIType_var&) {
  return object == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

// The handles come by value: each holds its own reference for the call.
HRESULT ZORKbeObjectTypeAccessProtectedServices::DoesObjectSupportsType(ZORIKbeObject_var object, ZORIType_var type,
                                                                        unsigned char&) {
  return object == nullptr || type == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

// --- PLM identification and navigation ---------------------------------------

HRESULT ZORKbePLMNavServices::IsExposed(const ZORIAdpPLMIdentificator_var& identificator, unsigned char&) {
  return identificator == nullptr ? E_INVALIDARG : E_NOTIMPL;
}

// `identificator` arrives null; on success it would receive one reference.
HRESULT ZORPLMID::GetAdpIdentificatorFromPLMID(const ZORPLMID& plmId, ZORIAdpPLMIdentificator*&) {
  return plmId.IsNull() ? E_INVALIDARG : E_FAIL;
}

// `identificator` stays the caller's; `object` arrives null and on success
// would receive one reference.
HRESULT ZORDPXNavPLMServices::CreatePLMObj(ZORIAdpPLMIdentificator* identificator, ZORBaseUnknown*&) {
  return identificator == nullptr ? E_INVALIDARG : E_FAIL;
}

// --- PLM dictionary -----------------------------------------------------------

// `type` arrives null; on success it would receive one reference.
HRESULT ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId, ZORIAdpType*&) { return E_FAIL; }

// No reference is taken on `type`. The empty key asks for the type's own text.
HRESULT ZORAdpProtectedDictionaryServices::GetNLSValue(const ZORIAdpType* type, const ZORString&,
                                                       ZORUnicodeString&) {
  return type == nullptr ? E_INVALIDARG : E_FAIL;
}
