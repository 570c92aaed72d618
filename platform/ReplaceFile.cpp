/*
 * Replaces a file's whole content by writing to a uniquely named neighbour and renaming it over
 * the target, and clears out neighbours that interrupted writes left behind. TemporaryFileTemplate
 * builds the name that mkstemp completes, and isLeftover recognises the completed form, so both
 * rest on the same mark and suffix length. A change to either constant makes leftovers from
 * earlier runs unrecognisable.
 */
#include "platform/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace nelvo::platform {

namespace {

constexpr std::string_view kTemporaryMark = ".nelvo-write-";
constexpr size_t kUniqueLength = 6;  // what mkstemp puts in place of XXXXXX

// The length test pins the mark to exactly six characters before the end:
// "a.ini.nelvo-write-Ab3dE9" has its mark at 5 and 5 + 13 + 6 = 24 characters. A name with nothing
// before the mark is refused.
bool isLeftover(const std::string& name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0 ||
      name.size() != mark + kTemporaryMark.size() + kUniqueLength) {
    return false;
  }
  return std::all_of(name.end() - kUniqueLength, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string TemporaryFileTemplate(const std::string& fileName) {
  return fileName + std::string(kTemporaryMark) + std::string(kUniqueLength, 'X');
}

int RemoveLeftoverTemporaryFiles(const std::string& folder, std::chrono::seconds minAge) {
  int removed = 0;
  std::error_code error;
  const auto youngest = std::filesystem::file_time_type::clock::now() - minAge;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // The error check has to follow last_write_time, which on failure returns the earliest
    // possible time and would pass for an old file.
    if (entry.is_regular_file(error) && isLeftover(entry.path().filename().string()) &&
        entry.last_write_time(error) <= youngest && !error &&
        std::filesystem::remove(entry.path(), error)) {
      ++removed;
    }
  }
  return removed;
}

int ReplaceFile(const std::string& fileName, std::string_view bytes) {
  std::string tmp = TemporaryFileTemplate(fileName);
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0)
    return errno;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    written += static_cast<size_t>(n);
  }
  int err = errno;
  // Flushed before the rename, so the name never moves to content that has not reached the disk.
  const bool ok = written == bytes.size() && ::fsync(fd) == 0;
  if (ok)
    err = 0;
  struct stat old {};
  ::fchmod(fd, ::stat(fileName.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), fileName.c_str()) != 0)
    err = errno;
  if (!ok && err == 0)
    err = EIO;
  if (err != 0)
    ::unlink(tmp.c_str());
  return err;
}

}  // namespace nelvo::platform
