#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nelvo::platform {

// What a wait callback learns about the program it waits for.
struct ProcessInfo {
  pid_t ProcessId = 0;
};

// Called about every 50 ms while the program runs; setting Terminate kills it.
using ProcessWaitEvent = std::function<void(const ProcessInfo& info, bool& Terminate)>;

struct ProcessOptions {
  // A path ("/bin/echo", "tools/lpcprog") or a bare name looked up in PATH.
  // A relative path counts from the caller's current folder, not from
  // WorkingDir.
  std::string Program;
  // Handed to the program as they stand: no shell ever sees them.
  std::vector<std::string> Arguments;
  // Empty: the caller's current folder.
  std::string WorkingDir;
  bool Wait = false;
  // Only while waiting: standard output and error through one pipe.
  bool CaptureOutput = false;
  // Only for StartProcessPiped: standard output and error go to /dev/null,
  // so the pipe has no writer and only the program's end is watched. For a
  // program that starts others that outlive the caller: they inherit no
  // pipe whose closing would kill them at their next write.
  bool DiscardOutput = false;
  ProcessWaitEvent OnWait;
};

inline constexpr size_t kMaxCapturedOutput = 64 * 1024 * 1024;

struct ProcessResult {
  // 0 when the program started, else the errno value and its text.
  int StartError = 0;
  std::string ErrorText;
  ProcessInfo Info;
  // Known only after a wait: the exit status, or -1 when a signal (or a
  // Terminate from the callback) ended the program.
  bool Exited = false;
  int ExitCode = -1;
  bool Killed = false;
  std::string Output;
  // The output went past kMaxCapturedOutput; the rest was read and dropped.
  bool OutputTruncated = false;

  bool Started() const { return StartError == 0; }
};

// Starts a program without a shell; its standard input is /dev/null and it
// inherits no descriptors beyond 0, 1 and 2. A program that is not waited
// for is reaped in the background, so it never lingers as a zombie.
ProcessResult StartProcess(const ProcessOptions& options);

// A program started without waiting, its standard output and error on one
// pipe the caller reads in pieces. Dropping it closes the pipe and leaves a
// program still running to be reaped in the background; it is not killed.
class RunningProcess {
public:
  RunningProcess(pid_t pid, int outputFd);
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  pid_t ProcessId() const { return pid_; }
  // The non-blocking read end, for a poll of one's own.
  int OutputFd() const { return fd_; }
  // At most max bytes the pipe holds now; empty when it holds none. Sets
  // AtEnd once every writer has closed it.
  std::string ReadOutput(size_t max);
  bool AtEnd() const { return fd_ < 0; }
  // True once the program has ended and was reaped; then Exited and
  // ExitCode tell how (-1 after a signal).
  bool Poll();
  bool Ended() const { return ended_; }
  // Ends the program by its process id: the signal goes to its process
  // group, which it leads, so what it started in turn ends with it. Nothing
  // is sent once it was reaped, as its id may then belong to another.
  void Terminate();
  void Kill();
  bool Exited() const { return exited_; }
  int ExitCode() const { return exitCode_; }

private:
  pid_t pid_;
  int fd_;
  bool ended_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
};

struct StartedProcess {
  int StartError = 0;  // errno value, 0 when the program started
  std::string ErrorText;
  std::unique_ptr<RunningProcess> Process;
  bool Started() const { return StartError == 0; }
};

// Starts a program as StartProcess does (no shell, stdin /dev/null), but
// returns at once with its output pipe; Wait, CaptureOutput and OnWait of
// options are not used.
StartedProcess StartProcessPiped(const ProcessOptions& options);

}  // namespace nelvo::platform
