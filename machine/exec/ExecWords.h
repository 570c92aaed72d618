#pragma once

#include <cstdint>

#include "machine/exec/ExecCmdBase.h"

// Records of single program words: pauses, mode requests, G and M
// functions, and the numbered values (line number, feed, speed, tool).
namespace nelvo::machine {

// Pause for a manual tool change.
class TExecPaus : public TExecCmdBase {
public:
  using TExecCmdBase::TExecCmdBase;
  TExecKind kind() const override { return TExecKind::Paus; }
};

// Manual step requested by M51.
class TExecManS : public TExecCmdBase {
public:
  using TExecCmdBase::TExecCmdBase;
  TExecKind kind() const override { return TExecKind::ManS; }
};

// Reference move requested by M201.
class TExecR0 : public TExecCmdBase {
public:
  using TExecCmdBase::TExecCmdBase;
  TExecKind kind() const override { return TExecKind::R0; }
};

// A G function by its code: 921 for G92.1, 922 for G92.2.
class TExecG : public TExecCmdBase {
public:
  using TExecCmdBase::TExecCmdBase;
  TExecKind kind() const override { return TExecKind::G; }
};

class TExecG10 : public TExecCmdBase {
public:
  TExecG10(TOwner aOwner, std::int32_t aCode, std::int32_t aL, std::int32_t aP)
      : TExecCmdBase(aOwner, aCode), mL(aL), mP(aP) {}
  TExecKind kind() const override { return TExecKind::G10; }

  std::int32_t L() const { return mL; }
  std::int32_t P() const { return mP; }

private:
  std::int32_t mL;
  std::int32_t mP;
};

// Dwell; P in milliseconds.
class TExecG04 : public TExecG10 {
public:
  TExecG04(TOwner aOwner, std::int32_t aCode, std::int32_t aP) : TExecG10(aOwner, aCode, 0, aP) {}
  TExecKind kind() const override { return TExecKind::G04; }
};

// An M function; the code is the M number.
class TExecM : public TExecCmdBase {
public:
  TExecM(TOwner aOwner, std::int32_t aCode, std::uint16_t aFlags)
      : TExecCmdBase(aOwner, aCode), mFlags(aFlags) {}
  TExecKind kind() const override { return TExecKind::M; }

  std::uint16_t Flags() const { return mFlags; }

private:
  std::uint16_t mFlags;
};

// A numbered value; as itself the command-list index of the line the board
// is to report back as its program number.
class TExecN : public TExecCmdBase {
public:
  TExecN(TOwner aOwner, std::int32_t aCode, std::int32_t aValue)
      : TExecCmdBase(aOwner, aCode), mValue(aValue) {}
  TExecKind kind() const override { return TExecKind::N; }

  // The value is published unsigned: a negative one is a range error, so a
  // wrapped count never reaches the board as a huge number.
  std::uint32_t Value() const;
  void SetValue(std::uint32_t value) { mValue = static_cast<std::int32_t>(value); }

private:
  std::int32_t mValue;
};

// Feed, whole units per minute.
class TExecF : public TExecN {
public:
  using TExecN::TExecN;
  TExecKind kind() const override { return TExecKind::F; }
};

// Spindle speed.
class TExecS : public TExecN {
public:
  using TExecN::TExecN;
  TExecKind kind() const override { return TExecKind::S; }
};

// Tool number.
class TExecT : public TExecN {
public:
  using TExecN::TExecN;
  TExecKind kind() const override { return TExecKind::T; }
};

}  // namespace nelvo::machine
