/*
 * Turns a contour into the moves that rough it in depth steps and finish it at full depth.
 * SetParams must come before Process, which hands the stored values to MachineContour together
 * with a callback that computes the open or closed offset path for a given radius. MachineContour
 * calls it with the allowance added for roughing and with the plain radius for finishing. RunPass
 * then feeds each path into a TListContainer, which is copied to PathList at the end.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "interpreter/ClosedContourProcessing.h"
#include "interpreter/ContourElement.h"
#include "interpreter/ListContainer.h"
#include "interpreter/OpenContourProcessing.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/Rounding.h"

namespace nelvo::interp {

namespace {

// Move types passed to the builder; they carry the numbers of G00 to G03.
constexpr int kRapid = 0;
constexpr int kFeed = 1;
constexpr int kClockwise = 2;
constexpr int kCounterClockwise = 3;
// More passes than any depth and step of a real job; a step of nearly 0
// would otherwise build moves until memory runs out.
constexpr double kMaxPasses = 10000;

std::string Number(double value) {
  return platform::FloatToStr(value, '.');
}

// What one run machines, as SetParams stores it.
struct TRoughingJob {
  const TCncObjectList& List;
  const TCVector& Current;
  const TCVector* PStart;
  const TCVector* PEnd;
  double DeltaZ, DeltaS, r;
  uint8_t Mode;
  double T, DeltaT;
};

// The offset path of one kind of pass and its reported points.
struct TPassPath {
  TCncObjectList path;
  TCVector P1, P1Strich, Pe, PeStrich;
};

using TPathBuild = std::function<void(TCncObjectList& path, double r, TCVector& P1,
                                      TCVector& P1Strich, TCVector& Pe, TCVector& PeStrich)>;

// The diagnostics of a pass: how a move is announced and what an object
// the pass cannot run is called.
struct TPassTexts {
  const char* move;
  const char* unknown;
};
constexpr TPassTexts kRoughForward{"Schruppen forward El: ",
                                   "unbekannter Geometriebefehl in Processopencontour"};
constexpr TPassTexts kRoughReturn{"Schruppen return El: ",
                                  "unbekannter Geometriebefehl beim Schruppen"};
constexpr TPassTexts kFinishForward{"Schlichten forward El: ",
                                    "unbekannter Befehl beim Schlichtvorgang"};

TCVector Raised(const TCVector& p, double dz) {
  TCVector raised(p);
  raised.z() += dz;
  return raised;
}

// Passes rounded up: T / DeltaT to the nearest whole number, one more when
// that leaves depth uncut. 0 without roughing.
int PassCount(double T, double DeltaT) {
  if (!(DeltaT > 0)) {
    return 0;
  }
  const double q = T / DeltaT;
  // Tested before the conversion to int below, so a huge quotient cannot overflow it.
  if (q > kMaxPasses) {
    throw platform::Exception("Too many roughing passes");
  }
  if (q <= 0) {
    return 0;
  }
  // With T = 10 and DeltaT = 4 the quotient 2.5 rounds to 2, which leaves 2 uncut, so n becomes 3.
  // With T = 11 it rounds to 3 at once and 3 * 4 already covers the depth.
  int n = static_cast<int>(platform::roundEven(q));
  if (T - n * DeltaT > 0) {
    ++n;
  }
  return n;
}

// Height of the contour's start: the first object that has a start point.
double StartHeight(const TCncObjectList& List) {
  for (const auto& El : List) {
    if (El->mP1 != nullptr) {
      return El->mP1->z();
    }
  }
  return 0;
}

// Height where the passes start: the first object of the path that moves
// in x/y, or its first object.
double PassStartHeight(const TCncObjectList& path) {
  // The path must not be empty, because the fallback reads its first object. The height has to be
  // taken before the first RunPass, which moves the whole path to another z.
  for (const auto& El : path) {
    if (MovesInXY(*El)) {
      return El->mP1->z();
    }
  }
  return path.front()->mP1->z();
}

void ListPath(TOpenContourProcessing& proc, const char* title, const TCncObjectList& path) {
  if (!proc.DebugEnabled()) {
    return;
  }
  for (size_t i = 0; i < path.size(); ++i) {
    proc.Debug(title + std::to_string(i) + MS(*path[i]->mP1, *path[i]->mP2));
  }
}

// Runs the path once at height t, from its first object to its last or
// the other way round; an arc run backwards turns the other way.
void RunPass(TOpenContourProcessing& proc, TListContainer& builder, TCncObjectList& path, double t,
             bool forward, const TPassTexts& texts) {
  // The same path objects serve every roughing pass, so each pass overwrites the height left by
  // the one before. The end points read below then already carry t.
  for (auto& El : path) {
    El->Setz(t);
  }
  const auto run = [&](const TCncBase& El) {
    // Run backwards, an element ends at its programmed start, so mP1 becomes the target.
    const TCVector& to = forward ? *El.mP2 : *El.mP1;
    int type = kFeed;
    if (core::IsExactly<core::TCncExG02>(&El)) {
      type = forward ? kClockwise : kCounterClockwise;
    } else if (core::IsExactly<core::TCncExG03>(&El)) {
      type = forward ? kCounterClockwise : kClockwise;
    } else if (!core::IsExactly<core::TCncExG01>(&El)) {
      // An object of another type is only reported; it adds no move, and the next element is run
      // from wherever the tool stands.
      proc.Debug(texts.unknown);
      return;
    }
    proc.Debug(texts.move + std::to_string(El.ObjectID()) + " Type " + std::to_string(type) +
               MS(*El.mP1, *El.mP2));
    if (type == kFeed) {
      builder.LineTo(to, El.ObjectID(), kFeed);
    } else {
      builder.CircleTo(*AsArc(El)->mM, to, El.ObjectID(), type);
    }
  };
  if (forward) {
    std::for_each(path.begin(), path.end(), [&](const auto& El) { run(*El); });
  } else {
    std::for_each(path.rbegin(), path.rend(), [&](const auto& El) { run(*El); });
  }
}

void MachineContour(TOpenContourProcessing& proc, const TRoughingJob& job, bool closed,
                    const TPathBuild& build) {
  // This must precede PassCount: a NaN quotient fails both of its range comparisons and would
  // reach the conversion to int.
  for (const double value : {job.DeltaZ, job.DeltaS, job.r, job.T, job.DeltaT}) {
    if (!std::isfinite(value)) {
      throw platform::Exception("Roughing parameters must be finite");
    }
  }
  const int n = PassCount(job.T, job.DeltaT);
  if (job.List.empty()) {
    return;
  }
  // A negative allowance would rough inside the finished contour.
  const double DeltaS = std::max(job.DeltaS, 0.0);
  const double T = job.T;
  const double DeltaZ = job.DeltaZ;
  TPassPath rough;
  TPassPath finish;
  if (n > 0) {
    // Roughing keeps DeltaS away from the finished contour: with r = 3 and DeltaS = 0.5 the path
    // is offset by 3.5, and the finishing path by 3. Without an allowance roughing already runs at
    // r and no finishing path is built.
    build(rough.path, job.r + DeltaS, rough.P1, rough.P1Strich, rough.Pe, rough.PeStrich);
  }
  if (DeltaS > 0) {
    build(finish.path, job.r, finish.P1, finish.P1Strich, finish.Pe, finish.PeStrich);
  }
  if (closed) {
    ListPath(proc, "Closed Graph Schrupp: ", rough.path);
    ListPath(proc, "Closed Graph Schlicht: ", finish.path);
  }
  // A build may return an empty path, so the parameters alone do not decide what runs. The code
  // below relies on this when it reads the first and last objects of a path.
  const bool roughing = n > 0 && !rough.path.empty();
  const bool finishing = DeltaS > 0 && !finish.path.empty();
  if (!roughing && !finishing) {
    return;  // nothing to machine, no move
  }

  // Moves collect in the builder and are handed to PathList only by the Copy at the end, so an
  // exception on the way passes none of them on.
  TListContainer builder(job.Current, proc.ErrorList);
  if (job.PStart != nullptr) {
    builder.LineTo(*job.PStart, 0, kRapid);
  }
  const TCVector& start = roughing ? rough.P1Strich : finish.P1Strich;
  // The approach in x/y is a rapid move at DeltaZ above the height of the programmed contour,
  // before any plunge.
  builder.LineTo(TCVector(start.x(), start.y(), StartHeight(job.List) + DeltaZ, 0), 0, kRapid);

  int passesRun = 0;
  double t = 0;
  if (roughing) {
    proc.Debug("G00 to P1SchruppStrich + DeltaZ");
    builder.LineTo(Raised(rough.P1Strich, DeltaZ), 0, kRapid);
    const double zStart = PassStartHeight(rough.path);
    t = zStart;
    for (int i = 0; i < n; ++i) {
      // The last depth is computed from zStart rather than by another step, so it neither
      // overshoots T nor gathers rounding error. From zStart = 0 with T = 10, DeltaT = 4 and n = 3
      // the heights are -4, -8 and -10.
      t = i == n - 1 ? zStart - T : t - job.DeltaT;
      proc.Debug("G01 eintauchen auf " + Number(t));
      builder.LineToZ(t, 0, kFeed);
      // Alternating the direction lets the tool plunge where the previous pass ended, without a
      // rapid move back to the start.
      const bool forward = i % 2 == 0;
      RunPass(proc, builder, rough.path, t, forward, forward ? kRoughForward : kRoughReturn);
    }
    passesRun = n;
    if (!finishing) {
      // The tool stands at zStart - T, so this lifts it to DeltaZ above the start height. When a
      // finishing pass follows, it stays down instead and the lift comes after that pass.
      builder.LineToZ(builder.LastVec.z() + T + DeltaZ, 0, kRapid);
    }
  }
  if (finishing) {
    // Without roughing, t has no depth yet and the tool is not above the start point, so both are
    // set here; finishing then takes the full depth T in a single pass.
    if (passesRun == 0) {
      proc.Debug("G00 to P1SchruppStrich + DeltaZ");
      builder.LineTo(Raised(finish.P1Strich, DeltaZ), 0, kRapid);
      t = finish.P1Strich.z() - T;
    }
    // After three passes (forward, return, forward) the tool is at the far end, after two it is
    // back at the start. A closed path is finished forward whatever the count.
    if (!closed && passesRun % 2 == 1) {
      // The tool stands at the end of the open path: finish it backwards.
      proc.Debug("G01 to PeStrichSchlicht x:" + Number(finish.PeStrich.x()) +
                 " y:" + Number(finish.PeStrich.y()));
      builder.LineTo(finish.PeStrich.x(), finish.PeStrich.y(), t, 0, kFeed);
      RunPass(proc, builder, finish.path, t, false, kRoughReturn);
      // RunPass has set the path to height t, the full depth, so adding T + DeltaZ ends DeltaZ
      // above the start height.
      builder.LineTo(Raised(*finish.path.front()->mP1, T + DeltaZ), 0, kRapid);
    } else {
      proc.Debug("G01 to P1StrichSchlicht x:" + Number(finish.P1Strich.x()) +
                 " y:" + Number(finish.P1Strich.y()));
      // After roughing this feeds sideways through the allowance at depth t; without roughing it
      // is the plunge from DeltaZ above the start.
      builder.LineTo(finish.P1Strich.x(), finish.P1Strich.y(), t, 0, kFeed);
      RunPass(proc, builder, finish.path, t, true, kFinishForward);
      builder.LineTo(Raised(*finish.path.back()->mP2, T + DeltaZ), 0, kRapid);
    }
  }
  if (job.PEnd != nullptr) {
    proc.Debug("G00 to Pend");
    builder.LineTo(*job.PEnd, 0, kRapid);
  }
  builder.Copy(proc.PathList);
  proc.Debug("---------------end contour processing--------------");
}

}  // namespace

// List, Current, PStart and PEnd are kept as pointers, so the caller's objects must still exist
// when Process runs. PStart and PEnd may be null, which drops the approach to the start position
// or the final move.
void TOpenContourProcessing::SetParams(const TCncObjectList& List, const TCVector& Current,
                                       const TCVector* PStart, const TCVector* PEnd, double DeltaZ,
                                       double DeltaS, double r, TToolSide Mode, double T,
                                       double DeltaT) {
  _List = &List;
  _Current = &Current;
  _PStart = PStart;
  _PEnd = PEnd;
  _DeltaZ = DeltaZ;
  _DeltaS = DeltaS;
  _r = r;
  _Mode = Mode;
  _Tiefe = T;
  _DeltaT = DeltaT;
}

void TOpenContourProcessing::RequireParams() const {
  if (_List == nullptr || _Current == nullptr) {
    throw platform::Exception("Roughing parameters not set");
  }
}

// The codes are those of G40, G41 and G42: compensation off, tool left, tool right. Any side other
// than tsNone and tsLeft yields 42.
uint8_t TOpenContourProcessing::ModeCode(TToolSide Mode) {
  switch (Mode) {
    case tsNone:
      return 40;
    case tsLeft:
      return 41;
    default:
      return 42;
  }
}

void TOpenContourProcessing::Process() {
  RequireParams();
  ProcessOpenContour(*_List, *_Current, _PStart, _PEnd, _DeltaZ, _DeltaS, _r, ModeCode(_Mode),
                     _Tiefe, _DeltaT);
}

void TOpenContourProcessing::ProcessOpenContour(const TCncObjectList& List, const TCVector& Current,
                                                const TCVector* PStart, const TCVector* PEnd,
                                                double DeltaZ, double DeltaS, double r,
                                                uint8_t Mode, double T, double DeltaT) {
  // The callback holds references to this call's arguments, which is sound because MachineContour
  // uses it only before returning, at most once per radius.
  MachineContour(*this, {List, Current, PStart, PEnd, DeltaZ, DeltaS, r, Mode, T, DeltaT}, false,
                 [&](TCncObjectList& path, double radius, TCVector& P1, TCVector& P1Strich,
                     TCVector& Pe, TCVector& PeStrich) {
                   CalcOpenPath(List, path, radius, Mode, P1, P1Strich, Pe, PeStrich);
                 });
}

void TClosedContourProcessing::Process() {
  RequireParams();
  ProcessClosedContour(*_List, *_Current, _PStart, _PEnd, _DeltaZ, _DeltaS, _r, ModeCode(_Mode),
                       _Tiefe, _DeltaT);
}

void TClosedContourProcessing::ProcessClosedContour(const TCncObjectList& List,
                                                    const TCVector& Current, const TCVector* PStart,
                                                    const TCVector* PEnd, double DeltaZ,
                                                    double DeltaS, double r, uint8_t Mode, double T,
                                                    double DeltaT) {
  // The closed flag makes MachineContour list both paths in the debug output and run the finishing
  // pass forward; the depth steps are the same as for an open contour.
  MachineContour(*this, {List, Current, PStart, PEnd, DeltaZ, DeltaS, r, Mode, T, DeltaT}, true,
                 [&](TCncObjectList& path, double radius, TCVector& P1, TCVector& P1Strich,
                     TCVector& Pe, TCVector& PeStrich) {
                   CalcClosedPath(List, path, radius, Mode, P1, P1Strich, Pe, PeStrich);
                 });
}

}  // namespace nelvo::interp
