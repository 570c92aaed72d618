/*
 * Prepares a processor with known tools, zero points and reference program, runs G-code through it
 * and turns the results into short texts that tests can compare. SetUp writes the files first and
 * then builds the processor; Run and More feed lines directly, while StartPasses and FinishPasses
 * drive the complete state machine. Objects, Shapes and Log read the outcome, and Kind and Move
 * with their list forms describe it. The object pointers handed out still belong to the
 * processor's list.
 */
#include "tests/interpreter/InterpreterFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/AppDataDir.h"
#include "core/CToolList.h"
#include "core/Convert.h"
#include "interpreter/ProgramTree.h"
#include "platform/IniFile.h"

namespace nelvo::interp::test {

std::filesystem::path InterpreterTest::AppData() {
  return core::AppDataDir();
}

// Replaces an existing file and creates missing folders. Binary mode keeps line ends as given on
// any platform. A failed assertion leaves just this function, and the caller goes on.
void InterpreterTest::WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

// The sequence indexes the suffix table and must be 0 to 3: tool 5 with sequence 2 writes
// TT0_Tool5_Select.txt.
void InterpreterTest::WriteSequence(int32_t tool, int32_t sequence, const std::string& text) {
  static const char* const suffix[] = {"_Home.txt", "_Store.txt", "_Select.txt", "_Get.txt"};
  WriteFile(AppData() / "Turret" / ("TT0_Tool" + std::to_string(tool) + suffix[sequence]), text);
}

void InterpreterTest::SetUp() {
  platform::IniFile tools((AppData() / "Turret" / "Tools.ini").string());
  for (int32_t n = 0; n < 20; ++n) {
    const std::string key = "T" + core::ItoS2(n);
    tools.WriteString("Tools", key + "_Name", "Tool " + std::to_string(n));
    tools.WriteFloat("Tools", key + "_Diameter", ToolDiameter(n));
    tools.WriteFloat("Tools", key + "_Height", 20);
    tools.WriteInteger("Tools", key + "_Speed", 10000);
    tools.WriteInteger("Tools", key + "_Feed", ToolFeed(n));
    tools.WriteInteger("Tools", key + "_Flags", n == MeasuredTool ? 1 : 0);
  }
  // UpdateFile writes Tools.ini into this folder, so the folder has to exist by then.
  std::filesystem::create_directories(AppData() / "Turret");
  tools.UpdateFile();
  WriteFile(AppData() / "R0.txt", "G00 Z60\nG00 X250 Y250\n");
  // Settings left by an earlier test must not reach the new processor; a file that is not there is
  // no error for remove_all.
  std::filesystem::remove_all(AppData() / "CamProcessor.ini");
  std::filesystem::remove_all(AppData() / "TANCalc.ini");

  for (int32_t n = 0; n < core::TWorkPieceGroup::WorkPieceCount; ++n) {
    // Point 3 becomes (30, 60, -3, 0), so a mixed-up point or axis shows in the result. Point 0 is
    // the origin, and programs that select nothing keep their plain coordinates.
    mGroup.WPx(n) = core::TCVector(10.0 * n, 20.0 * n, -n, 0);
  }
  cnc = std::make_unique<TCncProcessor>("", 20);
  cnc->SetC0Aux(&mAux);
  cnc->mSetWPG(&mGroup);
  // Waits return at once, so programs with pauses do not slow the tests down.
  cnc->SetSleep([](uint32_t) {});
}

void InterpreterTest::TearDown() {
  // The processor was given the addresses of mAux and mGroup, so it goes while both still exist.
  cnc.reset();
}

// Starts from a reset processor and interprets the lines one by one. The later passes of
// RunLineProcessing do not run here; RunPasses is for those.
void InterpreterTest::Run(const std::vector<std::string>& lines) {
  cnc->Reset();
  cnc->GCodeList() = lines;
  cnc->InitLineProcessing();
  for (size_t i = 0; i < lines.size(); ++i) {
    cnc->ProcessLine(static_cast<int32_t>(i));
  }
}

// Continues the loaded program without a reset, so position and modes carry over. The old size is
// taken before appending: after three lines, the first new one is processed as index 3.
void InterpreterTest::More(const std::vector<std::string>& lines) {
  TProgramText& text = cnc->GCodeList();
  const size_t first = text.size();
  text.Append(lines);
  for (size_t i = first; i < text.size(); ++i) {
    cnc->ProcessLine(static_cast<int32_t>(i));
  }
}

InterpreterTest::TPassTrace InterpreterTest::StartPasses(const std::vector<std::string>& lines) {
  cnc->Reset();
  cnc->GCodeList() = lines;
  cnc->InitLineProcessing();
  TPassTrace trace;
  // The first state is recorded here, so FinishPasses can call back() on a list that is not empty.
  trace.states.push_back(cnc->LineProcessingInfo().State);
  return trace;
}

void InterpreterTest::FinishPasses(TPassTrace& trace) {
  // Far more steps than the program can need: a load that does not end
  // fails the test instead of hanging it.
  const size_t limit = 10 * (cnc->GCodeList().size() + cnc->PathList().size()) + 100;
  // The limit is fixed before the first step: three lines and two objects allow 10 * 5 + 100 = 150
  // steps.
  for (size_t step = 0; step < limit && cnc->LineProcessingInfo().State != psDone; ++step) {
    trace.finalSteps += cnc->RunLineProcessing() == 1 ? 1 : 0;
    // A state is noted when it differs from the last one, so the trace lists transitions and not
    // steps.
    if (const int32_t state = cnc->LineProcessingInfo().State; state != trace.states.back()) {
      trace.states.push_back(state);
    }
  }
  ASSERT_EQ(cnc->LineProcessingInfo().State, psDone);
}

InterpreterTest::TPassTrace InterpreterTest::RunPasses(const std::vector<std::string>& lines) {
  TPassTrace trace = StartPasses(lines);
  FinishPasses(trace);
  return trace;
}

void InterpreterTest::UseTool(int32_t n, double diameterMm) {
  // The diameter is set before the tool becomes current, so whatever is taken over at selection is
  // already the new value. Tools.ini is not changed.
  cnc->ToolList().Get(n)->SetDiameter(diameterMm);
  cnc->mSetCurrentTool(n);
}

// Skips the two start objects at the head of the list. The pointers are borrowed, so use them
// before the next Run resets the processor.
std::vector<core::TCncBase*> InterpreterTest::Objects() const {
  std::vector<core::TCncBase*> objects;
  const core::TCncObjectList& root = cnc->PathList();
  for (size_t i = 2; i < root.size(); ++i) {
    objects.push_back(root[i].get());
  }
  return objects;
}

std::vector<core::TCncShape*> InterpreterTest::Shapes() const {
  std::vector<core::TCncShape*> shapes;
  for (core::TCncBase* object : Objects()) {
    if (auto* shape = core::ExactCast<core::TCncShape>(object)) {
      shapes.push_back(shape);
    }
  }
  return shapes;
}

std::vector<std::string> InterpreterTest::Log() const {
  std::vector<std::string> texts;
  for (const core::TLogMessage& entry : cnc->LogStack().Entries()) {
    texts.push_back(entry.FullText());
  }
  return texts;
}

int32_t InterpreterTest::Errors() const {
  return cnc->LogStack().ErrorCount();
}
int32_t InterpreterTest::Warnings() const {
  return cnc->LogStack().WarningCount();
}

namespace {

// Gives X, Y and Z, and A when it is not zero. After the rounding, the stream's default precision
// leaves six significant digits, so -27.712813 reads as -27.7128.
std::string Coordinates(const core::TCVector& p) {
  std::ostringstream text;
  for (int axis = 0; axis < 3; ++axis) {
    // Rounded, so that a result off by a rounding error reads as its value.
    const double value = std::round(p.GetItem(axis) * 1e6) / 1e6;
    // A tiny negative value such as -1e-9 rounds to negative zero, which would print as "-0"; the
    // comparison turns it into a plain 0.
    text << (axis > 0 ? "," : "") << (value == 0 ? 0.0 : value);
  }
  if (p.a() != 0) {
    text << " a" << std::round(p.a() * 1e6) / 1e6;
  }
  return text.str();
}

// The text of every object of an owning or a referring list.
template <class List>
std::vector<std::string> Describe(const List& objects,
                                  std::string (*describe)(const core::TCncBase*)) {
  std::vector<std::string> texts;
  for (const auto& object : objects) {
    // Dereferencing and taking the address gives a raw pointer for owning and plain pointers
    // alike, so one template serves both lists. Entries must not be null.
    texts.push_back(describe(&*object));
  }
  return texts;
}

}  // namespace

std::string Kind(const core::TCncBase* object) {
  return std::string(object->className()) + " " + object->Hint();
}

std::vector<std::string> Kinds(const std::vector<core::TCncBase*>& objects) {
  return Describe(objects, Kind);
}

std::vector<std::string> Kinds(const core::TCncObjectList& objects) {
  return Describe(objects, Kind);
}

// A move reads like "TCncExG01 2.5,0,-0.5 > 9,0,-0.5". Objects without both end points, or of
// another kind, fall back to Kind, so a mixed list still yields one text per entry.
std::string Move(const core::TCncBase* object) {
  const bool aux =
      object->kind() == core::TCncKind::ExG00Aux || object->kind() == core::TCncKind::ExG01Aux;
  if (object->mP1 && object->mP2 && (IsMainAxisMove(*object) || aux)) {
    return std::string(object->className()) + " " + Coordinates(*object->mP1) + " > " +
           Coordinates(*object->mP2);
  }
  return Kind(object);
}

std::vector<std::string> Moves(const core::TCncRefList& objects) {
  return Describe(objects, Move);
}

std::vector<std::string> Moves(const core::TCncObjectList& objects) {
  return Describe(objects, Move);
}

// Drops feed changes and other words between the moves. Auxiliary axis moves are admitted by Move
// through a separate kind check, which this filter does not make.
std::vector<std::string> MovesOnly(const core::TCncRefList& objects) {
  core::TCncRefList moves;
  std::copy_if(objects.begin(), objects.end(), std::back_inserter(moves),
               [](const core::TCncBase* object) { return IsMainAxisMove(*object); });
  return Moves(moves);
}

}  // namespace nelvo::interp::test
