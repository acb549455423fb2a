// Test support: a temporary folder tree on disk, removed when the object goes.
//
// Write(relative, bytes) creates the parent folders and the file. Path() is
// the absolute root in the system's own form; Text(relative) gives a folder
// text with "\" between folder names, as installations write them.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#  include <process.h>
#else
#  include <unistd.h>
#endif

namespace zortest {

class TempTree {
 public:
  // Named by process, time and a counter: test processes that start at the
  // same clock tick (a coarse clock, under Wine) still get trees of their own.
  TempTree() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
    const long process = static_cast<long>(_getpid());
#else
    const long process = static_cast<long>(getpid());
#endif
    root_ = std::filesystem::temp_directory_path() / ("zor-test-" + std::to_string(process) + "-" +
                                                      std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  const std::filesystem::path& Path() const { return root_; }
  std::filesystem::path Path(const std::string& relative) const { return root_ / relative; }
  // The absolute path of relative as 8-bit text in the system's own form.
  std::string Native(const std::string& relative = "") const {
    return (relative.empty() ? root_ : root_ / relative).string();
  }

  void Write(const std::string& relative, const std::string& bytes) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }

 private:
  std::filesystem::path root_;
};

}  // namespace zortest
