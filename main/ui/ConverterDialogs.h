#pragma once

namespace nelvo::main {

class ConverterCommands;

// Registers the four converter dialogs under their commands' handler names
// (mnuImportDrillFileClick, GClick, ImportISELfileClick, mnuTransformClick):
// each made without owner, run modally and released when its loop ends.
void RegisterConverterDialogs(ConverterCommands& commands);

}  // namespace nelvo::main
