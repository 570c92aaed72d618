// The ARM7 driver's execution queue: records packed into sequence blocks,
// paced by the free space the board reports.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "machine/arm7/BlockFate.h"
#include "machine/arm7/LPCController.h"
#include "machine/arm7/LpcValues.h"
#include "machine/controller/RoundInt32.h"
#include "machine/exec/ExecEncoder.h"
#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/protocol/LineCommand.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

using platform::tr;
namespace wire = protocol;

// The reference form of dynamic_cast throws std::bad_cast when a record's kind and its class
// disagree, so callers have no null to test. G01 records are read through TExecG00 as well and
// must stay convertible to it.
template <typename T>
const T& As(const TExecCmdBase& cmd) {
  return dynamic_cast<const T&>(cmd);
}

std::array<double, 4> Axes(const core::TCVector& v) {
  return {v.x(), v.y(), v.z(), v.a()};
}

std::string Mm(double value) {
  return platform::FormatFloat("###0.00", value);
}

std::string Params(const TExecMex& cmd) {
  return std::to_string(cmd.Param1()) + "   P2 " + std::to_string(cmd.Param2()) + "   P3 " +
         std::to_string(cmd.Param3());
}

// Clears a flag when the scope ends, however it ends.
struct TScopeFlag {
  explicit TScopeFlag(bool& flag) : mFlag(flag) { mFlag = true; }
  ~TScopeFlag() { mFlag = false; }
  // A copy would clear the flag when it died, while the first holder is still in its scope.
  TScopeFlag(const TScopeFlag&) = delete;
  TScopeFlag& operator=(const TScopeFlag&) = delete;
  bool& mFlag;
};

}  // namespace

// Measures with the same function and resolution that process() uses to decide whether a record
// still fits the block.
int32_t TLPCController::CmdLen(const TExecCmdBase& Cmd) const {
  return encodedLength(Cmd, ControllerInfo().Resolution());
}

int TLPCController::process() {
  // A nested call, for instance from a handler raised during a send, returns at once; otherwise it
  // could pack and pop the record the outer call is still using.
  if (mInProcess || QueueStopped() || !Connected() || !IODriver()) {
    return 0;
  }
  const TScopeFlag inProcess(mInProcess);
  TExecQueue& queue = ExecQueue();
  // Evaluated afresh on each use, because every answered block changes FreeBuf. The comparison is
  // strict: exactly kMinFreeBuffer counts as no room.
  const auto room = [this] { return ControllerInfo().FreeBuf() > kMinFreeBuffer; };
  int result = 0;
  // What the board has not acknowledged goes out before anything new.
  if (BlockPending()) {
    if (!room()) {
      return 0;
    }
    result = SendSQBuf();
    // Still pending means busy, dropped or unknown. Returning here leaves the block's bytes
    // unchanged for the next attempt.
    if (BlockPending()) {
      return result;
    }
  }
  const core::TCVector& resolution = ControllerInfo().Resolution();
  // With a package size of 64 the limit is 63: at Index 50 a record of 12 gives 62 and is packed,
  // while one of 13 gives 63 and makes the block go out first.
  const int limit = IODriver()->MaxPackageSize() - 1;
  int rounds = 0;
  while (!queue.empty() && room()) {
    ++rounds;
    const TExecCmdBase& cmd = *queue.front();
    TEncodeOutcome outcome = TEncodeOutcome::Nothing;
    try {
      if (mCmdGen.Index() + encodedLength(cmd, resolution) >= limit) {
        result = SendSQBuf();
        // Every pass counts as a round, packed records included, but the bound is tested only when
        // a block is full. It also ends the loop for a record too long for an empty block, where
        // nothing is sent and the same pass would repeat.
        if (BlockPending() || rounds > kMaxBlockRounds) {
          return result;
        }
        continue;
      }
      outcome = encodeExecCmd(mCmdGen, cmd, resolution);
    } catch (const std::exception& e) {
      // The record that threw stays at the front of the queue.
      return Unpackable(e);
    }
    // The first owner found since the last ClearBlock() stands for the whole block; later records
    // do not replace it.
    if (mBlockOwner == nullptr) {
      mBlockOwner = cmd.Owner();
    }
    if (outcome == TEncodeOutcome::Appended) {
      PackDiagnostic(cmd);
    } else if (outcome == TEncodeOutcome::UnknownG) {
      RaiseError(result, UnknownGCommandText(cmd.Code()));
    }
    // The pop comes last because cmd refers to the object the queue owns. Records that encoded to
    // nothing or had an unknown G code are removed too, so they are not met again on the next
    // pass.
    queue.pop_front();
  }
  // A partly filled block goes out now instead of waiting for more records.
  return BlockPending() ? SendSQBuf() : result;
}

int TLPCController::Unpackable(const std::exception& e) {
  // Records packed before the failing one are still sent, and only then is the queue stopped. The
  // caller gets the result of that send, not the -1 given to stopQueue().
  const int result = SendSQBuf();
  stopQueue(-1, tr("Fehler ") + e.what());
  return result;
}

// A result of 0 does not prove delivery: a dropped block also returns 0 and stays pending. Callers
// therefore test BlockPending() after the call.
int TLPCController::SendSQBuf() {
  if (!BlockPending() || !IODriver()) {
    return 0;
  }
  // The link is never waited for here. The first failed attempt notes the time, later ones return
  // kLinkBusy until kBusyTimeout has passed, then one call returns 2 and the next failure starts a
  // new period.
  if (!Locked().tryAcquire()) {
    const uint64_t now = mClock.TickCount();
    if (!mBusyWaiting) {
      mBusyWaiting = true;
      mBusySince = now;
    }
    if (now - mBusySince < kBusyTimeout) {
      return kLinkBusy;
    }
    mBusyWaiting = false;
    AddDebug(tr("Timeout SQ-Buf"));
    return 2;
  }
  mBusyWaiting = false;
  uint16_t free = 0;
  int result = 0;
  TBlockFate fate = TBlockFate::Unknown;
  {
    const TLinkHold hold(Locked(), IODriver());
    mCmdGen.GetBufSize();
    // Taken before the send, since the block's fate is judged by comparing this value with what
    // the board reports afterwards.
    const uint32_t freeBefore = ControllerInfo().FreeBuf();
    // Two bytes of the block are left out of the length: an Index of 40 gives 38.
    const auto length = static_cast<uint32_t>(mCmdGen.Index() - 2);
    result = IODriver()->SendSQBuf(mCmdGen.Block(), free);
    if (result == 0) {
      // When the send fails and the transport is no longer connected, neither branch runs and the
      // fate stays Unknown.
      fate = FateOfAnsweredBlock(freeBefore, length, free);
    } else if (IODriver()->connected()) {
      std::optional<uint32_t> statusFree = FreeSpaceAfterLostReply();
      fate = FateOfUnansweredBlock(freeBefore, statusFree);
      free = static_cast<uint16_t>(statusFree.value_or(0));
    }
  }
  RaiseTransportErrors();
  // The handlers just called ran after the hold's scope had ended and may have changed the driver,
  // so the pointer is tested again before SendFailed() dereferences it.
  if (!IODriver()) {
    return 3;  // a handler took the transport away
  }
  switch (fate) {
    case TBlockFate::Stored:
      if (result != 0) {
        AddDebug(tr("Reply to a sequence block lost, the controller holds the block"));
      }
      return BlockTaken(free);
    case TBlockFate::Dropped:
      ControllerInfo().SetFreeBuf(free);  // sent again once there is room
      return 0;
    case TBlockFate::Unknown:
      break;
  }
  return SendFailed(result);
}

// With the link lock held: the board's free space from two status reads
// among a few, the larger of the two. A damaged reply that passed every
// check could show too little room and so prove a dropped block stored; the
// board only frees space between the reads, so the larger one is as good a
// proof and a single damaged value cannot make it.
std::optional<uint32_t> TLPCController::FreeSpaceAfterLostReply() {
  std::optional<uint32_t> first;
  for (int attempt = 0; attempt < kLostReplyStatusReads && IODriver()->connected(); ++attempt) {
    wire::TControllerDataRec rec;
    std::string dropped;  // a reply that cannot be the board's proves nothing
    if (ReadStatus(*IODriver(), rec, dropped) != 0) {
      continue;
    }
    // The first accepted reply is only remembered; the second ends the search. Reads of 900 and
    // then 1000 give 1000.
    if (!first) {
      first = rec.BufCount;
      continue;
    }
    return std::max<uint32_t>(*first, rec.BufCount);
  }
  // Fewer than two accepted replies give no value at all, even if one was read.
  return std::nullopt;
}

int TLPCController::BlockTaken(uint16_t free) {
  ControllerInfo().SetFreeBuf(free);
  ClearBlock();
  return 0;
}

// Bytes and owner must go together: process() sets an owner only when there is none, so a leftover
// one would be credited with the next block.
void TLPCController::ClearBlock() {
  mCmdGen.ClearBuf();
  mBlockOwner = nullptr;
}

// Packed records have already left the queue, so the block's owner comes before anything the base
// class reports.
TExecCmdBase::TOwner TLPCController::FirstUnconfirmedOwner() const {
  return mBlockOwner != nullptr ? mBlockOwner : TNelvoController::FirstUnconfirmedOwner();
}

// Whether the board holds the block cannot be told: the transfer stops with
// the block kept, the board paused, and nothing more goes out until the
// queue is reset.
int TLPCController::SendFailed(int result) {
  const std::string lost = tr("Lose of data or transfer pending");
  AddDebug(lost);
  // With the free space at 0, process() finds no room until a later report raises it.
  if (result == -2) {
    ControllerInfo().SetFreeBuf(0);
    RaiseError(result, tr("Unknown code"));
  }
  if (!IODriver()->connected()) {
    LinkLost();
  }
  stopQueue(result, lost);
  return result;
}

// Takes ownership and only queues the record; encoding and sending wait for process(). A null
// pointer is refused with -1.
int TLPCController::AddExecBuf(std::unique_ptr<TExecCmdBase> aExecCmd) {
  if (!aExecCmd) {
    return -1;
  }
  ExecQueue().push_back(std::move(aExecCmd));
  return 0;
}

// The local queue, the block and the busy timer are cleared even without a link. kNoTransport and
// kLinkDown therefore mean only that the board was not told.
int TLPCController::ResetExecBuf() {
  TNelvoController::ResetExecBuf();
  ClearBlock();
  mBusyWaiting = false;
  if (!IODriver()) {
    return kNoTransport;
  }
  if (!LinkUp()) {
    return kLinkDown;
  }
  return Request(wire::TPayload{wire::RS_RESET_PROGRAMFILER, 0});
}

// Resets the board's side alone; the local queue and the unsent block stay as they are.
int TLPCController::ClearSequenceBuf() {
  return Request(wire::TPayload{wire::RS_RESET_PROGRAMFILER, 0});
}

// Discards the unsent block, while records still in the queue remain.
int TLPCController::ClearCmdBuf() {
  ClearBlock();
  return 0;
}

int TLPCController::SetProgramNumber(int32_t Value) {
  // Written straight into the block, so it goes out ahead of every record still waiting in the
  // queue.
  mCmdGen.Add_Word(wire::CNC_SET_PROGRAM_NO, WordField(Value, "Program number"));
  return 0;
}

// Moves from the driver's reference position, which stays at zero.
int TLPCController::MoveTo(const core::TCVector& Xnew, double vStart, double vMax, double vEnd) {
  wire::TLineCommand line;
  for (int axis = 0; axis < MaxAxes(); ++axis) {
    if (Xnew.GetItem(axis) != mCurrentPosition.GetItem(axis)) {
      // One bit per axis: X is 1, Y 2, Z 4 and A 8, so a move in X and Z gives 5.
      line.Axes = static_cast<uint8_t>(line.Axes | 1u << axis);
    }
  }
  // A move that changes nothing, or that involves the A axis, adds no command and still returns 0.
  if (line.Axes == 0 || (line.Axes & wire::kAxisA) != 0) {
    return 0;
  }
  const core::TCVector& resolution = ControllerInfo().Resolution();
  for (int axis = 0; axis < 3; ++axis) {
    // Positions become whole steps: 10 at a resolution of 0.005 gives 2000. All three targets are
    // filled in, also for axes that do not move.
    line.Target[static_cast<size_t>(axis)] =
        RoundInt32(Xnew.GetItem(axis) / resolution.GetItem(axis));
  }
  line.vI = RoundedWord(vStart, "Speed vStart");
  line.vII = RoundedWord(vMax, "Speed vMax");
  line.vIII = RoundedWord(vEnd, "Speed vEnd");
  wire::AddLine(mCmdGen, line);
  return 0;
}

// --- Diagnostics ----------------------------------------------------------

std::string TLPCController::PointText(const core::TCVector& p, int axis) const {
  // Coordinates are logged relative to ActProcWP(): 120 with 100 there reads 20.00.
  return Mm(p.GetItem(axis) - ActProcWP().GetItem(axis));
}

void TLPCController::PackDiagnostic(const TExecCmdBase& cmd) {
  if (!DebugEnabled() || Debug() == nullptr) {
    return;
  }
  switch (cmd.kind()) {
    case TExecKind::G00:
    case TExecKind::G01: {
      const auto& move = As<TExecG00>(cmd);
      const uint8_t axes = wire::MovedAxes(Axes(move.P1()), Axes(move.P2()));
      std::string line = cmd.kind() == TExecKind::G00 ? "G00 " : "G01 ";
      // The mask is printed only when the A axis moves, highest bit first: X and A together give
      // C1001.
      if (axes & wire::kAxisA) {
        line += "C";
        for (int bit = 3; bit >= 0; --bit) {
          line += (axes >> bit) & 1 ? '1' : '0';
        }
        line += " ";
      }
      for (int axis = 0; axis < core::MaxAxis; ++axis) {
        if (axes & (1u << axis)) {
          line += "XYZA"[axis] + PointText(move.P2(), axis) + " ";
        }
      }
      // Removes the trailing blank. The line holds at least "G00 " or "G01 " here, so it is never
      // empty.
      line.pop_back();
      AddDebug(line);
      return;
    }
    case TExecKind::N:
      AddDebug("N" + std::to_string(As<TExecN>(cmd).Value()));
      return;
    case TExecKind::T:
      AddDebug("T" + std::to_string(As<TExecT>(cmd).Value()));
      return;
    case TExecKind::S:
      AddDebug("S" + std::to_string(As<TExecS>(cmd).Value()));
      return;
    case TExecKind::F:
      AddDebug("F" + std::to_string(As<TExecF>(cmd).Value()));
      return;
    case TExecKind::M:
      // M codes without a table entry leave no line in the log.
      if (const TMSubCommand* m = FindMSubCommand(cmd.Code())) {
        AddDebug(std::string(m->Diagnostic));
      }
      return;
    case TExecKind::WaitIO: {
      const auto& wait = As<TExecWaitIO>(cmd);
      AddDebug("M100 wait digital input, Mask " + std::to_string(wait.Mask()) + "   Startvalue " +
               std::to_string(wait.StartValue()) + "   Endvalue " +
               std::to_string(wait.EndValue()));
      return;
    }
    case TExecKind::Mex: {
      static constexpr const char* kMex[] = {"M100 Wait IO P1 ", "M101 config limit switch P1 ",
                                             "M102 set digital out P1 "};
      // The code is the index into the table, 100 for the first text and 102 for the last, so a
      // further Mex code needs its own entry.
      AddDebug(kMex[cmd.Code() - 100] + Params(As<TExecMex>(cmd)));
      return;
    }
    case TExecKind::R0:
      AddDebug("R00S");
      return;
    case TExecKind::ManS:
      AddDebug("MANS");
      return;
    case TExecKind::Paus:
      AddDebug("PAUS");
      return;
    case TExecKind::G04:
      AddDebug("G04: P" + Mm(As<TExecG04>(cmd).P()));
      return;
    case TExecKind::G92: {
      const core::TCVector& p = As<TExecG92>(cmd).P1();
      AddDebug("G92: x" + PointText(p, 0) + "  y" + PointText(p, 1) + "  z" + PointText(p, 2) +
               "  a" + PointText(p, 3));
      return;
    }
    case TExecKind::G:
      AddDebug(cmd.Code() == 921 ? "G92.1" : "G92.2");
      return;
    default:
      return;
  }
}

}  // namespace nelvo::machine
