/*
 * Turns a command list into a curve of feed over time. ShowSpeedProfile has CalcProfile split each
 * accepted move into phases, limits the results and passes them to a TPlotRun, which carries time
 * and speed along. The end speed of one move starts the next, so the list order matters. Feeds
 * arrive in mm/min, are worked on in mm/s and are plotted in mm/min again.
 */
#include "main/SpeedProfilePlot.h"

#include <cmath>

#include "core/CncMoves.h"
#include "main/FeedSeries.h"
#include "platform/FormatFloat.h"

namespace nelvo::main {

TSpeedProfile CalcProfile(double vI, double vII, double vIII, double sIII, double aI, double aII) {
  TSpeedProfile p;
  p.sI = 0;
  p.sII = sIII;
  p.ovI = vI;
  p.ovII = vII;
  p.ovIII = vIII;
  // A constant-speed distance is divided by this; a standing move would
  // divide by zero.
  const double w = vII < 0.0001 ? 10 : vII;
  // The distance at which the acceleration curve from vI meets the braking curve down to vIII; aI
  // must be positive and aII negative. From 0 to 0 over 10 mm with 100 and -100, x is 5 and vX
  // about 31.6.
  const double x = (vI * vI - vIII * vIII + 2 * aII * sIII) / (2 * (aII - aI));
  const double vX = std::sqrt(vI * vI + 2 * aI * x);
  const double vB = std::sqrt(vII * vII - 2 * aII * sIII);
  if (x < 0) {
    if (vII < vIII) {
      p.mcase = 1;
    } else if (vII > vB) {
      p.mcase = 2;
    } else {
      p.mcase = 3;
      p.sII = sIII + (vII * vII - vIII * vIII) / (2 * aII);
      p.dtIII = (vIII - vI) / aII;
    }
  } else if (x > sIII) {
    const double vE = std::sqrt(vI * vI + 2 * aI * sIII);
    if (vII < vI) {
      p.mcase = 4;
    } else if (vII <= vE) {
      p.mcase = 5;
      p.sI = (vII * vII - vI * vI) / (2 * aI);
      p.dtI = (vII - vI) / aI;
      p.dtII = (sIII - p.sI) / w;
      p.ovIII = vII;
    } else {
      // The move ends while still accelerating, so vE replaces both the planned top speed and the
      // planned end speed.
      p.mcase = 6;
      p.sI = p.sII = sIII;
      p.dtI = (vE - vI) / aI;
      p.ovII = p.ovIII = vE;
    }
  } else if (vII >= vX) {
    // The planned speed is not needed or not reached before braking must begin, so there is no
    // hold and vX is the peak.
    p.mcase = 7;
    p.sI = p.sII = x;
    p.dtI = (vX - vI) / aI;
    p.dtIII = (vIII - vX) / aII;
    p.ovII = vX;
  } else {
    // With the numbers above and vII 10, sI is 0.5 and sII 9.5, giving 0.1 s up, 0.9 s hold and
    // 0.1 s down.
    p.mcase = 8;
    if (vII > vI) {
      p.sI = (vII * vII - vI * vI) / (2 * aI);
      p.dtI = (vII - vI) / aI;
    }
    if (vII > vIII) {
      p.sII = sIII + (vII * vII - vIII * vIII) / (2 * aII);
      p.dtIII = (vIII - vII) / aII;
    } else {
      p.ovIII = w;
    }
    p.dtII = (p.sII - p.sI) / w;
  }
  return p;
}

namespace {

// Values no real move reaches stand for a profile gone wrong.
constexpr double MaxSpeed = 1000;    // mm/s
constexpr double MaxDuration = 160;  // s
constexpr double MinLength = 1e-6;   // mm

class TPlotRun {
public:
  explicit TPlotRun(FeedSeries& series) : mSeries(series) {}

  void Phase(double duration, double speed) {
    // A phase without duration adds no points and leaves time and speed as they were.
    if (duration > 0) {
      mSeries.AddPoint(mT, mV * 60);
      mSeries.AddPoint(mT + duration, speed * 60);
      mT += duration;
      mV = speed;
    }
  }

private:
  FeedSeries& mSeries;
  double mT = 0;  // s
  double mV = 0;  // mm/s
};

}  // namespace

std::optional<std::string> ShowSpeedProfile(const core::TCncRefList* cmdList, double aI, double aII,
                                            FeedSeries& series) {
  series.Clear();
  if (cmdList == nullptr) {
    return std::nullopt;
  }
  TPlotRun plot(series);
  double vStart = 0;
  double length = 0;
  series.AddPoint(0, 0);
  series.SetActive(false);
  for (const core::TCncBase* entry : *cmdList) {
    if (!core::IsExactly<core::TCncExG01>(entry) && !core::IsExactly<core::TCncExG00>(entry)) {
      continue;
    }
    const auto* move = static_cast<const core::TCncExG01*>(entry);
    const double vII = move->mvII / 60;
    const double vIII = move->mvIII / 60;
    const double sIII = move->mGetsIII();
    // A skipped move also leaves vStart alone, so the next one continues from the speed before it.
    if (sIII < MinLength) {
      continue;
    }
    length += sIII;
    TSpeedProfile p = CalcProfile(vStart, vII, vIII, sIII, aI, aII);
    for (double* speed : {&p.ovI, &p.ovII, &p.ovIII}) {
      if (*speed > MaxSpeed) {
        *speed = 0;
      }
    }
    if (p.dtI > MaxDuration)
      p.dtI = 0;
    if (p.dtII > MaxDuration)
      p.dtII = 1.0;
    if (p.dtIII > MaxDuration)
      p.dtIII = 1.0;
    plot.Phase(p.dtI, p.ovII);
    plot.Phase(p.dtII, p.ovII);
    plot.Phase(p.dtIII, p.ovIII);
    // The speed reached, not the planned vIII, is handed on, since a short move may end below its
    // plan.
    vStart = p.ovIII;
  }
  series.SetActive(true);
  return "s: " + platform::FormatFloat("#####.0#", length) + "mm";
}

}  // namespace nelvo::main
