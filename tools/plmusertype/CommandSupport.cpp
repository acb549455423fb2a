// What several commands share: the plain statement that no root is known.
#include "Commands.h"

namespace plmusertype {

void RequireRoots(const Request& request) {
  if (!request.Roots.empty()) return;
  if (request.Ignored.empty()) {
    throw CommandFailure(
        "no installation root: set ZORInstallPath (roots separated by \";\") or ADL_ODT_IN, or pass --root DIR or "
        "--override DIR",
        false);
  }
  std::string message = "no installation root:";
  for (const IgnoredRoot& ignored : request.Ignored) {
    message += " " + ignored.Origin + " \"" + Escaped(ignored.Text) + "\" is ignored (" + ignored.Reason + ");";
  }
  message.back() = '.';
  throw CommandFailure(message, false);
}

}  // namespace plmusertype
