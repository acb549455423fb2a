// Test support: the fixture of every test of the host-backed services.
//
// A test names the scene it needs (BuildScene), the fixture installs it before
// the test and, after the test body's handles have gone, asks the simulated
// host whether every reference that the library took was given back exactly
// once and whether anything else went wrong (raw out-parameters not passed
// null, objects of no scene, ...). No test of these services can skip that
// check: it lives in TearDown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZORIType_var.h"
#include "ZORSimHost.h"

namespace zortest {

// One failure injection of a table case.
struct Injection {
  enum Kind { Fail, WriteNothing, WriteAndReturn };
  Kind kind;
  const char* service;
  HRESULT code;
};
using Injections = std::vector<Injection>;

inline Injection Fail(const char* service, HRESULT code) { return {Injection::Fail, service, code}; }
inline Injection WriteNothing(const char* service) { return {Injection::WriteNothing, service, S_OK}; }
inline Injection WriteAndReturn(const char* service, HRESULT code) {
  return {Injection::WriteAndReturn, service, code};
}

class HostTest : public ::testing::Test {
 protected:
  // Writes the model of the scene; called once, before Install.
  virtual void BuildScene(ZORSimHost& scene) = 0;

  void SetUp() override {
    BuildScene(host);
    ASSERT_TRUE(host.Install()) << ::testing::PrintToString(host.Errors());
  }
  void TearDown() override {
    EXPECT_EQ(host.OutstandingReferences(), std::vector<std::string>()) << "references the library kept or over-released";
    EXPECT_EQ(host.Errors(), std::vector<std::string>());
  }

  void Inject(const Injections& injections) {
    for (const Injection& i : injections) {
      switch (i.kind) {
        case Injection::Fail: host.Fail(i.service, i.code); break;
        case Injection::WriteNothing: host.WriteNothing(i.service); break;
        case Injection::WriteAndReturn: host.WriteAndReturn(i.service, i.code); break;
      }
    }
  }

  // The first argument of every call of service, in call order.
  std::vector<std::string> FirstArguments(const std::string& service) const {
    std::vector<std::string> arguments;
    for (const ZORSimCall& call : host.Calls(service)) {
      arguments.push_back(call.arguments.empty() ? std::string() : call.arguments.front());
    }
    return arguments;
  }

  ZORSimHost host;
};

// The name of the type a handle holds, "null" for a null handle.
inline std::string NameOf(const ZORIType_var& type) {
  return type.IsNull() ? std::string("null") : type->TypeName().ConvertToChar().Bytes();
}

}  // namespace zortest
