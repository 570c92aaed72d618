#pragma once

#include <cstdint>
#include <string_view>

namespace nelvo::core {
class TCncBase;
}

// Execution records: one controller instruction each, in a form no board
// owns. The output generator, the main window and the monitors build them;
// a controller queue owns them from then on, and a board driver encodes and
// frees them. They carry plain values and copies of their points, so a
// record never depends on what made it.
namespace nelvo::machine {

// The exact class of a record. Drivers dispatch on it and never on
// inheritance: a TExecG92 is built like a TExecW0 but is a different
// instruction, and a TExecF holds a feed where its parent TExecN holds a
// line number.
enum class TExecKind {
  CmdBase,
  Paus,
  ManS,
  R0,
  G,
  G10,
  G04,
  M,
  WaitIO,
  Mex,
  DIO,
  Dout,
  N,
  F,
  S,
  T,
  Point,
  W0,
  G92,
  ExtIO,
  G00,
  G01,
  G02,
  G03,
};

// The class name of a kind, "TExecG92" for TExecKind::G92.
std::string_view ExecKindName(TExecKind kind);

class TExecCmdBase {
public:
  // The program object a record was made from. It is held only to tell
  // where a record came from and is never read through: the interpreter
  // frees its objects at the next program load while records may still be
  // queued.
  using TOwner = const core::TCncBase*;

  TExecCmdBase(TOwner aOwner, std::int32_t aCode) : mCode(aCode), mOwner(aOwner) {}
  TExecCmdBase(const TExecCmdBase&) = delete;
  TExecCmdBase& operator=(const TExecCmdBase&) = delete;
  virtual ~TExecCmdBase() = default;

  virtual TExecKind kind() const { return TExecKind::CmdBase; }
  std::string_view className() const { return ExecKindName(kind()); }

  // Its meaning depends on the kind: an M number, a G code, 0 for most.
  std::int32_t Code() const { return mCode; }
  TOwner Owner() const { return mOwner; }
  // Nominal encoded length; no driver reads it.
  std::int32_t Len() const { return mLen; }

protected:
  void SetLen(std::int32_t len) { mLen = len; }

private:
  std::int32_t mCode;
  TOwner mOwner;
  std::int32_t mLen = 2;
};

}  // namespace nelvo::machine
