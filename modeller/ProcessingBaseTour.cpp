#include "modeller/ProcessingBase.h"

namespace nelvo::modeller {

// Until the tour calculator is in, the items keep their order.
int TProcessingBase::optimizeByTour() {
  return -1;
}

}  // namespace nelvo::modeller
