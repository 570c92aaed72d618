#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/CncBase.h"
#include "core/MessageLogger.h"

namespace nelvo::interp {

using core::TCncObjectList;
using core::TCVector;

// A layer reference the path builder can hold; it carries nothing.
class TCLayer {
public:
  virtual ~TCLayer() = default;
};

// Collects a tool path while a generator steers it: each call makes the
// move from the last position reached to the new one, appends it, writes a
// line about it to the log when there is one and remembers the new
// position. The moves carry no block number or line (both -1): they stand
// for no program line.
//
// The builder owns its moves until Copy hands them over; whatever was never
// handed over is freed with the builder.
class TListContainer {
public:
  TListContainer(const TCVector& iVec, core::TMessageLogger* aLogStack);
  // A missing iVec raises the vector copy's "mv is nil".
  TListContainer(const TCVector* iVec, core::TMessageLogger* aLogStack);
  virtual ~TListContainer() = default;
  TListContainer(const TListContainer&) = delete;
  TListContainer& operator=(const TListContainer&) = delete;

  virtual void SeTCLayer(TCLayer* Layer_G00, TCLayer* Layer_G01);

  // Element type 0 makes a rapid move, any other a feed move. Id is not
  // read. The point form keeps a as it was.
  void LineTo(double x, double y, double z, int Id, int ElType);
  void LineTo(const TCVector& vec, int Id, int ElType);
  // Straight up or down: x, y and a stay.
  void LineToZ(double z, int Id, int ElType);
  // Element type 3 makes a counter-clockwise arc, any other a clockwise one.
  void CircleTo(const TCVector& Mx, const TCVector& P2, int Id, int ElType);

  // Moves every move, in order, to the end of cpyList; the builder is
  // empty afterwards, so a second Copy adds nothing.
  void Copy(TCncObjectList& cpyList);
  // Appends s to the log when there is one.
  void Debug(std::string_view s);
  // Frees the moves not handed over and the list itself; moves after Done
  // raise "Path builder is done". LastVec stays.
  void Done();

  std::optional<TCncObjectList> List;
  TCVector LastVec;
  core::TMessageLogger* mLogStack;
  TCLayer* mLayer_G00 = nullptr;  // kept for the caller, read by nothing
  TCLayer* mLayer_G01 = nullptr;

private:
  TCncObjectList& Moves();
};

// "  P1.x: " x1 " P1.y: " y1 "  P2.x: " x2 " P2.y: " y2, for diagnostics.
std::string MS(const TCVector& P1, const TCVector& P2);
// "  P1.x: " x " P1.y: " y.
std::string sc(const TCVector& P1);

}  // namespace nelvo::interp
