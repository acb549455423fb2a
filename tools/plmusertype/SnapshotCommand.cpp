// snapshot: the resolved view of the installation as one JSON document, the
// same with or without --json. It is written section by section while the
// catalogues are read, one catalogue at a time, so that no more than one
// catalogue and its entries are held at once.
#include "Commands.h"
#include "Snapshot.h"

namespace plmusertype {

Answer GatherSnapshot(const Request& request) {
  RequireRoots(request);
  Answer answer;
  answer.Document = NewDocument("snapshot");
  const std::vector<SearchRoot> roots = request.Roots;
  answer.Stream = [roots](std::ostream& out) {
    Snapshot snapshot;
    snapshot.Roots = roots;
    WriteSnapshotHead(snapshot, out);
    GatherUserTypes(roots, snapshot);
    WriteUserTypes(snapshot, out);
    snapshot.UserTypes = {};
    GatherLateTypes(roots, snapshot);
    WriteLateTypes(snapshot, out);
    snapshot.LateTypes = {};
    bool first = true;
    for (const std::string& language : SnapshotLanguages(roots)) {
      GatherLanguage(roots, language, snapshot);
      WriteLanguage(snapshot, snapshot.Languages.back(), first, out);
      snapshot.Languages.clear();
      first = false;
    }
    WriteSnapshotEnd(!first, out);
  };
  return answer;
}

}  // namespace plmusertype
