#include "ZORBenchInihPeer.h"

#include <ini.h>

namespace zorbench {
namespace {

int Store(void* user, const char* /*section*/, const char* name, const char* value) {
  auto* catalogue = static_cast<IniCatalogue*>(user);
  const auto inserted = catalogue->texts.emplace(name, value);
  if (inserted.second) catalogue->keys.push_back(inserted.first->first);
  return 1;
}

}  // namespace

bool ParseIniFile(const std::string& path, IniCatalogue& catalogue) {
  return ini_parse(path.c_str(), Store, &catalogue) == 0;
}

bool ParseIniString(const std::string& text, IniCatalogue& catalogue) {
  return ini_parse_string(text.c_str(), Store, &catalogue) == 0;
}

}  // namespace zorbench
