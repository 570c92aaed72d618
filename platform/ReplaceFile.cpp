#include "platform/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace nelvo::platform {

int ReplaceFile(const std::string& fileName, std::string_view bytes) {
  std::string tmp = fileName + ".XXXXXX";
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
