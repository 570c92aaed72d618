#pragma once

#include <cstdint>

#include "core/CncList.h"

namespace nelvo::core {

// A tool-change sequence inserted into the program for tool mToolNumber; the
// moves and words of the sequence are the members of the path list.
class TToolChange : public TCncList {
  NELVO_CNC_KIND(TToolChange, ToolChange)
public:
  // Hint "Tool change", for the derived sequences as well.
  TToolChange(int32_t aN, int32_t aPL, int32_t aToolNumber);
  // The base part only: no members and tool number 0.
  explicit TToolChange(const TToolChange* instance);

  // Moves the node's own points and every rapid, feed and arc member.
  void AddOfs(const TCVector& Offsett) override;
  // The last (first) member that is exactly a rapid or a feed move; the
  // approach and leave repairs join the program to these.
  virtual TCncExG01* GetLastGeo() const;
  virtual TCncExG01* GetFirstGeo() const;

  int32_t mToolNumber = 0;
};

// An automatic tool-measurement sequence.
class TAutoToolMeasurement : public TToolChange {
  NELVO_CNC_KIND(TAutoToolMeasurement, AutoToolMeasurement)
public:
  using TToolChange::TToolChange;
  explicit TAutoToolMeasurement(const TAutoToolMeasurement* instance) : TToolChange(instance) {}
};

// A reference-position (R0) move sequence.
class TR0Move : public TToolChange {
  NELVO_CNC_KIND(TR0Move, R0Move)
public:
  using TToolChange::TToolChange;
  explicit TR0Move(const TR0Move* instance) : TToolChange(instance) {}
};

}  // namespace nelvo::core
