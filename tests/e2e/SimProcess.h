#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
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
  // SIGKILL, as a crash would end it: nothing of its own clean-up runs.
  void Kill();

private:
  std::atomic<bool> mStop{false};
  std::atomic<bool> mKill{false};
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

// A line beside a spindle motor, for what goes from b to a: each byte has
// one of its bits flipped, or is lost, with the given chance; a fixed seed
// makes the noise repeat.
struct TLineNoise {
  double flipChance = 0;
  double dropChance = 0;
  std::uint32_t seed = 1;
};

// A null-modem cable between two pseudo-terminals: what one master reads
// the other writes, both ways, until the relay goes. What went from a to b
// is kept, so a test can tell what one end put on the wire.
class TRelay {
public:
  TRelay(int a, int b);
  ~TRelay();
  TRelay(const TRelay&) = delete;
  TRelay& operator=(const TRelay&) = delete;

  // The payloads of the whole frames that went from a to b so far.
  std::vector<TBytes> FramesFromA() const;
  // Noise on the way from b to a from now on.
  void SetNoiseFromB(const TLineNoise& noise);
  // Bytes from b that the noise changed or dropped so far.
  std::size_t BytesSpoiled() const;

private:
  void Move(int from, int to, bool keep);
  void Run(int a, int b);
  // Applies the noise to what came from b; the mutex is held.
  void Spoil(TBytes& bytes);

  std::atomic<bool> mStop{false};
  mutable std::mutex mMutex;
  TBytes mFromA;
  TLineNoise mNoise;
  std::mt19937 mRandom;
  std::size_t mSpoiled = 0;
  std::thread mThread;
};

// NelvoSim on COM6 and the desktop's port COM5, a cable between them;
// the desktop end opens COM5 itself.
struct TSimBench {
  TPtyPort desktopEnd{"COM5"};
  TPtyPort simulatorEnd{"COM6"};
  TRelay cable{desktopEnd.Master(), simulatorEnd.Master()};
  TSimProcess sim{std::vector<std::string>{"-cCOM6"}};
};

// NelvoSim needs a moment to open its port: a status read on a transport of
// our own on the desktop's port tells when it answers, and the port closes
// again with it. False after 10 s.
bool SimulatorAnswersOn(const std::string& port);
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
