// zorsim::Scene: the inside of a ZORSimHost: the definitions while the scene is
// built, the live objects once it is installed, the journal, and the model's
// answer to every host service.
//
// The service functions are what the static host services and the live
// objects' methods forward to. Each records the call, applies the injected
// effect and answers from the frozen model; none throws (memory exhaustion
// gives E_OUTOFMEMORY and writes nothing). They may run on several threads at
// once. Everything else (building, installing) is for the thread that owns the
// ZORSimHost.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZORIAdpPLMIdentificator_var.h"
#include "ZORIKbeObject_var.h"
#include "ZORITypeDictionary_var.h"
#include "ZORIType_var.h"
#include "ZORPLMID.h"
#include "ZORPLMTypeId.h"
#include "ZORSimDefinitions.h"
#include "ZORSimJournal.h"
#include "ZORSimObjects.h"

namespace zorsim {

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // --- Building (the owner's thread) ---
  ZORSimKnowledgeType& AddType(const std::string& name, bool specialization);
  ZORSimKnowledgeObject& AddKnowledgeObject(const std::string& name);
  ZORSimComponent& AddComponent(const std::string& name);
  ZORSimIdentificator& AddIdentificator(const std::string& name);
  ZORSimPLMID& AddPLMID(const std::string& text);
  ZORSimPLMType& AddPLMType(const std::string& first, const std::string& second, const std::string& third);
  void SetTypeDictionary(bool present);
  bool HasTypeDictionary() const noexcept { return withDictionary_; }
  // False, with an error recorded, once the scene is frozen.
  bool Changeable(const std::string& what);
  std::vector<std::string> Check() const;

  // --- Installation ---
  bool Install();
  void Uninstall() noexcept;
  bool IsInstalled() const noexcept;

  // --- Looking up live objects by name (for the owner; unknown: null + error) ---
  LiveType* TypeNamed(const std::string& name) const;
  LiveKbeObject* KnowledgeObjectNamed(const std::string& name) const;
  LiveComponent* ComponentNamed(const std::string& name) const;
  LiveIdentificator* IdentificatorNamed(const std::string& name) const;

  Journal& GetJournal() noexcept { return journal_; }
  const Journal& GetJournal() const noexcept { return journal_; }
  std::vector<std::string> OutstandingReferences() const;

  // --- The host services ---
  HRESULT RetrieveKnowledgeType(const char* name, ZORIType_var& type);
  HRESULT RetrieveSpecializationType(const char* name, ZORIType_var& type);
  HRESULT GetIconName(const ZORIType_var& type, ZORUnicodeString& iconName, unsigned char flag);
  HRESULT GetObjectTypeToPresentInUI(const ZORIKbeObject_var& object, ZORIType_var& type);
  HRESULT GetValueAsString(const ZORIKbeObject_var& object, const ZORUnicodeString& attribute,
                           ZORUnicodeString& value);
  HRESULT GetPrimaryType(const ZORIKbeObject_var& object, ZORIType_var& type);
  HRESULT DoesObjectSupportsType(const ZORIKbeObject_var& object, const ZORIType_var& type,
                                 unsigned char& supported);
  HRESULT IsExposed(const ZORIAdpPLMIdentificator_var& identificator, unsigned char& exposed);
  HRESULT GetAdpIdentificatorFromPLMID(const ZORPLMID& plmId, ZORIAdpPLMIdentificator*& identificator);
  HRESULT CreatePLMObj(ZORIAdpPLMIdentificator* identificator, ZORBaseUnknown*& object);
  ZORITypeDictionary_var GetTypeDictionary();
  HRESULT GetAdpTypeFromPLMTypeId(const ZORPLMTypeId& typeId, ZORIAdpType*& type);
  HRESULT GetNLSValue(const ZORIAdpType* type, const ZORString& key, ZORUnicodeString& text);
  // Methods of the live objects.
  HRESULT FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type);
  HRESULT GetIdentificator(const LiveComponent& component, ZORIAdpPLMIdentificator*& identificator);
  ZORUnicodeString TypeName(const LiveType& type);
  ZORUnicodeString DisplayName(const LiveType& type);

 private:
  using PLMTypeKey = std::array<std::string, 3>;

  template <class Definition, class Make>
  Definition& Add(std::vector<std::unique_ptr<Definition>>& definitions, const std::string& label, std::string key,
                  Make make);
  void MakeLiveObjects();
  void Register(ZORBaseUnknown* unknown, Counted& object);
  // The live object behind an incoming pointer, when it is one of this scene's
  // of the kind expected; null otherwise (a foreign one is also an error).
  Counted* Find(const ZORBaseUnknown* unknown, Kind kind, const char* service);
  // The argument text that call records give a pointer.
  std::string Describe(const ZORBaseUnknown* unknown) const;
  void CheckOutNull(const void* out, const char* service);
  HRESULT RetrieveType(const char* service, const char* name, bool specialization, ZORIType_var& type);

  mutable Journal journal_;  // guarded inside; const inspection records errors too
  bool frozen_ = false;
  bool withDictionary_ = true;
  std::vector<std::string> buildErrors_;

  // Definitions, in the order they were made.
  std::vector<std::unique_ptr<ZORSimKnowledgeType>> typeDefinitions_;
  std::vector<std::unique_ptr<ZORSimKnowledgeObject>> objectDefinitions_;
  std::vector<std::unique_ptr<ZORSimComponent>> componentDefinitions_;
  std::vector<std::unique_ptr<ZORSimIdentificator>> identificatorDefinitions_;
  std::vector<std::unique_ptr<ZORSimPLMID>> plmIdDefinitions_;
  std::vector<std::unique_ptr<ZORSimPLMType>> plmTypeDefinitions_;
  std::unordered_map<std::string, void*> definitionByKey_;  // each definition by its kind and name

  // Live objects, made once by the first successful Install.
  bool made_ = false;
  std::vector<std::unique_ptr<LiveType>> types_;
  std::unique_ptr<LiveDictionary> dictionary_;
  std::vector<std::unique_ptr<LiveKbeObject>> objects_;
  std::vector<std::unique_ptr<LiveComponent>> components_;
  std::vector<std::unique_ptr<LiveIdentificator>> identificators_;
  std::vector<std::unique_ptr<LivePLMType>> plmTypes_;
  std::map<std::string, LiveType*> typeByName_;
  std::map<std::string, LiveKbeObject*> objectByName_;
  std::map<std::string, LiveComponent*> componentByName_;
  std::map<std::string, LiveIdentificator*> identificatorByName_;
  std::map<std::string, LiveIdentificator*> identificatorByPLMID_;  // null: known, without one
  std::map<PLMTypeKey, LivePLMType*> plmTypeByKey_;
  std::unordered_map<const ZORBaseUnknown*, Counted*> registry_;
};

// The scene that the static host services answer from; null when none is
// installed. Safe to read from any thread.
Scene* CurrentScene() noexcept;

}  // namespace zorsim
