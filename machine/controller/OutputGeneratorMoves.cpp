#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CToolList.h"
#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "interpreter/CncProcessor.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/controller/RadiusCorrection.h"
#include "machine/controller/RoundInt32.h"
#include "machine/exec/ExecMoves.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/protocol/CommandCodes.h"
#include "machine/settings/CncParams.h"
#include "platform/FormatFloat.h"

// The moves: auxiliary axes, straight moves of the main axes, and arcs sent
// as chords.
namespace nelvo::machine {

namespace {

// After a tool change a move that keeps z within this distance keeps the
// old height: the tool-change sequence left the spindle where it is.
constexpr double kSameZ = 0.001;

std::string F4(double value) {
  return platform::FormatFloat("0000.0000", value);
}

std::string Feed(double value) {
  return platform::FormatFloat("###0.0", value);
}

}  // namespace

double TCOutputGenerator::KorrZ() const {
  return mProc.ToolList().Get(mProc.CurrentTool())->KorrZ();
}

double TCOutputGenerator::FeedInForce() const {
  const double maxFeed = Info().MaxFeed();
  return mCncParams.AutoFeed >= maxFeed ? maxFeed : mCncParams.AutoFeed;
}

template <typename DebugText>
void TCOutputGenerator::SwitchToFeed(const core::TCncBase& Befehl, DebugText&& text) {
  if (mCncParams.mode != G00_Mode) {
    return;
  }
  const bool capped = mCncParams.AutoFeed >= Info().MaxFeed();
  const double feed = FeedInForce();
  Debug(Befehl, text(capped, Feed(feed)));
  AppendFeed(&Befehl, feed);
  mCncParams.mode = G01_Mode;
}

// Moves of a tool-change sequence go out at their programmed height and
// mark the change; the first move after it that leaves the old height picks
// up the new tool's correction.
double TCOutputGenerator::TargetZ(const core::TCncExG01& move) {
  const double z = move.mP2->z();
  if ((move.mFlags & core::sfIgnoreToolHeightCorrectionZ) != 0) {
    mLastWasToolChange = true;
    return z;
  }
  if (mLastWasToolChange) {
    const double current = mCncParams.C0Current().z();
    if (std::abs(z - current) <= kSameZ) {
      return current;
    }
    mLastWasToolChange = false;
  }
  return z + KorrZ();
}

void TCOutputGenerator::GenerateMove(const core::TCncExG01& move, const core::TCncBase* owner,
                                     bool rapid, double vI, double vII, double vIII) {
  const core::TCVector end(move.mP2.get());
  const double zNew = TargetZ(move);
  if (rapid && mCncParams.mode == G01_Mode) {
    AppendFeed(owner, Info().G00Feed());
    mCncParams.mode = G00_Mode;
    AddDebug(move.mN, "F" + platform::FormatFloat("##0.0", Info().G00Feed()) + ", set boost feed");
  } else if (!rapid) {
    SwitchToFeed(move, [](bool capped, const std::string& feed) {
      return "F" + feed + (capped ? ", set max feed" : ", set auto feed");
    });
  }
  mP2 = core::TCVector(end.x(), end.y(), zNew, end.a());
  AddDebug(move.mN, "G01 x:" + F4(end.x()) + "  y:" + F4(end.y()) + "  z:" + F4(end.z()) +
                        "  vI:" + F4(vI) + "  vII:" + F4(vII) + "  vIII:" + F4(vIII));
  const double vIIRounded = RoundInt32(vII);
  const double vIIIRounded = RoundInt32(vIII);
  if (rapid) {
    Append(std::make_unique<TExecG00>(owner, 102, mP1, mP2, vI, vIIRounded, vIIIRounded));
  } else {
    Append(std::make_unique<TExecG01>(owner, 102, mP1, mP2, vI, vIIRounded, vIIIRounded));
  }
  mCncParams.C0Current() = mP2;
  mP1 = mP2;
}

// No board has the auxiliary axes; the move goes into the bound builder as
// its sub-command.
void TCOutputGenerator::GenerateAuxMove(const core::TCncExG01& move) {
  const core::TCVector end(move.mP2.get());
  std::string text = "G000";
  const char* labels[] = {"  A:", "  B:", "  C:", "  D:"};
  for (int i = 0; i < core::MaxAxis; ++i) {
    text += labels[i] + platform::FormatFloat("0000.000", end.GetItem(i));
  }
  AddDebug(move.mN, text);
  if (mOE) {
    const core::TCVector& resolution = mCncParams.ResolutionAux();
    int32_t steps[core::MaxAxis];
    for (int i = 0; i < core::MaxAxis; ++i) {
      steps[i] = RoundInt32(end.GetItem(i) / resolution.GetItem(i));
    }
    mCmdGen->Add_Byte_Byte_Long_Long_Long_Long(protocol::CNC_PROCESS_EXTIOS,
                                               protocol::CNC_INTERPOLATIONS, 17, 1, steps[0],
                                               steps[1], steps[2], steps[3]);
  }
  mCncParams.C0Aux() = end;
}

void TCOutputGenerator::GenerateArc(const core::TCncExG02& arc, bool clockwise) {
  SwitchToFeed(arc, [clockwise](bool capped, const std::string& feed) {
    if (clockwise) {
      return (capped ? ", set max feed to " : ", set autofeed to ") + feed;
    }
    return "F" + feed + (capped ? " set max feed" : " set auto feed");
  });
  const core::TCVector end(arc.mP2.get());
  const core::TCVector centre(arc.mM.get());
  const std::string gap = clockwise ? "" : " ";
  AddDebug(arc.mN, (clockwise ? "G02 x:" : "G03 x: ") + F4(end.x()) + "  y:" + gap + F4(end.y()) +
                       "  z:" + gap + F4(end.z()) + "  i:" + gap + F4(centre.x()) + "  j:" + gap +
                       F4(centre.y()));
  CheckArcCentre(arc, clockwise);

  // A copy of its own, so chords others may hold on the list's arc stay.
  std::unique_ptr<core::TCncExG02> copy =
      clockwise ? std::make_unique<core::TCncExG02>(&arc)
                : std::make_unique<core::TCncExG03>(static_cast<const core::TCncExG03*>(&arc));
  copy->mFlags = arc.mFlags;
  copy->mRadiusError = arc.mRadiusError;
  copy->CalcPoly();
  // Unplanned chords run rest to rest, which every board can follow.
  const double cruise = std::max(1.0, platform::roundEven(FeedInForce()));
  for (const auto& chord : *copy->PolyList()) {
    GenerateMove(static_cast<const core::TCncExG01&>(*chord), &arc, false, 0, cruise, 0);
  }
}

// The centre correction in steps, from the running position to the arc's
// end. Its sub-command stays out of the queue (no board executes it); the
// check still refuses an arc whose centre has no step count.
void TCOutputGenerator::CheckArcCentre(const core::TCncExG02& arc, bool clockwise) {
  const auto check = [&] {
    const core::TCVector& r = Info().Resolution();
    const core::TCVector& start = mCncParams.C0Current();
    const double x1 = platform::roundEven(start.x() / r.x());
    const double y1 = platform::roundEven(start.y() / r.y());
    const double x2 = platform::roundEven(arc.mP2->x() / r.x());
    const double y2 = platform::roundEven(arc.mP2->y() / r.y());
    const double i = platform::roundEven((arc.mM->x() - arc.mP1->x()) / r.x());
    const double j = platform::roundEven((arc.mM->y() - arc.mP1->y()) / r.y());
    int32_t inew = 0;
    int32_t jnew = 0;
    CalcRadiusCorrection(x1, y1, x2, y2, i, j, clockwise ? 2 : 3, inew, jnew);
  };
  if (clockwise) {
    Retold("Error on Calc radius", check);
  } else {
    check();
  }
}

}  // namespace nelvo::machine
