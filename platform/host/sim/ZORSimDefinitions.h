// The definitions a test (or the model file reader) writes into a simulated
// host scene, one class per kind of host object, each with fluent setters.
//
// A definition is made by ZORSimHost::Add...(), belongs to that host and lives
// as long as it; the reference returned stays valid. Objects refer to each
// other by name, and the names are resolved when the scene is installed, so
// definitions may be written in any order. Once the scene has been installed
// the model is read-only: a setter called then changes nothing and records an
// error (ZORSimHost::Errors()). Setters are for the thread that builds the
// scene; the getters give what was set.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ZORSimHostExport.h"

namespace zorsim {
class Scene;
}

// A type of the knowledge typing. Which services find it by its name is a
// choice per type: the type dictionary (FindTypeByName), the knowledge type
// lookup (RetrieveKnowledgeType) and the specialization lookup
// (RetrieveSpecializationType). Objects may name any type, found or not.
class ZOR_SIM_HOST_API ZORSimKnowledgeType {
 public:
  ZORSimKnowledgeType& Display(const std::string& displayName);
  ZORSimKnowledgeType& Icon(const std::string& iconName);
  ZORSimKnowledgeType& InDictionary(bool found);
  ZORSimKnowledgeType& KnowledgeLookup(bool found);
  ZORSimKnowledgeType& SpecializationLookup(bool found);

  const std::string& Name() const noexcept { return name_; }
  const std::string& DisplayName() const noexcept { return display_; }
  bool HasIcon() const noexcept { return hasIcon_; }
  const std::string& IconName() const noexcept { return icon_; }
  bool IsInDictionary() const noexcept { return inDictionary_; }
  bool IsKnowledgeLookup() const noexcept { return knowledgeLookup_; }
  bool IsSpecializationLookup() const noexcept { return specializationLookup_; }

 private:
  friend class zorsim::Scene;
  ZORSimKnowledgeType(zorsim::Scene& scene, std::string name, bool specialization);

  zorsim::Scene* scene_;
  std::string name_;
  std::string display_;
  bool hasIcon_ = false;
  std::string icon_;
  bool inDictionary_;
  bool knowledgeLookup_;
  bool specializationLookup_;
};

// A knowledge object: the types it supports (DoesObjectSupportsType answers 1
// for exactly these), its attribute values (GetValueAsString), its primary
// type (GetPrimaryType) and the type the host's presentation service picks
// (GetObjectTypeToPresentInUI). Nothing is implied: a primary or presented type
// is not supported unless Supports names it too. Type names are used exactly,
// the empty name included (a type may be called "").
class ZOR_SIM_HOST_API ZORSimKnowledgeObject {
 public:
  ZORSimKnowledgeObject& Supports(const std::string& typeName);
  ZORSimKnowledgeObject& Attribute(const std::string& name, const std::string& value);
  ZORSimKnowledgeObject& PrimaryType(const std::string& typeName);
  ZORSimKnowledgeObject& PresentedType(const std::string& typeName);

  const std::string& Name() const noexcept { return name_; }
  const std::vector<std::string>& SupportedTypes() const noexcept { return supports_; }
  const std::map<std::string, std::string>& Attributes() const noexcept { return attributes_; }
  bool HasPrimaryType() const noexcept { return hasPrimary_; }
  const std::string& PrimaryTypeName() const noexcept { return primary_; }
  bool HasPresentedType() const noexcept { return hasPresented_; }
  const std::string& PresentedTypeName() const noexcept { return presented_; }

 private:
  friend class zorsim::Scene;
  ZORSimKnowledgeObject(zorsim::Scene& scene, std::string name);

  zorsim::Scene* scene_;
  std::string name_;
  std::vector<std::string> supports_;
  std::map<std::string, std::string> attributes_;
  bool hasPrimary_ = false;
  std::string primary_;
  bool hasPresented_ = false;
  std::string presented_;
};

// A PLM component, also what CreatePLMObj makes for an identificator. With
// KnowledgeObject it offers that knowledge object when queried for the
// knowledge object interface (the reference is then taken on the knowledge
// object); without, the query fails. With Identificator, GetIdentificator
// gives that identificator; without, it fails.
class ZOR_SIM_HOST_API ZORSimComponent {
 public:
  ZORSimComponent& KnowledgeObject(const std::string& objectName);
  ZORSimComponent& Identificator(const std::string& identificatorName);

  const std::string& Name() const noexcept { return name_; }
  const std::string& KnowledgeObjectName() const noexcept { return knowledge_; }
  const std::string& IdentificatorName() const noexcept { return identificator_; }

 private:
  friend class zorsim::Scene;
  ZORSimComponent(zorsim::Scene& scene, std::string name);

  zorsim::Scene* scene_;
  std::string name_;
  std::string knowledge_;
  std::string identificator_;
};

// A PLM identificator: the host's exposure answer for it (IsExposed; exposed
// unless told otherwise) and the component that CreatePLMObj makes from it
// (none: CreatePLMObj fails).
class ZOR_SIM_HOST_API ZORSimIdentificator {
 public:
  ZORSimIdentificator& Exposed(bool exposed);
  ZORSimIdentificator& NavigationObject(const std::string& componentName);

  const std::string& Name() const noexcept { return name_; }
  bool IsExposed() const noexcept { return exposed_; }
  const std::string& NavigationObjectName() const noexcept { return navigation_; }

 private:
  friend class zorsim::Scene;
  ZORSimIdentificator(zorsim::Scene& scene, std::string name);

  zorsim::Scene* scene_;
  std::string name_;
  bool exposed_ = true;
  std::string navigation_;
};

// A PLM identifier (the text of a ZORPLMID) and the identificator that
// GetAdpIdentificatorFromPLMID gives for it (none: it fails, as for an
// identifier the scene does not know).
class ZOR_SIM_HOST_API ZORSimPLMID {
 public:
  ZORSimPLMID& Identificator(const std::string& identificatorName);

  const std::string& Text() const noexcept { return text_; }
  const std::string& IdentificatorName() const noexcept { return identificator_; }

 private:
  friend class zorsim::Scene;
  ZORSimPLMID(zorsim::Scene& scene, std::string text);

  zorsim::Scene* scene_;
  std::string text_;
  std::string identificator_;
};

// A type of the PLM dictionary, found by GetAdpTypeFromPLMTypeId when the three
// texts of the ZORPLMTypeId equal First, Second and Third in order, with its
// translated texts by key for GetNLSValue (NLSValue(text) sets the empty key,
// the one callers ask for).
class ZOR_SIM_HOST_API ZORSimPLMType {
 public:
  ZORSimPLMType& NLSValue(const std::string& text);
  ZORSimPLMType& NLSValue(const std::string& key, const std::string& text);

  const std::string& First() const noexcept { return first_; }
  const std::string& Second() const noexcept { return second_; }
  const std::string& Third() const noexcept { return third_; }
  const std::map<std::string, std::string>& NLSValues() const noexcept { return nls_; }
  // "First|Second|Third": how records and messages name the type.
  std::string Label() const { return first_ + "|" + second_ + "|" + third_; }

 private:
  friend class zorsim::Scene;
  ZORSimPLMType(zorsim::Scene& scene, std::string first, std::string second, std::string third);

  zorsim::Scene* scene_;
  std::string first_;
  std::string second_;
  std::string third_;
  std::map<std::string, std::string> nls_;
};
