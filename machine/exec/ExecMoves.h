#pragma once

#include <cstdint>

#include "core/CVector.h"
#include "machine/exec/ExecCmdBase.h"

// Records that carry points: work-piece zero and G92 offsets, and the
// straight moves with their planned speeds. Points are copies (mm), taken
// when the record is made, so the producer may reuse its vectors at once.
namespace nelvo::machine {

class TExecPoint : public TExecCmdBase {
public:
  TExecPoint(TOwner aOwner, std::int32_t aCode, const core::TCVector& aPos)
      : TExecCmdBase(aOwner, aCode), mP1(aPos) {}
  TExecKind kind() const override { return TExecKind::Point; }

  const core::TCVector& P1() const { return mP1; }

private:
  core::TCVector mP1;
};

// Selects a work-piece zero: P1 the zero point, Number its index.
class TExecW0 : public TExecPoint {
public:
  TExecW0(TOwner aOwner, std::int32_t aCode, const core::TCVector& aPos, std::uint8_t aNumber)
      : TExecPoint(aOwner, aCode, aPos), mNumber(aNumber) {}
  TExecKind kind() const override { return TExecKind::W0; }

  std::uint8_t Number() const { return mNumber; }

private:
  std::uint8_t mNumber;
};

// Sets the G92 offsets: P1 the offsets, Number the axis mask of the word
// (1 x, 2 y, 4 z, 8 a). Built like a work-piece zero, sent as its own
// instruction.
class TExecG92 : public TExecW0 {
public:
  using TExecW0::TExecW0;
  TExecKind kind() const override { return TExecKind::G92; }
};

// A rapid move from P1 to P2 (mm, tool height already applied to z) with
// the entry, cruise and exit speeds the look-ahead planner gave it
// (mm/min).
class TExecG00 : public TExecPoint {
public:
  TExecG00(TOwner aOwner, std::int32_t aCode, const core::TCVector& aP1, const core::TCVector& aP2,
           double avI, double avII, double avIII)
      : TExecPoint(aOwner, aCode, aP1), mP2(aP2), mvI(avI), mvII(avII), mvIII(avIII) {
    SetLen(-1);
  }
  TExecKind kind() const override { return TExecKind::G00; }

  const core::TCVector& P2() const { return mP2; }
  double vI() const { return mvI; }
  double vII() const { return mvII; }
  double vIII() const { return mvIII; }
  // Phase times and accelerations of a profile; nothing computes them yet,
  // so they stay 0.
  double dtI() const { return mdtI; }
  double dtII() const { return mdtII; }
  double dtIII() const { return mdtIII; }
  const core::TCVector& aI() const { return maI; }
  const core::TCVector& aII() const { return maII; }

  // Returns 0 and changes nothing: the look-ahead planner owns the profile.
  int CalcProfile(core::TCVector& /*C0*/, core::TCVector& /*v0*/) const { return 0; }

private:
  core::TCVector mP2;
  double mvI;
  double mvII;
  double mvIII;
  double mdtI = 0;
  double mdtII = 0;
  double mdtIII = 0;
  core::TCVector maI;
  core::TCVector maII;
};

// A feed move.
class TExecG01 : public TExecG00 {
public:
  using TExecG00::TExecG00;
  TExecKind kind() const override { return TExecKind::G01; }
};

// Arc records: no producer makes them (arcs go to the block builder as
// sub-commands of their own) and the ARM7 board driver encodes them as
// nothing.
class TExecG02 : public TExecG00 {
public:
  using TExecG00::TExecG00;
  TExecKind kind() const override { return TExecKind::G02; }
};

class TExecG03 : public TExecG00 {
public:
  using TExecG00::TExecG00;
  TExecKind kind() const override { return TExecKind::G03; }
};

}  // namespace nelvo::machine
