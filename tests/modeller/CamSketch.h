#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "modeller/cam/CamBase.h"
#include "view/ElementStream.h"
#include "view/GBMoves.h"
#include "view/View3DList.h"

namespace nelvo::modeller::test {

// A contour drawn step by step as the modeller's move elements, each
// starting where the one before ends.
class TSketch {
public:
  enum class Kind { Line, Cw, Ccw };
  struct Step {
    Kind kind;
    double x1, y1, x2, y2, cx, cy;
  };

  TSketch(double x, double y, double z = 0) : mx(x), my(y), mz(z) {}

  TSketch& Line(double x, double y) { return add(Kind::Line, x, y, 0, 0); }
  TSketch& Cw(double x, double y, double cx, double cy) { return add(Kind::Cw, x, y, cx, cy); }
  TSketch& Ccw(double x, double y, double cx, double cy) { return add(Kind::Ccw, x, y, cx, cy); }

  TSketch Rotated(double degrees) const {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    auto turn = [&](double& x, double& y) {
      const double tx = c * x - s * y;
      y = s * x + c * y;
      x = tx;
    };
    TSketch out = *this;
    turn(out.mx, out.my);
    for (Step& step : out.mSteps) {
      turn(step.x1, step.y1);
      turn(step.x2, step.y2);
      turn(step.cx, step.cy);
    }
    return out;
  }

  TSketch Reversed() const {
    TSketch out = *this;
    out.mSteps.clear();
    if (!mSteps.empty()) {
      out.mx = mSteps.back().x2;
      out.my = mSteps.back().y2;
    }
    for (auto it = mSteps.rbegin(); it != mSteps.rend(); ++it) {
      Step step = *it;
      std::swap(step.x1, step.x2);
      std::swap(step.y1, step.y2);
      if (step.kind != Kind::Line)
        step.kind = step.kind == Kind::Cw ? Kind::Ccw : Kind::Cw;
      out.mSteps.push_back(step);
    }
    return out;
  }

  const std::vector<Step>& Steps() const { return mSteps; }
  void DropLast() { mSteps.pop_back(); }

  // Fresh elements and the pointer list the calculations take.
  TElementPointers List() {
    mElements.clear();
    TElementPointers list;
    for (const Step& s : mSteps) {
      if (s.kind == Kind::Line) {
        mElements.push_back(
            std::make_shared<view::TGBExG01>(s.x1, s.y1, mz, s.x2, s.y2, mz, nullptr, nullptr));
      } else if (s.kind == Kind::Cw) {
        mElements.push_back(std::make_shared<view::TGBExG02>(s.x1, s.y1, mz, s.x2, s.y2, mz, s.cx,
                                                             s.cy, mz, nullptr, nullptr));
      } else {
        mElements.push_back(std::make_shared<view::TGBExG03>(s.x1, s.y1, mz, s.x2, s.y2, mz, s.cx,
                                                             s.cy, mz, nullptr, nullptr));
      }
      list.push_back(mElements.back().get());
    }
    return list;
  }

  // Twice the signed area of the closed contour, arcs as their chords plus
  // their segments; positive counter-clockwise.
  double SignedArea() const {
    double area = 0;
    for (const Step& s : mSteps) {
      const int n = s.kind == Kind::Line ? 1 : 720;
      double px = s.x1, py = s.y1;
      for (int i = 1; i <= n; ++i) {
        double qx = s.x2, qy = s.y2;
        if (s.kind != Kind::Line)
          pointOnArc(s, double(i) / n, qx, qy);
        area += px * qy - qx * py;
        px = qx;
        py = qy;
      }
    }
    return area / 2;
  }

  static double Sweep(const Step& s) {
    const double a1 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
    const double a2 = std::atan2(s.y2 - s.cy, s.x2 - s.cx);
    double sweep = s.kind == Kind::Ccw ? a2 - a1 : a1 - a2;
    while (sweep <= 1e-9)
      sweep += 2 * std::numbers::pi;
    return sweep;
  }

  static void pointOnArc(const Step& s, double t, double& x, double& y) {
    const double a1 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
    const double R = std::hypot(s.x1 - s.cx, s.y1 - s.cy);
    const double a = a1 + (s.kind == Kind::Ccw ? 1 : -1) * t * Sweep(s);
    x = s.cx + R * std::cos(a);
    y = s.cy + R * std::sin(a);
  }

  // The distance of a point from the contour.
  double Distance(double x, double y) const {
    double best = 1e300;
    for (const Step& s : mSteps) {
      if (s.kind == Kind::Line) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x - s.x1) * dx + (y - s.y1) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(x - s.x1 - t * dx, y - s.y1 - t * dy));
        continue;
      }
      const double R = std::hypot(s.x1 - s.cx, s.y1 - s.cy);
      const double a1 = std::atan2(s.y1 - s.cy, s.x1 - s.cx);
      double along = std::atan2(y - s.cy, x - s.cx) - a1;
      if (s.kind == Kind::Cw)
        along = -along;
      while (along < 0)
        along += 2 * std::numbers::pi;
      while (along >= 2 * std::numbers::pi)
        along -= 2 * std::numbers::pi;
      if (along <= Sweep(s) + 1e-12) {
        best = std::min(best, std::fabs(std::hypot(x - s.cx, y - s.cy) - R));
      }
      best = std::min(best, std::hypot(x - s.x1, y - s.y1));
      best = std::min(best, std::hypot(x - s.x2, y - s.y2));
    }
    return best;
  }

private:
  TSketch& add(Kind kind, double x, double y, double cx, double cy) {
    const double x1 = mSteps.empty() ? mx : mSteps.back().x2;
    const double y1 = mSteps.empty() ? my : mSteps.back().y2;
    mSteps.push_back({kind, x1, y1, x, y, cx, cy});
    return *this;
  }

  double mx, my, mz;
  std::vector<Step> mSteps;
  std::vector<std::shared_ptr<view::TGraphBase>> mElements;
};

// Points along a path element as it is drawn: the line, or the arc from
// phi1 counter-clockwise to phi2 at its radius.
inline std::vector<std::pair<double, double>> Samples(const view::TGraphBase& e, int n = 64) {
  std::vector<std::pair<double, double>> points;
  const auto* arc = dynamic_cast<const view::TGBArc*>(&e);
  for (int i = 0; i <= n; ++i) {
    const double t = double(i) / n;
    if (!arc) {
      points.emplace_back(e.P1().x() + t * (e.P2().x() - e.P1().x()),
                          e.P1().y() + t * (e.P2().y() - e.P1().y()));
      continue;
    }
    // A clockwise move is kept as the counter-clockwise arc back from its end.
    const double u = e.ObjectID() == view::ObjID_ExG02 ? 1 - t : t;
    const double a = (arc->phi1() + u * (arc->phi2() - arc->phi1())) * std::numbers::pi / 180;
    points.emplace_back(arc->M().x() + arc->R() * std::cos(a),
                        arc->M().y() + arc->R() * std::sin(a));
  }
  return points;
}

// Points along a path element no more than `spacing` apart.
inline std::vector<std::pair<double, double>> DenseSamples(const view::TGraphBase& e,
                                                           double spacing) {
  const auto rough = Samples(e);
  double length = 0;
  for (size_t k = 1; k < rough.size(); ++k)
    length +=
        std::hypot(rough[k].first - rough[k - 1].first, rough[k].second - rough[k - 1].second);
  return Samples(e, std::max(2, static_cast<int>(std::ceil(length / spacing))));
}

// How far from the contour a path may lie: r +- 0.001 and unbroken where
// the tool runs along the contour everywhere; or only no nearer than
// r - 0.001, with the gaps a left-out connecting arc leaves (below 0.02 in
// x and in y).
enum class TBand { AtRadius, NoNearer };

// "" or what breaks: a point of the path (sampled `spacing` apart) outside
// the band, or a gap.
inline std::string CheckOffsetPath(const TSketch& sketch, const view::TView3DList& path, double r,
                                   bool closed, TBand band = TBand::AtRadius,
                                   double spacing = 0.01) {
  std::ostringstream out;
  const auto& list = path.List();
  for (size_t i = 0; i < list.size(); ++i) {
    for (const auto& [x, y] : DenseSamples(*list[i], spacing)) {
      const double d = sketch.Distance(x, y);
      // 1e-5 of slack for the single precision the path is stored in.
      if (d < r - 0.001 - 1e-5 || (band == TBand::AtRadius && d > r + 0.001)) {
        out << "element " << i << " (" << list[i]->className() << ") at (" << x << ", " << y
            << ") is " << d << " from the contour";
        return out.str();
      }
    }
    const size_t before = i == 0 ? list.size() - 1 : i - 1;
    if (i == 0 && !closed)
      continue;
    const auto& p = list[before]->P2();
    const auto& q = list[i]->P1();
    const bool gap = band == TBand::AtRadius
                         ? std::hypot(p.x() - q.x(), p.y() - q.y()) > 0.001
                         : std::fabs(p.x() - q.x()) >= 0.02 || std::fabs(p.y() - q.y()) >= 0.02;
    if (gap) {
      out << "gap before element " << i << ": (" << p.x() << ", " << p.y() << ") to (" << q.x()
          << ", " << q.y() << ")";
      return out.str();
    }
  }
  return "";
}

}  // namespace nelvo::modeller::test
