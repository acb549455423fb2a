// The help texts of plmusertype, made from the command table: the usage of
// the tool, the help of each command (its options, operands, environment,
// exit statuses and examples), the help topic on the host model format (the
// format's reference, built into the tool so that it ships with it) and the
// version line. Plain functions; any thread.
#pragma once

#include <string>

#include "CommandTable.h"

namespace plmusertype {

std::string ToolUsage();
std::string CommandHelp(const CommandInfo& command);
std::string ModelHelp();
// "plmusertype 1.0.0 (ZORPLMUserTypeServices 1.0.0)"
std::string VersionLine();
// The library's version, as built.
std::string LibraryVersion();

}  // namespace plmusertype
