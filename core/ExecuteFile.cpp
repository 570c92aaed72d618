/*
 * Starts an outside program through platform::StartProcess. ExecuteFile gathers the path, the
 * split arguments, the working folder and the wait settings into one options record, then copies
 * the outcome into its own result type.
 */
#include "core/ExecuteFile.h"

#include "platform/NativePath.h"

namespace nelvo::core {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The folder of a program file without its trailing "/" (but "/" itself),
// empty for a bare name that starts where we are.
std::string programFolder(const std::string& program) {
  // "/opt/a/run" gives "/opt/a", "/run" gives "/", and "run" gives an empty text.
  size_t slash = program.rfind('/');
  if (slash == std::string::npos) {
    return std::string();
  }
  return slash == 0 ? std::string("/") : program.substr(0, slash);
}

std::string withoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  return dir;
}

}  // namespace

std::vector<std::string> SplitParameters(const std::string& AParameter) {
  std::vector<std::string> arguments;
  std::string current;
  // Kept apart from current being empty, so that a pair of quotes with nothing inside still yields
  // an empty argument.
  bool inArgument = false;
  bool quoted = false;
  for (size_t i = 0; i < AParameter.size(); ++i) {
    char c = AParameter[i];
    // Tested before the plain quote, otherwise an escaped quote would switch quoting. A backslash
    // before any other character is kept as it is.
    if (c == '\\' && i + 1 < AParameter.size() && AParameter[i + 1] == '"') {
      current += '"';
      inArgument = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (isBlank(c) && !quoted) {
      if (inArgument) {
        arguments.push_back(std::move(current));
        // A moved-from string has no guaranteed content, so it is cleared before the next
        // argument.
        current.clear();
        inArgument = false;
      }
    } else {
      current += c;
      inArgument = true;
    }
  }
  // The last argument has no blank behind it. An unclosed quote simply runs to the end of the
  // text.
  if (inArgument) {
    arguments.push_back(std::move(current));
  }
  return arguments;
}

TExecuteResult ExecuteFile(const std::string& AFilename, const std::string& AParameter,
                           const std::string& ACurrentDir, bool AWait,
                           const TExecuteWaitEvent& AOnWaitProc) {
  platform::ProcessOptions options;
  options.Program = platform::ToNativePath(AFilename);
  options.Arguments = SplitParameters(AParameter);
  // Program must already be set here, because an empty ACurrentDir takes the folder from its
  // converted path.
  options.WorkingDir = withoutTrailingSlash(
      ACurrentDir.empty() ? programFolder(options.Program) : platform::ToNativePath(ACurrentDir));
  options.Wait = AWait;
  options.OnWait = AOnWaitProc;
  platform::ProcessResult started = platform::StartProcess(options);
  TExecuteResult result;
  result.Code = started.StartError;
  result.ErrorText = started.ErrorText;
  result.ExitCode = started.ExitCode;
  return result;
}

}  // namespace nelvo::core
