#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace nelvo::platform {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kWaitRound = std::chrono::milliseconds(50);
// Without a process descriptor to poll, the end of the program is seen
// within this time.
constexpr int kFallbackPollMs = 5;

std::string errorText(int error) {
  return std::generic_category().message(error);
}

// A descriptor closed when it goes.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(int fd) {
    Close();
    fd_ = fd;
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

private:
  int fd_ = -1;
};

// The spawn attributes and file actions, freed in any case.
class SpawnSetup {
public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or the errno value of the first step that failed.
  int Prepare(const ProcessOptions& options, int outputFd) {
    int error = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (error == 0 && outputFd >= 0) {
      error = posix_spawn_file_actions_adddup2(&actions_, outputFd, 1);
      if (error == 0) {
        error = posix_spawn_file_actions_adddup2(&actions_, outputFd, 2);
      }
    }
    if (error == 0) {
      error = posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    if (error == 0 && !options.WorkingDir.empty()) {
      error = posix_spawn_file_actions_addchdir_np(&actions_, options.WorkingDir.c_str());
    }
    return error == 0 ? prepareAttributes() : error;
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attr() const { return &attr_; }

private:
  // Default signal handling, nothing blocked, and a process group of its own
  // so a Ctrl+C meant for us does not reach it.
  int prepareAttributes() {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    int error = posix_spawnattr_setsigmask(&attr_, &none);
    if (error == 0) {
      error = posix_spawnattr_setsigdefault(&attr_, &all);
    }
    if (error == 0) {
      error = posix_spawnattr_setpgroup(&attr_, 0);
    }
    if (error == 0) {
      error = posix_spawnattr_setflags(
          &attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    return error;
  }

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// The child changes folder before it executes, so a relative program path
// is made absolute against ours first.
std::string programPath(const ProcessOptions& options) {
  const std::string& program = options.Program;
  if (options.WorkingDir.empty() || program.find('/') == std::string::npos || program[0] == '/') {
    return program;
  }
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(program, ignored);
  return absolute.empty() ? program : absolute.string();
}

int spawn(const ProcessOptions& options, const SpawnSetup& setup, pid_t& pid) {
  const std::string program = programPath(options);
  std::vector<char*> argv;
  argv.reserve(options.Arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : options.Arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  if (program.find('/') == std::string::npos) {
    return posix_spawnp(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  }
  return posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
}

// Records error as the start's failure; true when there was one.
template <class Result>
bool failedStart(int error, Result& result) {
  if (error == 0) {
    return false;
  }
  result.StartError = error;
  result.ErrorText = errorText(error);
  return true;
}

// A pipe for the child's output, both ends closed on exec; 0 or the errno value.
int openPipe(Fd& readEnd, Fd& writeEnd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return errno;
  }
  readEnd = fds[0];
  writeEnd = fds[1];
  return 0;
}

// Starts the program with its output on writeEnd (inherited when invalid)
// and closes our copy of writeEnd whatever happens; 0 or the errno value.
int spawnWithOutput(const ProcessOptions& options, Fd& writeEnd, pid_t& pid) {
  SpawnSetup setup;
  int error = setup.Prepare(options, writeEnd.get());
  if (error == 0) {
    error = spawn(options, setup, pid);
  }
  writeEnd.Close();
  return error;
}

void recordStatus(int status, ProcessResult& result) {
  result.Exited = WIFEXITED(status);
  result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
}

// True once the child has ended; then its status is in result.
bool reaped(pid_t pid, ProcessResult& result, bool block) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == pid) {
    recordStatus(status, result);
    return true;
  }
  // ECHILD: someone else reaped it; nothing more to wait for.
  return done < 0;
}

// Reads what the pipe holds now; closes it at its end.
void readAvailable(Fd& pipe, ProcessResult& result) {
  char buffer[4096];
  while (pipe.valid()) {
    ssize_t count = ::read(pipe.get(), buffer, sizeof buffer);
    if (count > 0) {
      size_t room = kMaxCapturedOutput - result.Output.size();
      result.Output.append(buffer, std::min(room, static_cast<size_t>(count)));
      result.OutputTruncated = result.OutputTruncated || static_cast<size_t>(count) > room;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      if (count == 0 || errno != EAGAIN) {
        pipe.Close();
      }
      return;
    }
  }
}

// Sleeps until the deadline, the end of the child or new output.
void waitSome(const Fd& processFd, Fd& pipe, SteadyClock::time_point deadline,
              ProcessResult& result) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
  int timeout = static_cast<int>(std::max<int64_t>(left.count(), 0));
  if (!processFd.valid()) {
    timeout = std::min(timeout, kFallbackPollMs);
  }
  pollfd fds[2] = {{processFd.get(), POLLIN, 0}, {pipe.get(), POLLIN, 0}};
  if (::poll(fds, 2, timeout) > 0 && fds[1].revents != 0) {
    readAvailable(pipe, result);
  }
}

// A descriptor that polls readable once the child has ended; -1 where the
// kernel has none.
int processDescriptor(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void waitForEnd(const ProcessOptions& options, Fd& pipe, ProcessResult& result) {
  const pid_t pid = result.Info.ProcessId;
  Fd processFd(processDescriptor(pid));
  auto deadline = SteadyClock::now() + kWaitRound;
  while (!reaped(pid, result, false)) {
    if (SteadyClock::now() < deadline) {
      waitSome(processFd, pipe, deadline, result);
      continue;
    }
    deadline = SteadyClock::now() + kWaitRound;
    bool terminate = false;
    if (options.OnWait) {
      options.OnWait(result.Info, terminate);
    }
    if (terminate) {
      ::kill(pid, SIGKILL);
      reaped(pid, result, true);
      result.Killed = true;
      result.Exited = false;
      result.ExitCode = -1;
      break;
    }
  }
  // What the program wrote before it ended is in the pipe; whatever a child
  // of it that still holds the pipe writes later is not waited for.
  readAvailable(pipe, result);
}

void reapInBackground(pid_t pid) {
  std::thread([pid] {
    ProcessResult ignored;
    reaped(pid, ignored, true);
  }).detach();
}

}  // namespace

ProcessResult StartProcess(const ProcessOptions& options) {
  ProcessResult result;
  if (options.Program.empty()) {
    failedStart(ENOENT, result);
    return result;
  }
  Fd readEnd;
  Fd writeEnd;
  if (options.Wait && options.CaptureOutput && failedStart(openPipe(readEnd, writeEnd), result)) {
    return result;
  }
  pid_t pid = 0;
  if (failedStart(spawnWithOutput(options, writeEnd, pid), result)) {
    return result;
  }
  result.Info.ProcessId = pid;
  if (!options.Wait) {
    reapInBackground(pid);
    return result;
  }
  if (readEnd.valid()) {
    ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);
  }
  waitForEnd(options, readEnd, result);
  return result;
}

RunningProcess::RunningProcess(pid_t pid, int outputFd) : pid_(pid), fd_(outputFd) {}

RunningProcess::~RunningProcess() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
  if (!ended_ && !Poll()) {
    reapInBackground(pid_);
  }
}

std::string RunningProcess::ReadOutput(size_t max) {
  std::string data(max, '\0');
  while (fd_ >= 0 && max > 0) {
    const ssize_t count = ::read(fd_, data.data(), max);
    if (count > 0) {
      data.resize(static_cast<size_t>(count));
      return data;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count == 0 || errno != EAGAIN) {
      ::close(fd_);
      fd_ = -1;
    }
    break;
  }
  return {};
}

bool RunningProcess::Poll() {
  if (!ended_) {
    ProcessResult status;
    if (reaped(pid_, status, false)) {
      ended_ = true;
      exited_ = status.Exited;
      exitCode_ = status.ExitCode;
    }
  }
  return ended_;
}

void RunningProcess::Terminate() {
  if (!ended_) {
    ::kill(-pid_, SIGTERM);
  }
}

void RunningProcess::Kill() {
  if (!ended_) {
    ::kill(-pid_, SIGKILL);
  }
}

StartedProcess StartProcessPiped(const ProcessOptions& options) {
  StartedProcess result;
  if (options.Program.empty()) {
    failedStart(ENOENT, result);
    return result;
  }
  Fd readEnd;
  Fd writeEnd;
  if (failedStart(openPipe(readEnd, writeEnd), result)) {
    return result;
  }
  if (options.DiscardOutput) {
    writeEnd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (!writeEnd.valid() && failedStart(errno, result)) {
      return result;
    }
  }
  pid_t pid = 0;
  if (failedStart(spawnWithOutput(options, writeEnd, pid), result)) {
    return result;
  }
  ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);
  result.Process = std::make_unique<RunningProcess>(pid, readEnd.Release());
  return result;
}

}  // namespace nelvo::platform
