// The live objects of an installed simulated host scene: one class per host
// interface, each made once from its definition when the scene is installed
// and owned by the scene until it goes.
//
// Their links to other objects are resolved at that moment and never change,
// so the objects may be read from several threads at once. Only the reference
// count changes, atomically; it starts at 0 (nothing handed out), and a
// Release at 0 is recorded as an error and leaves the object alive, its count
// going below 0 so that the accounting shows it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "ZORIAdpPLMIdentificator.h"
#include "ZORIAdpType.h"
#include "ZORIKbeObject.h"
#include "ZORIPLMComponent.h"
#include "ZORIType.h"
#include "ZORITypeDictionary.h"
#include "ZORSimDefinitions.h"

namespace zorsim {

class Scene;

enum class Kind { Type, Dictionary, KnowledgeObject, Component, Identificator, PLMType };
const char* KindText(Kind kind) noexcept;

// The identity and reference count of one live object.
class Counted {
 public:
  Counted(Scene& scene, Kind kind, std::string name) : scene_(scene), kind_(kind), name_(std::move(name)) {}
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  Kind GetKind() const noexcept { return kind_; }
  const std::string& Name() const noexcept { return name_; }
  // `component "boltPart"`: how messages name the object.
  std::string Label() const;
  int Count() const noexcept { return count_.load(std::memory_order_acquire); }
  Scene& GetScene() const noexcept { return scene_; }

 protected:
  ~Counted() = default;
  unsigned int Add() noexcept;
  unsigned int Give() noexcept;

 private:
  Scene& scene_;
  Kind kind_;
  std::string name_;
  std::atomic<int> count_{0};
};

class LiveType final : public ZORIType, public Counted {
 public:
  LiveType(Scene& scene, const ZORSimKnowledgeType& definition);
  ~LiveType() override = default;
  const ZORSimKnowledgeType& Definition() const noexcept { return definition_; }
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORIType*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }
  ZORUnicodeString TypeName() const override;
  ZORUnicodeString DisplayName() const override;

 private:
  const ZORSimKnowledgeType& definition_;
};

class LiveDictionary final : public ZORITypeDictionary, public Counted {
 public:
  explicit LiveDictionary(Scene& scene);
  ~LiveDictionary() override = default;
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORITypeDictionary*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }
  HRESULT FindTypeByName(const ZORUnicodeString& name, ZORIType_var& type) override;
};

class LiveKbeObject final : public ZORIKbeObject, public Counted {
 public:
  LiveKbeObject(Scene& scene, const ZORSimKnowledgeObject& definition);
  ~LiveKbeObject() override = default;
  const ZORSimKnowledgeObject& Definition() const noexcept { return definition_; }
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORIKbeObject*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }

  // Resolved when the scene is installed.
  std::vector<const LiveType*> supported;
  LiveType* primary = nullptr;
  LiveType* presented = nullptr;

 private:
  const ZORSimKnowledgeObject& definition_;
};

class LiveIdentificator;

class LiveComponent final : public ZORIPLMComponent, public Counted {
 public:
  LiveComponent(Scene& scene, const ZORSimComponent& definition);
  ~LiveComponent() override = default;
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORIPLMComponent*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }
  HRESULT GetIdentificator(ZORIAdpPLMIdentificator*& identificator) override;

  // Resolved when the scene is installed.
  LiveKbeObject* knowledge = nullptr;
  LiveIdentificator* identificator = nullptr;
};

class LiveIdentificator final : public ZORIAdpPLMIdentificator, public Counted {
 public:
  LiveIdentificator(Scene& scene, const ZORSimIdentificator& definition);
  ~LiveIdentificator() override = default;
  const ZORSimIdentificator& Definition() const noexcept { return definition_; }
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORIAdpPLMIdentificator*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }

  // Resolved when the scene is installed.
  LiveComponent* navigation = nullptr;

 private:
  const ZORSimIdentificator& definition_;
};

class LivePLMType final : public ZORIAdpType, public Counted {
 public:
  LivePLMType(Scene& scene, const ZORSimPLMType& definition);
  ~LivePLMType() override = default;
  const ZORSimPLMType& Definition() const noexcept { return definition_; }
  ZORBaseUnknown* Unknown() noexcept { return static_cast<ZORIAdpType*>(this); }

  HRESULT QueryInterface(const ZORInterfaceId& id, ZORBaseUnknown*& object) override;
  unsigned int AddRef() override { return Add(); }
  unsigned int Release() override { return Give(); }

 private:
  const ZORSimPLMType& definition_;
};

}  // namespace zorsim
