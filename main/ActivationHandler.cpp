/*
 * Enables the controller's cursor on activation unless automatic mode is on; deactivation releases
 * a running right-arrow jog before disabling the cursor.
 */
#include "main/ActivationHandler.h"

#include "machine/settings/CncParams.h"

namespace nelvo::main {

void ActivationHandler::AppOnActivate() {
  if (controller_ && !controller_->AutomaticOn()) {
    controller_->EnableCursor();
  }
}

void ActivationHandler::Deaktivieren() {
  if (params_.Cursor[0].load() > 0 && keyUp_) {
    keyUp_(kVkRight);
  }
  if (controller_) {
    controller_->DisableCursor();
  }
}

}  // namespace nelvo::main
