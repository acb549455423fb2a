#include "CommandTable.h"

namespace plmusertype {

namespace {

constexpr unsigned kCatalogue = kJsonOption | kRootOptions;
constexpr unsigned kHost = kJsonOption | kModelOption;

}  // namespace

const std::vector<OptionInfo>& OptionTable() {
  static const std::vector<OptionInfo> options = {
      {"--root", "DIR", kRootOptions,
       "an installation root (repeatable, in search order); sets ZORInstallPath for the tool's process"},
      {"--override", "DIR", kRootOptions, "the override root, searched before all others; sets ADL_ODT_IN"},
      {"--json", nullptr, kJsonOption, "print one JSON document instead of text (format 1, see JSON.md)"},
      {"--model", "FILE", kModelOption,
       "a JSON model of the simulated host (see 'plmusertype help model'); an empty scene without it"},
      {"--object", nullptr, kIsaOptions, "the subject is a knowledge object"},
      {"--plmid", nullptr, kIsaOptions, "the subject is a PLM identifier"},
      {"--all", nullptr, kAllOption, "every late type of the late type catalogue, in catalogue order"},
      {"--language", "L", kLanguageOption,
       "a language whose messages to list (repeatable); without it, the current language settings'"},
      {"--werror", nullptr, kWerrorOption, "count warnings as errors (exit status 1), for an installation's CI"},
      {"--in-force", nullptr, kInForceOption,
       "only the entries in force: for each user type the one that its lookup finds"},
      {"--kind", "KIND", kKindOption,
       "what the FILE operands are: usertype (PLMUserType.rsc), latetype (PLMLateTypeToUserType.rsc) or messages "
       "(PLMUserType.msg); without it, read from each file's name"},
      {"--all-languages", nullptr, kAllLanguagesOption,
       "every language that a root has messages for, and the untranslated messages"},
      {"--old-root", "DIR", kDiffOptions, "a root of the old side, an installation (repeatable, in search order)"},
      {"--old-override", "DIR", kDiffOptions, "the override root of the old side"},
      {"--new-root", "DIR", kDiffOptions, "a root of the new side, an installation (repeatable, in search order)"},
      {"--new-override", "DIR", kDiffOptions, "the override root of the new side"},
      {"--without", "DIR", kDiffOptions,
       "compare the installation of --root, --override or the environment with the same installation without this "
       "root (repeatable)"},
  };
  return options;
}

const std::vector<CommandInfo>& CommandTable() {
  static const std::vector<CommandInfo> commands = {
      {"paths",
       "the roots, their catalogue and message folders and files",
       "",
       "The roots in search order and where each came from, every root's catalogue folder and message folder with "
       "the files they hold, the roots that the environment sets but the library ignores, the languages that the "
       "language settings select, and the message files in the order the library searches them.",
       kCatalogue,
       nullptr,
       nullptr,
       false,
       {"plmusertype paths --override customer --root base", "LANGUAGE=fr plmusertype paths --json"},
       GatherPaths,
       WritePaths},
      {"list",
       "every user type entry, in index order",
       "",
       "Every entry of PLMUserType.rsc as the library files it, in index order: index key, user type, whether the "
       "entry is in force, qualifier, name, suffix, catalogue key, attribute items, and the file and line of its "
       "definition. Index order is the order in which the library's user type lookup visits the entries: the index "
       "keys (group \"_\" name \".\" suffix, such as Default_Part.Mech, with AdditionnalPropagation before it "
       "for a propagated entry) in the order in which their first entry is read (the override root first, then "
       "the roots in search order, each file from top to bottom), and within one index key the entries in the "
       "order read. When several entries declare the same user type, the first in index order is in force: the "
       "one that attrs, why and the host's services answer with; the others are listed with IN FORCE \"no\". On a "
       "terminal the columns are narrowed to its width (a cell cut short ends in \"\u2026\"); written to a file "
       "or a pipe, nothing is cut.",
       kCatalogue | kInForceOption,
       nullptr,
       nullptr,
       false,
       {"plmusertype list --root base", "plmusertype list --override customer --root base --in-force",
        "plmusertype list --root base --json"},
       GatherList,
       WriteList},
      {"attrs",
       "the attribute names and values of user types",
       "USERTYPE...",
       "ZORPLMOldNewServices::getUserTypeKbeInstance for each user type, in the order given. 'plmusertype why' "
       "tells why a user type is not found or has other attributes than expected.",
       kCatalogue,
       "USERTYPE",
       "a user type: the text of an entry of PLMUserType.rsc",
       true,
       {"plmusertype attrs --root base SteelPart HexBolt"},
       GatherAttrs,
       WriteAttrs},
      {"late",
       "the user type of late types",
       "LATETYPE... | --all",
       "ZORPLMOldNewServices::getUserType for each late type, or with --all for every key of "
       "PLMLateTypeToUserType.rsc, with the file and line of the definition in force.",
       kCatalogue | kAllOption,
       "LATETYPE",
       "a late type: a key of PLMLateTypeToUserType.rsc",
       true,
       {"plmusertype late --root base MECH_BOLT", "plmusertype late --root base --all"},
       GatherLate,
       WriteLate},
      {"why",
       "every definition of a name in every root, and which one is in force",
       "NAME...",
       "For a user type, a late type or a catalogue key: every definition in every root, in search order, the one "
       "in force, and why each other one is not (shadowed by an earlier root, a duplicate in the same file, a "
       "malformed entry, or an entry that lookups reach later). For a message key (a user type's alias) and a "
       "message text (an alias as shown): every "
       "candidate message in search order, each root's folder for each language of the chain and then the "
       "untranslated folders, for the current language settings, each --language or with --all-languages every "
       "language, saying which one answers and what shadows the others.",
       kCatalogue | kLanguageOption | kAllLanguagesOption,
       "NAME",
       "a user type (an entry's text), a late type, a key of PLMUserType.rsc, a message key or a message text; every "
       "kind it is is explained",
       true,
       {"plmusertype why --override customer --root base --root broken-root SteelPart",
        "plmusertype why --root base --root broken-root LeadPart MECH_BOLT",
        "plmusertype why --override customer --root base --language fr SteelPart"},
       GatherWhy,
       WriteWhy},
      {"explain",
       "how a catalogue key is read, step by step",
       "KEY...",
       "Every step of the library's reading of a key of PLMUserType.rsc: head and tail, the number of \"__\", "
       "qualifier, name, suffix, the tail without \"Type\", the discarded part, the pairing, the attribute items, "
       "the dropped and the ignored segment, the \"AdditionnalPropagation\" marker and the index key, and the "
       "warnings that check would give for the key. No root is needed.",
       kJsonOption,
       "KEY",
       "a catalogue key of PLMUserType.rsc, as written in the file (without quotes)",
       true,
       {"plmusertype explain Part__Mech.Material.Steel.Finish.Painted.Type.X"},
       GatherExplain,
       WriteExplain},
      {"check",
       "every catalogue file on the search path, or the files given, checked",
       "[FILE... | -]",
       "Every catalogue file on the search path (PLMUserType.rsc, PLMLateTypeToUserType.rsc and every "
       "PLMUserType.msg of every language) as file:line:column: severity: message lines, sorted by file and "
       "position, and a summary line: syntax errors, duplicate keys, shadowed definitions, keys that read "
       "otherwise than they look, user types declared twice, late types mapped to no user type, missing "
       "messages, and roots that do not exist, are given twice or are ignored. With FILE operands, or \"-\" for "
       "the standard input, those files alone are checked before they are deployed, with the findings that a file "
       "carries by itself; no root is needed. Exit status 0 when clean, 1 with warnings only, 2 with an error.",
       kCatalogue | kWerrorOption | kKindOption,
       "FILE",
       "a catalogue file to check, or \"-\" for the standard input (which needs --kind); its kind comes from its "
       "name: PLMUserType.rsc, PLMLateTypeToUserType.rsc, or any .msg file",
       false,
       {"plmusertype check --override customer --root base", "plmusertype check --werror --json",
        "plmusertype check new/PLMUserType.rsc", "plmusertype check --kind messages - < fr.msg"},
       GatherCheck,
       WriteCheck},
      {"alias",
       "the alias of type names, how it was obtained and which file gave it",
       "TYPE...",
       "ZORPLMOldNewServices::GetAlias for each name, with its result code, how the alias was obtained (message, "
       "type dictionary, name itself, PLM dictionary text, joined parts or none) and, for a message, the file and "
       "line that gave it.",
       kCatalogue | kModelOption,
       "TYPE",
       "a type name; a name holding \"NotDefined_\" is an encoded PLM type",
       true,
       {"LANGUAGE=fr LANG=fr_FR.UTF-8 plmusertype alias --root base SteelPart",
        "plmusertype alias --root base --model host-model.json PLMCoreReference"},
       GatherAlias,
       WriteAlias},
      {"messages",
       "every message of the chosen languages, with the file that gives it",
       "",
       "Every key of the message catalogue PLMUserType, for each language chosen (--language, repeatable, or the "
       "languages of the current settings), with its text as a user of that language gets it and the file and "
       "line that give it; the untranslated messages are listed as the language \"\".",
       kCatalogue | kLanguageOption,
       nullptr,
       nullptr,
       false,
       {"plmusertype messages --root base --language fr --language de", "LANGUAGE=de plmusertype messages --json"},
       GatherMessages,
       WriteMessages},
      {"snapshot",
       "the resolved view of the installation, as one JSON document",
       "",
       "What the library answers for the installation, as one JSON document (the same with or without --json): "
       "the roots and where each came from, every user type in force with its key, index key, attributes and "
       "place, every late type with its user type and place, and for the untranslated messages and every language "
       "that a root has messages for, every message with its place. The same installation gives the same bytes: "
       "keep one before an upgrade and compare with 'plmusertype diff'.",
       kCatalogue,
       nullptr,
       nullptr,
       false,
       {"plmusertype snapshot --override customer --root base > before.json"},
       GatherSnapshot,
       nullptr},
      {"diff",
       "what changes for users between two snapshots or installations",
       "[OLD [NEW]]",
       "Compares two sides, each a snapshot file (an operand, \"-\" for the standard input) or an installation "
       "(--old-root and --old-override, --new-root and --new-override); a side that is given neither way is the "
       "installation of --root, --override or the environment, and --without DIR compares that installation with "
       "itself less the root DIR. Reports, grouped, one line per change with its places: user types added, removed "
       "and changed (key, attributes added, removed, changed or reordered, index key moved, definition moved to "
       "another root), late types added, removed and remapped, and for each language the messages added, removed "
       "and changed and the user types whose alias now falls back (to a later language, to the untranslated text "
       "or to the name itself). Exit status 0 when the sides are alike, 1 when they differ, 2 on trouble.",
       kCatalogue | kDiffOptions,
       "OLD NEW",
       "snapshot files (plmusertype snapshot), \"-\" for the standard input",
       false,
       {"plmusertype diff before.json after.json", "plmusertype diff before.json --override customer --root base",
        "plmusertype diff --override customer --root base --without customer",
        "plmusertype diff --old-root release1 --new-root release2 --json"},
       GatherDiff,
       WriteDiff},
      {"type-info",
       "alias and icon of type names (simulated host)",
       "TYPE...",
       "ZORPLMUserTypeServices::GetAlias and GetIcon for each type name, on the simulated host.",
       kHost,
       "TYPE",
       "a type name of the host's knowledge typing",
       true,
       {"plmusertype type-info --model host-model.json SteelPart 3DPart"},
       GatherTypeInfo,
       WriteTypeInfo},
      {"component",
       "user type id, user name, icon, presented type, exposure, DPXDEC",
       "NAME...",
       "GetUserTypeId, GetUserNameW, GetIconName, GetObjectTypeToPresentInUI, IsExposed and IsDPXDEC for each "
       "component of the simulated host.",
       kHost,
       "NAME",
       "the name of a component in the model file",
       true,
       {"plmusertype component --model host-model.json bracketPart boltPart"},
       GatherComponent,
       WriteComponent},
      {"object",
       "presented and primary type of knowledge objects",
       "NAME...",
       "GetObjectTypeToPresentInUI and GetPrimaryType for each knowledge object of the simulated host.",
       kHost,
       "NAME",
       "the name of a knowledge object in the model file",
       true,
       {"plmusertype object --model host-model.json bracket drawing"},
       GatherObject,
       WriteObject},
      {"plmid",
       "presented type of PLM identifiers",
       "ID...",
       "GetObjectTypeToPresentInUI for each PLM identifier of the simulated host.",
       kHost,
       "ID",
       "the text of a PLM identifier",
       true,
       {"plmusertype plmid --model host-model.json PRD-0001"},
       GatherPlmId,
       WritePlmId},
      {"isa",
       "IsA of a component, knowledge object or PLM identifier",
       "SUBJECT TYPE...",
       "ZORPLMUserTypeServices::IsA of the subject for each type: the subject is a component, with --object a "
       "knowledge object, with --plmid a PLM identifier of the simulated host.",
       kHost | kIsaOptions,
       "SUBJECT TYPE",
       "the subject, then the types it is tested against",
       true,
       {"plmusertype isa --model host-model.json bracketPart PLMCoreReference",
        "plmusertype isa --plmid --model host-model.json PRD-0001 PLMCoreReference"},
       GatherIsA,
       WriteIsA},
      {"help",
       "help on a command, or on the host model format (help model)",
       "[COMMAND | model]",
       "Without an operand, the usage of the tool; with a command's name, that command's help (as COMMAND --help); "
       "with \"model\", the format of the host model files that --model reads.",
       0,
       "TOPIC",
       "a command's name, or \"model\"",
       false,
       {"plmusertype help check", "plmusertype help model"},
       nullptr,
       nullptr},
  };
  return commands;
}

const CommandInfo* FindCommand(const std::string& name) {
  for (const CommandInfo& command : CommandTable()) {
    if (name == command.Name) return &command;
  }
  return nullptr;
}

}  // namespace plmusertype
