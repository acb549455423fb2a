// The services of ZORPLMUserTypeServices on the simulated host: type-info,
// component, object, plmid and isa. Every answer is the library's; a value
// that a service did not write is shown as absent ("-", JSON null).
#include <memory>

#include "Commands.h"
#include "HostScene.h"
#include "ToolText.h"
#include "ZORPLMID.h"
#include "ZORPLMUserTypeServices.h"

namespace plmusertype {

namespace {

template <class Value>
Json Maybe(const Value& value) {
  return Written(value) ? Json(Text(value)) : Json(nullptr);
}

Json MaybeType(const ZORIType_var& type) { return type.Get() != nullptr ? Json(TypeNameOf(type)) : Json(nullptr); }

std::unique_ptr<ZORSimHost> Scene(const Request& request) {
  std::string problem;
  std::unique_ptr<ZORSimHost> host = InstallHostScene(request.Model, problem);
  if (!host) throw CommandFailure(problem, false);
  return host;
}

// Answers each operand on the scene; an answer's "found" decides the status.
template <class AnswerOne>
Answer OnHost(const Request& request, const AnswerOne& answerOne) {
  const std::unique_ptr<ZORSimHost> host = Scene(request);
  Answer answer;
  answer.Document = NewDocument(request.Command);
  Json& answers = answer.Document["answers"] = Json::array();
  for (const std::string& operand : request.Arguments) {
    Json json = answerOne(*host, operand);
    if (!json["found"].get<bool>()) answer.Status = kExitNotFound;
    answers.push_back(std::move(json));
  }
  return answer;
}

// Text output: one row per answer; with notFoundRow an operand that was not
// found gets "not found" instead of its cells.
void PrintRows(const Json& document, std::ostream& out, std::vector<std::string> header, const char* operand,
               const std::vector<const char*>& fields, bool notFoundRow) {
  Columns lines;
  lines.Add(std::move(header));
  for (const Json& item : document["answers"]) {
    std::vector<std::string> row = {Cell(item[operand])};
    if (notFoundRow && !item["found"].get<bool>()) {
      row.push_back("not found");
    } else {
      for (const char* field : fields) {
        const Json& value = item[field];
        row.push_back(value.is_object() ? value["hex"].get<std::string>() : Cell(value));
      }
    }
    lines.Add(std::move(row));
  }
  lines.Print(out);
}

}  // namespace

Answer GatherTypeInfo(const Request& request) {
  return OnHost(request, [](ZORSimHost&, const std::string& type) {
    ZORUnicodeString alias = UnicodeSentinel();
    const HRESULT aliasResult = ZORPLMUserTypeServices::GetAlias(ZORString(type), alias);
    ThrowIfOutOfMemory(aliasResult);
    ZORString icon = TextSentinel();
    const HRESULT iconResult = ZORPLMUserTypeServices::GetIcon(ZORString(type), icon);
    ThrowIfOutOfMemory(iconResult);
    const bool found = Written(alias) || Written(icon);
    return Json{{"type", type},          {"found", found},
                {"alias", Maybe(alias)}, {"aliasResult", ResultJson(aliasResult)},
                {"icon", Maybe(icon)},   {"iconResult", ResultJson(iconResult)}};
  });
}

void WriteTypeInfo(const Json& document, std::ostream& out) {
  PrintRows(document, out, {"TYPE", "ALIAS", "RESULT", "ICON", "RESULT"}, "type",
            {"alias", "aliasResult", "icon", "iconResult"}, false);
}

Answer GatherComponent(const Request& request) {
  return OnHost(request, [](ZORSimHost& host, const std::string& name) {
    ZORIPLMComponent* component = host.Component(name);
    if (component == nullptr) {
      return Json{{"component", name},        {"found", false},
                  {"userTypeId", nullptr},    {"userTypeIdResult", nullptr},
                  {"userName", nullptr},      {"userNameResult", nullptr},
                  {"iconName", nullptr},      {"iconNameResult", nullptr},
                  {"presentedType", nullptr}, {"presentedTypeResult", nullptr},
                  {"exposed", nullptr},       {"exposedResult", nullptr},
                  {"dpxdec", nullptr}};
    }
    ZORString userTypeId = TextSentinel();
    const HRESULT idResult = ZORPLMUserTypeServices::GetUserTypeId(component, userTypeId);
    ThrowIfOutOfMemory(idResult);
    ZORUnicodeString userName = UnicodeSentinel();
    const HRESULT nameResult = ZORPLMUserTypeServices::GetUserNameW(component, userName);
    ThrowIfOutOfMemory(nameResult);
    ZORString icon = TextSentinel();
    const HRESULT iconResult = ZORPLMUserTypeServices::GetIconName(component, icon);
    ThrowIfOutOfMemory(iconResult);
    ZORIType_var presented;
    const HRESULT presentedResult = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(component, presented);
    ThrowIfOutOfMemory(presentedResult);
    unsigned char exposed = 0;
    const HRESULT exposedResult = ZORPLMUserTypeServices::IsExposed(component, exposed);
    ThrowIfOutOfMemory(exposedResult);
    const unsigned char dpxdec = ZORPLMUserTypeServices::IsDPXDEC(component);
    return Json{{"component", name},
                {"found", true},
                {"userTypeId", Maybe(userTypeId)},
                {"userTypeIdResult", ResultJson(idResult)},
                {"userName", Maybe(userName)},
                {"userNameResult", ResultJson(nameResult)},
                {"iconName", Maybe(icon)},
                {"iconNameResult", ResultJson(iconResult)},
                {"presentedType", MaybeType(presented)},
                {"presentedTypeResult", ResultJson(presentedResult)},
                {"exposed", exposed != 0},
                {"exposedResult", ResultJson(exposedResult)},
                {"dpxdec", dpxdec != 0}};
  });
}

void WriteComponent(const Json& document, std::ostream& out) {
  PrintRows(document, out, {"COMPONENT", "USER TYPE ID", "USER NAME", "ICON", "PRESENTED TYPE", "EXPOSED", "DPXDEC"},
            "component", {"userTypeId", "userName", "iconName", "presentedType", "exposed", "dpxdec"}, true);
}

Answer GatherObject(const Request& request) {
  return OnHost(request, [](ZORSimHost& host, const std::string& name) {
    ZORIKbeObject_var object = host.KnowledgeObject(name);
    if (object.Get() == nullptr) {
      return Json{{"object", name},           {"found", false},
                  {"presentedType", nullptr}, {"presentedTypeResult", nullptr},
                  {"primaryType", nullptr},   {"primaryTypeResult", nullptr}};
    }
    ZORIType_var presented;
    const HRESULT presentedResult = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented);
    ThrowIfOutOfMemory(presentedResult);
    ZORIType_var primary;
    const HRESULT primaryResult = ZORPLMUserTypeServices::GetPrimaryType(object, primary);
    ThrowIfOutOfMemory(primaryResult);
    return Json{{"object", name},
                {"found", true},
                {"presentedType", MaybeType(presented)},
                {"presentedTypeResult", ResultJson(presentedResult)},
                {"primaryType", MaybeType(primary)},
                {"primaryTypeResult", ResultJson(primaryResult)}};
  });
}

void WriteObject(const Json& document, std::ostream& out) {
  PrintRows(document, out, {"OBJECT", "PRESENTED TYPE", "PRIMARY TYPE", "RESULT"}, "object",
            {"presentedType", "primaryType", "primaryTypeResult"}, true);
}

Answer GatherPlmId(const Request& request) {
  return OnHost(request, [](ZORSimHost&, const std::string& text) {
    ZORPLMID plmId{ZORString(text)};
    ZORIType_var presented;
    const HRESULT result = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(plmId, presented);
    ThrowIfOutOfMemory(result);
    // An identifier that leads to no knowledge object presents nothing.
    const bool found = presented.Get() != nullptr;
    return Json{{"plmId", text},
                {"found", found},
                {"presentedType", MaybeType(presented)},
                {"presentedTypeResult", ResultJson(result)}};
  });
}

void WritePlmId(const Json& document, std::ostream& out) {
  PrintRows(document, out, {"PLM ID", "PRESENTED TYPE"}, "plmId", {"presentedType"}, true);
}

Answer GatherIsA(const Request& request) {
  const std::unique_ptr<ZORSimHost> host = Scene(request);
  const std::string& subject = request.Arguments.front();
  ZORIPLMComponent* component = nullptr;
  ZORIKbeObject_var object;
  ZORPLMID plmId{ZORString(subject)};
  bool found = true;
  if (request.IsaOf == "object") {
    object = host->KnowledgeObject(subject);
    found = object.Get() != nullptr;
  } else if (request.IsaOf == "component") {
    component = host->Component(subject);
    found = component != nullptr;
  }
  Answer answer;
  answer.Document = NewDocument("isa");
  answer.Document["subject"] = subject;
  answer.Document["kind"] = request.IsaOf;
  Json& answers = answer.Document["answers"] = Json::array();
  for (std::size_t i = 1; i < request.Arguments.size(); ++i) {
    const ZORString type(request.Arguments[i]);
    unsigned char isA = 0;
    if (found && request.IsaOf == "object") {
      isA = ZORPLMUserTypeServices::IsA(object, type);
    } else if (found && request.IsaOf == "plmid") {
      isA = ZORPLMUserTypeServices::IsA(plmId, type);
    } else if (found) {
      isA = ZORPLMUserTypeServices::IsA(component, type);
    }
    answers.push_back({{"subject", subject},
                       {"kind", request.IsaOf},
                       {"type", request.Arguments[i]},
                       {"found", found},
                       {"isA", found ? Json(isA != 0) : Json(nullptr)}});
  }
  answer.Status = found ? kExitOk : kExitNotFound;
  return answer;
}

void WriteIsA(const Json& document, std::ostream& out) {
  const std::string kind = document["kind"].get<std::string>();
  Columns lines;
  lines.Add({kind == "plmid" ? "PLM ID" : kind == "object" ? "OBJECT" : "COMPONENT", "TYPE", "IS A"});
  for (const Json& item : document["answers"]) {
    lines.Add({Cell(item["subject"]), Cell(item["type"]), item["found"].get<bool>() ? Cell(item["isA"]) : "not found"});
  }
  lines.Print(out);
}

}  // namespace plmusertype
