#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/Geometry.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CncProcessor.h"

namespace nelvo::interp::test {

// Feed (mm/min) and diameter (mm) of tool n in the fixture's tool table.
inline int32_t ToolFeed(int32_t n) {
  return 100 + n;
}
inline double ToolDiameter(int32_t n) {
  return 0.5 * n;
}
// The tool that is measured after a change.
inline constexpr int32_t MeasuredTool = 3;

// An interpreter on a known machine: 20 tools with feeds 100 + n, tool 3
// marked for measurement, an "R0.txt" of G00 Z60 / G00 X250 Y250, a zero
// group whose point n lies at (10 n, 20 n, -n, 0), and auxiliary axes. It
// starts without settings files, so every setting has its default.
class InterpreterTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  static std::filesystem::path AppData();
  static void WriteFile(const std::filesystem::path& path, const std::string& text);
  // Replaces a tool-change sequence of a tool (0 Home, 1 Store, 2 Select, 3 Get).
  static void WriteSequence(int32_t tool, int32_t sequence, const std::string& text);

  // The lines become the program, which is interpreted line by line after
  // a reset, as a load does.
  void Run(const std::vector<std::string>& lines);
  // Interprets further lines without a reset.
  void More(const std::vector<std::string>& lines);

  // The pass states a load went through and how many steps returned 1.
  struct TPassTrace {
    std::vector<int32_t> states;
    int32_t finalSteps = 0;
  };
  // The lines become the program and go through every pass step by step, as
  // the processing thread runs them. StartPasses stops after the first
  // step, so a test can change the tree before FinishPasses.
  TPassTrace RunPasses(const std::vector<std::string>& lines);
  TPassTrace StartPasses(const std::vector<std::string>& lines);
  void FinishPasses(TPassTrace& trace);
  // Tool n of the table gets the diameter and becomes the current tool.
  void UseTool(int32_t n, double diameterMm);

  // The root objects after the two start objects (zero point and feed).
  std::vector<core::TCncBase*> Objects() const;
  // The shape nodes (exactly TCncShape) among them.
  std::vector<core::TCncShape*> Shapes() const;
  // The full texts of the log.
  std::vector<std::string> Log() const;
  int32_t Errors() const;
  int32_t Warnings() const;

  core::TWorkPieceGroup mGroup;
  core::TCVector mAux;
  std::unique_ptr<TCncProcessor> cnc;
};

// "<class> <hint>" of an object, for tables of what a line made.
std::string Kind(const core::TCncBase* object);
std::vector<std::string> Kinds(const std::vector<core::TCncBase*>& objects);
std::vector<std::string> Kinds(const core::TCncObjectList& objects);

// "<class> x,y,z > x,y,z" of a move (a appended when it is not 0), for
// tables of paths; other objects give Kind.
std::string Move(const core::TCncBase* object);
std::vector<std::string> Moves(const core::TCncRefList& objects);
std::vector<std::string> Moves(const core::TCncObjectList& objects);
// The moves of a list only, each as Move.
std::vector<std::string> MovesOnly(const core::TCncRefList& objects);

// The object as a T, failing the test when it is of another exact class.
template <class T>
T* As(core::TCncBase* object) {
  T* exact = core::ExactCast<T>(object);
  EXPECT_NE(exact, nullptr) << (object != nullptr ? Kind(object) : "null")
                            << " is not of the expected class";
  return exact;
}

}  // namespace nelvo::interp::test
