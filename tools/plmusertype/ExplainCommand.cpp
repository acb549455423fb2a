// explain: how the library reads a catalogue key, step by step.
#include "Commands.h"
#include "KeyReading.h"
#include "ToolText.h"

namespace plmusertype {

namespace {

std::string HeadForm(int count) {
  switch (count) {
    case 1:
      return "Name \"__\" Suffix";
    case 2:
      return "Qualifier \"__\" Name \"__\" Suffix";
    default:
      return "no head part is read";
  }
}

std::string Items(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + Shown(item);
  return text;
}

void PrintReading(std::ostream& out, const KeyReading& reading, const std::vector<std::string>& warnings) {
  Columns lines;
  lines.Add({"key", Shown(reading.Key)});
  if (!reading.HasDot) {
    lines.Add({"head, tail", "none: the key holds no \".\", so no part of it is read"});
  } else {
    lines.Add({"head", Shown(reading.Head) + "  (before the first \".\")"});
    lines.Add({"tail", Shown(reading.Tail) + "  (after it)"});
    lines.Add({"\"__\" count", std::to_string(reading.SeparatorCount) + ": " + HeadForm(reading.SeparatorCount)});
    lines.Add({"qualifier", Shown(reading.Qualifier)});
    lines.Add({"name", Shown(reading.Name)});
    lines.Add({"suffix", Shown(reading.Suffix)});
    if (reading.TailRead) {
      lines.Add({"working copy", Shown(reading.WorkingCopy) + "  (the tail without \"Type\")"});
      lines.Add({"discarded", Shown(reading.Discarded) + "  (removed where it stands)"});
      lines.Add({"paired", Shown(reading.Paired) + "  (read two segments at a time)"});
    } else {
      lines.Add({"working copy", "none: the tail holds no \".\", so it yields no attribute"});
    }
  }
  lines.Add({"attributes", Items(reading.Attributes)});
  if (reading.TailRead) {
    lines.Add({"dropped", reading.HasDropped ? Shown(reading.Dropped) + "  (no partner)" : "none"});
    lines.Add({"ignored", Shown(reading.Ignored) + "  (the last segment)"});
  }
  lines.Add({"marker", reading.Marker ? "yes: \"AdditionnalPropagation\" is in the key" : "no"});
  lines.Add({"index key", Shown(reading.IndexKey)});
  lines.Print(out);
  for (const std::string& warning : warnings) out << "warning: " << warning << "\n";
}

Json ReadingJson(const KeyReading& reading, const std::vector<std::string>& warnings) {
  Json json = {{"key", reading.Key},
               {"hasDot", reading.HasDot},
               {"head", reading.Head},
               {"tail", reading.Tail},
               {"separatorCount", reading.SeparatorCount},
               {"qualifier", reading.Qualifier},
               {"name", reading.Name},
               {"suffix", reading.Suffix},
               {"tailRead", reading.TailRead},
               {"workingCopy", reading.WorkingCopy},
               {"discarded", reading.Discarded},
               {"paired", reading.Paired},
               {"attributes", reading.Attributes},
               {"ignored", reading.Ignored},
               {"marker", reading.Marker},
               {"indexKey", reading.IndexKey},
               {"warnings", warnings}};
  json["dropped"] = reading.HasDropped ? Json(reading.Dropped) : Json(nullptr);
  return json;
}

}  // namespace

int RunExplain(const Request& request, std::ostream& out, std::ostream& /*err*/) {
  Json readings = Json::array();
  bool first = true;
  for (const std::string& key : request.Arguments) {
    const KeyReading reading = ReadKey(key);
    const std::vector<std::string> warnings = KeyWarnings(reading);
    if (request.Json) {
      readings.push_back(ReadingJson(reading, warnings));
      continue;
    }
    if (!first) out << "\n";
    first = false;
    PrintReading(out, reading, warnings);
  }
  if (request.Json) PrintJson(out, readings);
  return kExitOk;
}

}  // namespace plmusertype
