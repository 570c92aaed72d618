// The command handlers of the HPGL converter. PU, PD and PA take every
// coordinate pair of their command in order, each pair a move of its own; an
// odd last parameter is ignored. A move line leaves out an axis that moved
// by no more than the position tolerance, except the program's first XY
// line, which names both; a plunge before it is preceded by a rapid move to
// the pen's position.
#include <cmath>
#include <numbers>

#include "core/GCodeWords.h"
#include "import/HpglFileReader.h"
#include "import/HpglTokenizer.h"
#include "platform/FormatFloat.h"
#include "view/PlanarFunctions.h"

namespace nelvo::import {

namespace {

constexpr double kTolerance = 0.01;  // mm below which an axis counts as unchanged

std::string number(double value) {
  return platform::FormatFloat("#0.####", value, '.');
}

bool changed(double a, double b) {
  return std::fabs(a - b) > kTolerance;
}

}  // namespace

void THpglFileReader::readTarget(std::string_view px, std::string_view py) {
  xNew = core::StrictStrToFloat(px) * mS.Factor * (mS.MirrorX ? -1.0 : 1.0);
  yNew = core::StrictStrToFloat(py) * mS.Factor * (mS.MirrorY ? -1.0 : 1.0);
}

// Scale and offset enter only in the written text, so 10 with a scale of 2 and an offset of 5
// gives 25 while xNew stays 10. The tolerance tests therefore compare unscaled positions.
std::string THpglFileReader::formatX(double x) const {
  return number(x * mS.Scale + mS.XOffsett);
}

std::string THpglFileReader::formatY(double y) const {
  return number(y * mS.Scale + mS.YOffsett);
}

bool THpglFileReader::xyChanged() const {
  return !mPositioned || changed(xNew, xOld) || changed(yNew, yOld);
}

// Call it once for each written line, before takeTarget: it compares the target with the old
// position, marks the pen as positioned and counts a move.
std::string THpglFileReader::xyWords() {
  std::string words;
  if (!mPositioned || changed(xNew, xOld)) {
    words += " X" + formatX(xNew);
  }
  if (!mPositioned || changed(yNew, yOld)) {
    words += " Y" + formatY(yNew);
  }
  mPositioned = true;
  if (!words.empty()) {
    ++mMoveCount;
  }
  return words;
}

// Overwrites the target with the old position, so a handler has to call this before readTarget.
void THpglFileReader::positionPen() {
  if (!mPositioned) {
    xNew = xOld;
    yNew = yOld;
    write("G00" + xyWords());
  }
}

// The edge runs from the old position to the target, so this must come before takeTarget. Until a
// pen is selected mCurrentList is -1 and nothing is recorded.
void THpglFileReader::recordSegment() {
  if (mCurrentList >= 0) {
    mGeolist[static_cast<size_t>(mCurrentList)].push_back(
        std::make_unique<TEdge>(xOld, yOld, zOld, xNew, yNew, zNew, 0));
  }
}

void THpglFileReader::takeTarget() {
  xOld = xNew;
  yOld = yNew;
  zOld = zNew;
}

void THpglFileReader::ProcessCMD_PU(std::string_view token) {
  m_PenState = PenUp;
  zNew = mS.zUp;
  write("G00 " + mZUpStr);
  zOld = mS.zUp;
  const int n = GetParamList(token, 3, mParams);
  for (int k = 0; k + 1 < n; k += 2) {
    readTarget(mParams[k], mParams[k + 1]);
    // A skipped step leaves the old position alone, so small steps add up: with steps of 0.006 mm
    // the first is dropped and the second, 0.012 mm from the last position taken, is written.
    if (xyChanged()) {
      CheckBounds(xNew, yNew);
      write("G00" + xyWords());
      takeTarget();
    }
  }
}

void THpglFileReader::ProcessCMD_PD(std::string_view token) {
  positionPen();
  zNew = mS.zDown;
  if (changed(zNew, zOld)) {
    if (mS.CreateUserFeed) {
      write("F" + std::to_string(mS.FeedDown));
    }
    write("G01 " + mZDownStr);
    if (mS.CreateUserFeed) {
      write("F" + std::to_string(mS.FeedXY));
    }
    zOld = mS.zDown;
  }
  movePairs(token, true);
  m_PenState = PenDown;
}

void THpglFileReader::ProcessCMD_PA(std::string_view token) {
  movePairs(token, m_PenState == PenDown);
}

void THpglFileReader::movePairs(std::string_view token, bool penDown) {
  const int n = GetParamList(token, 3, mParams);
  for (int k = 0; k + 1 < n; k += 2) {
    readTarget(mParams[k], mParams[k + 1]);
    zNew = zOld;
    CheckBounds(xNew, yNew);
    if (xyChanged()) {
      write((penDown ? "G01" : "G00") + xyWords());
      if (penDown) {
        recordSegment();
      }
    }
    takeTarget();
  }
}

void THpglFileReader::ProcessCMD_PAPD(std::string_view token) {
  if (GetParamList(token, 5, mParams) < 2) {
    return;
  }
  debug("PAPD");
  positionPen();
  readTarget(mParams[0], mParams[1]);
  zNew = mS.zDown;
  recordSegment();
  write("G01" + xyWords() + " " + mZDownStr);
  takeTarget();
}

void THpglFileReader::ProcessCMD_PDPR(std::string_view token) {
  if (GetParamList(token, 5, mParams) < 2) {
    return;
  }
  if (m_PenState != PenDown) {
    debug("G01 ");
  }
  positionPen();
  readTarget(mParams[0], mParams[1]);
  xNew += xOld;
  yNew += yOld;
  zNew = mS.zDown;
  recordSegment();
  write("G01" + xyWords() + " " + mZDownStr);
  takeTarget();
}

// The centre is given as a distance from the arc's start, so it is scaled but takes no offset.
void THpglFileReader::writeArc(const char* g, double endX, double endY, double i, double j) {
  write(std::string(g) + " X" + formatX(endX) + " Y" + formatY(endY) + " i" + number(i * mS.Scale) +
        " j" + number(j * mS.Scale));
  mPositioned = true;
  ++mMoveCount;
}

// Finds the arc's end by adding the sweep to the angle of the start seen from the centre. From
// (10, 0) about (0, 0) with a sweep of 90 the radius is 10 and the end is (0, 10), written as G03
// with i-10 and j0.
void THpglFileReader::ProcessCMD_AA(std::string_view token) {
  if (GetParamList(token, 3, mParams) < 3) {
    return;
  }
  readTarget(mParams[0], mParams[1]);
  const double cx = xNew;
  const double cy = yNew;
  const double sweep = core::StrictStrToFloat(mParams[2]);
  const double i = cx - xOld;
  const double j = cy - yOld;
  const double r = std::sqrt(i * i + j * j);
  const double phi = view::CalcPhi(view::TVector(-i, -j, 0));
  // Mirroring one axis reverses the turning direction; mirroring both is a half turn and keeps it.
  const double s = mS.MirrorX != mS.MirrorY ? -sweep : sweep;
  double end = phi + s;
  if (end >= 360) {
    end -= 360;
  } else if (end < 0) {
    end += 360;
  }
  const double endRad = end * std::numbers::pi / 180.0;
  const double ex = cx + r * std::cos(endRad);
  const double ey = cy + r * std::sin(endRad);
  CheckBounds(ex, ey);
  if (m_PenState != PenDown) {
    return;
  }
  // An arc that ends where it starts runs as a full circle; only a sweep
  // of whole turns means one.
  const bool wholeTurns = s != 0 && std::fmod(s, 360.0) == 0;
  if (!wholeTurns && formatX(ex) == formatX(xOld) && formatY(ey) == formatY(yOld)) {
    return;
  }
  // A full turn is written as two half circles. From (10, 0) about (0, 0) the first ends at (-10,
  // 0) with i-10 and the second returns with i10.
  if (s == 360) {
    writeArc("G03", 2 * cx - xOld, 2 * cy - yOld, i, j);
    writeArc("G03", xOld, yOld, -i, -j);
    return;
  }
  writeArc(s < 0 ? "G02" : "G03", ex, ey, i, j);
  // Until here xNew and yNew hold the centre, so the end must replace them before the edge is
  // recorded.
  xNew = ex;
  yNew = ey;
  zNew = zOld;
  recordSegment();
  takeTarget();
}

void THpglFileReader::ProcessCMD_SP(std::string_view token) {
  if (GetParamList(token, 3, mParams) < 1) {
    return;
  }
  // A disabled pen does not become CurrentLayer, so going from pen 1 over a disabled pen 2 back to
  // pen 1 writes no second tool change.
  if (!LayerEnabled(token)) {
    mCodeCreationEnabled = false;
    return;
  }
  mCodeCreationEnabled = true;
  const std::string pen(mParams[0]);
  if ("Pen" + pen == CurrentLayer) {
    return;
  }
  CurrentLayer = "Pen" + pen;
  mGeolist.emplace_back();
  mCurrentList = static_cast<int>(mGeolist.size()) - 1;
  writeMacro(mS.TxtBeforeToolChange);
  if (mS.CreateToolCommand) {
    write("T" + pen);
  }
  writeMacro(mS.TxtAfterToolChange);
}

}  // namespace nelvo::import
