#include "ToolHelp.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "InstalledFiles.h"

namespace plmusertype {

namespace {

std::string Wrapped(const std::string& text, std::size_t indent, std::size_t first);

// The variables that steer the library, and which commands they concern.
struct Variable {
  const char* Name;
  const char* Help;
  std::vector<const char*> Commands;  // empty: every command that reads catalogues or the host
};

const std::vector<Variable>& Variables() {
  static const std::vector<Variable> variables = {
      {"ZORInstallPath", "installation roots separated by \";\" (a value that begins or ends with \";\" is ignored)", {}},
      {"ADL_ODT_IN", "the override root, searched first (ignored when it holds \";\")", {}},
      {"LANGUAGE, LC_ALL, LC_MESSAGES, LANG",
       "the language of aliases and messages, as gettext picks it (no locale, or exactly C or POSIX: no language, "
       "and LANGUAGE is ignored)",
       {"paths", "alias", "messages", "type-info", "component"}},
      {"PLM_UserTypeDebug", "encoded aliases carry a debug decoration", {"alias", "type-info"}},
      {"Exposed_No_Hardcoding", "the built-in non-exposed types no longer hide components", {"component", "isa"}},
  };
  return variables;
}

bool ReadsInstallation(const CommandInfo& command) { return (command.Options & (kRootOptions | kModelOption)) != 0; }

bool Concerns(const Variable& variable, const CommandInfo& command) {
  if (!ReadsInstallation(command)) return false;
  if (variable.Commands.empty()) return true;
  for (const char* name : variable.Commands) {
    if (std::string(name) == command.Name) return true;
  }
  return false;
}

// What statuses 0 and 1 mean for a command (2 is the same for all).
struct StatusText {
  const char* Command;
  const char* Ok;
  const char* NotFound;  // null: the command never gives 1
};

const StatusText kStatuses[] = {
    {"paths", "the roots were shown", nullptr},
    {"list", "the entries were listed", "no PLMUserType.rsc in any catalogue folder"},
    {"attrs", "every user type was found", "a user type was not found"},
    {"late", "every late type was found (--all: the catalogue was read)",
     "a late type was not found (--all: no PLMLateTypeToUserType.rsc)"},
    {"why", "every name has a definition in force", "a name has no definition in force"},
    {"explain", "every key was read", nullptr},
    {"check", "no error (with --werror, no warning either)", "an error was found (with --werror, also a warning)"},
    {"alias", "every alias came from a catalogue (a message, or the PLM dictionary's text)",
     "a name was answered by a fallback only (type dictionary, the name itself, joined parts) or not at all"},
    {"messages", "the messages were listed", nullptr},
    {"help", "the help was shown", nullptr},
};

std::string ExitStatus(const CommandInfo& command) {
  const char* ok = "everything asked for was answered";
  const char* notFound = "something asked for was not found";
  for (const StatusText& status : kStatuses) {
    if (std::string(status.Command) == command.Name) {
      ok = status.Ok;
      notFound = status.NotFound;
    }
  }
  if (command.Options & kModelOption && std::string(command.Name) != "alias") {
    ok = "the host knows every subject";
    notFound = "a subject is not known to the host";
  }
  std::string text = "exit status:\n  0  " + std::string(ok) + "\n";
  if (notFound != nullptr) text += "  1  " + std::string(notFound) + "\n";
  const std::string failure = std::string("could not run: a usage error") +
                              (ReadsInstallation(command) ? ", no root, input that cannot be used" : "") +
                              ", memory that ran out, output that cannot be written";
  text += "  2  " + Wrapped(failure, 5, 5) + "\n";
  return text;
}

std::string Environment(const CommandInfo* command) {
  std::string text = "environment:\n";
  bool any = false;
  for (const Variable& variable : Variables()) {
    if (command != nullptr && !Concerns(variable, *command)) continue;
    any = true;
    const std::string name = variable.Name;
    text += name.size() > 21 ? "  " + name + "\n" + std::string(25, ' ') : "  " + name + std::string(23 - name.size(), ' ');
    text += Wrapped(variable.Help, 25, 25) + "\n";
  }
  return any ? text : std::string();
}

// Wraps text at 78 columns, every line after the first indented by indent.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t first) {
  std::istringstream words(text);
  std::string word;
  std::string out;
  std::size_t column = first;
  bool lineStart = true;
  while (words >> word) {
    if (!lineStart && column + 1 + word.size() > 78) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineStart = false;
  }
  return out;
}

std::string OptionLabel(const OptionInfo& option) {
  return std::string(option.Name) + (option.Value != nullptr ? std::string(" ") + option.Value : "");
}

}  // namespace

std::string LibraryVersion() { return ZOR_LIBRARY_VERSION; }

std::string VersionLine() {
  return "plmusertype " + LibraryVersion() + " (ZORPLMUserTypeServices " + LibraryVersion() + ")";
}

std::string ToolUsage() {
  std::string text =
      "usage: plmusertype COMMAND [OPTION]... [OPERAND]...\n"
      "       plmusertype --help | --version | help [COMMAND | model]\n"
      "\n"
      "What the PLM user type library makes of an installation's catalogues: where it\n"
      "looks, what it reads, what its services answer and what is wrong. Options may\n"
      "stand before or after the command.\n"
      "\n"
      "commands:\n";
  std::size_t width = 0;
  for (const CommandInfo& command : CommandTable()) width = std::max(width, std::string(command.Name).size());
  for (const CommandInfo& command : CommandTable()) {
    const std::string name = command.Name;
    text += "  " + name + std::string(width - name.size() + 2, ' ') + command.Summary + "\n";
  }
  text +=
      "\n"
      "options of every command that reads catalogues:\n"
      "  --root DIR      an installation root (repeatable, in search order); sets ZORInstallPath\n"
      "  --override DIR  the override root, searched first; sets ADL_ODT_IN\n"
      "  --json          print one JSON document instead of text\n"
      "other options:\n"
      "  --model FILE    the simulated host's model (alias, type-info, component, object, plmid, isa)\n"
      "  -h, --help      this help; after a command, the command's help\n"
      "  --version       the versions of the tool and library, and the host services module\n"
      "\n";
  text += Environment(nullptr);
  text +=
      "\n"
      "exit status, the same for every command:\n"
      "  0  done, and clean: everything asked for was answered from a catalogue (check: no error)\n"
      "  1  not found, or findings: something was not found or only a fallback answered,\n"
      "     or check found an error (with --werror, also a warning)\n"
      "  2  could not run: a usage error, input that cannot be used, memory that ran out,\n"
      "     output that cannot be written\n";
  text += "\n" + InstalledFilesText();
  text +=
      "\nrun 'plmusertype COMMAND --help' for a command's options, operands and examples,\n"
      "and 'plmusertype help model' for the host model format.\n";
  return text;
}

std::string CommandHelp(const CommandInfo& command) {
  const std::string name = command.Name;
  std::string text = "usage: plmusertype " + name + " [OPTION]...";
  if (command.Synopsis[0] != '\0') text += std::string(" ") + command.Synopsis;
  text += "\n\n" + Wrapped(command.Description, 0, 0) + "\n";
  if (command.OperandName != nullptr) {
    text += "\noperands:\n  " + std::string(command.OperandName) + "  " +
            Wrapped(command.OperandHelp, 4, 4 + std::string(command.OperandName).size()) + "\n";
  }
  text += "\noptions:\n";
  std::vector<std::pair<std::string, std::string>> rows;
  for (const OptionInfo& option : OptionTable()) {
    if ((command.Options & option.Set) != 0) rows.emplace_back(OptionLabel(option), option.Help);
  }
  rows.emplace_back("-h, --help", "this help");
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& row : rows) {
    text += "  " + row.first + std::string(width - row.first.size() + 2, ' ') +
            Wrapped(row.second, width + 4, width + 4) + "\n";
  }
  const std::string environment = Environment(&command);
  if (!environment.empty()) text += "\n" + environment;
  text += "\n" + ExitStatus(command);
  if ((command.Options & kJsonOption) != 0) text += "\nJSON documents (--json): " + InstalledFile(InstalledDoc::JsonReference) + "\n";
  text += "\nexamples:\n";
  for (const char* example : command.Examples) text += std::string("  ") + example + "\n";
  return text;
}

}  // namespace plmusertype
