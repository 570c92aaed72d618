#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

namespace nelvo::test {

// Both ends of a pseudo-terminal: the component under test opens the slave
// through a ports/COMn link, the test plays the device on the master.
class PtyPair {
public:
  PtyPair() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    slaveName_ = name;
  }
  ~PtyPair() {
    close(slave_);
    close(master_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slaveName() const { return slaveName_; }

  // appDataDir/ports/<com> becomes a link to the slave.
  void LinkAs(const std::string& appDataDir, const std::string& com) const {
    const std::filesystem::path ports = std::filesystem::path(appDataDir) / "ports";
    std::filesystem::create_directories(ports);
    std::filesystem::remove(ports / com);
    std::filesystem::create_symlink(slaveName_, ports / com);
  }

  // Up to n bytes that arrive on the master within ms milliseconds.
  std::vector<uint8_t> Read(size_t n, int ms) const {
    std::vector<uint8_t> got;
    while (got.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0 || (p.revents & POLLIN) == 0) {
        break;
      }
      uint8_t buf[512];
      const ssize_t r = read(master_, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) {
        break;
      }
      got.insert(got.end(), buf, buf + r);
    }
    return got;
  }

  // The next byte on the master, waiting until one comes or stop is asked.
  std::optional<uint8_t> NextByte(const std::stop_token& stop) const {
    while (!stop.stop_requested()) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
        uint8_t byte = 0;
        if (read(master_, &byte, 1) == 1) {
          return byte;
        }
      }
    }
    return std::nullopt;
  }

  void Write(std::span<const uint8_t> bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = write(master_, bytes.data() + done, bytes.size() - done);
      if (w <= 0) {
        throw std::runtime_error("write to the pty master failed");
      }
      done += static_cast<size_t>(w);
    }
  }

private:
  int master_ = -1;
  int slave_ = -1;
  std::string slaveName_;
};

}  // namespace nelvo::test
