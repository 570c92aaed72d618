/*
 * Builds a tool path as a chain of move objects, each starting where the last one ended. LineTo
 * and CircleTo share one sequence: copy LastVec as the start, append the move through Moves(),
 * advance LastVec, then log the step. Copy hands the collected moves to the caller and leaves the
 * builder usable, while Done ends building for good.
 */
#include "interpreter/ListContainer.h"

#include <memory>

#include "core/CncArcs.h"
#include "core/CncMoves.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::interp {

namespace {

// Diagnostics read the same whatever separator the process uses.
std::string Number(double value) {
  return platform::FloatToStr(value, '.');
}

// The text of a move from `from` to `to`: the old values of the axes that
// changed, then their new values, x, y and z in that order.
std::string MoveText(std::string text, const TCVector& from, const TCVector& to) {
  // Axes are compared exactly, so a move from (0, 0, 5) to (10, 0, 5) yields only a P1.x and a
  // P2.x entry. Index 2 of the prefix is its digit, which selects the point.
  static constexpr char kAxes[] = {'x', 'y', 'z'};
  for (const char* prefix : {" P1.", " P2."}) {
    const TCVector& point = prefix[2] == '1' ? from : to;
    for (int i = 0; i < 3; ++i) {
      if (from.GetItem(i) != to.GetItem(i)) {
        text += prefix;
        text += kAxes[i];
        text += ": " + Number(point.GetItem(i));
      }
    }
  }
  return text;
}

}  // namespace

// std::in_place creates an empty list; a plain empty optional would make the first move raise as
// if Done had run.
TListContainer::TListContainer(const TCVector& iVec, core::TMessageLogger* aLogStack)
    : List(std::in_place), LastVec(iVec), mLogStack(aLogStack) {}

TListContainer::TListContainer(const TCVector* iVec, core::TMessageLogger* aLogStack)
    : List(std::in_place), LastVec(iVec), mLogStack(aLogStack) {}

void TListContainer::SeTCLayer(TCLayer* Layer_G00, TCLayer* Layer_G01) {
  mLayer_G00 = Layer_G00;
  mLayer_G01 = Layer_G01;
}

TCncObjectList& TListContainer::Moves() {
  if (!List) {
    throw platform::Exception("Path builder is done");
  }
  return *List;
}

void TListContainer::LineTo(double x, double y, double z, int Id, int ElType) {
  LineTo(TCVector(x, y, z, LastVec.a()), Id, ElType);
}

void TListContainer::LineTo(const TCVector& vec, int /*Id*/, int ElType) {
  // A copy, because LastVec is overwritten before the log text needs the old position. If
  // appending raises, LastVec is still unchanged.
  const TCVector from = LastVec;
  if (ElType == 0) {
    Moves().push_back(std::make_unique<core::TCncExG00>(from, vec));
  } else {
    Moves().push_back(std::make_unique<core::TCncExG01>(from, vec));
  }
  LastVec = vec;
  Debug(MoveText(ElType == 0 ? "G00 line " : "G01 line", from, vec));
}

void TListContainer::LineToZ(double z, int Id, int ElType) {
  TCVector to = LastVec;
  to.z() = z;
  LineTo(to, Id, ElType);
}

void TListContainer::CircleTo(const TCVector& Mx, const TCVector& P2, int /*Id*/, int ElType) {
  // An arc ending where it starts logs no axis values, only its centre.
  const TCVector from = LastVec;
  // The line names the arc that was made.
  const bool counterClockwise = ElType == 3;
  if (counterClockwise) {
    Moves().push_back(std::make_unique<core::TCncExG03>(from, P2, Mx));
  } else {
    Moves().push_back(std::make_unique<core::TCncExG02>(from, P2, Mx));
  }
  LastVec = P2;
  Debug(MoveText(counterClockwise ? "G03 Circle " : "G02 Circle ", from, P2) +
        " Mx: " + Number(Mx.x()) + " My: " + Number(Mx.y()));
}

void TListContainer::Copy(TCncObjectList& cpyList) {
  if (!List) {
    return;
  }
  for (auto& El : *List) {
    cpyList.push_back(std::move(El));
  }
  // The moved-from entries are null pointers by now; without this a second Copy would append them.
  List->clear();
}

void TListContainer::Debug(std::string_view s) {
  if (mLogStack != nullptr) {
    mLogStack->Add(s);
  }
}

void TListContainer::Done() {
  List.reset();
}

std::string MS(const TCVector& P1, const TCVector& P2) {
  return sc(P1) + "  P2.x: " + Number(P2.x()) + " P2.y: " + Number(P2.y());
}

std::string sc(const TCVector& P1) {
  return "  P1.x: " + Number(P1.x()) + " P1.y: " + Number(P1.y());
}

}  // namespace nelvo::interp
