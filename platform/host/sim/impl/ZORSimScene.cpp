// Building, installing and accounting of a simulated host scene; the
// services' answers are in ZORSimSceneServices.cpp.
#include "ZORSimScene.h"

#include <algorithm>
#include <initializer_list>
#include <atomic>
#include <set>

namespace zorsim {

namespace {

// The scene is not owned here; its destructor takes it out of this slot.
std::atomic<Scene*> currentScene{nullptr};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The key of a definition: its kind, then each text with its length, so that
// no two different lists of texts give the same key.
std::string Key(char kind, std::initializer_list<const std::string*> texts) {
  // The lengths keep joined texts apart: with kind d, the texts "a", "bc" give "d1:a2:bc" while
  // "ab", "c" give "d2:ab1:c". The leading kind lets a type and a component share a name.
  std::string key(1, kind);
  for (const std::string* text : texts) {
    key += std::to_string(text->size());
    key += ':';
    key += *text;
  }
  return key;
}

}  // namespace

// The acquire load pairs with the exchange in Install, so a thread that sees the scene also sees
// the live objects made before it was published.
Scene* CurrentScene() noexcept { return currentScene.load(std::memory_order_acquire); }

// Runs before the members are destroyed, so the slot no longer points to this scene when its live
// objects go.
Scene::~Scene() { Uninstall(); }

bool Scene::Changeable(const std::string& what) {
  if (!frozen_) return true;
  journal_.Error("changed after Install (ignored): " + what);
  return false;
}

// Adds the definition that `make` creates, unless one of the same key (the
// kind and the name) is there already: that one is returned and the
// repetition is a build error. Keys are hashed, so a model of many
// definitions is built in linear time.
template <class Definition, class Make>
Definition& Scene::Add(std::vector<std::unique_ptr<Definition>>& definitions, const std::string& label,
                       std::string key, Make make) {
  // The answer is not used, because a reference has to be returned in either case. A definition
  // added after freezing gets no live object, since those are made only once.
  Changeable("added " + label);
  const auto existing = definitionByKey_.find(key);
  if (existing != definitionByKey_.end()) {
    buildErrors_.push_back(label + " is defined twice");
    // The cast is sound because the key starts with the kind letter, and each kind is kept with
    // one definition class only. The caller gets the first definition, so further settings go to
    // that one.
    return *static_cast<Definition*>(existing->second);
  }
  // Growing by hand gives room for at least 8, then 24, then 56 definitions. It is done before the
  // key is stored, so the map can't be left pointing to a definition that the vector failed to
  // take.
  if (definitions.size() == definitions.capacity()) definitions.reserve(2 * definitions.size() + 8);
  std::unique_ptr<Definition> made(make());
  Definition& definition = *made;
  definitionByKey_.emplace(std::move(key), &definition);
  definitions.push_back(std::move(made));  // room reserved: cannot fail
  return definition;
}

ZORSimKnowledgeType& Scene::AddType(const std::string& name, bool specialization) {
  return Add(typeDefinitions_, "knowledge type " + Quoted(name), Key('t', {&name}),
             [&] { return new ZORSimKnowledgeType(*this, name, specialization); });
}

ZORSimKnowledgeObject& Scene::AddKnowledgeObject(const std::string& name) {
  return Add(objectDefinitions_, "knowledge object " + Quoted(name), Key('o', {&name}),
             [&] { return new ZORSimKnowledgeObject(*this, name); });
}

ZORSimComponent& Scene::AddComponent(const std::string& name) {
  return Add(componentDefinitions_, "component " + Quoted(name), Key('c', {&name}),
             [&] { return new ZORSimComponent(*this, name); });
}

ZORSimIdentificator& Scene::AddIdentificator(const std::string& name) {
  return Add(identificatorDefinitions_, "identificator " + Quoted(name), Key('i', {&name}),
             [&] { return new ZORSimIdentificator(*this, name); });
}

ZORSimPLMID& Scene::AddPLMID(const std::string& text) {
  // The definition is still added, so the caller has something to work on, but the build error
  // makes Check report a problem and Install refuse.
  if (text.empty()) buildErrors_.push_back("a PLM identifier has the empty text, which is the null identifier");
  return Add(plmIdDefinitions_, "PLM identifier " + Quoted(text), Key('p', {&text}),
             [&] { return new ZORSimPLMID(*this, text); });
}

ZORSimPLMType& Scene::AddPLMType(const std::string& first, const std::string& second, const std::string& third) {
  // The three texts identify the type together, so two types may share one or two of them.
  return Add(plmTypeDefinitions_, "PLM dictionary type " + Quoted(first + "|" + second + "|" + third),
             Key('d', {&first, &second, &third}), [&] { return new ZORSimPLMType(*this, first, second, third); });
}

void Scene::SetTypeDictionary(bool present) {
  if (Changeable(present ? "type dictionary given" : "type dictionary taken away")) withDictionary_ = present;
}

// Returns the errors collected while building, followed by every link that names something
// undefined; an empty list means the scene can be made live. Links are checked here and not when
// they are set, so definitions may refer to others that are added later.
std::vector<std::string> Scene::Check() const {
  std::vector<std::string> problems = buildErrors_;
  std::set<std::string> types, objects, components, identificators;
  for (const auto& d : typeDefinitions_) types.insert(d->Name());
  for (const auto& d : objectDefinitions_) objects.insert(d->Name());
  for (const auto& d : componentDefinitions_) components.insert(d->Name());
  for (const auto& d : identificatorDefinitions_) identificators.insert(d->Name());

  // Empty names mean "none" for every link but the types of an object, which
  // say so with their own flags (a type may be called "").
  const auto refersTo = [&](const std::string& who, const char* what, const std::string& name,
                            const std::set<std::string>& known, bool present) {
    // The caller decides whether the link is set at all, because an empty name can be a real one
    // for types.
    if (present && known.count(name) == 0) problems.push_back(who + ": unknown " + what + " " + Quoted(name));
  };
  for (const auto& d : objectDefinitions_) {
    const std::string who = "knowledge object " + Quoted(d->Name());
    for (const auto& type : d->SupportedTypes()) refersTo(who, "supported type", type, types, true);
    refersTo(who, "primary type", d->PrimaryTypeName(), types, d->HasPrimaryType());
    refersTo(who, "presented type", d->PresentedTypeName(), types, d->HasPresentedType());
  }
  for (const auto& d : componentDefinitions_) {
    const std::string who = "component " + Quoted(d->Name());
    refersTo(who, "knowledge object", d->KnowledgeObjectName(), objects, !d->KnowledgeObjectName().empty());
    refersTo(who, "identificator", d->IdentificatorName(), identificators, !d->IdentificatorName().empty());
  }
  for (const auto& d : identificatorDefinitions_) {
    refersTo("identificator " + Quoted(d->Name()), "navigation object (component)", d->NavigationObjectName(),
             components, !d->NavigationObjectName().empty());
  }
  for (const auto& d : plmIdDefinitions_) {
    refersTo("PLM identifier " + Quoted(d->Text()), "identificator", d->IdentificatorName(), identificators,
             !d->IdentificatorName().empty());
  }
  return problems;
}

// Makes the live objects on the first success of Check, then tries to claim the single slot for
// the current scene. Each problem found goes to the journal and leaves the scene unfrozen, so
// missing definitions can be added before another try. A repetition stays in the build errors and
// fails each later try too.
bool Scene::Install() {
  if (IsInstalled()) return true;
  // Skipped when the scene is installed again: the same live objects come back, with the reference
  // counts they had.
  if (!made_) {
    const std::vector<std::string> problems = Check();
    if (!problems.empty()) {
      for (const auto& problem : problems) journal_.Error("install: " + problem);
      return false;
    }
    MakeLiveObjects();
    made_ = true;
    frozen_ = true;
  }
  Scene* expected = nullptr;
  // The exchange succeeds only on an empty slot, so two scenes can't both be installed. Losing
  // here leaves this scene made and frozen, and a later call retries just this step.
  if (!currentScene.compare_exchange_strong(expected, this, std::memory_order_acq_rel)) {
    journal_.Error("install: another simulated host scene is installed");
    return false;
  }
  return true;
}

void Scene::Uninstall() noexcept {
  Scene* expected = this;
  // Clears the slot only if it holds this scene, so destroying a scene that was never installed
  // doesn't remove another one. The live objects and the journal stay available for inspection.
  currentScene.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

bool Scene::IsInstalled() const noexcept { return CurrentScene() == this; }

// The key is the pointer callers hold and the value is the counting part of the same object. The
// two are separate base classes and their addresses can differ, so the map is needed to get from
// one to the other.
void Scene::Register(ZORBaseUnknown* unknown, Counted& object) { registry_[unknown] = &object; }

// Works in two passes: first every object is made and entered in the maps, then the links are
// filled in. A component and an identificator may refer to each other, so neither could be linked
// fully while it is being made.
void Scene::MakeLiveObjects() {
  for (const auto& d : typeDefinitions_) {
    types_.push_back(std::make_unique<LiveType>(*this, *d));
    // The map can keep a plain pointer because the vector holds unique_ptr: growing it moves the
    // owners, not the objects.
    typeByName_[d->Name()] = types_.back().get();
    Register(types_.back()->Unknown(), *types_.back());
  }
  if (withDictionary_) {
    dictionary_ = std::make_unique<LiveDictionary>(*this);
    Register(dictionary_->Unknown(), *dictionary_);
  }
  for (const auto& d : objectDefinitions_) {
    objects_.push_back(std::make_unique<LiveKbeObject>(*this, *d));
    objectByName_[d->Name()] = objects_.back().get();
    Register(objects_.back()->Unknown(), *objects_.back());
  }
  for (const auto& d : componentDefinitions_) {
    components_.push_back(std::make_unique<LiveComponent>(*this, *d));
    componentByName_[d->Name()] = components_.back().get();
    Register(components_.back()->Unknown(), *components_.back());
  }
  for (const auto& d : identificatorDefinitions_) {
    identificators_.push_back(std::make_unique<LiveIdentificator>(*this, *d));
    identificatorByName_[d->Name()] = identificators_.back().get();
    Register(identificators_.back()->Unknown(), *identificators_.back());
  }
  for (const auto& d : plmTypeDefinitions_) {
    plmTypes_.push_back(std::make_unique<LivePLMType>(*this, *d));
    plmTypeByKey_[PLMTypeKey{d->First(), d->Second(), d->Third()}] = plmTypes_.back().get();
    Register(plmTypes_.back()->Unknown(), *plmTypes_.back());
  }

  // Check() has made sure that every name below is known.
  for (const auto& object : objects_) {
    const ZORSimKnowledgeObject& d = object->Definition();
    for (const auto& name : d.SupportedTypes()) object->supported.push_back(typeByName_.at(name));
    if (d.HasPrimaryType()) object->primary = typeByName_.at(d.PrimaryTypeName());
    if (d.HasPresentedType()) object->presented = typeByName_.at(d.PresentedTypeName());
  }
  // Goes by index because a live component doesn't keep its definition. Both vectors have the same
  // order, as the first pass made one component for each definition in turn.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    const ZORSimComponent& d = *componentDefinitions_[i];
    if (!d.KnowledgeObjectName().empty()) components_[i]->knowledge = objectByName_.at(d.KnowledgeObjectName());
    if (!d.IdentificatorName().empty()) components_[i]->identificator = identificatorByName_.at(d.IdentificatorName());
  }
  for (const auto& identificator : identificators_) {
    const std::string& navigation = identificator->Definition().NavigationObjectName();
    if (!navigation.empty()) identificator->navigation = componentByName_.at(navigation);
  }
  for (const auto& d : plmIdDefinitions_) {
    // An identifier without an identificator is entered with null, which keeps it distinct from a
    // text that is not in the map.
    identificatorByPLMID_[d->Text()] =
        d->IdentificatorName().empty() ? nullptr : identificatorByName_.at(d->IdentificatorName());
  }
}

namespace {

// Shared by the lookups below. A name that can't be found gives null and one error, with different
// wording for a scene not yet made and for a name it doesn't have. Being made is what counts, so
// lookups still work after Uninstall.
template <class Live>
Live* Named(const std::map<std::string, Live*>& byName, const std::string& name, bool made, const char* what,
            Journal& journal) {
  if (!made) {
    journal.Error(std::string(what) + " \"" + name + "\" asked for before the scene was installed");
    return nullptr;
  }
  const auto found = byName.find(name);
  if (found == byName.end()) {
    journal.Error(std::string("no ") + what + " \"" + name + "\" in the scene");
    return nullptr;
  }
  return found->second;
}

}  // namespace

LiveType* Scene::TypeNamed(const std::string& name) const {
  return Named(typeByName_, name, made_, "knowledge type", journal_);
}
LiveKbeObject* Scene::KnowledgeObjectNamed(const std::string& name) const {
  return Named(objectByName_, name, made_, "knowledge object", journal_);
}
LiveComponent* Scene::ComponentNamed(const std::string& name) const {
  return Named(componentByName_, name, made_, "component", journal_);
}
LiveIdentificator* Scene::IdentificatorNamed(const std::string& name) const {
  return Named(identificatorByName_, name, made_, "identificator", journal_);
}

// Gives one line for each object whose count is not 0, so an empty list means that references and
// releases balance. A component "boltPart" with count 2 gives: component "boltPart": 2 references
// not released. With count -1 the line ends in: released 1 time more than referenced.
std::vector<std::string> Scene::OutstandingReferences() const {
  std::vector<std::string> lines;
  const auto report = [&](const Counted& object) {
    const int count = object.Count();
    if (count > 0) {
      lines.push_back(object.Label() + ": " + std::to_string(count) +
                      (count == 1 ? " reference not released" : " references not released"));
    } else if (count < 0) {
      lines.push_back(object.Label() + ": released " + std::to_string(-count) +
                      (count == -1 ? " time more than referenced" : " times more than referenced"));
    }
  };
  for (const auto& o : types_) report(*o);
  // There is no dictionary object if the scene was built without one or has not been made yet.
  if (dictionary_) report(*dictionary_);
  for (const auto& o : objects_) report(*o);
  for (const auto& o : components_) report(*o);
  for (const auto& o : identificators_) report(*o);
  for (const auto& o : plmTypes_) report(*o);
  return lines;
}

}  // namespace zorsim
