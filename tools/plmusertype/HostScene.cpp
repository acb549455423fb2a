#include "HostScene.h"

#include "ModelFile.h"
#include "ToolText.h"
#include "ZORHostModel.h"
#include "ZORIType.h"

namespace plmusertype {

std::unique_ptr<ZORSimHost> InstallHostScene(const std::string& modelFile, std::string& error) {
  auto host = std::make_unique<ZORSimHost>();
  if (!modelFile.empty()) {
    std::string text;
    if (!ReadModelFile(modelFile, text, error)) return nullptr;
    std::string problem;
    if (!ZORLoadHostModelText(text, *host, problem)) {
      error = Escaped(modelFile) + ": " + Escaped(problem);
      return nullptr;
    }
  }
  if (!host->Install()) {
    error = "the simulated host could not be installed";
    for (const std::string& reason : host->Errors()) error += ": " + reason;
    return nullptr;
  }
  return host;
}

ZORUnicodeString UnicodeSentinel() { return ZORUnicodeString(std::u16string(1, u'\xDFFF')); }

ZORString TextSentinel() { return ZORString("\xFF"); }

std::string TypeNameOf(const ZORIType_var& type) { return type.Get() != nullptr ? Text(type->TypeName()) : ""; }

}  // namespace plmusertype
