/*
 * Sorts one program object at a time by its kind and builds the execution records for it, which
 * pass through Append to the bound controller's queue. GenerateCNCCmd is the entry for each object
 * and the place where exceptions end; Process just calls it in a loop. On the way the branches
 * update shared state: the CNC parameters, the processor's current tool, the last line number and
 * the flags. A controller must be set with SetAC before the first record, and output starts
 * disabled, so records sent through AppendEnabled are dropped until it is switched on.
 */
#include "machine/controller/OutputGenerator.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "core/CncWords.h"
#include "core/Convert.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/NelvoController.h"
#include "machine/controller/RoundInt32.h"
#include "machine/exec/ExecIO.h"
#include "machine/exec/ExecMoves.h"
#include "machine/exec/ExecWords.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/settings/CncParams.h"
#include "platform/FormatFloat.h"
#include "platform/MemoSink.h"

namespace nelvo::machine {

namespace {

using core::TCncKind;

// The readable name of an exception's class, "nelvo::platform::ERangeError".
std::string ClassNameOf(const std::exception& e) {
  // typeid on a reference to a polymorphic class gives the thrown object's own class, not
  // std::exception.
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer that the caller owns, so the deleter has to be free,
  // not delete.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Pads only 0 to 9: 3 gives "03", 30 stays "30", and a negative value is printed as it is.
std::string Twodigit(int32_t value) {
  return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

TCOutputGenerator::TCOutputGenerator(platform::TMemoSink* aOutput, TCncParams& aCncParams,
                                     interp::TCncProcessor& aProc, protocol::TCmdGenerator& aCmdGen)
    : mOutput(aOutput), mCncParams(aCncParams), mProc(aProc) {
  // mCmdGen is still null here, so this first binding leaves output disabled.
  mSetCmdGen(aCmdGen);
}

TCOutputGenerator::~TCOutputGenerator() = default;

void TCOutputGenerator::mSetCmdGen(protocol::TCmdGenerator& aCmdGen) {
  // A non-null pointer means a builder was bound before. Even binding the same one again enables
  // output; nothing here disables it.
  if (mCmdGen != nullptr) {
    mOE = true;
  }
  mCmdGen = &aCmdGen;
}

void TCOutputGenerator::Reset() {
  // The output switch and mFlags survive a reset too, so a pending tgWAIT_FOR_V0 stays set.
  mCmdGen->ClearBuf();
  mLastWasToolChange = false;
}

void TCOutputGenerator::AddDebug(int32_t LineNo, const std::string& CmdStr) {
  // The check comes after the caller has built its text, so that text must be valid to build even
  // with debugging off.
  if (mOutput != nullptr && mDebugEnabled) {
    mOutput->addLine("OGE: N" + core::FormatTo5(LineNo) + ": " + CmdStr);
  }
}

void TCOutputGenerator::Process() {
  // A copy of the references: a record's step may not change the list, but
  // the list must never change under the loop either.
  const core::TCncRefList commands = mProc.CommandList();
  // The result is ignored, so an object that fails does not stop those after it. With index 0
  // throughout, a line record comes only while mNLast is not 0: at first when it is still -1, and
  // again after an M00 or M30.
  for (const core::TCncBase* command : commands) {
    GenerateCNCCmd(command, 0);
  }
}

int32_t TCOutputGenerator::GenerateCNCCmd(const core::TCncBase* Befehl, int32_t AIndex) {
  try {
    if (Befehl == nullptr) {
      throw platform::Exception("No command to generate");
    }
    // Several objects in a row with one index share a single line record: indices 7, 7, 8 give
    // records for 7 and 8. While animation or output is off, mNLast is not touched, so the next
    // object after switching on can still get its record.
    if (AIndex != mNLast && mCncParams.Animation() && mOE) {
      mNLast = AIndex;
      Append(std::make_unique<TExecN>(Befehl, 0, AIndex));
      Debug(*Befehl, "Set line number " + std::to_string(AIndex));
    }
    Dispatch(*Befehl);
    return mCmdGen->GetBufSize();
  } catch (const std::exception& e) {
    // State a branch changed before it threw is not rolled back, just as its queued records are
    // not.
    ReportException(e);
    return -1;
  }
}

void TCOutputGenerator::ReportException(const std::exception& e) {
  // Without an information memo the failure shows only in the caller's -1.
  if (mInfo != nullptr) {
    mInfo->addLine("Exception class name = " + ClassNameOf(e));
    mInfo->addLine(std::string("Exception message = ") + e.what());
  }
}

// The casts are unchecked and rely on kind() matching the object's class. Rapid, feed and
// auxiliary moves share TCncExG01, and both arc directions share TCncExG02, so the kind alone
// tells them apart.
void TCOutputGenerator::Dispatch(const core::TCncBase& Befehl) {
  switch (Befehl.kind()) {
    case TCncKind::ExG00Aux:
    case TCncKind::ExG01Aux:
      GenerateAuxMove(static_cast<const core::TCncExG01&>(Befehl));
      break;
    case TCncKind::ExG00:
    case TCncKind::ExG01: {
      const auto& move = static_cast<const core::TCncExG01&>(Befehl);
      GenerateMove(move, &Befehl, Befehl.kind() == TCncKind::ExG00, move.mvI, move.mvII,
                   move.mvIII);
      break;
    }
    case TCncKind::ExG02:
    case TCncKind::ExG03:
      GenerateArc(static_cast<const core::TCncExG02&>(Befehl), Befehl.kind() == TCncKind::ExG02);
      break;
    default:
      GenerateWord(Befehl);
      break;
  }
}

void TCOutputGenerator::GenerateWord(const core::TCncBase& Befehl) {
  switch (Befehl.kind()) {
    case TCncKind::G: {
      const auto& g = static_cast<const core::TCncG&>(Befehl);
      if (g.mValue == 77) {
        // Where the machine is now: the word's end point, or its one point.
        const core::TCVector* point = g.mP2 ? g.mP2.get() : g.mP1.get();
        // Thrown before C0Current is written, so the running position keeps its old value.
        if (point == nullptr) {
          throw platform::Exception("Vector not initialized");
        }
        mCncParams.C0Current() = *point;
        Debug(Befehl, "G77");
      } else if (g.mValue == 921 || g.mValue == 922) {
        // Queued even while output is disabled, like G04 and G92 below.
        Append(std::make_unique<TExecG>(&Befehl, g.mValue));
        Debug(Befehl, g.mValue == 921 ? "G92.1" : "G92.2");
      } else {
        Debug(Befehl, Befehl.Hint());
      }
      break;
    }
    case TCncKind::G04: {
      const auto& g04 = static_cast<const core::TCncG04&>(Befehl);
      Append(std::make_unique<TExecG04>(&Befehl, 4, g04.mP));
      Debug(Befehl, "G04 wait " + platform::FormatFloat("####,0", g04.mP) + "ms");
      break;
    }
    case TCncKind::G92: {
      const auto& g92 = static_cast<const core::TCncG92&>(Befehl);
      const core::TCVector offsets(g92.mP1.get());
      Append(std::make_unique<TExecG92>(&Befehl, 92, offsets, g92.mAxisMask));
      Debug(Befehl, "G92");
      // Straight moves start from P1, so it takes the offsets as well, but only once the record is
      // queued; if queuing throws, P1 keeps its old value.
      mP1 = offsets;
      break;
    }
    case TCncKind::M:
      GenerateM(Befehl, static_cast<const core::TCncM&>(Befehl).mValue);
      break;
    case TCncKind::Mex:
      GenerateMex(Befehl);
      break;
    case TCncKind::S: {
      const int32_t speed = static_cast<const core::TCncS&>(Befehl).S();
      AppendEnabled(std::make_unique<TExecS>(&Befehl, 0, speed));
      Debug(Befehl, "S" + std::to_string(speed) + ",  set spindle speed");
      break;
    }
    case TCncKind::F:
      // Any failure in here surfaces with this fixed text, and the original message is lost.
      // AutoFeed is stored before the record is queued and so survives a failure; the mode changes
      // only after queuing succeeded.
      Retold("Error in routine ", [&] {
        mCncParams.AutoFeed = static_cast<const core::TCncF&>(Befehl).F();
        AppendFeed(&Befehl, mCncParams.AutoFeed);
        mCncParams.mode = G01_Mode;
        Debug(Befehl,
              "F" + platform::FormatFloat("###0.0", mCncParams.AutoFeed) + ", set auto feed");
      });
      break;
    case TCncKind::W0: {
      const auto& w0 = static_cast<const core::TCncW0&>(Befehl);
      // The record holds the work piece number in one byte, so only 0 to 255 arrive unchanged.
      AppendEnabled(std::make_unique<TExecW0>(&Befehl, 0, core::TCVector(w0.mP1.get()),
                                              static_cast<uint8_t>(w0.mNumber)));
      Debug(Befehl, "G54 set work piece number " + std::to_string(w0.mNumber));
      break;
    }
    case TCncKind::FAux: {
      mCncParams.FAux = static_cast<const core::TCncFAux&>(Befehl).F();
      // The record takes the feed as 16 unsigned bits, so it has to lie within 0 to 65535.
      AppendEnabled(std::make_unique<TExecExtIO>(&Befehl, protocol::CNC_PROCESS_EXTIOS, 5, 2,
                                                 static_cast<uint16_t>(mCncParams.FAux)));
      Debug(Befehl, "F-Aux" + std::to_string(mCncParams.FAux) + ", set aux feed");
      break;
    }
    case TCncKind::T:
      GenerateTool(Befehl, static_cast<const core::TCncT&>(Befehl).T());
      break;
    case TCncKind::Pop:
      break;
    // Kinds without a branch are no error: they leave a debug line and no record.
    default:
      Debug(Befehl, std::string(Befehl.className()) + "  " + Befehl.Hint());
      break;
  }
}

void TCOutputGenerator::GenerateTool(const core::TCncBase& Befehl, int32_t tool) {
  mProc.mSetCurrentTool(tool);
  // Read back from the processor, so the record names the tool it actually holds as current.
  const int32_t current = mProc.CurrentTool();
  AppendEnabled(std::make_unique<TExecT>(&Befehl, 0, current));
  Debug(Befehl, "Set tool T" + std::to_string(current));
  const int32_t turret = mCncParams.GetTurretIndex(tool);
  // Must come before the cast to size_t, which would turn a negative index into a huge one. The
  // tool record is already queued at this point and stays so when this throws.
  if (turret < 0 || turret >= MAX_TURRET_COUNT) {
    throw platform::ERangeError("Turret index out of bounds");
  }
  if (mCncParams.Turret[static_cast<size_t>(turret)].ManualTurret) {
    // The machine stops for the operator, whatever else is switched off.
    Append(std::make_unique<TExecPaus>(&Befehl, 0));
    if (mOE) {
      Debug(Befehl, "Pause");
    }
  }
  mLastWasToolChange = true;
}

void TCOutputGenerator::GenerateM(const core::TCncBase& Befehl, int32_t value) {
  switch (value) {
    case 0:
    case 30:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      Debug(Befehl, "M" + Twodigit(value));
      // A program pause or end: the next line gets its line record again.
      mNLast = -1;
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 68:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      Debug(Befehl, "M" + Twodigit(value));
      break;
    case 10:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      Debug(Befehl, "M10, close chuck");
      break;
    case 11:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      Debug(Befehl, "M11, open chuck");
      break;
    case 51:
      AppendEnabled(std::make_unique<TExecManS>(&Befehl, 0));
      Debug(Befehl, "M51");
      break;
    case 53:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      Debug(Befehl, "M53 perform auto tool measurement");
      // The flag goes with the record: with output off no M53 is queued, and the main window would
      // wait for a V0 report that no measurement triggers. The OR keeps other flag bits.
      if (mOE) {
        mFlags |= tgWAIT_FOR_V0;
      }
      break;
    case 69:
      AppendEnabled(std::make_unique<TExecM>(&Befehl, value, 0));
      break;
    case 201:
      AppendEnabled(std::make_unique<TExecR0>(&Befehl, 0));
      Debug(Befehl, "M201");
      break;
    case 12:
      Debug(Befehl, "M12 not implmemented");
      break;
    // Unknown codes do not throw, so the program runs on past them.
    default:
      Debug(Befehl, "M-Command: M" + std::to_string(value) + " ignored, not implemented");
      break;
  }
}

void TCOutputGenerator::GenerateMex(const core::TCncBase& Befehl) {
  const auto& mex = static_cast<const core::TCncMex&>(Befehl);
  const int32_t value = mex.mValue;
  // Checked before anything is queued, which also lets the last branch below take 102 for granted.
  if (value < 100 || value > 102) {
    Debug(Befehl, "MEX-Command: Mex" + std::to_string(value) + " ignored, not implemented");
    return;
  }
  AppendEnabled(std::make_unique<TExecMex>(&Befehl, value, static_cast<int32_t>(mex.mValue1),
                                           static_cast<int32_t>(mex.mValue2),
                                           static_cast<int32_t>(mex.mValue3)));
  if (value == 100) {
    Debug(Befehl, "M100 wait for input");
  } else if (value == 101) {
    Debug(Befehl, "M101 limit switch operation " + std::to_string(mex.mValue1) +
                      " Operation code " + std::to_string(mex.mValue2));
  } else {
    Debug(Befehl, "M102 set digital output");
  }
}

// --- Records ----------------------------------------------------------------

const TControllerInfo& TCOutputGenerator::Info() const {
  // Throws instead of dereferencing null; within GenerateCNCCmd this ends as a reported -1.
  if (mAc == nullptr) {
    throw platform::Exception("Output generator has no controller");
  }
  return mAc->ControllerInfo();
}

void TCOutputGenerator::Append(std::unique_ptr<TExecCmdBase> record) {
  if (mAc == nullptr) {
    throw platform::Exception("Output generator has no controller");
  }
  // Ownership moves to the controller here. If the check above throws, the record is destroyed
  // with the parameter.
  mAc->AddExecBuf(std::move(record));
}

void TCOutputGenerator::AppendEnabled(std::unique_ptr<TExecCmdBase> record) {
  // With output off the record is destroyed on return, while the caller carries on with its debug
  // text and state changes.
  if (mOE) {
    Append(std::move(record));
  }
}

void TCOutputGenerator::AppendFeed(const core::TCncBase* owner, double feed) {
  // The record carries a whole number, so the fraction of the feed is rounded away here, while
  // AutoFeed keeps it.
  AppendEnabled(std::make_unique<TExecF>(owner, 0, RoundInt32(feed)));
}

}  // namespace nelvo::machine
