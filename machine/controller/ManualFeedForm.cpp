/*
 * Carries manual-feed settings between the configuration object and editable text. Fill rounds to
 * one decimal, so a Store after it writes the rounded value back: 12.34 returns as 12.3.
 */
#include "machine/controller/ManualFeedForm.h"

#include "machine/controller/FormText.h"
#include "platform/FormatFloat.h"

namespace nelvo::machine {

void TManualFeedForm::Fill(const TManualFeedConfig& config) {
  for (int i = 0; i < 4; ++i) {
    a1[i] = platform::FormatFloat("##0.0", config.a1(i));
    a2[i] = platform::FormatFloat("##0.0", config.a2(i));
    vMin[i] = platform::FormatFloat("##0.0", config.vMin(i));
    vMax[i] = platform::FormatFloat("##0.0", config.vMax(i));
  }
}

void TManualFeedForm::Store(TManualFeedConfig& config) const {
  // One loop per setting fixes the order in which a bad text is met: if a2[1] does not parse, a1
  // of the four axes and a2[0] are already stored and the rest is untouched.
  for (int i = 0; i < 4; ++i) {
    config.Seta1(i, FormFloat(a1[i]));
  }
  for (int i = 0; i < 4; ++i) {
    config.Seta2(i, FormFloat(a2[i]));
  }
  for (int i = 0; i < 4; ++i) {
    config.SetvMin(i, FormFloat(vMin[i]));
  }
  for (int i = 0; i < 4; ++i) {
    config.SetvMax(i, FormFloat(vMax[i]));
  }
}

// Changes the edits alone; a configuration gets these values with the next Store.
void TManualFeedForm::SetDefaultValues() {
  a1.fill("30");
  a2.fill("-30");
  vMax.fill("2000");
  vMin.fill("50");
}

}  // namespace nelvo::machine
