#pragma once

namespace nelvo::machine {

class TLPCController;

// The hardware configuration dialog as the ARM7 driver sees it; the
// controller windows supply the window and hand it to the driver, which
// owns it. On "Update Controller" the dialog stores its values into the
// driver's settings and calls the driver's myConfigDataChangedEvent.
class TLPCConfigurationDialog {
public:
  virtual ~TLPCConfigurationDialog() = default;

  // Fills every field from the driver's settings.
  virtual void Fill(TLPCController& controller) = 0;
  // Shows the dialog modally.
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace nelvo::machine
