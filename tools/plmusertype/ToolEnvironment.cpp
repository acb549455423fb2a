#include "ToolEnvironment.h"

#include <cstdlib>

#include "ToolText.h"
#include "ZORGetEnv.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPathList.h"
#include "ZORResult.h"  // windows.h on Windows
#include "ZORUtf8.h"

namespace plmusertype {

namespace {

// Which variables the options wrote, to tell the origin of each root.
bool rootsFromOptions = false;
bool overrideFromOptions = false;

}  // namespace

void SetProcessVariable(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  const std::u16string wideName = zor::DecodeUtf8(name.data(), name.size());
  const std::wstring wname(wideName.begin(), wideName.end());
  if (value) {
    const std::u16string units = zor::DecodeUtf8(value->data(), value->size());
    const std::wstring wvalue(units.begin(), units.end());
    SetEnvironmentVariableW(wname.c_str(), wvalue.c_str());
  } else {
    SetEnvironmentVariableW(wname.c_str(), nullptr);
  }
#else
  if (value) {
    ::setenv(name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
#endif
}

bool OverrideRootIgnored(const std::string& overrideRoot) { return ZORIsIgnoredOverrideRoot(overrideRoot.c_str()); }

bool ApplyRootOptions(const RootOptions& options, std::string& error) {
  for (const std::string& root : options.Roots) {
    if (root.empty()) {
      error = "--root: the folder name is empty";
      return false;
    }
    if (root.find(';') != std::string::npos) {
      error = "--root " + Escaped(root) + ": a root holding \";\" cannot be put in ZORInstallPath";
      return false;
    }
  }
  if (options.Override && options.Override->empty()) {
    error = "--override: the folder name is empty";
    return false;
  }
  if (options.Override && OverrideRootIgnored(*options.Override)) {
    error = "--override " + Escaped(*options.Override) +
            ": an override root holding \";\" is ignored (it cannot be told apart from two roots)";
    return false;
  }
  if (!options.Roots.empty()) {
    std::string joined;
    for (const std::string& root : options.Roots) joined += (joined.empty() ? "" : ";") + root;
    SetProcessVariable("ZORInstallPath", joined);
    rootsFromOptions = true;
  }
  if (options.Override) {
    SetProcessVariable("ADL_ODT_IN", *options.Override);
    overrideFromOptions = true;
  }
  return true;
}

std::vector<SearchRoot> CurrentSearchPath() {
  ZORListValZORUnicodeString cache;
  ZORListValZORUnicodeString roots;
  ZORPLMUserTypeDictionary::GetSearchPath(roots, cache);
  // The library leaves an ignored override root out of the search path.
  const char* const overrideRoot = ZORGetEnv("ADL_ODT_IN");
  const bool hasOverride = overrideRoot != nullptr && *overrideRoot != '\0' && !OverrideRootIgnored(overrideRoot);
  std::vector<SearchRoot> result;
  for (int i = 1; i <= roots.Size(); ++i) {
    SearchRoot root;
    root.Text = roots[i].ConvertToChar().Bytes();
    root.IsOverride = hasOverride && i == 1;
    if (root.IsOverride) {
      root.Origin = overrideFromOptions ? "--override" : "ADL_ODT_IN";
    } else {
      root.Origin = rootsFromOptions ? "--root" : "ZORInstallPath";
    }
    result.push_back(std::move(root));
  }
  return result;
}

std::vector<IgnoredRoot> IgnoredRoots() {
  std::vector<IgnoredRoot> ignored;
  const char* const emptyRoot = "an empty root names no folder and is ignored";
  if (const char* overrideRoot = ZORGetEnv("ADL_ODT_IN")) {
    if (OverrideRootIgnored(overrideRoot)) {
      ignored.push_back({overrideRoot, overrideFromOptions ? "--override" : "ADL_ODT_IN",
                         "an override root holding \";\" is ignored: it cannot be told apart from two roots"});
    } else if (*overrideRoot == '\0') {
      ignored.push_back({overrideRoot, overrideFromOptions ? "--override" : "ADL_ODT_IN", emptyRoot});
    }
  }
  if (const char* installPath = ZORGetEnv("ZORInstallPath")) {
    const std::string text = installPath;
    ZORListValZORUnicodeString items;
    ZORPLMUserTypeDictionary::SplitPathList(ZORUnicodeString::FromNativeBytes(installPath), items);
    if (!text.empty() && items.Size() == 0) {
      ignored.push_back({text, "ZORInstallPath", "a value that begins or ends with \";\" is ignored as a whole"});
    }
    for (const ZORUnicodeString& item : items) {
      if (item.IsEmpty()) ignored.push_back({std::string(), "ZORInstallPath", emptyRoot});
    }
  }
  return ignored;
}

}  // namespace plmusertype
