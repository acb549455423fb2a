// alias: ZORPLMOldNewServices::GetAlias for each name, with the result code,
// how the alias was obtained (the library says, ZORPLMToolSupport) and, for a
// message, the file and line that gave it (the foundation's message search,
// read as the library's message catalogue reads it).
#include <memory>
#include <new>

#include "CatalogueSources.h"
#include "Commands.h"
#include "HostScene.h"
#include "LanguageSettings.h"
#include "MessageCatalogues.h"
#include "ZORGlobalFunctions.h"
#include "ZORIType.h"
#include "ZORITypeDictionary.h"
#include "ZORPLMToolSupport.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

// The name that the host's type dictionary shows for a type. It is empty both when no dictionary
// is installed and when the dictionary does not know the type, so the caller cannot tell these two
// apart.
ZORUnicodeString DictionaryDisplayName(const std::string& type) {
  ZORITypeDictionary_var dictionary = ZORGlobalFunctions::GetTypeDictionary();
  if (dictionary.Get() == nullptr) return ZORUnicodeString();
  ZORIType_var found;
  dictionary->FindTypeByName(ZORUnicodeString(ZORString(type)), found);
  return found.Get() != nullptr ? found->DisplayName() : ZORUnicodeString();
}

}  // namespace

Answer GatherAlias(const Request& request) {
  RequireRoots(request);
  std::string problem;
  const std::unique_ptr<ZORSimHost> host = InstallHostScene(request.Model, problem);
  if (!host) throw CommandFailure(problem, false);
  const ZORMsgSearchPlan plan = CurrentMessagePlan();
  // The tool's own reading of the messages, for the place of an alias: read
  // only once an alias is known to come from one, as it costs what the
  // library's own reading costs.
  ZORRscCatalog messages;
  bool messagesRead = false;
  ZORMsgEnvironment env;
  if (ZORReadMsgEnvironment(env) != 1) throw std::bad_alloc();
  const LanguageChoice choice = ExplainLanguages(env, plan);

  Answer answer;
  answer.Document = NewDocument("alias");
  Json& languages = answer.Document["languages"] = Json::array();
  for (const ZORString& language : plan.Languages) languages.push_back(language.Bytes());
  answer.Document["languageIgnored"] = LanguageIgnoredJson(choice);
  if (choice.IgnoredLanguage) answer.Notes.push_back(choice.WhyNone + "; aliases are untranslated");
  Json& answers = answer.Document["answers"] = Json::array();
  for (const std::string& type : request.Arguments) {
    ZORUnicodeString alias = UnicodeSentinel();
    const HRESULT result = ZORPLMOldNewServices::GetAlias(ZORString(type), alias);
    ThrowIfOutOfMemory(result);
    const bool written = Written(alias);
    const ZORPLMToolSupport::AliasSource source = ZORPLMToolSupport::SourceOfAlias(
        ZORString(type), result, written, written ? alias : ZORUnicodeString(), DictionaryDisplayName(type));
    // Found: the library answered from a catalogue (its message catalogue, or
    // the PLM dictionary for an encoded name), not from a fallback.
    const bool found = source == ZORPLMToolSupport::AliasSource::Message ||
                       source == ZORPLMToolSupport::AliasSource::PlmDictionaryText;
    if (!found) answer.Status = kExitNotFound;
    ZORString file;
    int line = 0;
    if (source == ZORPLMToolSupport::AliasSource::Message && !messagesRead) {
      messages.LoadFromFolders(ZORString(MessageFile()), MessageFoldersToRead(plan, ListMessageRoots(plan)));
      ThrowIfOutOfMemory(messages);
      messagesRead = true;
    }
    const bool placed =
        source == ZORPLMToolSupport::AliasSource::Message && messages.GetKeyOrigin(ZORString(type), file, line) == 1;
    answers.push_back({{"type", type},
                       {"found", found},
                       {"alias", written ? Json(Text(alias)) : Json(nullptr)},
                       {"result", ResultJson(result)},
                       {"source", ZORPLMToolSupport::AliasSourceName(source)},
                       {"file", placed ? Json(Text(file)) : Json(nullptr)},
                       {"line", placed ? Json(line) : Json(nullptr)}});
  }
  return answer;
}

void WriteAlias(const Json& document, std::ostream& out) {
  Columns lines;
  lines.Add({"TYPE", "ALIAS", "RESULT", "SOURCE", "FILE"});
  for (const Json& item : document["answers"]) {
    // An answer without a file leaves its cell empty; otherwise the cell reads file:line.
    const std::string place = item["file"].is_null() ? ""
                                                     : Escaped(item["file"].get<std::string>()) + ":" +
                                                           std::to_string(item["line"].get<int>());
    lines.Add({Cell(item["type"]), Cell(item["alias"]), item["result"]["hex"].get<std::string>(),
               item["source"].get<std::string>(), place});
  }
  // Printed after the last row is added, since the widths of the columns depend on all the rows.
  lines.Print(out);
}

}  // namespace plmusertype
