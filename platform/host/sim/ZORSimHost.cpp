/*
 * Gives tests one front door to a scene that it owns and to that scene's journal. Building,
 * checking, installation and object lookup go to the scene, while injections, call records and
 * errors go to the journal. An injection is first matched against the list of known services, so a
 * wrong name becomes a recorded error and not a rule that silently never applies. The usual order
 * is to build, install, fetch objects and call the library, then let every handle go before the
 * host is destroyed.
 */
#include "ZORSimHost.h"

#include <algorithm>

#include "impl/ZORSimScene.h"

namespace {

// Services that are recorded but return no result code, so there is nothing to replace. Names here
// must also stand in Services(), from which IsInjectable subtracts them.
const char* const kNotInjectable[] = {"TypeName", "DisplayName"};

}  // namespace

ZORSimHost::ZORSimHost() : scene_(new zorsim::Scene()) {}

// Defined here because deleting the scene needs its complete type, which users of the header see
// only as a forward declaration.
ZORSimHost::~ZORSimHost() = default;

ZORSimKnowledgeType& ZORSimHost::AddKnowledgeType(const std::string& name) { return scene_->AddType(name, false); }
ZORSimKnowledgeType& ZORSimHost::AddSpecializationType(const std::string& name) {
  return scene_->AddType(name, true);
}
ZORSimKnowledgeObject& ZORSimHost::AddKnowledgeObject(const std::string& name) {
  return scene_->AddKnowledgeObject(name);
}
ZORSimComponent& ZORSimHost::AddComponent(const std::string& name) { return scene_->AddComponent(name); }
ZORSimIdentificator& ZORSimHost::AddIdentificator(const std::string& name) { return scene_->AddIdentificator(name); }
ZORSimPLMID& ZORSimHost::AddPLMID(const std::string& text) { return scene_->AddPLMID(text); }
ZORSimPLMType& ZORSimHost::AddPLMType(const std::string& first, const std::string& second, const std::string& third) {
  return scene_->AddPLMType(first, second, third);
}

ZORSimHost& ZORSimHost::WithoutTypeDictionary() {
  scene_->SetTypeDictionary(false);
  return *this;
}
bool ZORSimHost::HasTypeDictionary() const { return scene_->HasTypeDictionary(); }

std::vector<std::string> ZORSimHost::Check() const { return scene_->Check(); }

bool ZORSimHost::Install() { return scene_->Install(); }
void ZORSimHost::Uninstall() { scene_->Uninstall(); }
bool ZORSimHost::IsInstalled() const { return scene_->IsInstalled(); }

ZORIType_var ZORSimHost::Type(const std::string& name) const {
  // The null test must come before Unknown(), which is called through the pointer. An unknown name
  // therefore gives an empty handle, and the same pattern serves the other two handle lookups.
  zorsim::LiveType* const live = scene_->TypeNamed(name);
  return live != nullptr ? ZORIType_var(live->Unknown()) : ZORIType_var();
}

ZORIKbeObject_var ZORSimHost::KnowledgeObject(const std::string& name) const {
  zorsim::LiveKbeObject* const live = scene_->KnowledgeObjectNamed(name);
  return live != nullptr ? ZORIKbeObject_var(live->Unknown()) : ZORIKbeObject_var();
}

// Unlike the handle lookups, this passes out a bare pointer. A caller that releases it without
// first taking a reference upsets the count that OutstandingReferences() compares.
ZORIPLMComponent* ZORSimHost::Component(const std::string& name) const { return scene_->ComponentNamed(name); }

ZORIAdpPLMIdentificator_var ZORSimHost::Identificator(const std::string& name) const {
  zorsim::LiveIdentificator* const live = scene_->IdentificatorNamed(name);
  return live != nullptr ? ZORIAdpPLMIdentificator_var(live->Unknown()) : ZORIAdpPLMIdentificator_var();
}

namespace {

// Shared gate of the three injection functions. On false the caller must drop the request, as the
// reason is already in the error list.
bool CanInject(zorsim::Journal& journal, const std::string& service) {
  if (ZORSimHost::IsInjectable(service)) return true;
  journal.Error("injection ignored: \"" + service + "\" is no service that can be told what to do");
  return false;
}

}  // namespace

void ZORSimHost::Fail(const std::string& service, HRESULT code, const std::string& firstArgument) {
  if (CanInject(scene_->GetJournal(), service)) {
    scene_->GetJournal().Inject(service, zorsim::Mode::FailWithoutWriting, code, firstArgument);
  }
}

void ZORSimHost::WriteNothing(const std::string& service, const std::string& firstArgument) {
  if (CanInject(scene_->GetJournal(), service)) {
    // S_OK is fixed here, which imitates a service that claims success but leaves its outputs
    // untouched.
    scene_->GetJournal().Inject(service, zorsim::Mode::SucceedWithoutWriting, S_OK, firstArgument);
  }
}

void ZORSimHost::WriteAndReturn(const std::string& service, HRESULT code, const std::string& firstArgument) {
  if (CanInject(scene_->GetJournal(), service)) {
    // The code is passed on unexamined, so a success code other than S_OK can be tried as well as
    // a failure.
    scene_->GetJournal().Inject(service, zorsim::Mode::WriteAndReturn, code, firstArgument);
  }
}

void ZORSimHost::ClearInjections() { scene_->GetJournal().ClearInjections(); }

const std::vector<std::string>& ZORSimHost::Services() {
  // Built once, on the first call, and then shared by reference. A new service has to be listed
  // here before it can be injected, spelt exactly as its calls are recorded.
  static const std::vector<std::string> services = {
      "RetrieveKnowledgeType", "RetrieveSpecializationType", "GetIconName", "GetObjectTypeToPresentInUI",
      "GetValueAsString", "GetPrimaryType", "DoesObjectSupportsType", "IsExposed", "GetAdpIdentificatorFromPLMID",
      "CreatePLMObj", "GetTypeDictionary", "GetAdpTypeFromPLMTypeId", "GetNLSValue", "FindTypeByName",
      "GetIdentificator", "TypeName", "DisplayName"};
  return services;
}

bool ZORSimHost::IsInjectable(const std::string& service) {
  const auto& services = Services();
  // Unknown names are refused first, then the exceptions: "GetIconName" passes both tests,
  // "TypeName" fails the second and "geticonname" the first, since case counts.
  if (std::find(services.begin(), services.end(), service) == services.end()) return false;
  return std::find(std::begin(kNotInjectable), std::end(kNotInjectable), service) == std::end(kNotInjectable);
}

// The records are returned by value, so a caller can keep or walk through its list while other
// threads go on making calls.
std::vector<ZORSimCall> ZORSimHost::Calls() const { return scene_->GetJournal().Calls(); }
std::vector<ZORSimCall> ZORSimHost::Calls(const std::string& service) const {
  return scene_->GetJournal().Calls(service);
}
int ZORSimHost::CallCount(const std::string& service) const { return scene_->GetJournal().CallCount(service); }
void ZORSimHost::ClearCalls() { scene_->GetJournal().ClearCalls(); }

std::vector<std::string> ZORSimHost::OutstandingReferences() const { return scene_->OutstandingReferences(); }
std::vector<std::string> ZORSimHost::Errors() const { return scene_->GetJournal().Errors(); }
void ZORSimHost::ClearErrors() { scene_->GetJournal().ClearErrors(); }
