// What a load leaves behind, pinned: the command-list dump and the planned
// speeds of a few programs under a few planner settings, recorded once. A
// change to the interpreter, the program model or the planner that moves a
// single byte of a dump or a speed shows here. When such a change is
// intended, print the new figures with the test's output and record them
// anew after checking why they moved.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/CamProgram.h"
#include "core/CncMoves.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/LAHBuffer.h"
#include "platform/FloatText.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/interpreter/PlannerProgram.h"

namespace nelvo::interp::test {
namespace {

// FNV-1a over the bytes: stable across builds and platforms.
uint64_t TextHash(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

std::string Joined(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

std::string CamProgram(int lines) {
  return Joined(GeneratedCamProgram(lines), "\n");
}

// Contours with the tool-radius offset on both sides, arcs and depth moves.
const char* const kContours =
    "G00 X0 Y0 Z5\nF600\nG01 Z-1\nG41\nG01 X10\nG01 Y10\nG02 X20 Y20 I10\nG01 X40 Y20\n"
    "G03 X40 Y40 J10\nG01 X0 Y40\nG01 Y0\nG40\nG00 Z5\nG00 X60 Y0\nG01 Z-2 F300\nG42\n"
    "G01 X80\nG01 Y15\nG02 X60 Y15 I-10\nG01 Y0\nG40\nG00 Z5\n";

// Words of every kind between the moves: feeds, dwells, stops, tool changes,
// units, incremental moves, very short and very long moves.
const char* const kMixed =
    "G21 G90\nF1200\nG00 X5 Y5 Z2\nG01 Z-0.5\nG01 X50 Y5\nG01 X50.000001 Y5\nG01 X50 Y30\n"
    "G04 P500\nG01 X5 Y30\nM00\nG01 X5 Y5\nT2\nG00 Z10\nF300\nG91\nG01 X1 Y1\nG01 X1 Y-1\n"
    "G01 X1 Y1\nG01 X1 Y-1 Z-0.2\nG90\nG20\nG01 X2 Y2\nG21\nG01 X400 Y300 Z-3\nF5000\n"
    "G01 X0 Y0 Z-3\nG00 Z20\nM30\n";

// Pocket and facing generators.
const char* const kShapes =
    "F300\nG86 L40 B20 R5 U2.5 V1 F300 E100\nG00 X100 Y0\nG87 L20 B20 R10 U2 V1 O1 E50 F100\n"
    "G00 X0 Y100\nG83 L100 B20 O1 U1 V1 F300 E100\nG00 Z10\n";

struct TPinnedLoad {
  const char* name;
  std::string program;
  PlannerSettings settings;
  uint64_t dumpHash;
  uint64_t speedHash;
};

class PlannedResultPinTest : public InterpreterTest {
protected:
  // The file loaded through the thread, its pauses taken out, as the
  // regression tool loads it.
  void Load(const std::string& program, const PlannerSettings& settings) {
    const std::filesystem::path folder = AppData() / "Pinned";
    std::filesystem::create_directories(folder / "IstOutput");
    file = folder / "part.nc";
    WriteFile(file, program);
    cnc->Reset();
    cnc->C0() = core::TCVector(0.0);
    ASSERT_EQ(cnc->LoadFile(file.string()), 0);
    planner = std::make_unique<TLAHBuffer>(settings.depth);
    Configure(*planner, settings, &cnc->CommandList());
    TCamProcessingThread thread(cnc.get(), planner.get(), [](uint32_t) {});
    thread.WaitFor();
    ASSERT_TRUE(planner->finished());
  }

  std::string Dump() {
    cnc->meInfo = [](const std::string&) {};
    cnc->WriteCommandList();
    std::ifstream in(file.parent_path() / "IstOutput" / ("ParserCmd_" + file.filename().string()),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The planned moves as the regression tool prints them with --speeds.
  std::string Speeds() const {
    std::string text;
    for (const core::TCncBase* entry : cnc->CommandList()) {
      if (core::IsExactly<core::TCncExG01>(entry) || core::IsExactly<core::TCncExG00>(entry)) {
        const auto* move = static_cast<const core::TCncExG01*>(entry);
        text += "Program line " + std::to_string(move->mPL) + " N" + std::to_string(move->mN) +
                ": vI=" + platform::FloatToStr(move->mvI) +
                " vII=" + platform::FloatToStr(move->mvII) +
                " vIII=" + platform::FloatToStr(move->mvIII) + "\n";
      }
    }
    return text;
  }

  std::filesystem::path file;
  std::unique_ptr<TLAHBuffer> planner;
};

TEST_F(PlannedResultPinTest, DumpsAndSpeedsStayAsRecorded) {
  const std::string cam = CamProgram(12'000);
  const TPinnedLoad cases[] = {
      {"cam, depth 50",
       cam,
       {50, 0.5, 100, -100, 3000},
       0xb17ebab9bdb8e073ull,
       0xad98bc446edd0a63ull},
      {"cam, depth 200",
       cam,
       {200, 0.5, 100, -100, 3000},
       0xb17ebab9bdb8e073ull,
       0xad98bc446edd0a63ull},
      {"cam, depth 50, braking over many moves",
       cam,
       {50, 5, 100, -10, 3000},
       0xb17ebab9bdb8e073ull,
       0xb260a55da0e6d395ull},
      {"cam, depth 200, braking over many moves",
       cam,
       {200, 5, 100, -10, 3000},
       0xb17ebab9bdb8e073ull,
       0x6ce0b22c0cec48cfull},
      {"cam, depth 7, hard braking",
       cam,
       {7, 0.5, 250, -40, 1000},
       0xb17ebab9bdb8e073ull,
       0x5c5ee7553df0d7c1ull},
      {"cam, depth 1",
       CamProgram(1'500),
       {1, 0.5, 100, -100, 1000},
       0xc3be10a2e10bd795ull,
       0x12ec95c8f0e5dc0full},
      {"cam, CR LF, no last line end",
       Joined(GeneratedCamProgram(1'200), "\r\n") + "G01 X1",
       {50, 2, 500, -500, 1000},
       0xd5545f7260b39756ull,
       0xcbf2f6e2b44cff3full},
      {"contours, depth 50",
       kContours,
       {50, 0.5, 100, -100, 1000},
       0x5dee358c233ba519ull,
       0xa2211faf5dc3d8deull},
      {"contours, depth 3",
       kContours,
       {3, 5, 1000, -20, 1000},
       0x5dee358c233ba519ull,
       0x24a32f4b3646858full},
      {"mixed, depth 50",
       kMixed,
       {50, 0.5, 100, -100, 1000},
       0x1d4c5c4162ab2e0cull,
       0x12a169a8a9578d31ull},
      {"mixed, depth 2",
       kMixed,
       {2, 0.1, 30, -300, 6000},
       0x65eff17dc5c7c7beull,
       0xa9b3729c658d6917ull},
      {"shapes, depth 50",
       kShapes,
       {50, 0.5, 100, -100, 1000},
       0xa1c87258abb73ef1ull,
       0xc465018190fb230aull},
      {"shapes, depth 400",
       kShapes,
       {400, 1, 80, -120, 2000},
       0xa1c87258abb73ef1ull,
       0x5f856cb5614e94e6ull},
  };
  for (const TPinnedLoad& pinned : cases) {
    Load(pinned.program, pinned.settings);
    const std::string dump = Dump();
    const std::string speeds = Speeds();
    EXPECT_GT(speeds.size(), 0u) << pinned.name;
    EXPECT_EQ(Errors(), 0) << pinned.name;
    EXPECT_EQ(TextHash(dump), pinned.dumpHash)
        << pinned.name << ": dump now 0x" << std::hex << TextHash(dump);
    EXPECT_EQ(TextHash(speeds), pinned.speedHash)
        << pinned.name << ": speeds now 0x" << std::hex << TextHash(speeds);
  }
}

}  // namespace
}  // namespace nelvo::interp::test
