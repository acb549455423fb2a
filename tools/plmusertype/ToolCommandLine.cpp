#include "ToolCommandLine.h"

#include <exception>
#include <functional>
#include <map>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "ToolEnvironment.h"

namespace plmusertype {

namespace {

const char* const kUsage =
    "usage: plmusertype [--root DIR]... [--override DIR] COMMAND [--json] [ARGUMENT]...\n"
    "commands:\n"
    "  paths                 the roots, their catalogue and message folders and files\n"
    "  list                  every user type entry, in index order\n"
    "  attrs USERTYPE...     the attribute names and values of user types\n"
    "  late LATETYPE...      the user type of late types\n"
    "  explain KEY...        how a catalogue key is read, step by step\n"
    "  check                 every catalogue file on the search path, checked\n"
    "  alias TYPE...         the alias of type names (ZORPLMOldNewServices::GetAlias)\n"
    "on the simulated host of --model FILE (an empty scene without it):\n"
    "  type-info TYPE...     alias and icon of type names\n"
    "  component NAME...     user type id, user name, icon, presented type, exposure, DPXDEC\n"
    "  object NAME...        presented and primary type of knowledge objects\n"
    "  plmid ID...           presented type of PLM identifiers\n"
    "  isa [--object|--plmid] SUBJECT TYPE...   IsA of a component (object, PLM id)\n"
    "run 'plmusertype --help' or 'plmusertype COMMAND --help' for more\n";

using Command = std::function<int(const Request&, std::ostream&, std::ostream&)>;

struct CommandInfo {
  const char* Name;
  const char* Description;
  const char* Operand;  // null: the command takes no operand
  bool NeedsModel;
  Command Run;
};

}  // namespace

int UsageError(std::ostream& err, const std::string& problem) {
  err << "plmusertype: " << problem << "\n" << kUsage;
  return kExitFailure;
}

namespace {

// The first operand that stands where a command should, when it names none:
// the parser only says that a command is missing.
std::string UnknownCommand(const std::vector<std::string>& arguments, const std::vector<CommandInfo>& commands) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--root" || argument == "--override") {
      ++i;  // its value
      continue;
    }
    if (argument.empty() || argument[0] == '-') continue;
    for (const CommandInfo& command : commands) {
      if (argument == command.Name) return std::string();
    }
    return argument;
  }
  return std::string();
}

}  // namespace

int NoRoots(std::ostream& err) {
  err << "plmusertype: no installation root: set ZORInstallPath (roots separated by \";\") or ADL_ODT_IN, "
         "or pass --root DIR or --override DIR\n";
  return kExitFailure;
}

int RunTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const std::vector<CommandInfo> commands = {
      {"paths", "The roots in search order, where each came from, their catalogue and message folders and files",
       nullptr, false, RunPaths},
      {"list", "Every user type entry, in index order", nullptr, false, RunList},
      {"attrs", "The attribute names and values of each user type (getUserTypeKbeInstance)", "USERTYPE", false,
       RunAttrs},
      {"late", "The user type of each late type (getUserType)", "LATETYPE", false, RunLate},
      {"explain", "How each catalogue key is read, step by step", "KEY", false, RunExplain},
      {"check", "Every catalogue file on the search path, checked; status 0 clean, 1 warnings, 2 errors", nullptr,
       false, RunCheck},
      {"alias", "The alias of each type name (ZORPLMOldNewServices::GetAlias) and how it was obtained", "TYPE", true,
       RunAlias},
      {"type-info", "Alias and icon of each type name (ZORPLMUserTypeServices::GetAlias, GetIcon)", "TYPE", true,
       RunTypeInfo},
      {"component", "User type id, user name, icon, presented type, exposure and DPXDEC of each component", "NAME",
       true, RunComponent},
      {"object", "Presented and primary type of each knowledge object", "NAME", true, RunObject},
      {"plmid", "Presented type of each PLM identifier", "ID", true, RunPlmId},
      {"isa", "IsA of a component (--object: a knowledge object, --plmid: a PLM identifier) for each type",
       "SUBJECT TYPE", true, RunIsA},
  };

  CLI::App app{"plmusertype: what the PLM user type library makes of an installation's catalogues", "plmusertype"};
  app.require_subcommand(1, 1);
  RootOptions roots;
  Request request;
  app.add_option("--root", roots.Roots, "An installation root (repeatable, in search order); sets ZORInstallPath")
      ->type_name("DIR")
      ->allow_extra_args(false);
  app.add_option("--override", roots.Override, "The override root, searched first; sets ADL_ODT_IN")->type_name("DIR");
  app.add_flag("--json", request.Json, "Machine-readable output");

  std::map<const CLI::App*, const CommandInfo*> chosen;
  for (const CommandInfo& command : commands) {
    CLI::App* sub = app.add_subcommand(command.Name, command.Description);
    sub->fallthrough();
    if (command.Operand != nullptr) sub->add_option(command.Operand, request.Arguments, "")->required()->type_name("");
    if (command.NeedsModel) {
      sub->add_option("--model", request.Model, "A JSON model of the simulated host (platform/host/MODEL.md)")
          ->type_name("FILE");
    }
    if (std::string(command.Name) == "isa") {
      CLI::Option* object = sub->add_flag_callback(
          "--object", [&request] { request.IsaOf = "object"; }, "The subject is a knowledge object");
      CLI::Option* plmid = sub->add_flag_callback(
          "--plmid", [&request] { request.IsaOf = "plmid"; }, "The subject is a PLM identifier");
      object->excludes(plmid);
    }
    chosen[sub] = &command;
  }

  std::vector<std::string> argv = {"plmusertype"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(&argument[0]);
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    const std::string unknown = UnknownCommand(arguments, commands);
    return UsageError(err, unknown.empty() ? std::string(error.what()) : "unknown command \"" + unknown + "\"");
  }

  std::string problem;
  if (!ApplyRootOptions(roots, problem)) return UsageError(err, problem);
  request.Roots = CurrentSearchPath();

  for (const auto& entry : chosen) {
    if (!entry.first->parsed()) continue;
    try {
      return entry.second->Run(request, out, err);
    } catch (const std::exception& error) {
      err << "plmusertype: " << entry.second->Name << ": " << error.what() << "\n";
      return kExitFailure;
    }
  }
  return UsageError(err, "a command is required");
}

}  // namespace plmusertype
