/*
 * NelvoSim is run as a child process, and tests get serial lines to it. A thread waits for the
 * program while flags, read by the wait callback, tell it to end; the result may be read once that
 * thread is joined. A relay thread carries bytes between two descriptors, recording one direction
 * and optionally spoiling the other. A pseudo terminal can be published as a named port and can
 * also speak the frame protocol directly, without the driver.
 */
#include "tests/e2e/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/SerialFrame.h"
#include "machine/transport/IORS232Driver.h"

namespace nelvo::test {

TSimProcess::TSimProcess(std::vector<std::string> arguments) {
  platform::ProcessOptions options;
  options.Program = NELVOSIM_PATH;
  options.Arguments = std::move(arguments);
  options.Wait = true;
  options.CaptureOutput = true;
  // The copy inside the mutable lambda keeps its value between calls, so the signal goes out once
  // and the five seconds count from there.
  std::optional<std::chrono::steady_clock::time_point> signalled;
  options.OnWait = [this, signalled](const platform::ProcessInfo& info, bool& terminate) mutable {
    if (mStop && !signalled) {
      ::kill(info.ProcessId, SIGTERM);
      signalled = std::chrono::steady_clock::now();
    }
    // A program that ignores the signal fails its test, but must not hang it.
    terminate = mKill || (signalled &&
                          std::chrono::steady_clock::now() - *signalled > std::chrono::seconds(5));
  };
  // StartProcess blocks until the program ends, so it gets its own thread. The options are
  // captured by value because the constructor returns while that thread still runs.
  mWaiter = std::thread([this, options] {
    mResult = platform::StartProcess(options);
    mDone = true;
  });
}

TSimProcess::~TSimProcess() {
  Stop();
}

// Skips SIGTERM: the next wait callback sees the flag and asks for termination. A later Stop finds
// nothing to join and just returns the result.
void TSimProcess::Kill() {
  mKill = true;
  if (mWaiter.joinable()) {
    mWaiter.join();
  }
}

const platform::ProcessResult& TSimProcess::Stop() {
  mStop = true;
  // The waiter thread writes mResult, so it must be joined before the result is read. The test for
  // joinable lets Stop be called again, as the destructor does after a test's own call.
  if (mWaiter.joinable()) {
    mWaiter.join();
  }
  return mResult;
}

// The thread starts in the initializer list and uses other members at once, so those have to be
// declared ahead of mThread.
TRelay::TRelay(int a, int b) : mThread([this, a, b] { Run(a, b); }) {}

TRelay::~TRelay() {
  mStop = true;
  mThread.join();
}

// keep marks the direction from a to b, which is recorded and passed on unchanged; the other
// direction may be spoiled. Recording comes before writing, so a test that has received a reply
// finds its request already in the record.
void TRelay::Move(int from, int to, bool keep) {
  std::array<std::uint8_t, 512> buffer{};
  const ssize_t n = ::read(from, buffer.data(), buffer.size());
  if (n <= 0) {
    return;
  }
  TBytes bytes(buffer.begin(), buffer.begin() + n);
  {
    std::lock_guard lock(mMutex);
    if (keep) {
      mFromA.insert(mFromA.end(), bytes.begin(), bytes.end());
    } else {
      Spoil(bytes);
    }
  }
  // A write may take only some of the bytes or none at all; the rest is tried again, since a lost
  // byte would look like line noise.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t w = ::write(to, bytes.data() + done, bytes.size() - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

// The caller holds mMutex, which guards the noise settings, the random generator and the counter.
// A dropped byte skips the flip, so no byte is counted twice.
void TRelay::Spoil(TBytes& bytes) {
  if (mNoise.flipChance <= 0 && mNoise.dropChance <= 0) {
    return;
  }
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<int> bit(0, 7);
  TBytes kept;
  for (std::uint8_t b : bytes) {
    if (chance(mRandom) < mNoise.dropChance) {
      ++mSpoiled;
      continue;
    }
    if (chance(mRandom) < mNoise.flipChance) {
      // One bit changes: 0x41 with bit 3 chosen becomes 0x49.
      b = static_cast<std::uint8_t>(b ^ (1u << bit(mRandom)));
      ++mSpoiled;
    }
    kept.push_back(b);
  }
  bytes.swap(kept);
}

// Reseeding makes the same seed spoil the same stream in the same way. The count of spoiled bytes
// carries on.
void TRelay::SetNoiseFromB(const TLineNoise& noise) {
  std::lock_guard lock(mMutex);
  mNoise = noise;
  mRandom.seed(noise.seed);
}

std::size_t TRelay::BytesSpoiled() const {
  std::lock_guard lock(mMutex);
  return mSpoiled;
}

void TRelay::Run(int a, int b) {
  while (!mStop) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    // The timeout brings the loop back to mStop even when both lines are silent.
    if (::poll(fds, 2, 20) <= 0) {
      continue;
    }
    if (fds[0].revents & POLLIN) {
      Move(a, b, true);
    }
    if (fds[1].revents & POLLIN) {
      Move(b, a, false);
    }
    if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR)) {
      // An end nobody holds yet; wait for its owner to open it.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

std::vector<TBytes> TRelay::FramesFromA() const {
  TBytes stream;
  {
    // Copied under the lock so the relay is not held up while the stream is parsed.
    std::lock_guard lock(mMutex);
    stream = mFromA;
  }
  // A frame counts only whole and with its check byte right, as a board
  // would take it; anything else is stepped over a byte at a time.
  std::vector<TBytes> frames;
  std::size_t at = 0;
  while (at + machine::protocol::kFrameOverhead <= stream.size()) {
    // The third byte is taken as the payload length before it is known that a frame starts here,
    // so the end is checked against the stream before any span is cut.
    const std::size_t size = stream[at + 2] + machine::protocol::kFrameOverhead;
    const auto payload =
        at + size <= stream.size() && stream[at + 1] == machine::protocol::kFrameService
            ? machine::protocol::parseReplyFrame(std::span(stream).subspan(at, size),
                                                 size - machine::protocol::kFrameOverhead)
            : std::nullopt;
    if (payload) {
      frames.emplace_back(payload->begin(), payload->end());
      at += size;
    } else {
      ++at;
    }
  }
  return frames;
}

// A port can open with nobody at its far end, so only a status reply counts. An open link is kept
// from one attempt to the next.
bool SimulatorAnswersOn(const std::string& port) {
  machine::TIORS232Driver probe(machine::br115200, port, nullptr);
  return Eventually([&] {
    std::array<std::uint8_t, 42> reply{};
    int length = 0;
    return (probe.connected() || probe.Connect()) &&
           probe.SendRT_Cmd_Buf_RD(machine::protocol::CNC_GET_TOTAL_STATER, {}, 42, reply,
                                   length) == 0;
  });
}

std::filesystem::path AppDataFolder() {
  const char* dir = std::getenv("NELVO_APPDATA");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

TPtyPort::TPtyPort(const std::string& name) {
  // Raw from the start: a byte written before the simulator has set up its
  // end must not come back as an echo.
  const int slave = ::open(mPty.slavePath().c_str(), O_RDWR | O_NOCTTY);
  if (slave >= 0) {
    // The settings belong to the terminal and not to this descriptor, so they hold after it is
    // closed.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::close(slave);
  }
  termios master{};
  ::tcgetattr(mPty.master(), &master);
  ::cfmakeraw(&master);
  ::tcsetattr(mPty.master(), TCSANOW, &master);
  // While no one holds the slave the master polls as hung up; reads must
  // not block then.
  ::fcntl(mPty.master(), F_SETFL, ::fcntl(mPty.master(), F_GETFL) | O_NONBLOCK);
  // Without a name the terminal is reachable only through its own path.
  if (!name.empty()) {
    std::filesystem::create_directories(AppDataFolder() / "ports");
    mLink = AppDataFolder() / "ports" / name;
    // A link left by an earlier run would make create_symlink fail.
    std::filesystem::remove(mLink);
    std::filesystem::create_symlink(mPty.slavePath(), mLink);
  }
}

TPtyPort::~TPtyPort() {
  if (!mLink.empty()) {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(mLink, ignored);
  }
}

// Sends a payload, which must not be empty, and waits for a reply of exactly replySize bytes. A
// short write or the timeout gives nullopt.
std::optional<TBytes> TPtyPort::Request(const TBytes& payload, std::size_t replySize,
                                        std::chrono::milliseconds timeout) {
  const TBytes frame = machine::protocol::buildFrame(payload);
  if (::write(mPty.master(), frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
    return std::nullopt;
  }
  const auto until = std::chrono::steady_clock::now() + timeout;
  const std::size_t frameSize = replySize + machine::protocol::kFrameOverhead;
  while (std::chrono::steady_clock::now() < until) {
    // Take the first place where a whole reply frame stands.
    for (std::size_t start = 0; start + frameSize <= mPending.size(); ++start) {
      const auto reply = machine::protocol::parseReplyFrame(
          std::span(mPending).subspan(start, frameSize), replySize);
      // The reply must repeat the request's code, so an answer to a different request is passed
      // over.
      if (reply && (*reply)[0] == payload[0]) {
        TBytes result(reply->begin(), reply->end());
        // Drops the reply and whatever stood before it; later bytes stay for the next request.
        mPending.erase(mPending.begin(), mPending.begin() + static_cast<long>(start + frameSize));
        return result;
      }
    }
    pollfd p{mPty.master(), POLLIN, 0};
    std::uint8_t buffer[256];
    const ssize_t n = ::poll(&p, 1, 20) > 0 ? ::read(mPty.master(), buffer, sizeof buffer) : 0;
    if (n > 0) {
      mPending.insert(mPending.end(), buffer, buffer + n);
    } else if (n < 0) {
      // On a hung-up terminal poll returns at once and read fails, so without this pause the loop
      // would spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return std::nullopt;
}

bool TPtyPort::WaitForSimulator(std::chrono::milliseconds timeout) {
  return Eventually(
      [&] {
        // Bytes received during earlier attempts must not count as the answer to this one.
        mPending.clear();
        return Request({0xF8, 0x00}, 42, std::chrono::milliseconds(200)).has_value();
      },
      timeout);
}

// Rows count from 0. The result is 80 characters long even if the line is shorter or the row
// absent, so a caller's substr stays within it.
std::string ScreenRow(const std::string& output, int row) {
  std::istringstream in(output);
  std::string line;
  for (int i = 0; i <= row && std::getline(in, line); ++i) {
    if (i == row) {
      line.resize(80, ' ');
      return line;
    }
  }
  return std::string(80, ' ');
}

}  // namespace nelvo::test
