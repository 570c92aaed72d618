#pragma once

#include "view/GraphBase.h"

namespace nelvo::view {

// Elements for the words of a tool path that have no geometry (machine
// function, spindle speed, feed, auxiliary feed, tool, wait, work-piece
// zero). They sit at the origin without projection or layer and draw
// nothing but what every element draws once given a layer. Their value is
// not part of the element record.

class TGBExCncG : public TGraphBase {
public:
  // P1 = P2 = (0, 0, 0), no projection, no layer.
  explicit TGBExCncG(int32_t aValue);
  explicit TGBExCncG(platform::BinaryReader& s) : TGraphBase(s) {}
  TGBExCncG(const TGBExCncG&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  int32_t Value() const { return mValue; }
  void SetValue(int32_t value) { mValue = value; }

private:
  int32_t mValue = 0;
};

class TGBExCncWait : public TGraphBase {
public:
  using TGraphBase::TGraphBase;
  TGBExCncWait(const TGBExCncWait&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExCncM : public TGBExCncG {
public:
  using TGBExCncG::TGBExCncG;
  TGBExCncM(const TGBExCncM&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExCncS : public TGBExCncG {
public:
  using TGBExCncG::TGBExCncG;
  TGBExCncS(const TGBExCncS&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

// The feed; the modeller's tool paths carry it in Value.
class TGBExCncF : public TGBExCncG {
public:
  using TGBExCncG::TGBExCncG;
  TGBExCncF(const TGBExCncF&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExCncFAux : public TGBExCncF {
public:
  using TGBExCncF::TGBExCncF;
  TGBExCncFAux(const TGBExCncFAux&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExCncT : public TGBExCncFAux {
public:
  using TGBExCncFAux::TGBExCncFAux;
  TGBExCncT(const TGBExCncT&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBExCncW0 : public TGraphBase {
public:
  using TGraphBase::TGraphBase;
  TGBExCncW0(const TGBExCncW0&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

}  // namespace nelvo::view
