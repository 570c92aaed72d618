#pragma once

#include <cstdint>

#include "interpreter/OpenContourProcessing.h"

namespace nelvo::interp {

// Builds the offset path of a closed contour, one whose last element ends
// where its first begins. The closing corner, between the last and the
// first element that move, is solved first: its far point is where the
// path starts, and the last solver, which meets that corner again, ends the
// path on the same point. A contour with only one moving element, a full
// circle for instance, is open in all but name and is built as one.
class TClosedContourProcessing : public TOpenContourProcessing {
public:
  using TOpenContourProcessing::TOpenContourProcessing;

  // Appends the offset path of the closed contour InList to _PathList; the
  // rules of the open contour otherwise. The four vectors are not used.
  void CalcClosedPathForNelvoDesk(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                                  uint8_t Mode, TCVector& aP1, TCVector& aP1Strich, TCVector& aPe,
                                  TCVector& aPeStrich);

  // The offset path of the closed contour InList in the x/y plane, for
  // roughing and finishing; the path starts and ends exactly at P1Strich
  // (PeStrich is the same point). Mode 40 rebuilds every line and arc and
  // drops anything else. A contour with a single moving element (a full
  // circle too) appends nothing. Points the build does not reach come from
  // the path, as for the open contour.
  void CalcClosedPath(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                      uint8_t Mode, TCVector& P1, TCVector& P1Strich, TCVector& Pe,
                      TCVector& PeStrich);

  // Machines the stored contour as a closed one (ProcessClosedContour).
  // Not an override: it hides the open Process.
  void Process();

  // As ProcessOpenContour for a closed contour: the path ends where it
  // starts, so the finishing pass always runs forward.
  void ProcessClosedContour(const TCncObjectList& List, const TCVector& Current,
                            const TCVector* PStart, const TCVector* PEnd, double DeltaZ,
                            double DeltaS, double r, uint8_t Mode, double T, double DeltaT);

  // Appends the offset of the full circle El for radius R: the circle of its
  // own direction around a copy of its centre, moved to the tool side.
  // Mode 40 appends a copy. Result 0.
  int ProcessCircle(const TCncBase& El, TCncObjectList& _PathList, uint8_t Mode, double R);

private:
  void BuildClosedPath(const TCncObjectList& InList, TCncObjectList& _PathList, double r,
                       uint8_t Mode, int StartIdx, int LastIdx, TPathEnds* ends = nullptr);
};

}  // namespace nelvo::interp
