#include "ToolCommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <map>
#include <new>

#include "CommandTable.h"
#include "Commands.h"
#include "RootSurvey.h"
#include "ToolEnvironment.h"
#include "ToolHelp.h"
#include "ZORHostServicesModule.h"
#include "ZORProjectInfo.h"

namespace plmusertype {

namespace {

bool IsHelpOrVersion(const std::string& name) { return name == "-h" || name == "--help" || name == "--version"; }

const OptionInfo* FindOption(const std::string& name) {
  for (const OptionInfo& option : OptionTable()) {
    if (name == option.Name) return &option;
  }
  return nullptr;
}

// Options that take a value, as the command line spells them.
bool TakesValue(const std::string& argument) {
  const OptionInfo* option = FindOption(argument);
  return option != nullptr && option->Value != nullptr;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) between a and b.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// " (did you mean "X"?)" for the nearest candidate within two edits (or one
// that the word begins), else nothing.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = 3;
  for (const std::string& candidate : candidates) {
    const std::size_t distance =
        word.size() >= 3 && candidate.compare(0, word.size(), word) == 0 ? 1 : Distance(word, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best.empty() ? std::string() : " (did you mean \"" + best + "\"?)";
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandInfo& command : CommandTable()) names.emplace_back(command.Name);
  return names;
}

std::vector<std::string> OptionNames() {
  std::vector<std::string> names = {"--help", "--version"};
  for (const OptionInfo& option : OptionTable()) names.emplace_back(option.Name);
  return names;
}

// The first problem of the command line that the parser would word in its own
// terms: an unknown command or option, an option without its value, a flag
// given a value, a single-valued option given twice. Sets command to the
// command named, when one is.
std::string ArgumentProblem(const std::vector<std::string>& arguments, const CommandInfo*& command) {
  command = nullptr;
  std::map<std::string, int> given;
  bool commandSeen = false;
  std::string problem;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") break;
    if (argument.size() > 1 && argument[0] == '-') {
      const std::size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      if (IsHelpOrVersion(name)) continue;
      const OptionInfo* option = FindOption(name);
      if (option == nullptr) {
        if (problem.empty()) problem = "unknown option \"" + Escaped(name) + "\"" + DidYouMean(name, OptionNames());
        continue;
      }
      if (option->Value == nullptr && equals != std::string::npos && problem.empty()) {
        problem = name + " takes no value";
      }
      if (option->Value != nullptr && equals == std::string::npos) {
        if (i + 1 >= arguments.size()) {
          if (problem.empty()) problem = name + " needs a value (" + option->Value + ")";
        } else {
          ++i;
        }
      }
      const bool repeatable = name == "--root" || name == "--language";
      if (option->Value != nullptr && !repeatable && ++given[name] == 2 && problem.empty()) {
        problem = name + " is given more than once";
      }
      continue;
    }
    if (commandSeen) continue;
    commandSeen = true;
    command = FindCommand(argument);
    if (command == nullptr && problem.empty()) {
      problem = "unknown command \"" + Escaped(argument) + "\"" + DidYouMean(argument, CommandNames());
    }
  }
  return problem;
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

// A failure: one line (and for usage a hint) on err, and with --json the
// error document on out.
class Failure {
 public:
  Failure(std::ostream& out, std::ostream& err, ToolRunInfo& info) : out_(out), err_(err), info_(info) {}

  int Usage(const std::string& problem, const CommandInfo* command) const {
    if (command != nullptr) info_.Command = command->Name;
    err_ << "plmusertype: " << problem << "\n"
         << "try 'plmusertype " << (command != nullptr ? std::string(command->Name) + " " : "") << "--help'\n";
    Document("usage", problem);
    return kExitFailure;
  }
  int CannotRun(const std::string& problem) const {
    err_ << "plmusertype: " << problem << "\n";
    Document("input", problem);
    return kExitFailure;
  }

 private:
  void Document(const char* kind, const std::string& message) const {
    if (!info_.Json) return;
    Json document = {{"format", kJsonFormat},
                     {"command", info_.Command != nullptr ? Json(info_.Command) : Json(nullptr)},
                     {"error", {{"kind", kind}, {"message", message}, {"status", kExitFailure}}}};
    PrintJson(out_, document);
  }

  std::ostream& out_;
  std::ostream& err_;
  ToolRunInfo& info_;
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
int Parse(const std::vector<std::string>& arguments, Parsed& parsed, const Failure& failure) {
  const CommandInfo* named = nullptr;
  const std::string problem = ArgumentProblem(arguments, named);
  if (!problem.empty()) return failure.Usage(problem, named);
  const std::string empty = EmptyValue(arguments);
  if (!empty.empty()) return failure.Usage(empty + "=: the value is empty", nullptr);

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
  options["--in-force"] = app.add_flag("--in-force", request.InForce);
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

  std::vector<std::string> argv = {"plmusertype"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(&argument[0]);
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::ParseError&) {
    // What the checks above do not catch, said without the parser's wording.
    return failure.Usage("the command line cannot be read as options, a command and operands", named);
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

int RunHelp(const Request& request, std::ostream& out, const Failure& failure) {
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
  return failure.Usage("no help on \"" + Escaped(topic) + "\": name a command or \"model\"" +
                           DidYouMean(topic, CommandNames()),
                       FindCommand("help"));
}

void PrintVersion(bool json, std::ostream& out) {
  if (json) {
    Json document = NewDocument("version");
    document["tool"] = "plmusertype";
    document["version"] = LibraryVersion();
    document["library"] = {{"name", "ZORPLMUserTypeServices"}, {"version", LibraryVersion()}};
    document["owner"] = ZOR_PRODUCT_OWNER;
    document["copyright"] = ZOR_COPYRIGHT;
    document["host_services"] = {{"module", ZORHostServicesModuleName()}, {"path", ZORHostServicesModulePath()}};
    PrintJson(out, document);
  } else {
    // The module that answers the library's host services, by the loader's
    // path when it tells.
    const std::string path = ZORHostServicesModulePath();
    out << VersionLine() << "\n" << ZOR_COPYRIGHT << "\nhost services: " << (path.empty() ? ZORHostServicesModuleName() : path)
        << "\n";
  }
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, ToolRunInfo& info) {
  info.Json = std::find(arguments.begin(), arguments.end(), "--json") != arguments.end();
  const Failure failure(out, err, info);
  Parsed parsed;
  if (const int status = Parse(arguments, parsed, failure); status != kExitOk) return status;
  if (parsed.Command != nullptr) info.Command = parsed.Command->Name;
  if (parsed.Help) {
    out << (parsed.Command != nullptr ? CommandHelp(*parsed.Command) : ToolUsage());
    return kExitOk;
  }
  if (parsed.Version) {
    info.Command = "version";
    PrintVersion(parsed.Json, out);
    return kExitOk;
  }
  if (parsed.Command == nullptr) return failure.Usage("a command is required", nullptr);
  const CommandInfo& command = *parsed.Command;
  const std::string problem = Unexpected(parsed);
  if (!problem.empty()) return failure.Usage(problem, &command);
  if (command.Gather == nullptr) return RunHelp(parsed.Asked, out, failure);

  std::string rootProblem;
  if (!ApplyRootOptions(parsed.Roots, rootProblem)) return failure.Usage(rootProblem, &command);
  Request& request = parsed.Asked;
  request.Command = command.Name;
  request.Json = parsed.Json;
  try {
    request.Roots = CurrentSearchPath();
    request.Ignored = IgnoredRoots();
    if ((command.Options & (kRootOptions | kModelOption)) != 0) {
      request.Survey = SurveyRoots(request.Roots);
      for (const std::string& warning : request.Survey.Warnings) err << "plmusertype: warning: " << warning << "\n";
    }
    const Answer answer = command.Gather(request);
    ThrowIfOutOfMemory();
    for (const std::string& note : answer.Notes) err << "plmusertype: " << note << "\n";
    if (answer.Stream) {
      info.Streaming = true;
      answer.Stream(out);
    } else if (parsed.Json) {
      PrintJson(out, answer.Document);
    } else {
      command.WriteText(answer.Document, out);
    }
    ThrowIfOutOfMemory();
    return answer.Status;
  } catch (const CommandFailure& commandFailure) {
    if (commandFailure.IsUsage()) return failure.Usage(commandFailure.what(), &command);
    return failure.CannotRun(commandFailure.what());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    return failure.CannotRun(std::string(command.Name) + ": " + Escaped(error.what()));
  }
}

// Writes text, whole, to a C stream; no allocation.
void Put(std::FILE* file, const char* text) { std::fputs(text, file); }

}  // namespace

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, ToolRunInfo& info) {
  try {
    return Run(arguments, out, err, info);
  } catch (const std::bad_alloc&) {
    info.OutOfMemory = true;
  } catch (...) {
    // Nothing else is expected; whatever it was, it is said without allocating.
    std::fputs("plmusertype: internal error\n", stderr);
  }
  return kExitFailure;
}

int WriteOutOfMemory(const ToolRunInfo& info, std::FILE* out, std::FILE* err) {
  Put(err, "plmusertype: ");
  if (info.Command != nullptr) {
    Put(err, info.Command);
    Put(err, ": ");
  }
  Put(err, "out of memory\n");
  std::fflush(err);
  if (info.Json) {
    Put(out, "{\n  \"format\": 1,\n  \"command\": ");
    if (info.Command != nullptr) {
      Put(out, "\"");
      Put(out, info.Command);
      Put(out, "\"");
    } else {
      Put(out, "null");
    }
    Put(out,
        ",\n  \"error\": {\n    \"kind\": \"memory\",\n    \"message\": \"out of memory\",\n    \"status\": 2\n  "
        "}\n}\n");
  }
  return kExitFailure;
}

}  // namespace plmusertype
