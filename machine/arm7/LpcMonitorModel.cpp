/*
 * Supplies the ARM7 monitor with its state-box table and number texts, and runs its motion-queue
 * test. The texts depend on their arguments alone. The test works on the driver's own command
 * generator: it empties the queue, switches the mode, fills the generator, sends the block and
 * then starts it, an order the board needs to find the program waiting when run arrives.
 */
#include "machine/arm7/LpcMonitorModel.h"

#include "machine/arm7/LPCController.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LineCommand.h"
#include "machine/protocol/StateBits.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {

namespace wire = protocol;

// The array size is fixed at 18: a row removed without lowering it would leave a last entry with a
// null caption.
const std::array<TLpcStateBox, 18> kLpcStateBoxes{{
    {"Application timeout", wire::mbCNC_APPLICATION_TIMOUT},
    {"Wait", wire::mbCNC_WAIT},
    {"Automatic", wire::mbCNC_AUTOMATIC},
    {"Processing running", wire::mbCNC_PROCESSING_RUNNING},
    {"Run", wire::mbCNC_RUN},
    {"Simulation", wire::mbCNC_SIMULATION},
    {"Feedback", wire::mbCNC_FEEDBACK},
    {"V0 reached", wire::mbCNC_V0_REACHD_Mask},
    {"Application timeout flag", wire::mbCNC_APP_TIMEOUT_FLAG},
    {"Tool chuck closed", wire::mbCNC_TOOLCHUCK_LOCKED},
    {"Wheel locked", wire::mbCNC_WHEEL_LOCKED},
    {"Jog", wire::mbCNC_JOG},
    {"T0x reached", 0},
    {"M30", 0},
    {"Emergency", 0},
    {"Tool available", 0},
    {"Error", 0},
    {"Abort interpolation", 0},
}};

std::string LpcPositionText(double mm) {
  return platform::FormatFloat("00000.000000000", mm);
}

// The feed is a double, so the division keeps its fraction: position 1000 at feed 2000 gives
// "50.0". Zero is turned away first because the quotient would be infinite or undefined.
std::optional<std::string> LpcFeedFactorText(int barPosition, double feed) {
  if (feed == 0) {
    return std::nullopt;
  }
  return platform::FormatFloat("00.0", barPosition / feed * 100);
}

void PutLpcMotionQueue(TLPCController& lpc, const std::function<void(const std::string&)>& memo) {
  lpc.ResetExecBuf();
  memo("Switch to automatic mode");
  lpc.SendCommand(wire::TPayload{wire::CNC_AUTR, 0});
  memo("Move program to motion buffer");
  // A reference, not a copy: the commands have to land in the generator that SendSQBuf sends from.
  wire::TCmdGenerator& block = lpc.CmdGen();
  const auto line = [&block](int32_t x) {
    wire::TLineCommand move;
    move.Flag = 1;
    move.Axes = wire::kAxisX;
    move.Target = {x, 0, 0, 0};
    move.vI = 0;
    move.vII = 5000;
    move.vIII = 0;
    wire::AddLine(block, move);
  };
  // Program numbers are set before, between and after the moves, so the number the board reports
  // can change as the block is worked through.
  block.Add_Word(wire::CNC_SET_PROGRAM_NO, 1234);
  block.Add(wire::CNC_M08S);
  block.Add_Word(wire::CNC_F00S, 5000);
  line(50000);
  block.Add_Word(wire::CNC_SET_PROGRAM_NO, 5434);
  block.Add(wire::CNC_M08S);
  block.Add_Word(wire::CNC_SET_PROGRAM_NO, 5678);
  line(0);
  lpc.SendSQBuf();
  memo("Press run checkbox to execute program");
  lpc.SendCommand(wire::TPayload{wire::CNC_RUNR, 0});
}

}  // namespace nelvo::machine
