// messages: every message of the catalogue "PLMUserType" for the languages
// chosen, as a user of each gets it, with the file and line that give it.
#include "CatalogueSources.h"
#include "Commands.h"
#include "MessageCatalogues.h"
#include "PlacedEntries.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

Json Texts(const ZORListValZORString& list) {
  Json texts = Json::array();
  for (const ZORString& text : list) texts.push_back(text.Bytes());
  return texts;
}

// What a user of the plan's languages gets: every key of every file on the
// plan, with the winning definition.
Json LanguageJson(const Json& language, const ZORMsgSearchPlan& plan) {
  ZORRscCatalog reader;
  ZORLoadMsgCatalog(ZORString(MessageCatalogueName()), plan, reader);
  ThrowIfOutOfMemory(reader);
  Json messages = Json::array();
  for (const PlacedEntry& entry : PlacedEntries(reader)) {
    messages.push_back(
        {{"key", entry.Key.Bytes()}, {"text", entry.Text.Bytes()}, {"file", entry.File.Bytes()}, {"line", entry.Line}});
  }
  return {{"language", language}, {"searched", Texts(plan.Languages)}, {"messages", messages}};
}

}  // namespace

Answer GatherMessages(const Request& request) {
  RequireRoots(request);
  Answer answer;
  answer.Document = NewDocument("messages");
  Json& languages = answer.Document["languages"] = Json::array();
  if (request.Languages.empty()) {
    // null: the current language settings.
    languages.push_back(LanguageJson(Json(nullptr), CurrentMessagePlan()));
  }
  for (const std::string& language : request.Languages) {
    const ZORMsgSearchPlan plan = PlanFor(language);
    if (plan.RejectedLanguages.Size() > 0) {
      throw CommandFailure("--language " + Escaped(language) + ": not a language name (letters, digits and \"_\")",
                           true);
    }
    languages.push_back(LanguageJson(language, plan));
  }
  return answer;
}

void WriteMessages(const Json& document, std::ostream& out) {
  bool first = true;
  for (const Json& language : document["languages"]) {
    if (!first) out << "\n";
    first = false;
    std::string chain;
    for (const Json& name : language["searched"]) chain += Cell(name) + ", then ";
    chain += "untranslated";
    out << "language " << (language["language"].is_null() ? "of the current settings" : Cell(language["language"]))
        << " (" << chain << "):\n";
    Columns lines;
    lines.Add({"KEY", "TEXT", "FILE"});
    for (const Json& message : language["messages"]) {
      lines.Add({Cell(message["key"]), Cell(message["text"]),
                 Escaped(message["file"].get<std::string>()) + ":" + std::to_string(message["line"].get<int>())});
    }
    lines.Print(out, "  ");
  }
}

}  // namespace plmusertype
