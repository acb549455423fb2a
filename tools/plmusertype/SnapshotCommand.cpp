// snapshot: the resolved view of the installation as one JSON document, the
// same with or without --json. It is written while the catalogues are read,
// one catalogue at a time (StreamSnapshot).
#include "Commands.h"
#include "Snapshot.h"

namespace plmusertype {

Answer GatherSnapshot(const Request& request) {
  RequireRoots(request);
  Answer answer;
  answer.Document = NewDocument("snapshot");
  const std::vector<SearchRoot> roots = request.Roots;
  answer.Stream = [roots](std::ostream& out) { StreamSnapshot(roots, out); };
  return answer;
}

}  // namespace plmusertype
