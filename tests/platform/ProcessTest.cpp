/*
 * Starts real programs and checks what comes back from them. The run helper covers the common case
 * of waiting and capturing output through StartProcess, while other tests fill ProcessOptions
 * themselves to use the wait callback or not to wait at all. StartProcessPiped instead hands back
 * a running process, which Drain reads and polls until its pipe has ended and it was reaped. The
 * tests rely on the usual Unix tools such as sh, printf, head and cat.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace nelvo::platform {
namespace {

ProcessResult run(const std::string& program, std::vector<std::string> arguments,
                  const std::string& workingDir = "") {
  ProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.WorkingDir = workingDir;
  options.Wait = true;
  options.CaptureOutput = true;
  return StartProcess(options);
}

TEST(ProcessTest, ArgumentsArriveLiterallyWithoutAShell) {
  // printf repeats its format for each remaining argument, so every argument shows up in its own
  // brackets, the empty one as []. A shell in between would have expanded $HOME, * and the
  // backquotes.
  ProcessResult result =
      run("printf", {"[%s]\\n", "two words", "\"quoted\"", "", "$HOME", "a;b|c", "*", "`id`"});
  ASSERT_TRUE(result.Started()) << result.ErrorText;
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, "[two words]\n[\"quoted\"]\n[]\n[$HOME]\n[a;b|c]\n[*]\n[`id`]\n");
}

TEST(ProcessTest, ExitCodeAndBothOutputStreamsAreReturned) {
  ProcessResult result = run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(result.ExitCode, 3);
  EXPECT_EQ(result.Output, "out\nerr\n");
}

TEST(ProcessTest, AChattyProgramNeverBlocksTheWait) {
  // Well past a pipe's buffer.
  ProcessResult result = run("head", {"-c", "1000000", "/dev/zero"});
  EXPECT_EQ(result.ExitCode, 0);
  // head stalls once the pipe is full, so output has to be read while waiting, not after the exit.
  EXPECT_EQ(result.Output.size(), 1000000u);
}

TEST(ProcessTest, AProgramThatCannotStartIsAFailureWithItsReason) {
  // An absolute path, a name looked up in PATH and an empty name must all report the same reason.
  for (const char* program : {"/no/such/program", "no-such-program-anywhere", ""}) {
    ProcessResult result = run(program, {});
    EXPECT_FALSE(result.Started()) << program;
    EXPECT_EQ(result.StartError, ENOENT) << program;
    EXPECT_FALSE(result.ErrorText.empty());
  }
  test::TempDir dir;
  // A new stream file has no execute bit, so the start fails with EACCES although the file exists.
  std::ofstream(dir / "plain.txt") << "not a program\n";
  ProcessResult notExecutable = run((dir / "plain.txt").string(), {});
  EXPECT_EQ(notExecutable.StartError, EACCES);
}

TEST(ProcessTest, ATerminateFromTheWaitCallbackKillsTheProgram) {
  ProcessOptions options;
  options.Program = "sleep";
  options.Arguments = {"30"};
  options.Wait = true;
  int calls = 0;
  pid_t seen = 0;
  options.OnWait = [&](const ProcessInfo& info, bool& terminate) {
    ++calls;
    seen = info.ProcessId;
    // Setting the flag ends the wait loop's patience at the first call, hence exactly one call
    // instead of a 30 second sleep.
    terminate = true;
  };
  ProcessResult result = StartProcess(options);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, result.Info.ProcessId);
  // A killed program has no exit code of its own, so Exited stays false and ExitCode is -1.
  EXPECT_TRUE(result.Killed);
  EXPECT_FALSE(result.Exited);
  EXPECT_EQ(result.ExitCode, -1);
}

TEST(ProcessTest, TheProgramRunsInTheWorkingFolderFromARelativePath) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "work");
  std::filesystem::create_directory(dir / "bin");
  std::ofstream(dir / "bin/where") << "#!/bin/sh\npwd\n";
  std::filesystem::permissions(dir / "bin/where", std::filesystem::perms::owner_all);
  const std::filesystem::path previous = std::filesystem::current_path();
  // bin/where exists below this folder but not below work, so the relative program path must be
  // resolved against the caller's folder and not against WorkingDir.
  std::filesystem::current_path(dir.path());
  ProcessResult result = run("bin/where", {}, (dir / "work").string());
  // The current folder belongs to the whole test program, so it is restored before an ASSERT can
  // leave the test.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(result.Started()) << result.ErrorText;
  EXPECT_EQ(result.Output, (dir / "work").string() + "\n");
}

TEST(ProcessTest, TheProgramGetsNoInputAndNoneOfOurDescriptors) {
  // With an inherited terminal as input, cat would wait for typing; here it meets the end of input
  // at once.
  EXPECT_EQ(run("cat", {}).Output, "");

  test::TempDir dir;
  // A free single-digit descriptor without close-on-exec, the kind a shell
  // can name.
  int free = 3;
  while (free <= 9 && ::fcntl(free, F_GETFD) >= 0) {
    ++free;
  }
  ASSERT_LE(free, 9);
  int file = ::open((dir / "ours").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  // dup2 never copies the close-on-exec flag, so this descriptor would reach the child unless
  // StartProcess keeps it back.
  ASSERT_EQ(::dup2(file, free), free);
  ::close(file);
  ProcessResult result = run("/bin/sh", {"-c", "echo leaked >&" + std::to_string(free)});
  ::close(free);
  // The shell fails the redirection when the descriptor is not open, and the empty file confirms
  // that nothing was written.
  EXPECT_NE(result.ExitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "ours"), 0u);
}

TEST(ProcessTest, AProgramNotWaitedForStartsAndReturnsAtOnce) {
  ProcessOptions options;
  options.Program = "true";
  ProcessResult result = StartProcess(options);
  EXPECT_TRUE(result.Started());
  EXPECT_GT(result.Info.ProcessId, 0);
  EXPECT_FALSE(result.Exited);
}

// Polls a piped program until its pipe has ended and it was reaped.
std::string Drain(RunningProcess& process, size_t piece, std::vector<size_t>* sizes = nullptr) {
  // Sleeps 1 ms only when a read brought nothing. The 5000 rounds bound the wait, so a hanging
  // program fails the caller's checks instead of blocking the tests.
  std::string all;
  for (int round = 0; round < 5000 && !(process.AtEnd() && process.Ended()); ++round) {
    const std::string data = process.ReadOutput(piece);
    if (sizes && !data.empty()) {
      sizes->push_back(data.size());
    }
    all += data;
    process.Poll();
    if (data.empty()) {
      usleep(1000);
    }
  }
  return all;
}

TEST(ProcessTest, APipedProgramReturnsAtOnceAndIsReadInPieces) {
  ProcessOptions options;
  options.Program = "/bin/sh";
  options.Arguments = {"-c", "head -c 5000 /dev/zero | tr '\\0' x; echo err >&2; exit 3"};
  StartedProcess started = StartProcessPiped(options);
  ASSERT_TRUE(started.Started());
  std::vector<size_t> sizes;
  const std::string all = Drain(*started.Process, 2400, &sizes);
  // 5000 bytes in pieces of at most 2400 need three reads or more, and the error stream arrives
  // through the same pipe.
  EXPECT_EQ(all, std::string(5000, 'x') + "err\n");
  for (size_t size : sizes) {
    EXPECT_LE(size, 2400u);
  }
  EXPECT_TRUE(started.Process->Exited());
  EXPECT_EQ(started.Process->ExitCode(), 3);
}

TEST(ProcessTest, APipedProgramThatIsMissingDoesNotStart) {
  ProcessOptions options;
  options.Program = "/nonexistent/programmer";
  StartedProcess started = StartProcessPiped(options);
  EXPECT_FALSE(started.Started());
  EXPECT_EQ(started.StartError, ENOENT);
  EXPECT_EQ(started.Process, nullptr);
}

}  // namespace
}  // namespace nelvo::platform
