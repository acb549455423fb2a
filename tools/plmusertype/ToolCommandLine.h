// The command line of plmusertype: options, commands, usage and exit status.
//
// RunTool parses the arguments (UTF-8, without the program name; every option
// may stand before or after the command), checks them against the command
// table, writes the root options into the environment, has the command gather
// its answer and writes it to out in the format asked for, and returns the
// exit status (see Commands.h). Unknown commands and options (with the likely
// one meant), options and operands that the command does not take and missing
// operands give one line on err, then the hint
// "try 'plmusertype COMMAND --help'", and status 2; a model file that cannot
// be used gives one line naming it, and status 2; memory that runs out gives
// "out of memory" and status 2. On a failure out receives nothing, or with
// --json one format-1 document whose "error" member says what went wrong.
// Nothing escapes as an exception; when memory runs out so far that not even
// the error document can be made, info.OutOfMemory is set and the caller
// writes the document that WriteOutOfMemoryDocument makes without allocating.
// Once per process, on the main thread.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace plmusertype {

struct ToolRunInfo {
  const char* Command = nullptr;  // the command's name, once known (static text)
  bool Json = false;              // --json was given
  bool OutOfMemory = false;       // out holds nothing usable: memory ran out
  bool Streaming = false;         // the answer streams: out goes to stdout as it grows
};

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, ToolRunInfo& info);

// Writes "plmusertype: COMMAND: out of memory" to err and, for --json, the
// error document to out, from fixed texts alone (no allocation). Returns 2.
int WriteOutOfMemory(const ToolRunInfo& info, std::FILE* out, std::FILE* err);

}  // namespace plmusertype
