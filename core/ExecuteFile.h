#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"

namespace nelvo::core {

// Receives the started program's information about every 50 ms while the
// caller waits; setting Terminate ends the program.
using TExecuteWaitEvent = platform::ProcessWaitEvent;

struct TExecuteResult {
  // 0 when the program started; else the errno value, with its text, for the
  // caller to show the operator.
  int Code = 0;
  std::string ErrorText;
  // After a wait: the exit status, -1 when the program was ended.
  int ExitCode = -1;
};

// Starts an outside program, never through a shell. AParameter is split
// into arguments at blanks; double quotes group blanks into one argument and
// \" is a literal quote. An empty ACurrentDir means the program's own folder.
// With AWait the call returns when the program has ended, calling
// AOnWaitProc (when set) about every 50 ms in between.
TExecuteResult ExecuteFile(const std::string& AFilename, const std::string& AParameter,
                           const std::string& ACurrentDir, bool AWait,
                           const TExecuteWaitEvent& AOnWaitProc = {});

// The argument split of ExecuteFile.
std::vector<std::string> SplitParameters(const std::string& AParameter);

}  // namespace nelvo::core
