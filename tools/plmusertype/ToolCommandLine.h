// The command line of plmusertype: options, commands, usage and exit status.
//
// RunTool parses the arguments (UTF-8, without the program name), writes the
// root options into the environment, runs the command and returns the exit
// status (see Commands.h). Unknown commands and options, missing operands, a
// root that does not exist and an unreadable model file give one line on err,
// the usage, and status 2. Once per process, on the main thread.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace plmusertype {

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace plmusertype
