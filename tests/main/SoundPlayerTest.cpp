/*
 * Checks that PlaySoundFile returns false for a sound file that is absent and for a folder path.
 */
#include "main/SoundPlayer.h"

#include <gtest/gtest.h>

#include "core/AppDataDir.h"

namespace nelvo::main {
namespace {

TEST(SoundPlayerTest, AMissingFileOrFolderPlaysNothing) {
  EXPECT_FALSE(PlaySoundFile(core::AppDataDir() + "Sounds/ding.wav"));
  EXPECT_FALSE(PlaySoundFile(core::AppDataDir()));
}

}  // namespace
}  // namespace nelvo::main
