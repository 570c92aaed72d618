#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "platform/Exceptions.h"

namespace nelvo::core {
class TCncExG01;
class TCncExG02;
}  // namespace nelvo::core
namespace nelvo::interp {
class TCncProcessor;
}
namespace nelvo::platform {
class TMemoSink;
}
namespace nelvo::view {
class TGBExSim;
}

namespace nelvo::machine {

namespace protocol {
class TCmdGenerator;
}
class TCncParams;
class TControllerInfo;
class TExecCmdBase;
class TNelvoController;

// Flags bit: an M53 tool measurement was queued; the main window feeds
// nothing more until the board reports V0 reached and then clears it.
inline constexpr uint16_t tgWAIT_FOR_V0 = 1;

// Turns the planned command list, one object at a time in program order,
// into execution records on the controller's queue.
//
// On the way it tracks the running position in the CNC parameters
// (C0Current, z as sent), applies the tool-height correction of the current
// tool to z, and inserts a feed record whenever the program switches
// between rapid and feed moves: rapids run at the boost feed G00Feed, feed
// moves at the programmed feed, capped at MaxFeed.
//
// Arcs reach the queue as chords. With arc approximation on, the command
// list already holds the planner's chords; an arc that arrives whole is
// split here into chords within its chord error, each sent rest to rest at
// the feed in force, since no board executes an arc record.
//
// Runs on the user-interface thread (the main window's feeding timer).
class TCOutputGenerator {
public:
  TCOutputGenerator(platform::TMemoSink* aOutput, TCncParams& aCncParams,
                    interp::TCncProcessor& aProc, protocol::TCmdGenerator& aCmdGen);
  virtual ~TCOutputGenerator();
  TCOutputGenerator(const TCOutputGenerator&) = delete;
  TCOutputGenerator& operator=(const TCOutputGenerator&) = delete;

  // The debug window's "Output generator" switch.
  virtual void DebugFlagChanged(bool Value) { mDebugEnabled = Value; }

  // Clears the builder and the tool-change state; NLast and the feed mode
  // stay (the main window sets the mode itself).
  void Reset();
  // "OGE: N" + the block number in five digits + ": " + CmdStr, while a
  // debug window is bound and debugging is on.
  void AddDebug(int32_t LineNo, const std::string& CmdStr);

  // One command-list object, AIndex its index in the list. Result: the
  // builder's block size, or -1 after an exception, which is reported in
  // the information memo; records queued before it stay queued.
  int32_t GenerateCNCCmd(const core::TCncBase* Befehl, int32_t AIndex);
  // Every object of the command list, each with index 0.
  void Process();

  platform::TMemoSink* OutPut() const { return mOutput; }
  void SetOutPut(platform::TMemoSink* value) { mOutput = value; }
  TCncParams& CncParams() const { return mCncParams; }
  interp::TCncProcessor& Proc() const { return mProc; }
  bool OutputEnable() const { return mOE; }
  void mSetOE(bool aOE) { mOE = aOE; }
  bool EnableDebug() const { return mDebugEnabled; }
  void SetEnableDebug(bool value) { mDebugEnabled = value; }
  protocol::TCmdGenerator& CmdGen() const { return *mCmdGen; }
  // Binding a second builder switches output on.
  void mSetCmdGen(protocol::TCmdGenerator& aCmdGen);
  int32_t NLast() const { return mNLast; }
  void SetNLast(int32_t value) { mNLast = value; }
  uint16_t Flags() const { return mFlags; }
  void SetFlags(uint16_t value) { mFlags = value; }
  // The preview's spindle model, held for the main window only.
  view::TGBExSim* ToolSim() const { return mToolSim; }
  void SetToolSim(view::TGBExSim* value) { mToolSim = value; }
  platform::TMemoSink* meInfo() const { return mInfo; }
  void SetmeInfo(platform::TMemoSink* value) { mInfo = value; }
  TNelvoController* AC() const { return mAc; }
  void SetAC(TNelvoController* value) { mAc = value; }
  core::TCVector& P1() { return mP1; }
  core::TCVector& P2() { return mP2; }

private:
  void Dispatch(const core::TCncBase& Befehl);
  void GenerateWord(const core::TCncBase& Befehl);
  void GenerateM(const core::TCncBase& Befehl, int32_t value);
  void GenerateMex(const core::TCncBase& Befehl);
  void GenerateTool(const core::TCncBase& Befehl, int32_t tool);
  void GenerateAuxMove(const core::TCncExG01& move);
  // A straight move of the main axes from P1; the speeds are those the
  // record gets (vII and vIII rounded).
  void GenerateMove(const core::TCncExG01& move, const core::TCncBase* owner, bool rapid, double vI,
                    double vII, double vIII);
  void GenerateArc(const core::TCncExG02& arc, bool clockwise);
  void CheckArcCentre(const core::TCncExG02& arc, bool clockwise);
  // Switches to feed moves when rapids were last; the debug text is the
  // caller's for the feed chosen.
  template <typename DebugText>
  void SwitchToFeed(const core::TCncBase& Befehl, DebugText&& text);
  // The feed a feed move runs at: the programmed one, capped at MaxFeed.
  double FeedInForce() const;
  double TargetZ(const core::TCncExG01& move);
  double KorrZ() const;

  void Append(std::unique_ptr<TExecCmdBase> record);
  // Only while output is enabled.
  void AppendEnabled(std::unique_ptr<TExecCmdBase> record);
  void AppendFeed(const core::TCncBase* owner, double feed);
  const TControllerInfo& Info() const;
  void Debug(const core::TCncBase& Befehl, const std::string& text) { AddDebug(Befehl.mN, text); }
  void ReportException(const std::exception& e);
  // Runs one branch; any exception in it is told again with the branch's
  // own text.
  template <typename F>
  static void Retold(const char* text, F&& branch) {
    try {
      branch();
    } catch (const std::exception&) {
      throw platform::Exception(text);
    }
  }

  platform::TMemoSink* mOutput;
  TCncParams& mCncParams;
  interp::TCncProcessor& mProc;
  bool mOE = false;
  bool mDebugEnabled = false;
  protocol::TCmdGenerator* mCmdGen = nullptr;
  int32_t mNLast = -1;
  uint16_t mFlags = 0;
  view::TGBExSim* mToolSim = nullptr;
  bool mLastWasToolChange = false;
  platform::TMemoSink* mInfo = nullptr;
  TNelvoController* mAc = nullptr;
  core::TCVector mP1;
  core::TCVector mP2;
};

}  // namespace nelvo::machine
