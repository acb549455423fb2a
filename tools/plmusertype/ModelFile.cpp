#include "ModelFile.h"

#include <filesystem>

#include "ToolText.h"
#include "ZORHostModel.h"

#if defined(_WIN32)
#include "ZORUtf8.h"
#endif

namespace plmusertype {

static_assert(kModelSizeLimit == kZORModelFileSizeLimit, "the tool states the host model reader's limit");

bool ReadModelFile(const std::string& file, std::string& text, std::string& error) {
  const std::string name = Escaped(file);
#if defined(_WIN32)
  const std::u16string units = zor::DecodeUtf8(file.data(), file.size());
  const std::filesystem::path path(std::wstring(units.begin(), units.end()));
#else
  const std::filesystem::path path(file);
#endif
  const ZORModelFileReading reading = ZORReadModelFile(path, text);
  switch (reading.Status) {
    case ZORModelFileStatus::Read:
      return true;
    case ZORModelFileStatus::CannotOpen:
      error = name + ": cannot open the model file" + reading.Detail;
      break;
    case ZORModelFileStatus::Folder:
      error = name + ": a folder, not a model file";
      break;
    case ZORModelFileStatus::NotRegular:
      error = name + ": not a regular file";
      break;
    case ZORModelFileStatus::TooLarge:
      error = name + ": " + std::to_string(reading.Size) + " bytes, more than a model file may hold (" +
              std::to_string(kModelSizeLimit / (1024 * 1024)) + " MiB)";
      break;
    case ZORModelFileStatus::CannotRead:
      error = name + ": reading the model file failed" + reading.Detail;
      break;
  }
  return false;
}

}  // namespace plmusertype
