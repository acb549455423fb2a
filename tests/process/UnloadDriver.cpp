// Loads the library at run time, uses its catalogue services and unloads it
// again, as a host does when it drops a module. Run under a leak checker, this
// shows that unloading frees every record and list exactly once. With the
// argument "idle" no service is called between load and unload.
#include <cstdio>
#include <cstring>
#include <string>

#include "ZORListValZORString.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

#if defined(_WIN32)
using Module = HMODULE;
static Module Open(const char* path) { return LoadLibraryA(path); }
static void* Symbol(Module m, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(m, name));
}
static bool Close(Module m) { return FreeLibrary(m) != 0; }
#else
#  include <dlfcn.h>
using Module = void*;
static Module Open(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* Symbol(Module m, const char* name) { return dlsym(m, name); }
static bool Close(Module m) { return dlclose(m) == 0; }
#endif

using Marker = int (*)();
using KbeInstance = HRESULT (*)(const ZORString&, ZORListValZORString*&, ZORListValZORString*&);
using LateType = HRESULT (*)(const ZORString&, ZORString&);

template <class F>
static F Resolve(Module m, const char* name) {
  F f;
  void* raw = Symbol(m, name);
  std::memcpy(&f, &raw, sizeof f);
  return f;
}

int main(int argc, char** argv) {
  const bool idle = argc > 1 && std::strcmp(argv[1], "idle") == 0;
  zortest::TempTree tree;
  tree.Write("r/resources/plmusertype/PLMUserType.rsc",
             "Part__Std.Material.Steel.T.X = \"Part\";\nPart__Std.Material.Alu.T.X = \"Part\";\n"
             "Doc__Std.AdditionnalPropagation.T.X = \"Doc\";\nbroken = \"no end\n");
  tree.Write("r/resources/plmusertype/PLMLateTypeToUserType.rsc", "OldPart = \"Part\";\n");
  zortest::SetEnv("ZORInstallPath", tree.Native("r"));

  for (int round = 0; round < 2; ++round) {  // a second load starts from a clean state
    Module module = Open(ZOR_LIBRARY_FILE);
    if (module == nullptr) {
      std::printf("cannot load %s\n", ZOR_LIBRARY_FILE);
      return 1;
    }
    const auto marker = Resolve<Marker>(module, "ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices");
    const auto kbe = Resolve<KbeInstance>(
        module, "_ZN20ZORPLMOldNewServices22getUserTypeKbeInstanceERK9ZORStringRP19ZORListValZORStringS5_");
    const auto late = Resolve<LateType>(module, "_ZN20ZORPLMOldNewServices11getUserTypeERK9ZORStringRS0_");
    if (marker == nullptr || kbe == nullptr || late == nullptr || marker() != 1) {
      std::printf("exported functions not found\n");
      return 1;
    }
    if (!idle) {
      ZORListValZORString* names = nullptr;
      ZORListValZORString* values = nullptr;
      if (kbe("Part", names, values) != S_OK || names == nullptr || names->Size() != 1) {
        std::printf("round %d: knowledge instance lookup failed\n", round);
        return 1;
      }
      delete names;
      delete values;
      ZORString userType;
      if (late("OldPart", userType) != S_OK || userType != "Part") {
        std::printf("round %d: late type lookup failed\n", round);
        return 1;
      }
    }
    if (!Close(module)) {
      std::printf("cannot unload the library\n");
      return 1;
    }
  }
  return 0;
}
