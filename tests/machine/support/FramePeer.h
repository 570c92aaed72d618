#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "machine/protocol/Crc8.h"
#include "machine/protocol/SerialFrame.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::test {

// Plays the board on the master end of a pty: it waits for "$", takes the
// service byte, N, the payload and the check byte, drops any frame whose
// check byte is wrong (as the board does), and writes what respond makes of
// the payload. Every good payload is kept for the test.
class FramePeer {
public:
  using Bytes = std::vector<uint8_t>;
  // Wire bytes to answer a payload with; nothing for silence.
  using Respond = std::function<std::optional<Bytes>(const Bytes& payload)>;

  // An answer that acknowledges any request: [code][0].
  static std::optional<Bytes> Acknowledge(const Bytes& payload) { return Frame({payload[0], 0}); }
  static Bytes Frame(const Bytes& payload) { return machine::protocol::buildFrame(payload); }

  FramePeer(const PtyPair& pty, Respond respond)
      : pty_(pty),
        respond_(std::move(respond)),
        thread_([this](std::stop_token stop) { Run(stop); }) {}
  ~FramePeer() { thread_.request_stop(); }

  std::vector<Bytes> Payloads() const {
    std::lock_guard lock(mutex_);
    return payloads_;
  }
  int Dropped() const { return dropped_; }

private:
  std::optional<uint8_t> Next(const std::stop_token& stop) { return pty_.NextByte(stop); }

  void Run(const std::stop_token& stop) {
    for (;;) {
      std::optional<uint8_t> byte = Next(stop);
      if (!byte) {
        return;
      }
      if (*byte != machine::protocol::kFrameStart || !Next(stop)) {
        continue;
      }
      const std::optional<uint8_t> n = Next(stop);
      if (!n) {
        return;
      }
      Bytes payload;
      uint8_t crc = 0;
      for (int i = 0; i < *n; ++i) {
        const auto b = Next(stop);
        if (!b) {
          return;
        }
        payload.push_back(*b);
        crc = machine::protocol::Crc8Step(crc, *b);
      }
      const auto check = Next(stop);
      if (!check) {
        return;
      }
      if (*check != crc || payload.empty()) {
        ++dropped_;
        continue;
      }
      {
        std::lock_guard lock(mutex_);
        payloads_.push_back(payload);
      }
      if (auto answer = respond_(payload)) {
        pty_.Write(*answer);
      }
    }
  }

  const PtyPair& pty_;
  Respond respond_;
  mutable std::mutex mutex_;
  std::vector<Bytes> payloads_;
  std::atomic<int> dropped_{0};
  std::jthread thread_;
};

}  // namespace nelvo::test
