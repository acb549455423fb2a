// ZORSimHost: a simulated host behind the host service interfaces, an
// in-memory scene that a test (or the command-line tool, from a model file)
// builds, installs and then inspects.
//
//   ZORSimHost host;
//   host.AddKnowledgeType("PLMCoreReference").Display("Reference").Icon("I_Ref");
//   host.AddKnowledgeObject("bolt").Supports("PLMCoreReference").Attribute("V_usage", "3DPart");
//   host.AddComponent("boltPart").KnowledgeObject("bolt");
//   ASSERT_TRUE(host.Install());           // the static services now answer from it
//   host.Fail("GetIconName", E_FAIL);      // injection may change at any time
//   ... call the library with host.Component("boltPart") ...
//   EXPECT_EQ(host.CallCount("GetIdentificator"), 0);
//   EXPECT_TRUE(host.OutstandingReferences().empty());
//
// Lifetime. The host owns every object of its scene; a reference count never
// frees one, and every object is freed with the host. Handles and pointers
// taken from the scene must go before it. The static host services find the
// one installed scene through a process-wide pointer: Install sets it, and
// Uninstall or the host's destruction clears it. With no scene installed the
// services fail (E_FAIL) and write nothing; GetTypeDictionary gives null.
//
// Building. The Add...() functions, WithoutTypeDictionary and the definitions'
// setters are for one thread, before Install; afterwards the model is
// read-only (see ZORSimDefinitions.h). A name given twice to one kind of
// object is an error. Install checks every name that an object refers to.
//
// Threads. Once installed, the scene's services and objects may be called from
// several threads at once: the model does not change, reference counts are
// atomic, and the journal of calls, injections and errors is guarded. The
// inspection and injection functions may be called from any thread too.
//
// Accounting. Every object starts with no reference handed out. An object whose
// count differs from that when OutstandingReferences() is asked is listed
// there, leaked or over-released. Releasing an object that has no outstanding
// reference is also recorded in Errors() when it happens, and never frees it.
// Errors() further lists a scene that failed to install, services given objects
// of no scene, raw out-parameters that were not passed null, changes to the
// model after Install, and injections naming no service.
//
// Failure injection. Fail, WriteNothing and WriteAndReturn change what a
// service does on every later call, or only on calls whose first argument text
// (as in ZORSimCall) equals `firstArgument` when that is not empty; the latest
// matching injection wins. "Writes" means every out-parameter and handle.
// GetTypeDictionary told to fail or to write nothing gives a null handle.
//
// Nothing here throws out of a host service; the building functions may throw
// std::bad_alloc, like the standard containers they fill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZORSimHostExport.h"
#include "ZORIAdpPLMIdentificator_var.h"
#include "ZORIKbeObject_var.h"
#include "ZORIPLMComponent.h"
#include "ZORIType_var.h"
#include "ZORResult.h"
#include "ZORSimCall.h"
#include "ZORSimDefinitions.h"

namespace zorsim {
class Scene;
}

class ZOR_SIM_HOST_API ZORSimHost {
 public:
  ZORSimHost();
  ZORSimHost(const ZORSimHost&) = delete;
  ZORSimHost& operator=(const ZORSimHost&) = delete;
  ~ZORSimHost();

  // --- Building -----------------------------------------------------------
  // A type known to the type dictionary and to RetrieveKnowledgeType.
  ZORSimKnowledgeType& AddKnowledgeType(const std::string& name);
  // A type known only to RetrieveSpecializationType.
  ZORSimKnowledgeType& AddSpecializationType(const std::string& name);
  ZORSimKnowledgeObject& AddKnowledgeObject(const std::string& name);
  ZORSimComponent& AddComponent(const std::string& name);
  ZORSimIdentificator& AddIdentificator(const std::string& name);
  ZORSimPLMID& AddPLMID(const std::string& text);
  ZORSimPLMType& AddPLMType(const std::string& first, const std::string& second, const std::string& third);
  // A host without a knowledge type dictionary: GetTypeDictionary gives null.
  ZORSimHost& WithoutTypeDictionary();
  bool HasTypeDictionary() const;

  // What would stop Install: names given twice, and names that refer to no
  // object of the kind expected. Empty when the scene is sound.
  std::vector<std::string> Check() const;

  // --- Installation ---------------------------------------------------------
  // Freezes the model, makes its objects and makes this scene the one the
  // static services use. False (with the reasons in Errors()) when Check finds
  // problems or another scene is installed. Installing again is harmless.
  bool Install();
  void Uninstall();
  bool IsInstalled() const;

  // --- The scene's objects, for a test to pass in (after Install) -------------
  // A handle holds a reference of its own, released when it goes; the
  // component pointer is borrowed (no reference taken). An unknown name gives
  // null and is recorded in Errors().
  ZORIType_var Type(const std::string& name) const;
  ZORIKbeObject_var KnowledgeObject(const std::string& name) const;
  ZORIPLMComponent* Component(const std::string& name) const;
  ZORIAdpPLMIdentificator_var Identificator(const std::string& name) const;

  // --- Failure injection ------------------------------------------------------
  // Return `code` and write nothing.
  void Fail(const std::string& service, HRESULT code, const std::string& firstArgument = std::string());
  // Return S_OK and write nothing.
  void WriteNothing(const std::string& service, const std::string& firstArgument = std::string());
  // Write as usual, then return `code` in place of the usual result.
  void WriteAndReturn(const std::string& service, HRESULT code, const std::string& firstArgument = std::string());
  void ClearInjections();
  // Every service whose calls are recorded, and whether it can be injected
  // (TypeName and DisplayName return no code and cannot).
  static const std::vector<std::string>& Services();
  static bool IsInjectable(const std::string& service);

  // --- Call records -------------------------------------------------------------
  std::vector<ZORSimCall> Calls() const;
  std::vector<ZORSimCall> Calls(const std::string& service) const;
  int CallCount(const std::string& service) const;
  void ClearCalls();

  // --- Accounting -----------------------------------------------------------------
  // One line per object whose reference count is not back at its start, e.g.
  // `component "boltPart": 1 reference not released`.
  std::vector<std::string> OutstandingReferences() const;
  // Every problem recorded so far (see the header comment), in order.
  std::vector<std::string> Errors() const;
  void ClearErrors();

 private:
  std::unique_ptr<zorsim::Scene> scene_;
};
