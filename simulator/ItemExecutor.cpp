/*
 * Maps the code of a queued command to its action on the board. Outputs are switched directly,
 * flags and numbers go into the board state, and dwells, input waits, probes and the feed ramp are
 * started in the parts that run them. Most fields are read from the padded view, so what a short
 * command leaves out reads as zero.
 */
#include "simulator/ItemExecutor.h"

#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/StateBits.h"
#include "simulator/Board.h"
#include "simulator/PaddedData.h"

namespace nelvo::sim {

using namespace machine::protocol;

namespace {

using TDirection = TOutputs::TDirection;

constexpr std::uint8_t kWaitForHigh = 1;

void ProgramEnd(TBoard& board) {
  // The end flag is set, the feed goes back to the maximum and the G92 offsets are removed, so the
  // program's own feed and offsets do not outlast it.
  board.State.Set(mbCNC_M30_Mask);
  board.Outputs.SpindleOff();
  board.Outputs.SetFeed(board.State.MaxFeed);
  board.RemoveG92Offsets();
}

void Pause(TBoard& board) {
  // The override drops to 0 at once instead of ramping down. If the ramp is installed, its next
  // due tick sees the cleared run bit and the 0, stops the step timer and removes itself.
  board.State.Clear(mbCNC_RUN);
  board.State.Set(mbCNC_WHEEL_LOCKED);
  board.State.EffectiveOverride = 0;
}

void Run(TBoard& board) {
  // The ramp's Tick reads the run bit to choose its direction, so the bit must be set for the
  // speed to climb. After a pause the climb starts from 0.
  board.State.Set(mbCNC_RUN);
  board.FeedRamp.Start();
}

// The host sends the program number as a long; a two-byte form carries a
// word.
std::int32_t ProgramNumber(const TExecItem& item, const TPaddedData& data) {
  return item.Data().size() == 2 ? data.Word(0) : data.Long(0);
}

void SelectWorkPiece(TBoard& board, const TPaddedData& data) {
  TWorkPiece& wp = board.State.WorkPiece;
  wp.ActWorkPieceNumber = data.Byte(0);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    // The offsets follow the number byte without alignment: x at byte 1, y at 5, z at 9, a at 13.
    wp.W0[axis] = data.Long(1 + 4 * axis);
  }
  board.State.Set(mbCNC_INFO_CHANGED);
}

void SetG92(TBoard& board, const TPaddedData& data) {
  TBoardState& state = board.State;
  const std::uint8_t mask = data.Byte(0);
  for (std::size_t axis = 0; axis < kAxisCount; ++axis) {
    // Each axis keeps its fixed place even when others are masked out: mask 0x04 changes only z,
    // read from byte 9.
    if (mask & (1u << axis)) {
      const std::int32_t value = data.Long(1 + 4 * axis);
      state.M0[axis] = value;
      // The engine gets the same value as M0, so the two agree on the position.
      board.Engine.SetReference(axis, value);
      // The new value is added to the axis's earlier offset, so repeated commands build up until
      // the offsets are removed.
      state.G92.Ofs[axis] = StepSum(state.G92.Ofs[axis], value);
    }
  }
  state.Set(mbCNC_INFO_CHANGED);
}

}  // namespace

void ExecuteCommandItem(TBoard& board, const TExecItem& item) {
  const TPaddedData data(item.PaddedData());
  TOutputs& out = board.Outputs;
  TBoardState& state = board.State;
  switch (item.Code()) {
    case CNC_F00S:
      out.SetFeed(data.Word(0));
      break;
    case CNC_S00S:
      out.SetSpindleSpeed(data.Word(0));
      break;
    case CNC_M03S:
      out.SpindleOn(TDirection::Clockwise);
      break;
    case CNC_M04S:
      out.SpindleOn(TDirection::CounterClockwise);
      break;
    case CNC_M05S:
      out.SpindleOff();
      break;
    case CNC_M08S:
    case CNC_M09S:
      // The on and off codes share one branch, and the comparison gives the switch its state.
      out.Coolant(item.Code() == CNC_M08S);
      break;
    case CNC_M30S:
      ProgramEnd(board);
      break;
    case CNC_PAUS:
      Pause(board);
      break;
    case CNC_RUNS:
      Run(board);
      break;
    case CNC_MANS:
      state.Clear(mbCNC_AUTOMATIC);
      break;
    case CNC_R00S:
      state.Set(mbCNC_R0_REACHED_Mask);
      break;
    case CNC_M10S:
    case CNC_M11S:
      out.Vacuum(item.Code() == CNC_M10S);
      break;
    case CNC_SET_PROGRAM_NO:
      state.CurrentProgramNo = ProgramNumber(item, data);
      break;
    case CNC_M12S:
      board.Wait.StartInputWait(kWaitForHigh, 0);
      break;
    case CNC_M53S:
      board.Wait.StartProbe();
      break;
    case CNC_M68S:
    case CNC_M69S:
      out.ToolClamp(item.Code() == CNC_M68S);
      break;
    case CNC_SET_LIMIT_SWITCH_CONFIGS:
      board.LimitSwitches.Configure(item.Data());
      break;
    case CNC_G54S:
      SelectWorkPiece(board, data);
      break;
    case CNC_G92S:
      SetG92(board, data);
      break;
    case CNC_G92_1S:
      board.RemoveG92Offsets();
      // Both G92 removals take the offsets off; only this one also sets the cancelled flag, after
      // the removal.
      state.G92.Flags = kG92FlagCancelled;
      break;
    case CNC_G92_2S:
      board.RemoveG92Offsets();
      break;
    case CNC_G04S:
      board.Wait.StartDwell(data.Long(0));
      break;
    case CNC_T0XS:
      // The tool number is only recorded here, and the flag reports that the program got this far.
      state.CurrentTool = data.Byte(0);
      state.Set(mbCNC_T0X_REACHED_Mask);
      break;
    case CNC_SET_DIGITAL_OUTS:
      out.SetOutputs(data.Word(2), data.Byte(4));
      break;
    default:
      break;
  }
}

}  // namespace nelvo::sim
