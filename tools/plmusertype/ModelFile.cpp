#include "ModelFile.h"

#include <cerrno>
#include <cstring>

#include "ToolText.h"

#if defined(_WIN32)
#include "ZORResult.h"  // windows.h
#include "ZORUtf8.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plmusertype {

namespace {

std::string TooLarge(const std::string& name, std::uint64_t size) {
  return name + ": " + std::to_string(size) + " bytes, more than a model file may hold (" +
         std::to_string(kModelSizeLimit / (1024 * 1024)) + " MiB)";
}

}  // namespace

bool ReadModelFile(const std::string& file, std::string& text, std::string& error) {
  const std::string name = Escaped(file);
#if defined(_WIN32)
  const std::u16string units = zor::DecodeUtf8(file.data(), file.size());
  const std::wstring wide(units.begin(), units.end());
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = name + ": cannot open the model file (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &information) &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!regular) {
    const bool folder = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(handle);
    error = name + (folder ? ": a folder, not a model file" : ": not a regular file");
    return false;
  }
  const std::uint64_t size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  if (size > kModelSizeLimit) {
    CloseHandle(handle);
    error = TooLarge(name, size);
    return false;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  DWORD read = 0;
  const bool ok = size == 0 || (ReadFile(handle, &bytes[0], static_cast<DWORD>(size), &read, nullptr) && read == size);
  CloseHandle(handle);
  if (!ok) {
    error = name + ": reading the model file failed";
    return false;
  }
#else
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = name + ": cannot open the model file: " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    const bool folder = S_ISDIR(status.st_mode);
    ::close(fd);
    error = name + (folder ? ": a folder, not a model file" : ": not a regular file");
    return false;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kModelSizeLimit) {
    ::close(fd);
    error = TooLarge(name, size);
    return false;
  }
  // Read to the end rather than trust the size: the file may change meanwhile,
  // but never beyond the limit.
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = name + ": reading the model file failed: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > kModelSizeLimit) {
      ::close(fd);
      error = TooLarge(name, bytes.size());
      return false;
    }
  }
  ::close(fd);
#endif
  text = std::move(bytes);
  return true;
}

}  // namespace plmusertype
