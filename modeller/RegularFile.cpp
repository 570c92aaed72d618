#include "modeller/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/BinaryStream.h"

namespace nelvo::modeller {

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // Non-blocking, so opening a FIFO does not wait for its writer; the type
  // is taken from the descriptor, so a swap after a check changes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::vector<uint8_t> read;
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    read.insert(read.end(), buffer, buffer + n);
  }
  ::close(fd);
  if (ok)
    bytes = std::move(read);
  return ok;
}

std::u16string ToUtf16(std::string_view utf8) {
  platform::BinaryWriter w;
  w.WriteWideString(utf8);
  platform::BinaryReader r(w.Data());
  return r.ReadWideString16();
}

std::string FromUtf16(std::u16string_view text) {
  platform::BinaryWriter w;
  w.WriteWideString(text);
  platform::BinaryReader r(w.Data());
  return r.ReadWideString();
}

}  // namespace nelvo::modeller
