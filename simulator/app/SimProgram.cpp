#include "simulator/app/SimProgram.h"

#include <signal.h>

#include <algorithm>
#include <csignal>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/AppDataFolder.h"
#include "platform/Clock.h"
#include "platform/SerialPortName.h"
#include "simulator/BuildStamp.h"
#include "simulator/CommandLine.h"
#include "simulator/ReplyWriter.h"
#include "simulator/ShellScreen.h"
#include "simulator/Simulator.h"
#include "simulator/app/Console.h"
#include "simulator/app/SerialPort.h"

namespace nelvo::sim {
namespace {

// A pass steps about 1 ms of board time and does not wait for it, so a
// burst is about a second of motion followed by the pause: the board runs
// well ahead of the wall clock, at the programmed step rates.
constexpr int kPassesPerBurst = 1000;
constexpr auto kBurstPause = std::chrono::milliseconds(20);
constexpr auto kDisplayPeriod = std::chrono::milliseconds(500);
constexpr int kReadTimeoutMs = 50;
constexpr auto kLineLostPause = std::chrono::milliseconds(20);
constexpr std::size_t kReadChunk = 128;

// Set by SIGINT and SIGTERM; the handler may touch nothing else.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int) {
  gStopSignal = 1;
}

void InstallSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

int OpenPort(TSerialPort& port, const TPortChoice& choice) {
  const std::string path =
      choice.IsPath() ? choice.DevicePath
                      : platform::ResolvePortName(PortName(choice.Number),
                                                  platform::AppDataFolderFromEnvironment());
  return path.empty() ? ENOENT : port.Open(path);
}

// Sleeps up to period, waking early when the program is to end.
void SleepUnlessStopped(std::chrono::milliseconds period, const std::atomic<bool>& stop) {
  const auto until = std::chrono::steady_clock::now() + period;
  while (!stop && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(
        std::min<std::chrono::milliseconds>(period, std::chrono::milliseconds(20)));
  }
}

// The bytes of a read are stamped the moment they are read, before the
// board is waited for; the reader never waits for the line, whose replies
// a writer thread sends.
void ReaderLoop(TSerialPort& port, TSimulator& sim, const std::atomic<bool>& stop) {
  std::array<std::uint8_t, kReadChunk> buffer{};
  while (!stop) {
    const int n = port.Read(buffer, kReadTimeoutMs);
    const std::int64_t arrived = sim.NowMs();
    if (n > 0) {
      sim.receive(std::span(buffer).first(static_cast<std::size_t>(n)), arrived);
    } else if (n < 0) {
      std::this_thread::sleep_for(kLineLostPause);
    }
  }
}

// One reply frame. A frame the line does not take at all within the write
// time-out is given up (the host is not reading; newer replies wait in the
// queue); one that is partly out is completed, since a frame cut short would
// garble the next one for the host. A stop request ends the wait.
void WriteFrame(TSerialPort& port, std::span<const std::uint8_t> frame,
                const std::atomic<bool>& stop) {
  std::size_t written = 0;
  while (written < frame.size() && port.IsOpen() && !stop) {
    const std::size_t n = port.Write(frame.subspan(written));
    if (n == 0) {
      if (written == 0) {
        return;
      }
      std::this_thread::sleep_for(kLineLostPause);
    }
    written += n;
  }
}

void DisplayLoop(TSimulator& sim, TConsole& console, const std::atomic<bool>& stop) {
  sim.startDisplay();
  while (!stop) {
    sim.refreshDisplay();
    console.Render(sim.Screen());
    SleepUnlessStopped(kDisplayPeriod, stop);
  }
}

}  // namespace

int SimMain(const std::vector<std::string>& arguments) {
  InstallSignals();
  TConsole console;
  platform::MonotonicClock clock;
  std::atomic<bool> stop{false};
  TSerialPort port;
  TReplyWriter writer([&](std::span<const std::uint8_t> frame) { WriteFrame(port, frame, stop); });
  const std::string stamp = BuildStamp();
  TSimulator sim(clock, writer.Sink(), stamp);
  TScreen& screen = sim.Screen();
  DrawBanner(screen, stamp);
  const TPortChoice choice = ParseCommandLine(arguments);
  DrawPortLine(screen, choice, OpenPort(port, choice));
  DrawExitHint(screen);

  std::jthread reader;
  if (port.IsOpen()) {
    reader = std::jthread([&] { ReaderLoop(port, sim, stop); });
  }
  std::jthread display;
  try {
    display = std::jthread([&] { DisplayLoop(sim, console, stop); });
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "Problem mit animation thread (%d)\n", e.code().value());
  }

  while (gStopSignal == 0 && !console.KeyPressed()) {
    for (int pass = 0; pass < kPassesPerBurst; ++pass) {
      sim.runPass();
    }
    std::this_thread::sleep_for(kBurstPause);
  }

  stop = true;
  if (reader.joinable()) {
    reader.join();
  }
  if (display.joinable()) {
    display.join();
  }
  writer.Stop();
  port.Close();
  sim.refreshDisplay();
  console.Finish(screen);
  return 0;
}

}  // namespace nelvo::sim
