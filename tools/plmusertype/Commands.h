// The commands of plmusertype. Each one writes its results to out and its
// messages to err, and returns the process exit status:
//   0  everything asked for was answered,
//   1  something asked for was not found (check: only warnings),
//   2  the request could not be served (check: an error was found).
// The roots are already in the environment (ApplyRootOptions) when a command
// runs. Commands run once per process, on the main thread: the library keeps
// what it loads for the rest of the process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ToolEnvironment.h"

namespace plmusertype {

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitFailure = 2;

struct Request {
  bool Json = false;
  std::vector<std::string> Arguments;  // the command's operands, in order
  std::string Model;                   // --model, empty for an empty simulated scene
  std::vector<SearchRoot> Roots;       // the search path, in order
  std::string IsaOf = "component";     // isa: what the first operand names
};

// Says that no installation root is known and returns kExitFailure.
int NoRoots(std::ostream& err);
// Writes the problem on one line, then the usage; returns kExitFailure.
int UsageError(std::ostream& err, const std::string& problem);

int RunPaths(const Request& request, std::ostream& out, std::ostream& err);
int RunList(const Request& request, std::ostream& out, std::ostream& err);
int RunExplain(const Request& request, std::ostream& out, std::ostream& err);
int RunCheck(const Request& request, std::ostream& out, std::ostream& err);
int RunAttrs(const Request& request, std::ostream& out, std::ostream& err);
int RunLate(const Request& request, std::ostream& out, std::ostream& err);
int RunAlias(const Request& request, std::ostream& out, std::ostream& err);

// On the simulated host of --model (an empty scene without it).
int RunTypeInfo(const Request& request, std::ostream& out, std::ostream& err);
int RunComponent(const Request& request, std::ostream& out, std::ostream& err);
int RunObject(const Request& request, std::ostream& out, std::ostream& err);
int RunPlmId(const Request& request, std::ostream& out, std::ostream& err);
// The first operand names the subject (a component, or with IsaOf "object" /
// "plmid" a knowledge object or PLM identifier), the others the types.
int RunIsA(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace plmusertype
