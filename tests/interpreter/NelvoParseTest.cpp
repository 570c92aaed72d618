/*
 * Runs the command-line tool as a separate process and judges it by its exit code, its printed
 * output and the dump file it leaves. Parse lays out a folder with the program and starts the tool
 * there; Dump reads the result back. The exit codes told apart are 0 for success, 1 for a failed
 * load, 2 for unusable arguments and 3 for a dump that could not be written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "tests/support/TempDir.h"

namespace nelvo::interp::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The tool run in a folder of its own, on a program Jobs/part.nc, with a
// data folder of its own.
class NelvoParseTest : public testing::Test {
protected:
  // Waits for the tool to end. The folder is kept between calls within one test, so a repeated
  // call overwrites part.nc but finds everything else as the last call left it.
  platform::ProcessResult Parse(const std::string& program, std::vector<std::string> arguments,
                                bool withOutputFolder = true) {
    std::filesystem::create_directories(dir / "Jobs");
    if (withOutputFolder) {
      std::filesystem::create_directories(dir / "Jobs/IstOutput");
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(dir / "Jobs/part.nc", std::ios::binary) << program;
    platform::ProcessOptions options;
    options.Program = "/usr/bin/env";
    // Going through env sets the variable for the child process only and leaves the test's own
    // environment unchanged.
    options.Arguments = {"NELVO_APPDATA=" + (dir / "app").string() + "/", NELVO_PARSE_PATH};
    options.Arguments.insert(options.Arguments.end(), arguments.begin(), arguments.end());
    // The path is relative and resolves against WorkingDir. It comes last, behind the options.
    options.Arguments.push_back("Jobs/part.nc");
    options.WorkingDir = dir.path().string();
    options.Wait = true;
    options.CaptureOutput = true;
    return platform::StartProcess(options);
  }

  std::string Dump() const {
    // A missing file reads as an empty string, so a failed dump shows up in the text checks.
    std::ifstream in(dir / "Jobs/IstOutput/ParserCmd_part.nc", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  nelvo::test::TempDir dir;
};

TEST_F(NelvoParseTest, PlansTheProgramAndWritesTheDumpBesideIt) {
  // The first move must end at the speed the second starts with, which is why 30 appears once as
  // vIII and once as vI.
  const auto result = Parse("F600\nG01 X10\nG01 Y10\n", {"--speeds"});
  ASSERT_TRUE(result.Started()) << result.ErrorText;
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The corner of the example: 30 mm/min, from and to standstill.
  EXPECT_THAT(result.Output, HasSubstr("vI=0 vII=600 vIII=30\n"));
  EXPECT_THAT(result.Output, HasSubstr("vI=30 vII=600 vIII=0\n"));
  EXPECT_THAT(result.Output, HasSubstr("Save parser outputJobs/IstOutput/ParserCmd_part.nc\n"));
  EXPECT_THAT(Dump(), testing::StartsWith("================ G-Code parser result of command list "
                                          "=========================\n"));
  // Zero point 10 on every axis: X10 runs to machine x 20.
  EXPECT_THAT(Dump(), HasSubstr("TCncExG01  X1=00000.00  Y1=00000.00  Z1=00000.00"));
  EXPECT_THAT(Dump(), HasSubstr("X2=00020.00  Y2=00020.00"));
}

TEST_F(NelvoParseTest, AFailedLoadIsPrintedAndExitsWithOne) {
  // A deceleration of 0 gets past the argument check, which would exit with 2, and fails only on
  // loading.
  const auto result = Parse("F600\nG01 X10\n", {"--a2", "0"});
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_THAT(
      result.Output,
      HasSubstr("Error 00900: Acceleration a1 must be above 0 and deceleration a2 below 0"));
}

// A run without its dump is no result, whatever the log holds.
TEST_F(NelvoParseTest, WithoutTheOutputFolderNothingIsCreatedAndTheExitSaysSo) {
  for (const char* program : {"F600\nG01 X10\n", "F600\nG01 X10\nX5 Y5\n"}) {
    const auto result = Parse(program, {}, false);
    ASSERT_TRUE(result.Started()) << result.ErrorText;
    EXPECT_EQ(result.ExitCode, 3) << result.Output;
    EXPECT_THAT(result.Output, HasSubstr("Error on writing parser file command list"));
    // The tool must not create the output folder by itself.
    EXPECT_FALSE(std::filesystem::exists(dir / "Jobs/IstOutput"));
  }
}

TEST_F(NelvoParseTest, AnEmptyProgramWritesNoDump) {
  // The output folder exists here, so the missing dump is due to the empty program alone, and that
  // counts as success.
  const auto result = Parse("", {});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_THAT(result.Output,
              HasSubstr("Command list empty, no output for ParserCmd_Jobs/part.nc generate"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Jobs/IstOutput/ParserCmd_part.nc"));
}

TEST_F(NelvoParseTest, UnusableArgumentsExitWithTwo) {
  // The first option is followed by the program path where its value belongs, the second has a
  // value that is no number, and the third is unknown.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--lahdepth"}, {"--a1", "x"}, {"--bogus"}}) {
    const auto result = Parse("G01 X1\n", args);
    EXPECT_EQ(result.ExitCode, 2) << args[0];
    EXPECT_THAT(result.Output, HasSubstr("usage: nelvo-parse")) << args[0];
    EXPECT_THAT(result.Output, Not(HasSubstr("Save parser output")));
  }
}

}  // namespace
}  // namespace nelvo::interp::test
