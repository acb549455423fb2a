// What several commands share: the plain statement that no root is known, and
// memory that ran out told apart from an answer.
#include "Commands.h"

#include <new>

namespace plmusertype {

void ThrowIfOutOfMemory() {
  if (MemoryRanOut()) throw std::bad_alloc();
}

void ThrowIfOutOfMemory(HRESULT result) {
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  ThrowIfOutOfMemory();
}

void ThrowIfOutOfMemory(const ZORRscCatalog& reader) {
  if (reader.LoadRanOutOfMemory()) throw std::bad_alloc();
  ThrowIfOutOfMemory();
}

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
