/*
 * Starts each load with a fresh parser, so no old rows remain.
 */
#include "import/DrillHeaderPreview.h"

namespace nelvo::import {

int32_t TDrillHeaderPreview::OpenTools(const std::string& fileName) {
  mParser = TDrillHeaderParser{};
  return mParser.LoadM72HeaderTools(fileName);
}

}  // namespace nelvo::import
