#include "ToolEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ZORGetEnv.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPathList.h"
#include "ZORResult.h"  // windows.h on Windows
#include "ZORUtf8.h"

namespace plmusertype {

namespace {

bool IsFolder(const std::string& text) {
  std::error_code ignored;
  return std::filesystem::is_directory(std::filesystem::u8path(text), ignored);
}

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

bool ApplyRootOptions(const RootOptions& options, std::string& error) {
  for (const std::string& root : options.Roots) {
    if (root.find(';') != std::string::npos) {
      error = "--root " + root + ": a root holding \";\" cannot be put in ZORInstallPath";
      return false;
    }
    if (!IsFolder(root)) {
      error = "--root " + root + ": no such folder";
      return false;
    }
  }
  if (options.Override && !IsFolder(*options.Override)) {
    error = "--override " + *options.Override + ": no such folder";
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
  const char* overrideRoot = ZORGetEnv("ADL_ODT_IN");
  const bool hasOverride = overrideRoot != nullptr && !ZORIsIgnoredOverrideRoot(overrideRoot);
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

}  // namespace plmusertype
