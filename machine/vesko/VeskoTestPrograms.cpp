/*
 * Builds fixed lists of execution records for a few motion programs. A small builder remembers
 * where the last move ended, so that consecutive rapid moves join without a gap, and hands its
 * finished list over by move.
 */
#include "machine/vesko/VeskoTestPrograms.h"

#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"

namespace nelvo::machine {
namespace {

constexpr int32_t kLineNumberCode = 123;
constexpr int32_t kRapidCode = 102;

class TProgram {
public:
  explicit TProgram(const core::TCVector& start) : mAt(start) {}

  void N(int32_t line) {
    mRecords.push_back(std::make_unique<TExecN>(nullptr, kLineNumberCode, line));
  }
  // Every move starts at mAt and then advances it: in program 1 the second X runs from 120 to 20.
  void G00(const core::TCVector& to, double vI, double vII, double vIII) {
    mRecords.push_back(std::make_unique<TExecG00>(nullptr, kRapidCode, mAt, to, vI, vII, vIII));
    mAt = to;
  }
  // The other three coordinates go to 0, whatever they were at the start.
  void X(double x, double vII) { G00(core::TCVector(x, 0, 0, 0), 0, vII, 0); }
  void Add(std::unique_ptr<TExecCmdBase> record) { mRecords.push_back(std::move(record)); }
  std::vector<std::unique_ptr<TExecCmdBase>> Take() { return std::move(mRecords); }

private:
  core::TCVector mAt;
  std::vector<std::unique_ptr<TExecCmdBase>> mRecords;
};

}  // namespace

std::vector<std::unique_ptr<TExecCmdBase>> VeskoTestProgram(int program,
                                                            const core::TCVector& current) {
  TProgram p(current);
  switch (program) {
    case 1:
      p.N(1234);
      p.X(120, 30);
      p.N(5678);
      p.X(20, 30);
      p.X(50, 30);
      p.N(5678);
      p.X(20, 30);
      break;
    case 2:
      p.Add(std::make_unique<TExecDIO>(nullptr, 0xAABBCC));
      p.X(1500, 270);
      p.N(100);
      p.Add(std::make_unique<TExecDout>(nullptr, 0, 0xABCDEF01, 0xFFFFFFFF));
      p.N(200);
      p.X(-1500, 270);
      p.N(3000);
      p.X(0, 270);
      break;
    case 3: {
      constexpr int kSteps = 102;
      p.G00(core::TCVector(80, 80, 80, 80), 0, 30, 30);
      for (int i = 1; i <= kSteps; ++i) {
        const double to = 80 + i;
        // The third value matches the first value of the next move, 30 at each joint, and is 0 on
        // the last one, which ends at 182.
        p.G00(core::TCVector(to, to, to, to), 30, 30, i == kSteps ? 0 : 30);
      }
      break;
    }
    default:
      // An unknown number gives an empty list.
      break;
  }
  return p.Take();
}

}  // namespace nelvo::machine
