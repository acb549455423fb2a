// explain: how the library reads a catalogue key, step by step.
#include "Commands.h"
#include "KeyReading.h"
#include "ToolText.h"
#include "UserTypeCatalogue.h"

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

void PrintReading(std::ostream& out, const Json& reading) {
  Columns lines;
  lines.Add({"key", Cell(reading["key"])});
  const bool tailRead = reading["tailRead"].get<bool>();
  if (!reading["hasDot"].get<bool>()) {
    lines.Add({"head, tail", "none: the key holds no \".\", so no part of it is read"});
  } else {
    const int count = reading["separatorCount"].get<int>();
    lines.Add({"head", Cell(reading["head"]) + "  (before the first \".\")"});
    lines.Add({"tail", Cell(reading["tail"]) + "  (after it)"});
    lines.Add({"\"__\" count", std::to_string(count) + ": " + HeadForm(count)});
    lines.Add({"qualifier", Cell(reading["qualifier"])});
    lines.Add({"name", Cell(reading["name"])});
    lines.Add({"suffix", Cell(reading["suffix"])});
    if (tailRead) {
      lines.Add({"working copy", Cell(reading["workingCopy"]) + "  (the tail without \"Type\")"});
      lines.Add({"discarded", Cell(reading["discarded"]) + "  (removed where it stands)"});
      lines.Add({"paired", Cell(reading["paired"]) + "  (read two segments at a time)"});
    } else {
      lines.Add({"working copy", "none: the tail holds no \".\", so it yields no attribute"});
    }
  }
  std::string items;
  for (const Json& attribute : reading["attributes"]) items += (items.empty() ? "" : " ") + AttributeText(attribute);
  lines.Add({"attributes", items.empty() ? "none" : items});
  if (tailRead) {
    const Json& dropped = reading["dropped"];
    lines.Add({"dropped", dropped.is_null() ? "none" : Cell(dropped) + "  (no partner)"});
    lines.Add({"ignored", Cell(reading["ignored"]) + "  (the last segment)"});
  }
  lines.Add({"marker", reading["marker"].get<bool>() ? "yes: \"AdditionnalPropagation\" is in the key" : "no"});
  lines.Add({"index key", Cell(reading["indexKey"])});
  lines.Print(out);
  for (std::size_t i = 0; i < reading["warnings"].size(); ++i) {
    out << "warning: " << reading["warnings"][i].get<std::string>() << " [" << reading["warningCodes"][i].get<std::string>()
        << "]\n";
  }
}

Json ReadingJson(const KeyReading& reading, const std::vector<KeyWarning>& warnings) {
  Json texts = Json::array();
  Json codes = Json::array();
  for (const KeyWarning& warning : warnings) {
    texts.push_back(warning.Text);
    codes.push_back(warning.Code);
  }
  ZORListValZORString items;
  for (const std::string& item : reading.Attributes) items.Append(ZORString(item));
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
               {"attributes", AttributeItemsJson(items)},
               {"dropped", reading.HasDropped ? Json(reading.Dropped) : Json(nullptr)},
               {"ignored", reading.Ignored},
               {"marker", reading.Marker},
               {"indexKey", reading.IndexKey},
               {"warnings", texts},
               {"warningCodes", codes}};
  return json;
}

}  // namespace

Answer GatherExplain(const Request& request) {
  Answer answer;
  answer.Document = NewDocument("explain");
  Json& readings = answer.Document["readings"] = Json::array();
  for (const std::string& key : request.Arguments) {
    const KeyReading reading = ReadKey(key);
    readings.push_back(ReadingJson(reading, KeyWarnings(reading)));
  }
  return answer;
}

void WriteExplain(const Json& document, std::ostream& out) {
  bool first = true;
  for (const Json& reading : document["readings"]) {
    if (!first) out << "\n";
    first = false;
    PrintReading(out, reading);
  }
}

}  // namespace plmusertype
