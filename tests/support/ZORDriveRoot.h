// Test support (Windows): files planted under the root of the drive that holds
// a temporary tree, with that tree as the current folder, so that a path that
// begins at the root of the current drive ("\resources\...") reaches them.
// Everything planted is removed when the object goes, and the current folder
// is set back. Ok() is false when the drive root could not be used (it already
// holds the folder, or cannot be written); nothing was planted then.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>

namespace zortest {

class DriveRootPlant {
 public:
  // Plants each file (a path relative to the drive root, such as
  // "resources/plmusertype/X.rsc", and its bytes); the top folder of the
  // first must not exist at the drive root yet, and is removed at the end.
  using File = std::pair<std::string, std::string>;
  DriveRootPlant(const std::filesystem::path& tree, std::initializer_list<File> files) {
    std::error_code error;
    const std::filesystem::path root = tree.root_path();
    if (files.size() == 0) return;
    top_ = root / *std::filesystem::path(files.begin()->first).begin();
    if (std::filesystem::exists(top_, error)) {
      top_.clear();
      return;
    }
    for (const File& file : files) {
      std::filesystem::create_directories((root / file.first).parent_path(), error);
      if (error) return;
      std::ofstream(root / file.first, std::ios::binary) << file.second;
      if (!std::filesystem::is_regular_file(root / file.first, error)) return;
    }
    previous_ = std::filesystem::current_path(error);
    std::filesystem::current_path(tree, error);
    ok_ = !error;
  }
  DriveRootPlant(const DriveRootPlant&) = delete;
  DriveRootPlant& operator=(const DriveRootPlant&) = delete;
  ~DriveRootPlant() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    if (!top_.empty()) std::filesystem::remove_all(top_, ignored);
  }

  bool Ok() const { return ok_; }

 private:
  std::filesystem::path top_;
  std::filesystem::path previous_;
  bool ok_ = false;
};

}  // namespace zortest
