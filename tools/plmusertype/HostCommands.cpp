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

template <class Value>
std::string Cell(const Value& value) {
  return Written(value) ? Shown(Text(value)) : "-";
}

Json MaybeType(const ZORIType_var& type) { return type.Get() != nullptr ? Json(TypeNameOf(type)) : Json(nullptr); }

std::string TypeCell(const ZORIType_var& type) { return type.Get() != nullptr ? Shown(TypeNameOf(type)) : "-"; }

const char* YesNo(unsigned char value) { return value != 0 ? "yes" : "no"; }

// Runs a host-backed command: installs the scene, then answers each operand.
template <class Answer>
int OnHost(const Request& request, std::ostream& out, std::ostream& err, std::vector<std::string> header,
           const Answer& answer) {
  std::string problem;
  const std::unique_ptr<ZORSimHost> host = InstallHostScene(request.Model, problem);
  if (!host) return UsageError(err, problem);
  int status = kExitOk;
  Json answers = Json::array();
  Columns lines;
  lines.Add(std::move(header));
  for (const std::string& operand : request.Arguments) {
    std::vector<std::string> row;
    Json json;
    if (!answer(*host, operand, row, json)) status = kExitNotFound;
    answers.push_back(std::move(json));
    lines.Add(std::move(row));
  }
  if (request.Json) {
    PrintJson(out, answers);
  } else {
    lines.Print(out);
  }
  return status;
}

}  // namespace

int RunTypeInfo(const Request& request, std::ostream& out, std::ostream& err) {
  return OnHost(request, out, err, {"TYPE", "ALIAS", "RESULT", "ICON", "RESULT"},
                [](ZORSimHost&, const std::string& type, std::vector<std::string>& row, Json& json) {
                  ZORUnicodeString alias = UnicodeSentinel();
                  const HRESULT aliasResult = ZORPLMUserTypeServices::GetAlias(ZORString(type), alias);
                  ZORString icon = TextSentinel();
                  const HRESULT iconResult = ZORPLMUserTypeServices::GetIcon(ZORString(type), icon);
                  const bool found = Written(alias) || Written(icon);
                  json = {{"type", type},          {"found", found},
                          {"alias", Maybe(alias)}, {"aliasResult", ResultCode(aliasResult)},
                          {"icon", Maybe(icon)},   {"iconResult", ResultCode(iconResult)}};
                  row = {Shown(type), Cell(alias), ResultCode(aliasResult), Cell(icon), ResultCode(iconResult)};
                  return found;
                });
}

int RunComponent(const Request& request, std::ostream& out, std::ostream& err) {
  return OnHost(
      request, out, err, {"COMPONENT", "USER TYPE ID", "USER NAME", "ICON", "PRESENTED TYPE", "EXPOSED", "DPXDEC"},
      [](ZORSimHost& host, const std::string& name, std::vector<std::string>& row, Json& json) {
        ZORIPLMComponent* component = host.Component(name);
        if (component == nullptr) {
          json = {{"component", name}, {"found", false}};
          row = {Shown(name), "not found"};
          return false;
        }
        ZORString userTypeId = TextSentinel();
        const HRESULT idResult = ZORPLMUserTypeServices::GetUserTypeId(component, userTypeId);
        ZORUnicodeString userName = UnicodeSentinel();
        const HRESULT nameResult = ZORPLMUserTypeServices::GetUserNameW(component, userName);
        ZORString icon = TextSentinel();
        const HRESULT iconResult = ZORPLMUserTypeServices::GetIconName(component, icon);
        ZORIType_var presented;
        const HRESULT presentedResult = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(component, presented);
        unsigned char exposed = 0;
        const HRESULT exposedResult = ZORPLMUserTypeServices::IsExposed(component, exposed);
        const unsigned char dpxdec = ZORPLMUserTypeServices::IsDPXDEC(component);
        json = {{"component", name},
                {"found", true},
                {"userTypeId", Maybe(userTypeId)},
                {"userTypeIdResult", ResultCode(idResult)},
                {"userName", Maybe(userName)},
                {"userNameResult", ResultCode(nameResult)},
                {"iconName", Maybe(icon)},
                {"iconNameResult", ResultCode(iconResult)},
                {"presentedType", MaybeType(presented)},
                {"presentedTypeResult", ResultCode(presentedResult)},
                {"exposed", exposed != 0},
                {"exposedResult", ResultCode(exposedResult)},
                {"dpxdec", dpxdec != 0}};
        row = {Shown(name),         Cell(userTypeId), Cell(userName), Cell(icon),
               TypeCell(presented), YesNo(exposed),   YesNo(dpxdec)};
        return true;
      });
}

int RunObject(const Request& request, std::ostream& out, std::ostream& err) {
  return OnHost(request, out, err, {"OBJECT", "PRESENTED TYPE", "PRIMARY TYPE", "RESULT"},
                [](ZORSimHost& host, const std::string& name, std::vector<std::string>& row, Json& json) {
                  ZORIKbeObject_var object = host.KnowledgeObject(name);
                  if (object.Get() == nullptr) {
                    json = {{"object", name}, {"found", false}};
                    row = {Shown(name), "not found"};
                    return false;
                  }
                  ZORIType_var presented;
                  const HRESULT presentedResult = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(object, presented);
                  ZORIType_var primary;
                  const HRESULT primaryResult = ZORPLMUserTypeServices::GetPrimaryType(object, primary);
                  json = {{"object", name},
                          {"found", true},
                          {"presentedType", MaybeType(presented)},
                          {"presentedTypeResult", ResultCode(presentedResult)},
                          {"primaryType", MaybeType(primary)},
                          {"primaryTypeResult", ResultCode(primaryResult)}};
                  row = {Shown(name), TypeCell(presented), TypeCell(primary), ResultCode(primaryResult)};
                  return true;
                });
}

int RunPlmId(const Request& request, std::ostream& out, std::ostream& err) {
  return OnHost(request, out, err, {"PLM ID", "PRESENTED TYPE"},
                [](ZORSimHost&, const std::string& text, std::vector<std::string>& row, Json& json) {
                  ZORPLMID plmId{ZORString(text)};
                  ZORIType_var presented;
                  const HRESULT result = ZORPLMUserTypeServices::GetObjectTypeToPresentInUI(plmId, presented);
                  // An identifier that leads to no knowledge object presents nothing.
                  const bool found = presented.Get() != nullptr;
                  json = {{"plmId", text},
                          {"found", found},
                          {"presentedType", MaybeType(presented)},
                          {"presentedTypeResult", ResultCode(result)}};
                  row = {Shown(text), found ? TypeCell(presented) : "not found"};
                  return found;
                });
}

int RunIsA(const Request& request, std::ostream& out, std::ostream& err) {
  std::string problem;
  const std::unique_ptr<ZORSimHost> host = InstallHostScene(request.Model, problem);
  if (!host) return UsageError(err, problem);
  if (request.Arguments.size() < 2) return UsageError(err, "isa: a subject and at least one type are required");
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
  Json answers = Json::array();
  Columns lines;
  lines.Add({request.IsaOf == "plmid" ? "PLM ID" : request.IsaOf == "object" ? "OBJECT" : "COMPONENT", "TYPE", "IS A"});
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
                       {"found", found},
                       {"type", request.Arguments[i]},
                       {"isA", isA != 0}});
    lines.Add({Shown(subject), Shown(request.Arguments[i]), found ? YesNo(isA) : "not found"});
  }
  if (request.Json) {
    PrintJson(out, answers);
  } else {
    lines.Print(out);
  }
  return found ? kExitOk : kExitNotFound;
}

}  // namespace plmusertype
