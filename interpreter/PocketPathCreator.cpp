/*
 * Builds the tool path that clears one level of a rounded rectangular pocket, together with an
 * outline and marks for display. CalcPocket draws lines and clockwise arcs as view elements around
 * the origin, long side along X; Place then turns and shifts them, and ToProgramObject turns them
 * into the out-in list and, run backwards, the in-out list. GetPath hands out clones of either
 * list, so CalcPocket has to run first, and again after a change of size, Phi or offset.
 * GenerateShape stands apart from this: it writes an outline into the caller's list from its
 * arguments alone.
 */
#include "interpreter/PocketPathCreator.h"

#include <cmath>
#include <numbers>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "interpreter/ShapeGenerator.h"
#include "platform/Rounding.h"
#include "view/GBArc.h"
#include "view/GBMoves.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;
using view::TGraphBase;
using view::TVector;

namespace {

constexpr double eps = 0.0001;

// Lines and arcs of the pattern carry no direction arrow.
void AddElement(std::unique_ptr<TGraphBase> el, TGraphList& List) {
  el->SetState(view::sfArrow, false);
  List.push_back(std::move(el));
}

template <class Arc>
void AddArc(double x1, double y1, double x2, double y2, double Mx, double My, TGraphList& List,
            view::TLayer* Layer, const TVector& o) {
  AddElement(std::make_unique<Arc>(x1 + o.mx, y1 + o.my, o.mz, x2 + o.mx, y2 + o.my, o.mz,
                                   Mx + o.mx, My + o.my, o.mz, nullptr, Layer),
             List);
}

// Both coordinates are read before SetX, because the new y needs the old x. At 90 degrees (1, 0)
// becomes (0, 1), and only then is ofs added.
void Rotate(view::TCadVector& p, double c, double s, const TVector& ofs) {
  const double x = p.mx;
  const double y = p.my;
  p.SetX(x * c - y * s + ofs.mx);
  p.SetY(x * s + y * c + ofs.my);
}

// An arc's centre has to move with its ends, or the three points would no longer describe the same
// arc.
void Place(TGraphBase& el, double phi, const TVector& ofs) {
  const double rad = phi * std::numbers::pi / 180.0;
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  Rotate(el.P1(), c, s, ofs);
  Rotate(el.P2(), c, s, ofs);
  if (auto* arc = dynamic_cast<view::TGBArc*>(&el)) {
    Rotate(arc->M(), c, s, ofs);
  }
}

// A placed path element as a program object at z 0, block and line 0;
// reversed runs it backwards, a clockwise arc turning counter-clockwise.
std::unique_ptr<core::TCncBase> ToProgramObject(const TGraphBase& el, bool reversed) {
  const auto& p1 = reversed ? el.P2() : el.P1();
  const auto& p2 = reversed ? el.P1() : el.P2();
  if (const auto* arc = dynamic_cast<const view::TGBExG02*>(&el)) {
    const auto& M = arc->M();
    if (reversed) {
      return std::make_unique<core::TCncExG03>(0, 0, p1.mx, p1.my, 0, p2.mx, p2.my, 0, M.mx, M.my);
    }
    return std::make_unique<core::TCncExG02>(0, 0, p1.mx, p1.my, 0, p2.mx, p2.my, 0, M.mx, M.my);
  }
  return std::make_unique<core::TCncExG01>(0, 0, p1.mx, p1.my, 0, p2.mx, p2.my, 0);
}

// Draws the pattern in the creator's frame: the path elements into one list,
// the marks of the middle layer into the display list.
class TPatternPen {
public:
  TPatternPen(TGraphList& path, TGraphList& marks, view::TLayer* pathLayer, view::TLayer* midLayer,
              double d)
      : mPath(path), mMarks(marks), mPathLayer(pathLayer), mMidLayer(midLayer), mr(d / 2) {}
  void Line(double x1, double y1, double x2, double y2) {
    TPocketPathCreator::AddG01(x1, y1, x2, y2, mPath, mPathLayer, mZero);
  }
  void ArcCw(double x1, double y1, double x2, double y2, double Mx, double My) {
    TPocketPathCreator::AddG02(x1, y1, x2, y2, Mx, My, mPath, mPathLayer, mZero);
  }
  // The tool's circle where a pattern part starts.
  void Mark(double x, double y) {
    TPocketPathCreator::AddCircle(x, y, 0, mr, mMarks, mMidLayer, mZero);
  }
  // Starts and ends at (-A, Y), the corner from which the next step inwards leaves.
  void Rectangle(double A, double Y) {
    Line(-A, Y, A, Y);
    Line(A, Y, A, -Y);
    Line(A, -Y, -A, -Y);
    Line(-A, -Y, -A, Y);
  }

private:
  TGraphList& mPath;
  TGraphList& mMarks;
  view::TLayer* mPathLayer;
  view::TLayer* mMidLayer;
  double mr;
  // Stays zero: Place adds the creator's offset after the rotation, and an offset added here would
  // be rotated too.
  TVector mZero;
};

}  // namespace

TPocketPathCreator::TPocketPathCreator(double aA, double aB, double aR, double ad, double au,
                                       uint8_t aState)
    : mA(aA), mB(aB), mR(aR), md(ad), mu(au), mState(aState) {}

void TPocketPathCreator::ClearList(TCncObjectList* List) {
  if (List != nullptr) {
    List->clear();
  }
}

void TPocketPathCreator::ClearList(TGraphList* List) {
  if (List != nullptr) {
    List->clear();
  }
}

// Phi, z, the sizes and the layers stay as they were set.
void TPocketPathCreator::Reset() {
  mOffsett.Assign(0, 0, 0);
  mPStart.Assign(0, 0, 0);
  mPEnd.Assign(0, 0, 0);
  ClearList(&mPathListoi);
  ClearList(&mPathListio);
  ClearList(&mContourList);
}

// Reaches only objects already in the lists; a later CalcPocket fills them again at z 0, whatever
// mz holds.
void TPocketPathCreator::mSetZ(double Value) {
  mz = Value;
  Setz(Value, mPathListoi);
  Setz(Value, mPathListio);
}

// Appends to AList without clearing it, and clones, so the stored pattern can be fetched again.
void TPocketPathCreator::GetPath(TCncObjectList& AList, uint8_t aStrategy) const {
  for (const auto& el : aStrategy != stratOutIn ? mPathListio : mPathListoi) {
    AList.push_back(el->clone());
  }
}

// Rotates about the origin by Phi alone: no offset is added, nor the extra quarter turn CalcPocket
// makes when mB is larger than mA.
TVector TPocketPathCreator::TransXY(const TVector& P) const {
  const double rad = mPhi * std::numbers::pi / 180.0;
  return TVector(P.mx * std::cos(rad) - P.my * std::sin(rad),
                 P.mx * std::sin(rad) + P.my * std::cos(rad), P.mz);
}

void TPocketPathCreator::AddG01(double x1, double y1, double x2, double y2, TGraphList& List,
                                view::TLayer* Layer, const TVector& OffSett) {
  AddElement(std::make_unique<view::TGBExG01>(x1 + OffSett.mx, y1 + OffSett.my, OffSett.mz,
                                              x2 + OffSett.mx, y2 + OffSett.my, OffSett.mz, nullptr,
                                              Layer),
             List);
}

void TPocketPathCreator::AddG02(double x1, double y1, double x2, double y2, double Mx, double My,
                                TGraphList& List, view::TLayer* Layer, const TVector& OffSett) {
  AddArc<view::TGBExG02>(x1, y1, x2, y2, Mx, My, List, Layer, OffSett);
}

void TPocketPathCreator::AddG03(double x1, double y1, double x2, double y2, double Mx, double My,
                                TGraphList& List, view::TLayer* Layer, const TVector& OffSett) {
  AddArc<view::TGBExG03>(x1, y1, x2, y2, Mx, My, List, Layer, OffSett);
}

void TPocketPathCreator::AddCircle(double Mx, double My, double z, double R, TGraphList& List,
                                   view::TLayer* Layer, const TVector& OffSett) {
  List.push_back(std::make_unique<view::TGBCircle>(Mx + OffSett.mx, My + OffSett.my, z + OffSett.mz,
                                                   R, nullptr, Layer));
}

int32_t TRoundedRectPocketPathCreator::CalcPocket() {
  const double d = md;
  const double u = mu;
  const double s = d - u;
  const double R = mR;
  // A corner the tool cannot follow would start the rings at the sharp
  // corner and cut beyond the wall.
  if (R - d / 2 <= 0) {
    return ERR_POCKET_RADIUS_ERROR;
  }
  // The negated test also refuses a step that is NaN.
  if (!(s > 0)) {
    return cPocketNoStep;
  }
  // Cleared only after the two checks above, so those refusals leave an earlier pattern in place,
  // while the later ones return with empty lists.
  ClearList(&mPathListoi);
  ClearList(&mPathListio);
  ClearList(&mContourList);
  mDebug = nullptr;
  // With a the longer side, c >= m and therefore A >= Y further down, which the choice of the
  // inner pattern relies on. Sides of 40 by 100 become a = 100, b = 40 and a turn of Phi + 90.
  const bool along = mA >= mB;
  const double a = along ? mA : mB;
  const double b = along ? mB : mA;
  const double phi = along ? mPhi : mPhi + 90;
  const double c = a / 2 - R;
  const double m = b / 2 - R;

  // Rings run from 0 to n, so n = 0 is one ring and n = -1 none. Example for 100 by 60, R = 20, d
  // = 10, u = 2: s = 8, 10 / 8 rounds to n = 1, dy = 2, and the two rings have corner radii t of
  // 15 and 7.
  const double n = platform::roundEven((R - d) / s);
  if (n < -1) {
    return ERR_POCKET_RADIUS_ERROR;
  }
  const double dy = (R - d) - n * s;
  const double t0 = R - d / 2;
  const double tLast = n >= 0 ? t0 - n * s : t0;
  const double sin45 = std::sin(std::numbers::pi / 4);
  // Places the first inner rectangle's corner on the diagonal so that the tool there overlaps the
  // last ring's inner edge by u. In the example uq = 2 + 0.707 * 1 = 2.707, which puts the corner
  // 1 inside the ring's arc centre; the tool radius of 5 then reaches 4 beyond that centre, which
  // is dy + u.
  const double uq = dy <= 0 ? sin45 * (d / 2 - u) : dy + sin45 * (d / 2 - u - dy);
  // The last ring's inner edge lies c + dy and m + dy from the centre; if either is negative, the
  // rings have already met and nothing is left inside.
  const bool inner = c + dy >= 0 && m + dy >= 0;
  // The same value as k below, worked out early so that the cap is checked before n and k are cast
  // to integers and used as loop bounds.
  const double k0 = platform::roundEven((m + dy - uq - d / 2) / s);
  // Ten elements per ring and six per inner rectangle bound the pattern.
  if (!std::isfinite(n) || !FitsObjectCap((n + 2) * 10 + std::fabs(k0) * 6 + 30)) {
    return cPocketTooLarge;
  }

  const TVector zero;
  AddG03(-c, b / 2, -a / 2, m, -c, m, mContourList, mCL, zero);
  AddG01(-a / 2, m, -a / 2, -m, mContourList, mCL, zero);
  AddG03(-a / 2, -m, -c, -b / 2, -c, -m, mContourList, mCL, zero);
  AddG01(-c, -b / 2, c, -b / 2, mContourList, mCL, zero);
  AddG03(c, -b / 2, a / 2, -m, c, -m, mContourList, mCL, zero);
  AddG01(a / 2, -m, a / 2, m, mContourList, mCL, zero);
  AddG03(a / 2, m, c, b / 2, c, m, mContourList, mCL, zero);
  AddG01(c, b / 2, -c, b / 2, mContourList, mCL, zero);
  AddG01(-c, m, c, m, mContourList, mMl, zero);
  AddG01(-c, m, -c, -m, mContourList, mMl, zero);
  AddG01(-c, -m, c, -m, mContourList, mMl, zero);
  AddG01(c, -m, c, m, mContourList, mMl, zero);

  TGraphList path;
  TPatternPen pen(path, mContourList, mPl, mMl, d);
  double t = t0;
  const auto rings = static_cast<int64_t>(n);
  for (int64_t i = 0; i <= rings; ++i) {
    pen.Mark(-c, m + t);
    pen.Line(-c, m + t, c, m + t);
    pen.ArcCw(c, m + t, c + t, m, c, m);
    pen.Line(c + t, m, c + t, -m);
    pen.ArcCw(c + t, -m, c, -m - t, c, -m);
    pen.Line(c, -m - t, -c, -m - t);
    pen.ArcCw(-c, -m - t, -c - t, -m, -c, -m);
    pen.Line(-c - t, -m, -c - t, m);
    pen.ArcCw(-c - t, m, -c, m + t, -c, m);
    // No step after the last ring: the inner pattern makes its own link from (-c, y0).
    if (i < rings) {
      pen.Line(-c, m + t, -c, m + t - s);
      t -= s;
    }
  }

  if (inner) {
    const double y0 = m + tLast;
    double A = c + dy - uq;
    double Y = m + dy - uq;
    if (A > 0 && Y > 0) {
      pen.Line(-c, y0, -A, Y);
      pen.Mark(-A, Y);
      pen.Rectangle(A, Y);
      // Rectangles still to come after the first. In the example Y = 9.293, so 4.293 / 8 rounds to
      // k = 1 and the second rectangle has Y = 1.293.
      const auto k = static_cast<int64_t>(platform::roundEven((Y - d / 2) / s));
      auto stepIn = [&] {
        pen.Line(-A, Y, -(A - s), Y - s);
        A -= s;
        Y -= s;
        pen.Mark(-A, Y);
      };
      if (k > 0) {
        stepIn();
        for (int64_t j = 0; j < k; ++j) {
          pen.Rectangle(A, Y);
          if (j + 1 < k) {
            stepIn();
          }
        }
      }
      // Rounding k down can leave a strip the tool has not covered. With b = 70 in the example Y
      // ends at 6.293, above 5, and A at 21.293, so a centre line runs from -13.293 to 13.293; a
      // short strip gets one move to the centre instead.
      if (Y > d / 2) {
        if (d / 2 >= A - s) {
          pen.Mark(0, 0);
          pen.Line(-A, Y, 0, 0);
        } else {
          pen.Line(-A, Y, -(A - s), 0);
          pen.Line(-(A - s), 0, A - s, 0);
          pen.Mark(-(A - s), 0);
        }
      }
    } else if (A > 0 && Y < 0) {
      pen.Line(-c, y0, -A, 0);
      pen.Line(-A, 0, A, 0);
      pen.Mark(-A, 0);
    } else if (A <= 0 && Y <= 0) {
      pen.Line(-c, y0, 0, 0);
      pen.Mark(0, 0);
    }
  }

  // Has to come before the conversion below, which copies the coordinates.
  for (auto& el : mContourList) {
    Place(*el, phi, mOffsett);
  }
  for (auto& el : path) {
    Place(*el, phi, mOffsett);
  }
  for (const auto& el : path) {
    mPathListoi.push_back(ToProgramObject(*el, false));
  }
  // Both the order and each element are reversed, so every end still meets the next start.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    mPathListio.push_back(ToProgramObject(**it, true));
  }
  return 0;
}

int32_t TRoundedRectPocketPathCreator::GenerateShape(int32_t aN, int32_t aPl,
                                                     const TCVector& /*PStart*/, double aL,
                                                     double aB, double aR,
                                                     TCncObjectList* Contour) {
  if (Contour == nullptr) {
    return -1;
  }
  // With both sides equal to 2 * aR the straight sides would have no length, so the outline
  // becomes two half circles. The result is -1 on every path and does not tell success from
  // failure.
  if (std::fabs(aL - 2 * aR) <= eps && std::fabs(aB - 2 * aR) <= eps) {
    TContourBuilder c(aN, aPl, *Contour);
    c.MoveTo(0, aR);
    c.ArcTo(0, -aR, 0, 0);
    c.ArcTo(0, aR, 0, 0);
  } else {
    RoundedOutline(aN, aPl, aL, aB, aR, *Contour);
  }
  return -1;
}

}  // namespace nelvo::interp
