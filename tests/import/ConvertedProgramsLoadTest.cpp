// What the converters write is a program the interpreter takes: each
// expected program of the fixtures (the converters' own output, as the
// fixture tests hold them to it) loads through nelvo-parse without a
// warning or an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Process.h"
#include "tests/import/ImportTestSupport.h"
#include "tests/support/TempDir.h"

namespace nelvo::import {
namespace {

namespace fs = std::filesystem;

TEST(ConvertedProgramsLoadTest, EveryConvertedFixtureLoadsWithoutAMessage) {
  test::TempDir dir;
  fs::create_directories(dir / "app");
  fs::create_directories(dir / "IstOutput");
  int programs = 0;
  for (const char* kind : {"hpgl", "isel", "excellon"}) {
    for (const auto& entry : fs::directory_iterator(test::Fixtures() / kind)) {
      if (entry.path().extension() != ".cnc") {
        continue;
      }
      const std::string name = std::string(kind) + "_" + entry.path().filename().string();
      fs::copy_file(entry.path(), dir / name);
      platform::ProcessOptions options;
      options.Program = "/usr/bin/env";
      options.Arguments = {"NELVO_APPDATA=" + (dir / "app").string() + "/", NELVO_PARSE_PATH, name};
      options.WorkingDir = dir.path().string();
      options.Wait = true;
      options.CaptureOutput = true;
      const platform::ProcessResult result = platform::StartProcess(options);
      ASSERT_TRUE(result.Started()) << result.ErrorText;
      EXPECT_EQ(result.ExitCode, 0) << name << "\n" << result.Output;
      EXPECT_EQ(result.Output.find("Warning"), std::string::npos) << name << "\n" << result.Output;
      EXPECT_EQ(result.Output.find("Error"), std::string::npos) << name << "\n" << result.Output;
      ++programs;
    }
  }
  EXPECT_GE(programs, 8);
}

}  // namespace
}  // namespace nelvo::import
