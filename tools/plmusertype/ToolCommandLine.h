// The command line of plmusertype: options, commands, usage and exit status.
//
// RunTool parses the arguments (UTF-8, without the program name; every option
// may stand before or after the command), checks them against the command
// table, writes the root options into the environment, has the command gather
// its answer and writes it to out in the format asked for, and returns the
// exit status (see Commands.h). Unknown commands and options, options and
// operands that the command does not take, missing operands and a root that
// does not exist give one line on err, then the hint
// "try 'plmusertype COMMAND --help'", and status 2; a model file that cannot
// be used gives one line naming it, and status 2. Writes nothing to out on a
// failure. Once per process, on the main thread.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace plmusertype {

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace plmusertype
