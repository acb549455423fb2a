// A host program built by another compiler than the library's, over the
// installed DLLs and the skeleton's host services module (built by that same
// other compiler). It checks what crosses between the two toolchains' code:
// - the skeleton's objects and static services, called by the library
//   (vtables, calling conventions, the interfaces' type information);
// - strings longer than the inline buffer, made by one side and freed by the
//   other, in both directions;
// - lists that the library makes and the host deletes;
// - the host's own exceptions, thrown and caught in the program while the
//   library is loaded (they never cross an export);
// and that every reference the module handed out was given back.
//
// Run with ZORInstallPath set to a root whose user type catalogue declares
// "Part__Std.<name>.<value>.T.X" for the name and value passed as arguments.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "MyHostServices.h"
#include "ZORPLMUserTypeServices.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "probe: %s\n", what);
    ++failures;
  }
}

// Thrown and caught by the program itself: a program whose start files do not
// register its unwind tables ends in std::terminate here.
bool OwnExceptionCaught(const std::string& text) {
  try {
    throw std::runtime_error(text);
  } catch (const std::exception& error) {
    return text == error.what();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: probe <attribute name> <attribute value>\n");
    return 2;
  }
  const std::string name = argv[1];
  const std::string value = argv[2];

  // The skeleton's module answers the library: objects and services of this
  // compiler's making, called from the library's code.
  ZORUnicodeString alias;
  Check(SUCCEEDED(ZORPLMUserTypeServices::GetAlias("Bolt", alias)) && alias == "Hex bolt",
        "the alias of Bolt is not its display name");
  ZORString icon;
  Check(SUCCEEDED(ZORPLMUserTypeServices::GetIcon("Bolt", icon)) && icon == "I_Bolt",
        "the icon of Bolt is not I_Bolt");

  // A long name of the program's making, read by the library, which writes a
  // long text of its own making into the program's string.
  const std::string unknown(80, 'U');
  ZORUnicodeString shown("kept");
  Check(ZORPLMOldNewServices::GetAlias(ZORString(unknown), shown) == E_FAIL && shown == unknown.c_str(),
        "a long unknown name does not come back as itself");
  shown = ZORUnicodeString("replaced by the program, long enough to need the heap as well");

  // Lists of the library's making, deleted by the program.
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  Check(ZORPLMOldNewServices::getUserTypeKbeInstance("Part", names, values) == S_OK, "getUserTypeKbeInstance failed");
  Check(names != nullptr && values != nullptr, "the user type Part is not declared");
  if (names != nullptr && values != nullptr) {
    Check(names->Size() == 1 && values->Size() == 1, "Part does not declare exactly one attribute");
    if (names->Size() == 1 && values->Size() == 1) {
      Check((*names)[1] == name.c_str() && (*values)[1] == value.c_str(), "Part's attribute is not the one written");
    }
  }
  delete names;
  delete values;

  // Said before the one check that ends the process when it fails.
  if (failures == 0) std::puts("probe: everything else holds");
  std::fflush(stdout);
  Check(OwnExceptionCaught("an exception of the program's own, long enough to need the heap"),
        "the program's own exception was not caught");
  Check(MyHostServicesLiveObjects() == 0, "references left outstanding");

  if (failures == 0) std::puts("probe: ok");
  return failures == 0 ? 0 : 1;
}
