#include "ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <map>
#include <new>
#include <optional>

#include "CommandTable.h"
#include "Commands.h"
#include "ToolEnvironment.h"
#include "ToolHelp.h"
#include "ZORHostServicesModule.h"

namespace plmusertype {

namespace {

// Options that take a value, as the command line spells them.
bool TakesValue(const std::string& argument) {
  for (const OptionInfo& option : OptionTable()) {
    if (option.Value != nullptr && argument == option.Name) return true;
  }
  return false;
}

// The first operand that stands where a command should, when it names none:
// the parser only says that an argument was not expected.
std::string UnknownCommand(const std::vector<std::string>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (TakesValue(argument)) {
      ++i;
      continue;
    }
    if (argument.empty() || argument[0] == '-') continue;
    return FindCommand(argument) == nullptr ? argument : std::string();
  }
  return std::string();
}

// "--root=" and the like: a value option given an empty value.
std::string EmptyValue(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument.back() == '=' && TakesValue(argument.substr(0, argument.size() - 1))) {
      return argument.substr(0, argument.size() - 1);
    }
  }
  return std::string();
}

class Usage {
 public:
  explicit Usage(std::ostream& err) : err_(err) {}
  // The problem on one line, then a one-line hint to the help.
  int Fail(const std::string& problem, const CommandInfo* command) const {
    err_ << "plmusertype: " << problem << "\n"
         << "try 'plmusertype " << (command != nullptr ? std::string(command->Name) + " " : "") << "--help'\n";
    return kExitFailure;
  }

 private:
  std::ostream& err_;
};

struct Parsed {
  const CommandInfo* Command = nullptr;
  Request Asked;
  RootOptions Roots;
  bool Json = false;
  bool Help = false;
  bool Version = false;
  std::map<std::string, std::size_t> Given;  // option name -> times given
};

// Every option is the tool's (so that it may stand before or after the
// command); each command only has its operands. Which options a command takes
// is checked after the parse, from the command table.
int Parse(const std::vector<std::string>& arguments, Parsed& parsed, const Usage& usage) {
  CLI::App app{"plmusertype", "plmusertype"};
  app.set_help_flag();
  app.require_subcommand(0, 1);
  Request& request = parsed.Asked;
  std::map<std::string, CLI::Option*> options;
  options["--root"] = app.add_option("--root", parsed.Roots.Roots)->allow_extra_args(false);
  options["--override"] = app.add_option("--override", parsed.Roots.Override);
  options["--json"] = app.add_flag("--json", parsed.Json);
  options["--model"] = app.add_option("--model", request.Model);
  options["--object"] = app.add_flag_callback("--object", [&request] { request.IsaOf = "object"; });
  options["--plmid"] = app.add_flag_callback("--plmid", [&request] { request.IsaOf = "plmid"; });
  options["--all"] = app.add_flag("--all", request.All);
  options["--language"] = app.add_option("--language", request.Languages)->allow_extra_args(false);
  options["--werror"] = app.add_flag("--werror", request.Werror);
  options["--kind"] = app.add_option("--kind", request.Kind);
  options["--all-languages"] = app.add_flag("--all-languages", request.AllLanguages);
  options["--old-root"] = app.add_option("--old-root", request.OldSide.Roots)->allow_extra_args(false);
  options["--old-override"] = app.add_option("--old-override", request.OldSide.Override);
  options["--new-root"] = app.add_option("--new-root", request.NewSide.Roots)->allow_extra_args(false);
  options["--new-override"] = app.add_option("--new-override", request.NewSide.Override);
  options["--without"] = app.add_option("--without", request.Without)->allow_extra_args(false);
  app.add_flag("-h,--help", parsed.Help);
  app.add_flag("--version", parsed.Version);

  std::map<const CLI::App*, const CommandInfo*> subcommands;
  for (const CommandInfo& command : CommandTable()) {
    CLI::App* sub = app.add_subcommand(command.Name, command.Summary);
    sub->fallthrough();
    sub->set_help_flag();
    sub->add_option("operands", request.Arguments);
    subcommands[sub] = &command;
  }

  const std::string empty = EmptyValue(arguments);
  if (!empty.empty()) return usage.Fail(empty + "=: the value is empty", nullptr);

  std::vector<std::string> argv = {"plmusertype"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(&argument[0]);
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError& error) {
    const std::string unknown = UnknownCommand(arguments);
    if (!unknown.empty()) return usage.Fail("unknown command \"" + Escaped(unknown) + "\"", nullptr);
    const CLI::App* chosen = nullptr;
    for (const auto& entry : subcommands) {
      if (entry.first->parsed()) chosen = entry.first;
    }
    return usage.Fail(Escaped(error.what()), chosen != nullptr ? subcommands[chosen] : nullptr);
  }
  for (const auto& entry : subcommands) {
    if (entry.first->parsed()) parsed.Command = entry.second;
  }
  for (const auto& option : options) parsed.Given[option.first] = option.second->count();
  return kExitOk;
}

// What the command table says the command takes, against what was given.
std::string Unexpected(const Parsed& parsed) {
  const CommandInfo& command = *parsed.Command;
  for (const OptionInfo& option : OptionTable()) {
    if ((command.Options & option.Set) == 0 && parsed.Given.at(option.Name) > 0) {
      return std::string(command.Name) + " takes no " + option.Name;
    }
  }
  const Request& request = parsed.Asked;
  const std::string name = command.Name;
  if (parsed.Given.at("--object") > 0 && parsed.Given.at("--plmid") > 0)
    return "--object and --plmid exclude each other";
  if (command.OperandName == nullptr && !request.Arguments.empty()) {
    std::string operands;
    for (const std::string& operand : request.Arguments) operands += " " + Escaped(operand);
    return name + " takes no operand:" + operands;
  }
  if (name == "late" && request.All && !request.Arguments.empty()) return "late --all takes no LATETYPE";
  const bool enough = !command.OperandsRequired || !request.Arguments.empty() || (name == "late" && request.All);
  if (!enough) return name + ": " + command.OperandName + " is required";
  if (name == "isa" && request.Arguments.size() < 2) return "isa: a SUBJECT and at least one TYPE are required";
  if (name == "help" && request.Arguments.size() > 1) return "help takes one topic";
  return std::string();
}

int RunHelp(const Request& request, std::ostream& out, const Usage& usage) {
  if (request.Arguments.empty()) {
    out << ToolUsage();
    return kExitOk;
  }
  const std::string& topic = request.Arguments.front();
  if (topic == "model") {
    out << ModelHelp();
    return kExitOk;
  }
  if (const CommandInfo* command = FindCommand(topic)) {
    out << CommandHelp(*command);
    return kExitOk;
  }
  return usage.Fail("no help on \"" + Escaped(topic) + "\": name a command or \"model\"", FindCommand("help"));
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const Usage usage(err);
  Parsed parsed;
  if (const int status = Parse(arguments, parsed, usage); status != kExitOk) return status;
  if (parsed.Help) {
    out << (parsed.Command != nullptr ? CommandHelp(*parsed.Command) : ToolUsage());
    return kExitOk;
  }
  if (parsed.Version) {
    if (parsed.Json) {
      Json document = NewDocument("version");
      document["tool"] = "plmusertype";
      document["version"] = LibraryVersion();
      document["library"] = {{"name", "ZORPLMUserTypeServices"}, {"version", LibraryVersion()}};
      document["host_services"] = {{"module", ZORHostServicesModuleName()}, {"path", ZORHostServicesModulePath()}};
      PrintJson(out, document);
    } else {
      // The module that answers the library's host services, by the loader's path when it tells.
      const std::string path = ZORHostServicesModulePath();
      out << VersionLine() << "\nhost services: " << (path.empty() ? ZORHostServicesModuleName() : path) << "\n";
    }
    return kExitOk;
  }
  if (parsed.Command == nullptr) return usage.Fail("a command is required", nullptr);
  const CommandInfo& command = *parsed.Command;
  const std::string problem = Unexpected(parsed);
  if (!problem.empty()) return usage.Fail(problem, &command);
  if (command.Gather == nullptr) return RunHelp(parsed.Asked, out, usage);

  std::string rootProblem;
  if (!ApplyRootOptions(parsed.Roots, rootProblem)) return usage.Fail(rootProblem, &command);
  Request& request = parsed.Asked;
  request.Command = command.Name;
  try {
    request.Roots = CurrentSearchPath();
    request.Ignored = IgnoredRoots();
    const Answer answer = command.Gather(request);
    for (const std::string& note : answer.Notes) err << "plmusertype: " << note << "\n";
    if (answer.Stream) {
      answer.Stream(out);
    } else if (parsed.Json) {
      PrintJson(out, answer.Document);
    } else {
      command.WriteText(answer.Document, out);
    }
    return answer.Status;
  } catch (const CommandFailure& failure) {
    if (failure.IsUsage()) return usage.Fail(failure.what(), &command);
    err << "plmusertype: " << failure.what() << "\n";
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    err << "plmusertype: " << command.Name << ": out of memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    err << "plmusertype: " << command.Name << ": " << Escaped(error.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace plmusertype
