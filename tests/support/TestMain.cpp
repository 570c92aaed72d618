// Every test program gets its own application-data folder, so no test ever
// reads or writes a user's settings.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TempDir.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  nelvo::test::TempDir appData;
  setenv("NELVO_APPDATA", appData.path().c_str(), 1);
  return RUN_ALL_TESTS();
}
