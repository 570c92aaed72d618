// The status steps of the preview and the listing. While a load's worker
// builds the command list they leave it alone.
#include "interpreter/CncProcessor.h"
#include "machine/controller/NelvoController.h"
#include "machine/settings/CncParams.h"
#include "machine/settings/ControllerInfo.h"
#include "main/StatusProcessor.h"

namespace nelvo::main {

namespace {

// The listing follows the board once the queue is sent or the board's
// buffer has drained to this many free bytes.
constexpr uint32_t kListingFreeBuf = 5000;

}  // namespace

bool StatusProcessor::loading() const { return links_.isLoading && links_.isLoading(); }

void StatusProcessor::animateToEnd() {
  if (loading() || links_.CurrentControllerProgramNo == nullptr) {
    return;
  }
  view_.AnimateContour(*links_.CurrentControllerProgramNo);
}

void StatusProcessor::moveSpindle(const Report& r) {
  const core::TCVector& c0 = links_.params.C0();
  const core::TCVector& g92 = r.ac.ControllerInfo().ActG92Ofs();
  view_.MoveSpindleModel(core::TCVector(c0.x() - g92.x(), c0.y() - g92.y(), c0.z() - g92.z()));
}

void StatusProcessor::followListing(const Report& r) {
  if (!links_.params.Animation() || loading() || links_.CurrentControllerProgramNo == nullptr) {
    return;
  }
  int32_t& followed = *links_.CurrentControllerProgramNo;
  const int32_t n = r.now.ProgramNo;
  if (n == followed || (r.ac.ExecQueueCount() != 0 && r.now.FreeBuf > kListingFreeBuf)) {
    return;
  }
  // The board's number is peer input: only an entry of the list is shown.
  if (links_.Proc != nullptr) {
    if (const core::TCncBase* command = links_.Proc->GetCommandItem(n)) {
      view_.AnimateCodeLine(command->mPL);
    }
  }
  followed = n;
}

}  // namespace nelvo::main
