#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/CncBase.h"

namespace nelvo::main {

class FeedSeries;

// The profile of one straight move, in mm and mm/s:
//
//   speed
//    ovII  |      ______________
//          |     /              \ .
//    ovI   |____/                \____ ovIII
//          +----+--------------+-----+--> s
//          0    sI             sII   sIII
//           dtI       dtII      dtIII
//
// accelerating with aI from vI towards vII, holding it, and braking with aII
// (negative) to vIII. mcase names which of the eight shapes the move takes.
struct TSpeedProfile {
  double sI = 0, sII = 0;
  double dtI = 0, dtII = 0, dtIII = 0;
  double ovI = 0, ovII = 0, ovIII = 0;
  uint8_t mcase = 0;
};

// Shapes that give no phases (cases 1, 2 and 4, and the start of case 8
// without acceleration) keep sI 0, sII sIII, no durations and the speeds as
// planned, so that such a move draws nothing and hands vIII on.
TSpeedProfile CalcProfile(double vI, double vII, double vIII, double sIII, double aI, double aII);

// Plots the feed over time of every exact rapid and linear move of cmdList
// (speeds in mm/min, accelerations in mm/s^2) into series. The status
// text "s: " + total length + "mm", or nothing when there is no list.
std::optional<std::string> ShowSpeedProfile(const core::TCncRefList* cmdList, double aI, double aII,
                                            FeedSeries& series);

}  // namespace nelvo::main
