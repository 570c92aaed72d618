#pragma once

namespace nelvo::panels {
class TfrmTools;
}

namespace nelvo::import {

// Gives the tool editor the drill-header preview and the tool-definition
// help of the importers, so its import and "&Tool definition" commands
// work. The editor lives below the importers and cannot name them itself.
void ConnectToolEditor(panels::TfrmTools& editor);

}  // namespace nelvo::import
