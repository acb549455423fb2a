// The table of plmusertype's commands and options: what each command is
// called, which options and operands it takes, how it gathers and writes its
// answer, and the texts of its help. The command line, the help, the manual
// page's test and the completion's test all read this one table.
// Constant data; any thread.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Commands.h"

namespace plmusertype {

// Options that several commands share.
enum OptionSet : unsigned {
  kJsonOption = 1u << 0,      // --json
  kRootOptions = 1u << 1,     // --root, --override
  kModelOption = 1u << 2,     // --model
  kIsaOptions = 1u << 3,      // --object, --plmid
  kAllOption = 1u << 4,       // --all
  kLanguageOption = 1u << 5,  // --language
  kWerrorOption = 1u << 6,    // --werror
  kKindOption = 1u << 7,      // --kind
  kDiffOptions = 1u << 8,     // --old-root, --old-override, --new-root, --new-override, --without
  kAllLanguagesOption = 1u << 9,  // --all-languages
  kInForceOption = 1u << 10,  // --in-force
};

struct OptionInfo {
  const char* Name;   // "--root"
  const char* Value;  // "DIR"; null for a flag
  OptionSet Set;
  const char* Help;
};

struct CommandInfo {
  const char* Name;
  const char* Summary;      // one line, for the command list
  const char* Synopsis;     // what follows "plmusertype NAME [OPTION]... "
  const char* Description;  // a paragraph
  unsigned Options;         // OptionSet bits
  const char* OperandName;  // "USERTYPE"; null: no operand
  const char* OperandHelp;  // what an operand is
  bool OperandsRequired;    // at least one operand (late: unless --all)
  std::vector<const char*> Examples;
  Answer (*Gather)(const Request&);
  void (*WriteText)(const Json&, std::ostream&);
};

// Every command, in the order of the usage text; help is the last.
const std::vector<CommandInfo>& CommandTable();
// null when there is no such command.
const CommandInfo* FindCommand(const std::string& name);

// Every option, global ones first (--help and --version have no set).
const std::vector<OptionInfo>& OptionTable();

}  // namespace plmusertype
