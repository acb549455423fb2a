/*
 * Records what a test or the model reader says about each scene object. A setter first asks the
 * scene, through Changeable, whether the model may still change, and stores its value only when
 * the answer is yes. Either way it returns the same definition, so a chain goes on after a refused
 * change, and the text handed to Changeable tells which object and which property were meant.
 * References to other objects are kept as plain names and are not looked up here, so a misspelt
 * one goes unnoticed until the scene is checked or installed.
 */
#include "ZORSimDefinitions.h"

#include "impl/ZORSimScene.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The flag only chooses the starting lookups: false turns on the dictionary and the knowledge
// lookup, true turns on the specialization lookup alone. The three setters below change them
// independently, so a type may end up found by all three services or by none.
ZORSimKnowledgeType::ZORSimKnowledgeType(zorsim::Scene& scene, std::string name, bool specialization)
    : scene_(&scene),
      name_(std::move(name)),
      inDictionary_(!specialization),
      knowledgeLookup_(!specialization),
      specializationLookup_(specialization) {}

ZORSimKnowledgeType& ZORSimKnowledgeType::Display(const std::string& displayName) {
  if (scene_->Changeable("display name of knowledge type " + Quoted(name_))) display_ = displayName;
  return *this;
}

ZORSimKnowledgeType& ZORSimKnowledgeType::Icon(const std::string& iconName) {
  // Both fields change under one check, so the flag and the name cannot disagree after a refusal.
  // The flag is what tells a type given an empty icon name from a type given no icon.
  if (scene_->Changeable("icon of knowledge type " + Quoted(name_))) {
    hasIcon_ = true;
    icon_ = iconName;
  }
  return *this;
}

ZORSimKnowledgeType& ZORSimKnowledgeType::InDictionary(bool found) {
  if (scene_->Changeable("dictionary entry of knowledge type " + Quoted(name_))) inDictionary_ = found;
  return *this;
}

ZORSimKnowledgeType& ZORSimKnowledgeType::KnowledgeLookup(bool found) {
  if (scene_->Changeable("knowledge lookup of knowledge type " + Quoted(name_))) knowledgeLookup_ = found;
  return *this;
}

ZORSimKnowledgeType& ZORSimKnowledgeType::SpecializationLookup(bool found) {
  if (scene_->Changeable("specialization lookup of knowledge type " + Quoted(name_))) specializationLookup_ = found;
  return *this;
}

ZORSimKnowledgeObject::ZORSimKnowledgeObject(zorsim::Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)) {}

ZORSimKnowledgeObject& ZORSimKnowledgeObject::Supports(const std::string& typeName) {
  // Names are appended in call order and repeats are kept: naming "A" twice leaves two entries.
  if (scene_->Changeable("supported types of knowledge object " + Quoted(name_))) supports_.push_back(typeName);
  return *this;
}

ZORSimKnowledgeObject& ZORSimKnowledgeObject::Attribute(const std::string& name, const std::string& value) {
  // A later value for the same attribute replaces the earlier one: "3DPart" and then "Tool" for
  // "V_usage" leaves one entry, "Tool".
  if (scene_->Changeable("attributes of knowledge object " + Quoted(name_))) attributes_[name] = value;
  return *this;
}

ZORSimKnowledgeObject& ZORSimKnowledgeObject::PrimaryType(const std::string& typeName) {
  if (scene_->Changeable("primary type of knowledge object " + Quoted(name_))) primary_ = typeName;
  return *this;
}

ZORSimKnowledgeObject& ZORSimKnowledgeObject::PresentedType(const std::string& typeName) {
  if (scene_->Changeable("presented type of knowledge object " + Quoted(name_))) presented_ = typeName;
  return *this;
}

ZORSimComponent::ZORSimComponent(zorsim::Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

ZORSimComponent& ZORSimComponent::KnowledgeObject(const std::string& objectName) {
  // A second call replaces the first. No flag is kept beside the name, so an empty name leaves the
  // component as if none had been given.
  if (scene_->Changeable("knowledge object of component " + Quoted(name_))) knowledge_ = objectName;
  return *this;
}

ZORSimComponent& ZORSimComponent::Identificator(const std::string& identificatorName) {
  if (scene_->Changeable("identificator of component " + Quoted(name_))) identificator_ = identificatorName;
  return *this;
}

ZORSimIdentificator::ZORSimIdentificator(zorsim::Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)) {}

ZORSimIdentificator& ZORSimIdentificator::Exposed(bool exposed) {
  if (scene_->Changeable("exposure of identificator " + Quoted(name_))) exposed_ = exposed;
  return *this;
}

ZORSimIdentificator& ZORSimIdentificator::NavigationObject(const std::string& componentName) {
  if (scene_->Changeable("navigation object of identificator " + Quoted(name_))) navigation_ = componentName;
  return *this;
}

ZORSimPLMID::ZORSimPLMID(zorsim::Scene& scene, std::string text) : scene_(&scene), text_(std::move(text)) {}

ZORSimPLMID& ZORSimPLMID::Identificator(const std::string& identificatorName) {
  if (scene_->Changeable("identificator of PLM identifier " + Quoted(text_))) identificator_ = identificatorName;
  return *this;
}

ZORSimPLMType::ZORSimPLMType(zorsim::Scene& scene, std::string first, std::string second, std::string third)
    : scene_(&scene), first_(std::move(first)), second_(std::move(second)), third_(std::move(third)) {}

ZORSimPLMType& ZORSimPLMType::NLSValue(const std::string& text) { return NLSValue(std::string(), text); }

ZORSimPLMType& ZORSimPLMType::NLSValue(const std::string& key, const std::string& text) {
  // Each key holds one text, and a repeated key takes the latest. The one-argument form above ends
  // up here too, so both obey the same check.
  if (scene_->Changeable("NLS values of PLM dictionary type " + Quoted(Label()))) nls_[key] = text;
  return *this;
}
