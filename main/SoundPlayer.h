#pragma once

#include <string>

namespace nelvo::main {

// Plays a sound file through the system's player (aplay), not waited for.
// A missing file, player or sound device plays nothing; false then, when it
// is known at once.
bool PlaySoundFile(const std::string& path);

}  // namespace nelvo::main
