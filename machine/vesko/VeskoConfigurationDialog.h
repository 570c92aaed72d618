#pragma once

namespace nelvo::machine {

// The hardware configuration dialog as the Vesko driver sees it; the window
// comes with the controller windows and is handed to the driver. Results 0
// on success.
class TVeskoConfigurationDialog {
public:
  virtual ~TVeskoConfigurationDialog() = default;
  virtual int Show() = 0;
  virtual int Hide() = 0;
  // Takes the driver's current settings into the dialog.
  virtual int Update() = 0;
};

}  // namespace nelvo::machine
