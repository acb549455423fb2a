#include "ZORHostModel.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <unordered_set>
#include <utility>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#if defined(_WIN32)
#include "ZORResult.h"  // windows.h
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using nlohmann::json;

// A reading failure: where in the model, and what is wrong there.
struct ModelError {
  std::string message;
};

[[noreturn]] void Reject(const std::string& where, const std::string& what) { throw ModelError{where + ": " + what}; }

std::string Field(const std::string& where, const char* field) { return where + "." + field; }
std::string Item(const std::string& where, std::size_t index) { return where + "[" + std::to_string(index) + "]"; }

void OnlyFields(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!object.is_object()) Reject(where, "expected an object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* name : allowed) known = known || it.key() == name;
    if (!known) Reject(where, "unknown field \"" + it.key() + "\"");
  }
}

const json* Optional(const json& object, const char* field) {
  const auto found = object.find(field);
  return found != object.end() ? &*found : nullptr;
}

std::string Text(const json& value, const std::string& where, bool mayBeEmpty) {
  if (!value.is_string()) Reject(where, "expected a string");
  std::string text = value.get<std::string>();
  if (!mayBeEmpty && text.empty()) Reject(where, "expected a non-empty string");
  return text;
}

std::string RequiredName(const json& object, const char* field, const std::string& where) {
  const json* value = Optional(object, field);
  if (value == nullptr) Reject(where, std::string("missing field \"") + field + "\"");
  return Text(*value, Field(where, field), false);
}

// Calls `set` with the field's text when the field is present.
template <class Setter>
void OptionalText(const json& object, const char* field, const std::string& where, bool mayBeEmpty, Setter set) {
  if (const json* value = Optional(object, field)) set(Text(*value, Field(where, field), mayBeEmpty));
}

template <class Setter>
void OptionalBool(const json& object, const char* field, const std::string& where, Setter set) {
  if (const json* value = Optional(object, field)) {
    if (!value->is_boolean()) Reject(Field(where, field), "expected true or false");
    set(value->get<bool>());
  }
}

// The items of an optional top-level array of objects.
template <class Reader>
void EachItem(const json& model, const char* field, Reader read) {
  const json* items = Optional(model, field);
  if (items == nullptr) return;
  if (!items->is_array()) Reject(field, "expected an array");
  for (std::size_t i = 0; i < items->size(); ++i) read((*items)[i], Item(field, i));
}

void ReadType(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where,
             {"name", "kind", "display", "icon", "inDictionary", "knowledgeLookup", "specializationLookup"});
  const std::string name = RequiredName(item, "name", where);
  bool specialization = false;
  OptionalText(item, "kind", where, false, [&](const std::string& kind) {
    if (kind == "specialization") {
      specialization = true;
    } else if (kind != "knowledge") {
      Reject(Field(where, "kind"), "expected \"knowledge\" or \"specialization\", not \"" + kind + "\"");
    }
  });
  ZORSimKnowledgeType& type = specialization ? host.AddSpecializationType(name) : host.AddKnowledgeType(name);
  OptionalText(item, "display", where, true, [&](const std::string& text) { type.Display(text); });
  OptionalText(item, "icon", where, true, [&](const std::string& text) { type.Icon(text); });
  OptionalBool(item, "inDictionary", where, [&](bool found) { type.InDictionary(found); });
  OptionalBool(item, "knowledgeLookup", where, [&](bool found) { type.KnowledgeLookup(found); });
  OptionalBool(item, "specializationLookup", where, [&](bool found) { type.SpecializationLookup(found); });
}

void ReadObject(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where, {"name", "supports", "attributes", "primaryType", "presentedType"});
  ZORSimKnowledgeObject& object = host.AddKnowledgeObject(RequiredName(item, "name", where));
  if (const json* supports = Optional(item, "supports")) {
    const std::string at = Field(where, "supports");
    if (!supports->is_array()) Reject(at, "expected an array of type names");
    for (std::size_t i = 0; i < supports->size(); ++i) object.Supports(Text((*supports)[i], Item(at, i), false));
  }
  if (const json* attributes = Optional(item, "attributes")) {
    const std::string at = Field(where, "attributes");
    if (!attributes->is_object()) Reject(at, "expected an object of attribute values");
    for (auto it = attributes->begin(); it != attributes->end(); ++it) {
      object.Attribute(it.key(), Text(it.value(), at + "." + it.key(), true));
    }
  }
  OptionalText(item, "primaryType", where, false, [&](const std::string& name) { object.PrimaryType(name); });
  OptionalText(item, "presentedType", where, false, [&](const std::string& name) { object.PresentedType(name); });
}

void ReadComponent(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where, {"name", "knowledgeObject", "identificator"});
  ZORSimComponent& component = host.AddComponent(RequiredName(item, "name", where));
  OptionalText(item, "knowledgeObject", where, false,
               [&](const std::string& name) { component.KnowledgeObject(name); });
  OptionalText(item, "identificator", where, false, [&](const std::string& name) { component.Identificator(name); });
}

void ReadIdentificator(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where, {"name", "exposed", "navigationObject"});
  ZORSimIdentificator& identificator = host.AddIdentificator(RequiredName(item, "name", where));
  OptionalBool(item, "exposed", where, [&](bool exposed) { identificator.Exposed(exposed); });
  OptionalText(item, "navigationObject", where, false,
               [&](const std::string& name) { identificator.NavigationObject(name); });
}

void ReadPLMID(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where, {"id", "identificator"});
  ZORSimPLMID& plmId = host.AddPLMID(RequiredName(item, "id", where));
  OptionalText(item, "identificator", where, false, [&](const std::string& name) { plmId.Identificator(name); });
}

void ReadPLMType(ZORSimHost& host, const json& item, const std::string& where) {
  OnlyFields(item, where, {"id", "nls"});
  const json* id = Optional(item, "id");
  const std::string at = Field(where, "id");
  if (id == nullptr) Reject(where, "missing field \"id\"");
  if (!id->is_array() || id->size() != 3) Reject(at, "expected an array of three strings");
  ZORSimPLMType& type = host.AddPLMType(Text((*id)[0], Item(at, 0), true), Text((*id)[1], Item(at, 1), true),
                                        Text((*id)[2], Item(at, 2), true));
  if (const json* nls = Optional(item, "nls")) {
    const std::string nlsAt = Field(where, "nls");
    if (nls->is_string()) {
      type.NLSValue(nls->get<std::string>());
    } else if (nls->is_object()) {
      for (auto it = nls->begin(); it != nls->end(); ++it) {
        type.NLSValue(it.key(), Text(it.value(), nlsAt + "." + it.key(), true));
      }
    } else {
      Reject(nlsAt, "expected a string or an object of texts by key");
    }
  }
}

// Finds the first field repeated within one object (the JSON library alone
// would keep the last value without a word), in one pass over the text: the
// library's own parser callback looks through the enclosing array after every
// object, which makes a model of many types quadratic.
class RepeatedFieldFinder final : public nlohmann::json_sax<json> {
 public:
  std::string repeated;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keys_.emplace_back();
    return true;
  }
  bool key(string_t& name) override {
    if (!keys_.back().insert(name).second && repeated.empty()) repeated = name;
    return repeated.empty();
  }
  bool end_object() override {
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::unordered_set<std::string>> keys_;
};

// Parses the text; a field repeated within one object is an error.
json Parse(const std::string& text) {
  RepeatedFieldFinder finder;
  json::sax_parse(text, &finder);
  if (!finder.repeated.empty()) Reject("model", "the field \"" + finder.repeated + "\" is given twice in one object");
  return json::parse(text);
}

void Read(const std::string& text, ZORSimHost& host) {
  const json model = Parse(text);
  OnlyFields(model, "model",
             {"typeDictionary", "types", "objects", "components", "identificators", "plmIds", "plmTypes"});
  OptionalBool(model, "typeDictionary", "model", [&](bool present) {
    if (!present) host.WithoutTypeDictionary();
  });
  EachItem(model, "types", [&](const json& item, const std::string& where) { ReadType(host, item, where); });
  EachItem(model, "objects", [&](const json& item, const std::string& where) { ReadObject(host, item, where); });
  EachItem(model, "components", [&](const json& item, const std::string& where) { ReadComponent(host, item, where); });
  EachItem(model, "identificators",
           [&](const json& item, const std::string& where) { ReadIdentificator(host, item, where); });
  EachItem(model, "plmIds", [&](const json& item, const std::string& where) { ReadPLMID(host, item, where); });
  EachItem(model, "plmTypes", [&](const json& item, const std::string& where) { ReadPLMType(host, item, where); });

  const std::vector<std::string> problems = host.Check();
  if (!problems.empty()) {
    std::string joined;
    for (const auto& problem : problems) joined += (joined.empty() ? "" : "; ") + problem;
    Reject("model", joined);
  }
}

}  // namespace

namespace {

// Closes the handle on every way out, bad_alloc included.
struct ClosedOnExit {
#if defined(_WIN32)
  HANDLE Handle;
  ~ClosedOnExit() { CloseHandle(Handle); }
#else
  int Descriptor;
  ~ClosedOnExit() { ::close(Descriptor); }
#endif
};

ZORModelFileReading Outcome(ZORModelFileStatus status, std::uint64_t size = 0, std::string detail = std::string()) {
  ZORModelFileReading reading;
  reading.Status = status;
  reading.Size = size;
  reading.Detail = std::move(detail);
  return reading;
}

}  // namespace

ZORModelFileReading ZORReadModelFile(const std::filesystem::path& file, std::string& text) {
#if defined(_WIN32)
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Outcome(ZORModelFileStatus::CannotOpen, 0, " (error " + std::to_string(GetLastError()) + ")");
  }
  const ClosedOnExit closer{handle};
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!regular) {
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return Outcome(folder ? ZORModelFileStatus::Folder : ZORModelFileStatus::NotRegular);
  }
  const std::uint64_t size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  if (size > kZORModelFileSizeLimit) return Outcome(ZORModelFileStatus::TooLarge, size);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  DWORD read = 0;
  if (size != 0 && !(ReadFile(handle, &bytes[0], static_cast<DWORD>(size), &read, nullptr) && read == size)) {
    return Outcome(ZORModelFileStatus::CannotRead);
  }
#else
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Outcome(ZORModelFileStatus::CannotOpen, 0, std::string(": ") + std::strerror(errno));
  const ClosedOnExit closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    return Outcome(S_ISDIR(status.st_mode) ? ZORModelFileStatus::Folder : ZORModelFileStatus::NotRegular);
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kZORModelFileSizeLimit) return Outcome(ZORModelFileStatus::TooLarge, size);
  // Read to the end rather than trust the size: the file may change meanwhile,
  // but never beyond the limit.
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Outcome(ZORModelFileStatus::CannotRead, 0, std::string(": ") + std::strerror(errno));
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > kZORModelFileSizeLimit) return Outcome(ZORModelFileStatus::TooLarge, bytes.size());
  }
#endif
  text = std::move(bytes);
  return Outcome(ZORModelFileStatus::Read);
}

bool ZORLoadHostModelText(const std::string& text, ZORSimHost& host, std::string& error) {
  try {
    Read(text, host);
    return true;
  } catch (const ModelError& failure) {
    error = failure.message;
  } catch (const json::exception& failure) {
    error = std::string("model: not valid JSON: ") + failure.what();
  } catch (const std::exception& failure) {
    error = std::string("model: ") + failure.what();
  } catch (...) {
    error = "model: reading failed";
  }
  return false;
}

bool ZORLoadHostModel(const std::filesystem::path& file, ZORSimHost& host, std::string& error) {
  try {
    std::string text;
    switch (ZORReadModelFile(file, text).Status) {
      case ZORModelFileStatus::Read:
        break;
      case ZORModelFileStatus::CannotOpen:
        error = file.u8string() + ": cannot be opened";
        return false;
      case ZORModelFileStatus::Folder:
      case ZORModelFileStatus::NotRegular:
        error = file.u8string() + ": not a regular file";
        return false;
      case ZORModelFileStatus::TooLarge:
        error = file.u8string() + ": larger than a model file may be (" +
                std::to_string(kZORModelFileSizeLimit / (1024 * 1024)) + " MiB)";
        return false;
      case ZORModelFileStatus::CannotRead:
        error = file.u8string() + ": cannot be read";
        return false;
    }
    if (ZORLoadHostModelText(text, host, error)) return true;
    error = file.u8string() + ": " + error;
  } catch (...) {
    error = "model file: reading failed";
  }
  return false;
}
