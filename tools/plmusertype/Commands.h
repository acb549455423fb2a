// The commands of plmusertype. A command gathers its whole answer into one
// value, a JSON document in the shape JSON.md describes, and returns it with
// the exit status; it writes nothing. One writer per format prints it: the
// JSON writer is the same for every command (PrintJson), the text writer is
// the command's own and reads nothing but the document. So the two outputs
// cannot tell different stories.
//
// Exit statuses, the same for every command:
//   0  done, and clean: everything asked for was answered from a catalogue,
//      check found no error (and with --werror no warning),
//   1  something asked for was not found, or check found an error (with
//      --werror also a warning),
//   2  the request could not be served: a usage error, input that cannot be
//      read, memory that ran out, output that cannot be written.
// A request that cannot be served at all is reported by throwing
// CommandFailure (or std::bad_alloc, when memory runs out). The roots are already in the environment (ApplyRootOptions)
// when a command runs. Commands run once per process, on the main thread: the
// library keeps what it loads for the rest of the process.
#pragma once

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RootSurvey.h"
#include "ToolEnvironment.h"
#include "ToolText.h"
#include "ZORResult.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitFindings = 1;
constexpr int kExitFailure = 2;

struct Request {
  std::string Command;
  std::vector<std::string> Arguments;  // the command's operands, in order
  std::string Model;                   // --model, empty for an empty simulated scene
  std::vector<SearchRoot> Roots;       // the search path, in order
  std::vector<IgnoredRoot> Ignored;    // what the environment gave that no search path holds
  std::string IsaOf = "component";     // isa: what the first operand names
  bool All = false;                    // late --all
  std::vector<std::string> Languages;  // messages --language, in order
  bool Werror = false;                 // check --werror
  std::string Kind;                    // check --kind: what the FILE operands are
  bool AllLanguages = false;           // why --all-languages
  RootOptions OldSide;                 // diff --old-root, --old-override
  RootOptions NewSide;                 // diff --new-root, --new-override
  std::vector<std::string> Without;    // diff --without: roots left out of the new side
  bool InForce = false;                // list --in-force
  bool Json = false;                   // --json: the format a streamed answer is written in
  RootSurvey Survey;                   // what the root warnings saw of Roots; empty when none were made
};

struct Answer {
  int Status = kExitOk;
  Json Document;                   // NewDocument(command) and the command's fields
  std::vector<std::string> Notes;  // one line each, for stderr, without the "plmusertype: " prefix
  // Set by a command whose document is too large to hold whole (snapshot,
  // list, paths): it writes its output itself, in the format of
  // Request::Json, in place of Document.
  std::function<void(std::ostream&)> Stream;
};

// A request that cannot be served: the message (one line) goes to stderr.
// Usage problems are followed by the hint to the command's help.
class CommandFailure : public std::runtime_error {
 public:
  CommandFailure(const std::string& message, bool usage) : std::runtime_error(message), usage_(usage) {}
  bool IsUsage() const { return usage_; }

 private:
  bool usage_;
};

// Whether an allocation of the process has failed (ToolAllocation.cpp): what
// was made since may lack parts, and is not shown as an answer.
bool MemoryRanOut() noexcept;

// Memory that ran out, where the library or its reader only says so in its
// answer, or where an allocation failed on the way: thrown as std::bad_alloc,
// so that it is never shown as "not found".
void ThrowIfOutOfMemory();
void ThrowIfOutOfMemory(HRESULT result);
void ThrowIfOutOfMemory(const ZORRscCatalog& reader);

// Throws CommandFailure when no root is known, saying why (nothing set, or
// what was set and ignored).
void RequireRoots(const Request& request);

Answer GatherPaths(const Request& request);
Answer GatherList(const Request& request);
Answer GatherExplain(const Request& request);
Answer GatherCheck(const Request& request);
Answer GatherAttrs(const Request& request);
Answer GatherLate(const Request& request);
Answer GatherWhy(const Request& request);
Answer GatherAlias(const Request& request);
Answer GatherMessages(const Request& request);
Answer GatherSnapshot(const Request& request);
Answer GatherDiff(const Request& request);
// On the simulated host of --model (an empty scene without it).
Answer GatherTypeInfo(const Request& request);
Answer GatherComponent(const Request& request);
Answer GatherObject(const Request& request);
Answer GatherPlmId(const Request& request);
// The first operand names the subject (a component, or with IsaOf "object" /
// "plmid" a knowledge object or PLM identifier), the others the types.
Answer GatherIsA(const Request& request);

void WritePaths(const Json& document, std::ostream& out);
void WriteList(const Json& document, std::ostream& out);
void WriteExplain(const Json& document, std::ostream& out);
void WriteCheck(const Json& document, std::ostream& out);
void WriteAttrs(const Json& document, std::ostream& out);
void WriteLate(const Json& document, std::ostream& out);
void WriteWhy(const Json& document, std::ostream& out);
void WriteAlias(const Json& document, std::ostream& out);
void WriteMessages(const Json& document, std::ostream& out);
void WriteDiff(const Json& document, std::ostream& out);
void WriteTypeInfo(const Json& document, std::ostream& out);
void WriteComponent(const Json& document, std::ostream& out);
void WriteObject(const Json& document, std::ostream& out);
void WritePlmId(const Json& document, std::ostream& out);
void WriteIsA(const Json& document, std::ostream& out);

}  // namespace plmusertype
