#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/CncBase.h"

namespace nelvo::core {

// Marker the interpreter inserts in automatic tool measurement; it produces
// no controller instruction.
class TCncPop : public TCncBase {
  NELVO_CNC_KIND(TCncPop, Pop)
public:
  using TCncBase::TCncBase;
};

// A G word with its number. Its constructors also build TCncM and TCncN.
class TCncG : public TCncBase {
  NELVO_CNC_KIND(TCncG, G)
public:
  TCncG(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue);
  // P1 := a copy of aP.
  TCncG(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, const TCVector& aP);
  explicit TCncG(const TCncG* instance);

  int32_t Value() const { return mValue; }
  std::string GetCommandStr() const override;

  int32_t mValue;
};

// Dwell with its P word.
class TCncG04 : public TCncG {
  NELVO_CNC_KIND(TCncG04, G04)
public:
  TCncG04(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, int32_t aP);
  explicit TCncG04(const TCncG04* instance);

  int32_t P() const { return mP; }

  int32_t mP;
};

// G92 coordinate setting: P1 holds the given values, the mask the axes that
// were given (bit 0 x ... bit 3 a).
class TCncG92 : public TCncG {
  NELVO_CNC_KIND(TCncG92, G92)
public:
  TCncG92(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, uint8_t aAxisMask,
          const TCVector& aP);
  explicit TCncG92(const TCncG92* instance);

  uint8_t AxisMask() const { return mAxisMask; }

  uint8_t mAxisMask;
};

// G10 zero-point setting with its P and L words; P1 holds the point.
class TCncG10 : public TCncG {
  NELVO_CNC_KIND(TCncG10, G10)
public:
  TCncG10(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1, int32_t aValue,
          int32_t aP, int32_t aL);
  explicit TCncG10(const TCncG10* instance);

  int32_t P() const { return mP; }
  int32_t L() const { return mL; }

  int32_t mP;
  int32_t mL;
};

// An M word; mValue is the M number.
class TCncM : public TCncG {
  NELVO_CNC_KIND(TCncM, M)
public:
  using TCncG::TCncG;
  explicit TCncM(const TCncM* instance) : TCncG(instance) {}

  std::string GetCommandStr() const override;
  int32_t mGetCommandLen() const override { return 2; }
};

// The extended M words M100, M101 and M102 with their three values.
class TCncMex : public TCncM {
  NELVO_CNC_KIND(TCncMex, Mex)
public:
  TCncMex(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, uint32_t aValue1,
          uint32_t aValue2, uint32_t aValue3);
  explicit TCncMex(const TCncMex* instance);

  uint32_t Value1() const { return mValue1; }
  uint32_t Value2() const { return mValue2; }
  uint32_t Value3() const { return mValue3; }
  std::string GetCommandStr() const override;
  int32_t mGetCommandLen() const override { return 18; }

  uint32_t mValue1;
  uint32_t mValue2;
  uint32_t mValue3;
};

// Block-number object; the interpreter makes one for an empty program line.
class TCncN : public TCncG {
  NELVO_CNC_KIND(TCncN, N)
public:
  using TCncG::TCncG;
  explicit TCncN(const TCncN* instance) : TCncG(instance) {}
};

// Spindle speed. The controller takes a 16-bit word, so values above 65535
// are held as 65535; its constructor also builds feeds and tool words, which
// are clamped the same way.
class TCncS : public TCncG {
  NELVO_CNC_KIND(TCncS, S)
public:
  static constexpr int32_t MaxValue = 65535;

  TCncS(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue);
  explicit TCncS(const TCncS* instance) : TCncG(instance) {}

  int32_t S() const { return mValue; }
  int32_t mGetCommandLen() const override { return 4; }
};

// Feed.
class TCncF : public TCncS {
  NELVO_CNC_KIND(TCncF, F)
public:
  using TCncS::TCncS;
  explicit TCncF(const TCncF* instance) : TCncS(instance) {}

  int32_t F() const { return mValue; }
};

// Feed of the auxiliary axes.
class TCncFAux : public TCncF {
  NELVO_CNC_KIND(TCncFAux, FAux)
public:
  using TCncF::TCncF;
  explicit TCncFAux(const TCncFAux* instance) : TCncF(instance) {}

  int32_t mGetCommandLen() const override { return 6; }
};

// Tool word.
class TCncT : public TCncFAux {
  NELVO_CNC_KIND(TCncT, T)
public:
  using TCncFAux::TCncFAux;
  explicit TCncT(const TCncT* instance) : TCncFAux(instance) {}

  int32_t T() const { return mValue; }
};

// Selection of a work-piece zero point: P1 holds its coordinates, mNumber
// its number 0..14.
class TCncW0 : public TCncBase {
  NELVO_CNC_KIND(TCncW0, W0)
public:
  TCncW0(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aW0, int32_t ANumber);
  explicit TCncW0(const TCncW0* instance);

  int32_t Number() const { return mNumber; }

  int32_t mNumber;
};

}  // namespace nelvo::core
