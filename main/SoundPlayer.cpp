/*
 * Hands an existing regular file to aplay as a separate process and reports only whether that
 * process started, not whether it played.
 */
#include "main/SoundPlayer.h"

#include <filesystem>
#include <system_error>

#include "platform/Process.h"

namespace nelvo::main {

bool PlaySoundFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return false;
  }
  platform::ProcessOptions options;
  options.Program = "aplay";
  options.Arguments = {"-q", path};
  return platform::StartProcess(options).Started();
}

}  // namespace nelvo::main
