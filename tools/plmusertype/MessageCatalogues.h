// The message catalogues "PLMUserType" of an installation, by language, as the
// foundation's message search finds them.
//
// The languages are the untranslated messages (resources/msgcatalog) and every
// sub-folder of a root's resources/msgcatalog that holds a PLMUserType.msg and
// that a language setting can select. The folders of each language, and the
// languages a user of one language gets messages from, come from the
// foundation's search plan (ZORPlanMsgSearch) for that language, with the
// roots of the current environment. Each root's resources/msgcatalog is listed
// once (ZORListMsgRoots), and a command that also shows the message search
// order can give the same listings to both (MessageLanguages(env, listings),
// CurrentMessageFolders(plan, listings)). Plain functions; one thread (they
// read the environment).
#pragma once

#include <string>
#include <vector>

#include "ToolEnvironment.h"
#include "ZORListValZORString.h"
#include "ZORMsgSearch.h"

namespace plmusertype {

struct MessageLanguage {
  std::string Name;             // empty for the untranslated messages
  ZORListValZORString Folders;  // every root's folder for it, in root order
  // Per folder, whether the root's listing shows that it cannot hold the
  // language's PLMUserType.msg: the listing was made and holds no such name
  // in any ASCII case, and no name beyond ASCII; never on Windows. Empty
  // when nothing is known.
  std::vector<bool> KnownMissing;
};

// The untranslated messages first, then the languages by name.
std::vector<MessageLanguage> MessageLanguages();
// The same for the roots of env (RootsEnvironment), whatever the process's.
std::vector<MessageLanguage> MessageLanguages(const ZORMsgEnvironment& env);
// The same from listings of env's roots made already (ListMessageRoots).
std::vector<MessageLanguage> MessageLanguages(const ZORMsgEnvironment& env,
                                              const std::vector<ZORMsgRootListing>& listings);

// One listing of each root's resources/msgcatalog of plan (ZORListMsgRoots).
std::vector<ZORMsgRootListing> ListMessageRoots(const ZORMsgSearchPlan& plan);

// The message search's environment for exactly these roots (the override root
// as "ADL_ODT_IN", the others as "ZORInstallPath"), without a language.
ZORMsgEnvironment RootsEnvironment(const std::vector<SearchRoot>& roots);

// The languages that a user of `language` gets translations from, most
// specific first (a language folder "de_DE" gives de_DE, then de).
std::vector<std::string> LanguageChain(const std::string& language);

// The search plan of the current roots for a user whose language setting is
// language ("C": the untranslated messages only).
ZORMsgSearchPlan PlanFor(const std::string& language);
// The same with the roots of env.
ZORMsgSearchPlan PlanFor(ZORMsgEnvironment env, const std::string& language);

// The search plan of the current environment, without its Folders list (which
// holds languages x roots texts): linear in roots + languages. With
// withFolders, the list too, for a command that names every candidate folder.
ZORMsgSearchPlan CurrentMessagePlan(bool withFolders = false);
// The folders that the plan's search reads, in precedence order: the language
// folders that are there, then every root's untranslated folder
// (ZORFindMsgFolders).
ZORListValZORString CurrentMessageFolders(const ZORMsgSearchPlan& plan);
// The same from listings of the plan's roots made already (ListMessageRoots).
ZORListValZORString CurrentMessageFolders(const ZORMsgSearchPlan& plan,
                                          const std::vector<ZORMsgRootListing>& listings);

// CurrentMessageFolders(plan, listings) without each root's untranslated
// folder whose listing shows that it holds no PLMUserType.msg: the folders a
// reader of the messages' texts and places needs to open, since such a folder
// adds nothing to them (only a "no such file" to the diagnostics).
ZORListValZORString MessageFoldersToRead(const ZORMsgSearchPlan& plan, const std::vector<ZORMsgRootListing>& listings);

// "untranslated" or the language's name, for messages.
std::string LanguageLabel(const std::string& language);

// Whether folder holds fileName, as the foundation's reader finds it.
struct FileProbe {
  enum class State { Found, Missing, Unreadable } Result = State::Missing;
  std::string Path;     // the file the reader opened, when found
  std::string Problem;  // the reader's diagnostic, when unreadable
};
FileProbe Probe(const std::string& folder, const std::string& fileName);
inline bool HoldsFile(const std::string& folder, const std::string& fileName) {
  return Probe(folder, fileName).Result == FileProbe::State::Found;
}

}  // namespace plmusertype
