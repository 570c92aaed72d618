/*
 * Builds the program words that carry numbers rather than a path, and writes listing lines for
 * some of them. A constructor hands block number, program line and hint down the chain to TCncBase
 * and adds only its own fields. Copying follows the same chain, so a new field has to be added to
 * its class's copy constructor as well.
 */
#include "core/CncWords.h"

#include <algorithm>

#include "platform/FormatFloat.h"

namespace nelvo::core {

TCncG::TCncG(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue)
    : TCncBase(aN, aPL, aHint), mValue(aValue) {}

TCncG::TCncG(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, const TCVector& aP)
    : TCncG(aN, aPL, aHint, aValue) {
  // mP1 belongs to the base class, so it cannot stand in the initialiser list and is assigned
  // afterwards.
  mP1 = aP;
}

TCncG::TCncG(const TCncG* instance) : TCncBase(instance), mValue(instance->mValue) {}

std::string TCncG::GetCommandStr() const {
  return TCncBase::GetCommandStr() + "  " + std::to_string(mValue);
}

TCncG04::TCncG04(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, int32_t aP)
    : TCncG(aN, aPL, aHint, aValue), mP(aP) {}

TCncG04::TCncG04(const TCncG04* instance) : TCncG(instance), mP(instance->mP) {}

TCncG92::TCncG92(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, uint8_t aAxisMask,
                 const TCVector& aP)
    : TCncG(aN, aPL, aHint, aValue, aP), mAxisMask(aAxisMask) {}

TCncG92::TCncG92(const TCncG92* instance) : TCncG(instance), mAxisMask(instance->mAxisMask) {}

// The point comes before the value here, the other way round than in TCncG, so the call below
// swaps them back.
TCncG10::TCncG10(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aP1,
                 int32_t aValue, int32_t aP, int32_t aL)
    : TCncG(aN, aPL, aHint, aValue, aP1), mP(aP), mL(aL) {}

TCncG10::TCncG10(const TCncG10* instance) : TCncG(instance), mP(instance->mP), mL(instance->mL) {}

// Starts from the bare prefix instead of TCncG's text, which would append the number without its
// letter; 5 is listed as "M5".
std::string TCncM::GetCommandStr() const {
  return ListingPrefix() + "  M" + std::to_string(mValue);
}

TCncMex::TCncMex(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue, uint32_t aValue1,
                 uint32_t aValue2, uint32_t aValue3)
    : TCncM(aN, aPL, aHint, aValue), mValue1(aValue1), mValue2(aValue2), mValue3(aValue3) {}

TCncMex::TCncMex(const TCncMex* instance)
    : TCncM(instance),
      mValue1(instance->mValue1),
      mValue2(instance->mValue2),
      mValue3(instance->mValue3) {}

std::string TCncMex::GetCommandStr() const {
  return TCncM::GetCommandStr() + " Value1: " + platform::FormatFloat("#0000.00", mValue1) +
         " Value2: " + platform::FormatFloat("#0000.00", mValue2) +
         " Value3: " + platform::FormatFloat("#0000.00", mValue3);
}

// The limit is applied before the base stores the value: 70000 is held as 65535.
TCncS::TCncS(int32_t aN, int32_t aPL, std::string_view aHint, int32_t aValue)
    : TCncG(aN, aPL, aHint, std::min(aValue, MaxValue)) {}

TCncW0::TCncW0(int32_t aN, int32_t aPL, std::string_view aHint, const TCVector& aW0,
               int32_t ANumber)
    : TCncBase(aN, aPL, aHint), mNumber(ANumber) {
  mP1 = aW0;
}

TCncW0::TCncW0(const TCncW0* instance) : TCncBase(instance), mNumber(instance->mNumber) {}

}  // namespace nelvo::core
