// Test support: the fixture of the tests that run against the shared services
// scene (ZORServicesScene.h), with its accounting check after every test.
#pragma once

#include "ZORServicesHostTest.h"
#include "ZORServicesScene.h"

namespace zortest {

class ServicesTest : public HostTest {
 protected:
  void BuildScene(ZORSimHost& scene) override { BuildServicesScene(scene); }
};

}  // namespace zortest
