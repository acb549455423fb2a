#include "ToolHelp.h"

#include <algorithm>
#include <sstream>

namespace plmusertype {

namespace {

const char* const kEnvironment =
    "environment:\n"
    "  ZORInstallPath         installation roots separated by \";\" (a value that begins or ends with \";\" is "
    "ignored)\n"
    "  ADL_ODT_IN             the override root, searched first (ignored when it holds \";\")\n"
    "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
    "                         the language of aliases and messages, as gettext picks it\n"
    "  PLM_UserTypeDebug      encoded aliases carry a debug decoration\n"
    "  Exposed_No_Hardcoding  the built-in non-exposed types no longer hide components\n";

const char* const kExitStatus =
    "exit status:\n"
    "  0  everything asked for was answered (check: no finding)\n"
    "  1  something asked for was not found (check: warnings only)\n"
    "  2  a usage error, a root or model file that cannot be used, output that cannot be written\n"
    "     (check: an error, or with --werror a warning)\n";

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
  text += kEnvironment;
  text += "\n";
  text += kExitStatus;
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
  text += std::string("\n") + kEnvironment;
  text += std::string("\n") + kExitStatus;
  text += "\nexamples:\n";
  for (const char* example : command.Examples) text += std::string("  ") + example + "\n";
  return text;
}

}  // namespace plmusertype
