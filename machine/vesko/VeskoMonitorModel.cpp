/*
 * Holds the actions behind a monitor window's buttons, check boxes and edits as tables and plain
 * functions, so none of them needs a widget to run. A button is looked up by its control name, and
 * its action gets a context with the driver, the clock, the plot origin and the memo. Most of
 * these actions call the driver directly, while the program buttons only append execution records,
 * which wait until VeskoController::process() converts them. The check boxes map their two states
 * to a pair of driver calls, and the edits convert their text before they touch the driver.
 */
#include "machine/vesko/VeskoMonitorModel.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/CVector.h"
#include "machine/controller/FormText.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/VeskoTestPrograms.h"
#include "platform/Clock.h"
#include "platform/Format.h"

namespace nelvo::machine {
namespace {

using TContext = TVeskoMonitorContext;

constexpr uint32_t kFifoClearMs = 100;
constexpr uint8_t kRealTimeProbe = 125;
constexpr int kRealTimeProbeReply = 17;
constexpr int32_t kLineNumberCode = 123;
constexpr int32_t kTestLineNumber = 0x7ABBCCDD;

void Queue(TContext& c, int program) {
  // Each record is moved out of the returned program, so the driver's queue becomes its only
  // owner.
  for (auto& record : VeskoTestProgram(program, c.driver.ControllerInfo().M0())) {
    c.driver.AddExecBuf(std::move(record));
  }
}

void Abort(TContext& c) {
  c.driver.Pause();
  c.driver.Reset();
  c.memo("Motion queue reseted");
}

// The board keeps its FIFO clear while the flag is set; it needs a moment
// to see it.
void ResetFifo(TContext& c) {
  c.driver.mSetFifoClr(1);
  c.clock.Pass(kFifoClearMs);
  c.driver.mSetFifoClr(0);
}

void ResetMotionRegisters(TContext& c) {
  for (int axis = 0; axis < 4; ++axis) {
    c.driver.ResetPositionReg(axis);
    c.driver.ResetVelocityReg(axis);
    c.memo("Reset motion register of axis " + std::to_string(axis));
  }
  // Taken after all four axes are reset, so the plots' time restarts together with the positions
  // and velocities.
  c.tStart = c.clock.TickCount();
}

void FirmwareInfo(TContext& c) {
  std::string s;
  c.driver.GetFirmwareVersion(s);
  c.memo("FPGA-Firmware version: : " + s);
  c.memo("Supported Axes by FPGA firmware: " + std::to_string(c.driver.ADC().AxisCount));
}

void M03(TContext& c) {
  c.driver.SetSpeed(0, 10000);
  c.driver.SetSpeed(1, 10000);
  c.driver.rM03();
}

void MoveTo20(TContext& c) {
  // MoveTo hands its speeds on unscaled, whereas ProcessG00G01 divides by 60 first. Hence the
  // division here: 10000 per minute is about 166.7 per second.
  c.driver.MoveTo(core::TCVector(20, 20, 20, 20), 600, -600, 0, 10000.0 / 60, 0);
}

void Step(TContext& c) {
  // Two halves of one move. 2.5 mm/s² for 0.2 s from standstill reaches 0.5 mm/s after 0.05 mm;
  // the second packet must start at exactly that 0.5 and brakes to zero over another 0.05 mm, 0.1
  // mm in total. Changing one of the numbers means recomputing the others.
  c.driver.Motion(0, 2.5, 0, 0.2);
  c.driver.Motion(0, -2.5, 0.5, 0.2);
}

// The board's real-time buffer is read inside each transaction, so the
// second read only shows that there is nothing left to read.
void RealTimeProbe(TContext& c) {
  c.driver.Run();
  TIOEp4MiniDriver& link = c.driver.IODriver();
  link.SendRT_CmdSY(kRealTimeProbe, 0, {});
  std::array<uint8_t, kRealTimeProbeReply> reply{};
  int length = 0;
  link.ReadRTBuf(reply, kRealTimeProbeReply, length);
}

}  // namespace

// The size must match the number of rows. A missing row would leave a null name, which the
// comparison in FindVeskoMonitorButton must not meet.
const std::array<TVeskoMonitorButton, 19> kVeskoMonitorButtons{{
    {"btnAbort", "Abort", Abort},
    {"btnResetFifo", "Reset FIFO", ResetFifo},
    {"Button3", "Reset motion registers", ResetMotionRegisters},
    {"Button17", "Get Firmware Info", FirmwareInfo},
    {"Button6", "M03", M03},
    {"Button7", "M05", [](TContext& c) { c.driver.rM05(); }},
    {"Button10", "MoveTo 20", MoveTo20},
    {"btnStep", "Step 0.1 mm", Step},
    {"Button18", "Button18", [](TContext& c) { c.driver.Motion(0, 0, 1.0, 1.0); }},
    {"Button11", "Button11", [](TContext& c) { c.driver.SetDuty(0, 50); }},
    {"Button16", "Button16",
     [](TContext& c) { c.driver.SetDigitalOutValue(0, 0xAABBCCDD, 0xAABBCCDD); }},
    {"Button5", "Button5",
     [](TContext& c) { c.driver.SetDigitalOutValue(0, 0xABCDEF01, 0xFF00FF00); }},
    {"Button9", "Button9", [](TContext& c) { c.driver.SetDigitalOutValue(0, 0, 0xFFFFFFFF); }},
    {"Button14", "Button14",
     [](TContext& c) {
       // The top bit of the value is clear, so it stays positive as an int32_t.
       c.driver.AddExecBuf(std::make_unique<TExecN>(nullptr, kLineNumberCode, kTestLineNumber));
     }},
    {"Button15", "Button15", RealTimeProbe},
    {"Button1", "Execution buffer", [](TContext& c) { Queue(c, 1); }},
    {"Button2", "Long motion", [](TContext& c) { Queue(c, 2); }},
    {"Button8", "Button8", [](TContext& c) { Queue(c, 3); }},
    {"Button4", "Button4", [](TContext& c) { c.memo(platform::Format("%.2X", {int64_t{250}})); }},
}};

const TVeskoMonitorButton* FindVeskoMonitorButton(std::string_view name) {
  const auto found = std::find_if(kVeskoMonitorButtons.begin(), kVeskoMonitorButtons.end(),
                                  [&](const TVeskoMonitorButton& b) { return b.name == name; });
  // The pointer leads into the constant table, so it stays valid and the caller must not free it.
  return found == kVeskoMonitorButtons.end() ? nullptr : &*found;
}

// Both handlers of a switch must return int, so the manual feed lambdas, which pass on no driver
// result, return 0.
const std::array<TVeskoMonitorSwitch, 3> kVeskoMonitorSwitches{{
    {"chkRun", "Run / Pause", true, [](VeskoController& c) { return c.Run(); },
     [](VeskoController& c) { return c.Pause(); }},
    {"chkAuto", "Auto on", false, [](VeskoController& c) { return c.SetAutomaticMode(); },
     [](VeskoController& c) { return c.SetManualMode(); }},
    {"chkEnableManualFeed", "Enable manual feed", true,
     [](VeskoController& c) {
       c.EnableCursor();
       return 0;
     },
     [](VeskoController& c) {
       c.DisableCursor();
       return 0;
     }},
}};

std::string VeskoConnectedLine() {
  return "Connection to NELVO Vesko successful...";
}

std::string VeskoErrorLine(int code, const std::string& text) {
  return "Error " + std::to_string(code) + ": " + text;
}

std::string VeskoConnectErrorLine() {
  return "Erro on connecting NELVO Vesko controller";
}

int VeskoMotion(VeskoController& driver, double a, double t, double StepResolution) {
  TAdpkt pkt;
  // Both conversions run before the first driver call, so a value out of range raises before even
  // the feed rate has changed. Velocity keeps its default, which makes the packet start from
  // standstill.
  pkt.time = tTotVal(t);
  pkt.Acceleration.fill(PktAcceleration(CalcAccelleration(a, StepResolution)));
  driver.SetFeedRate(80);
  return driver.MovePkt(pkt);
}

void VeskoSetDigitalOut(VeskoController& driver, std::string_view text) {
  // The full mask makes the edit overwrite all 32 outputs, not just the set bits. The cast wraps a
  // negative number: -1 becomes 0xFFFFFFFF.
  driver.SetDigitalOutValue(0, static_cast<uint32_t>(FormInt(text)), 0xFFFFFFFF);
}

void VeskoSetProgramNumber(VeskoController& driver, std::string_view text) {
  driver.SetProgramNumber(static_cast<uint32_t>(FormInt(text)));
}

}  // namespace nelvo::machine
