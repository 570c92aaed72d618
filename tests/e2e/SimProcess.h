#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "tests/support/PseudoTerminal.h"

namespace nelvo::test {

using TBytes = std::vector<std::uint8_t>;

// NelvoSim as a child process, started with an argument vector (no shell),
// its output captured; Stop ends it with SIGTERM as a user's kill would.
class TSimProcess {
public:
  explicit TSimProcess(std::vector<std::string> arguments);
  ~TSimProcess();
  TSimProcess(const TSimProcess&) = delete;
  TSimProcess& operator=(const TSimProcess&) = delete;

  bool Running() const { return !mDone; }
  // SIGTERM, then the result once the program has ended.
  const platform::ProcessResult& Stop();

private:
  std::atomic<bool> mStop{false};
  std::atomic<bool> mDone{false};
  platform::ProcessResult mResult;
  std::thread mWaiter;
};

// One pseudo-terminal in raw mode whose slave a link in the application
// folder's ports/ names as a COM port; the test talks on the master.
class TPtyPort {
public:
  // name: "COM6" and the like; empty for no link.
  explicit TPtyPort(const std::string& name = "");
  ~TPtyPort();

  const std::string& SlavePath() const { return mPty.slavePath(); }
  int Master() const { return mPty.master(); }

  // Writes the payload in a frame and waits up to timeout for the reply
  // frame of the expected payload size; its payload, or nothing.
  std::optional<TBytes> Request(
      const TBytes& payload, std::size_t replySize,
      std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
  // Requests the status until the simulator answers; false after timeout.
  bool WaitForSimulator(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
  PseudoTerminal mPty;
  std::filesystem::path mLink;
  TBytes mPending;
};

// The application folder the test program's main gave every test.
std::filesystem::path AppDataFolder();
// The text of one row of NelvoSim's final screen, padded to 80 columns.
std::string ScreenRow(const std::string& output, int row);
// Polls done() every 20 ms until it holds or the timeout passes.
template <typename Done>
bool Eventually(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace nelvo::test
