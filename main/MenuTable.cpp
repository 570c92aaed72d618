/*
 * Holds the main window's menu bar and toolbars as constant tables, plus the start states of some
 * of their commands. Small builder functions turn each table row into an entry, and the rows of a
 * menu form one flat list in which submenus are opened and closed by marker entries. The name
 * strings tie everything together: a toolbar button refers to a menu command by its name, and the
 * start states are set under the same names. The compiler can't check these links, so a renamed
 * command has to be changed in the menu table, the toolbar table and the two start-state lists
 * alike.
 */
#include "main/MenuTable.h"

namespace nelvo::main {

namespace {

// The values are positional and follow the field order of TMenuEntry: kind, name, caption,
// shortcut, checkable, hint, group. Inserting a field in the struct shifts them in every builder
// here and in the entry that is written out by hand.
TMenuEntry item(const char* name, const char* caption, const char* shortcut = "") {
  return {TMenuEntry::Item, name, caption, shortcut, false, "", ""};
}

// The group stays empty, which marks the item as a switch of its own and not as one choice among
// several.
TMenuEntry check(const char* name, const char* caption, const char* shortcut = "") {
  return {TMenuEntry::Item, name, caption, shortcut, true, "", ""};
}

// The group is passed in and not taken from the surrounding submenu. The five connection choices
// all pass "mnuCommunication", which is also their submenu's name; an entry with a different group
// string would no longer exclude the others.
TMenuEntry radio(const char* name, const char* caption, const char* group) {
  return {TMenuEntry::Item, name, caption, "", true, "", group};
}

// It carries no name, so no command state can be looked up for it.
TMenuEntry separator() {
  return {TMenuEntry::Separator, "", "", "", false, "", ""};
}

// Opens a level in the flat list: the entries after it belong to the submenu until the matching
// end(). In the File menu, "mnuImport" takes in the four import items, and "mnuViewCNCFile" after
// the end() is back in the File menu itself.
TMenuEntry submenu(const char* name, const char* caption) {
  return {TMenuEntry::SubmenuBegin, name, caption, "", false, "", ""};
}

// Closes the submenu opened last. It has no name to match against, so only its position counts,
// and a forgotten end() would pull the rest of the menu into the submenu.
TMenuEntry end() {
  return {TMenuEntry::SubmenuEnd, "", "", "", false, "", ""};
}

// The parameters put the command before the hint, because the hint is often left out, while
// TToolButtonDef stores the hint first. Without a state argument the button mirrors its command,
// so "tbContour" shows the check mark of "mnuContour".
TToolButtonDef button(const char* name, const char* caption, const char* command,
                      const char* hint = "", const char* state = nullptr) {
  // The null test has to come before the conversion, since a std::string must not be built from a
  // null pointer. "tbViewGandMCodes" does pass a state: it runs "mnuViewGandMCode" but shows its
  // own state, so hiding that menu item leaves the button's state alone.
  return {name, caption, hint, command, state ? state : command};
}

}  // namespace

// The order of the vector is the order of the menus, and the order within each list is the order
// of the lines.
const std::vector<TMenuDef>& MainMenuTable() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. "mnuAnimate" is written out in full because check() has no parameter for a hint.
  static const std::vector<TMenuDef> menus{
      {"mnuFile",
       "&File",
       {item("mnuOpenCncFile", "&Open file"),
        item("mnuOpenFileAndRunAtPosition", "Open file and run at position"), separator(),
        submenu("mnuImport", "Import"), item("mnuImportDrillFile", "Import Excellon-File"),
        item("G", "Import HPGL-file"),
        item("MnuImportGerberfileforfile", "Import Gerber-file for isolation processing"),
        item("ImportISELfile", "Import ISEL-file"), end(), item("mnuViewCNCFile", "View file"),
        separator(), item("mnuExit", "Exit")}},
      {"mnuView",
       "&View",
       {item("mnuViewPrevious", "Previous", "F10"), item("mnuViewNext", "Next", "F11"),
        separator(), check("mnuViewGrid", "Grid", "F8"), check("mnuViewAxis", "Axis", "F7"),
        check("mnuViewRuler", "Ruler", "F9"), separator(), item("mnuZoomPan", "Pan", "Q"),
        item("mnuZoomResize", "Resize", "E"), item("mnuZoomWindow", "Zoom Window", "W"),
        item("mnuZoomRotate", "Rotate", "R"), item("mnuZoomAll", "Zoom all", "Ctrl+A"),
        separator(), item("mnuObjectInfo", "Object information", "Ctrl+F1"), separator(),
        submenu("mnuToolbars", "Toolbars"), check("mnuViewStandardToolbar", "Standard"),
        check("mnuViewViewToolBar", "View"), check("mnuViewZoomToolbar", "Zoom"), end(),
        submenu("Windows1", "&Windows"), check("mnuGCodeWindow", "G-Code window"),
        check("mnuControlPanel", "Control panel"), check("mnuInfoWindow", "Info window"),
        check("mnuViewer", "Viewer"), end(), separator(),
        check("mnuContour", "Show contour"), check("mnuMillingPath", "Show milling path")}},
      {"mnuViewPosition",
       "View &position",
       {item("mnuViewISO", "Isometric view", "Ctrl+D"), item("mnuViewTop", "Top", "Ctrl+T"),
        item("mnuViewRight", "Right", "Ctrl+R"), item("mnuViewLeft", "Left", "Ctrl+L"),
        item("mnuViewGround", "Ground", "Ctrl+G"), item("mnuViewFront", "Front", "Ctrl+F"),
        item("mnuViewBack", "Back", "Ctrl+B")}},
      {"mnuSettings",
       "&Settings",
       {item("mnuComPortSettings", "Serial port settings"),
        submenu("mnuCommunication", "Communication"),
        radio("mnuUseSerialPort", "Use serial port", "mnuCommunication"),
        radio("mnuUseSimulator", "Use Nelvo simulator", "mnuCommunication"),
        radio("mnuUsePicUSB", "Use Pic USB", "mnuCommunication"),
        radio("mnuuseArmUsb", "Use Arm USB", "mnuCommunication"),
        radio("mnuUseVeskocontroller", "Use Vesko controller", "mnuCommunication"), end(),
        check("mnuLookAhead", "LookAheadBuffering"), separator(),
        item("mnuTools", "Tools configuration"),
        item("mnuTurretConfiguration", "Turret configuration"),
        item("mnuHardwareConfiguration", "Hardware configuration"),
        item("mnuLimitswitchMonitor", "Limit switch configuration and monitor"),
        item("mnuProgramProperties", "Program properties"), separator(),
        {TMenuEntry::Item, "mnuAnimate", "Real time animation", "", true,
         "Optimize program execution", ""},
        separator(), item("mnuTestHandwheel", "Test Handwheel"),
        item("mnuAboutHandwheel", "About NELVO Handwheel"),
        item("mnuConnectToHandwheel", "Connect to Handwheel"),
        check("EnableBuzzer1", "Enable Buzzer on Handwheel"), separator(),
        item("mnuSendSpeedprofile", "Send speed profile"), item("mnuSimulation", "Simulation"),
        item("mnuSetdigitaloutput", "Set digital output")}},
      {"mnuWerkzeuge",
       "Werkzeuge",
       {item("mnuDebug", "View Debugging Monitor"),
        check("mnuEnableDebugging", "Enable debugging"), separator(),
        item("mnuTransform", "Transform G-Code"), item("mnuStartsimulator", "Start simulator"),
        separator(), item("mnuDetectHardware", "Detect hardware"),
        item("mnuLpcProg", "Firmware update"),
        item("mnuFirmwareUpdate", "Firmware update for PIC18 controller"), separator(),
        item("mnuTestAll", "Testall"), item("Showspeedprofile1", "Show speed profile"),
        item("mnuTiminganalyzer", "Timing analyzer"), item("mnuMonitor", "Monitor")}},
      {"mnuInfo",
       "Info",
       {item("mnuAbout", "About"), item("mnuTipofTheDay", "Tip of the day"), separator(),
        item("mnuViewGandMCode", "Documentation of G- and M-Codes"),
        item("mnuManual", "Documentation"), item("mnuReleaseNotes", "Release notes"),
        item("mnuShowDocumenation", "Open common documenation files"), separator(),
        item("mnuCheckForUpdates", "Check for program updates"),
        item("mnuUSBController", "NELVO CNC Controller"), item("mnuConcept", "Concept of NELVO"),
        item("mnuHotkeys", "Hotkeys"), separator(), item("mnuWriteExtIO", "WriteExtIO"),
        item("mnuReadExtIO", "ReadExtIO"), item("mnuTest", "Test")}}};
  return menus;
}

// Most buttons name a menu command, but "tbRedraw" and "tbConnectHandwheel" name commands that
// have no menu entry, so a command can't be assumed to be found in the menu table.
const std::vector<TToolbarDef>& ToolbarTable() {
  static const std::vector<TToolbarDef> toolbars{
      {"tbwStandard",
       "Standard",
       {button("tbExitNelvoDesk", "Exit NelvoDesk", "mnuExit"),
        button("tbOpenCncFile", "Opfen cnc file", "mnuOpenCncFile"),
        button("mnuRedraw", "View cnc file", "mnuViewCNCFile"),
        button("tbImportExcellon", "Import Excellon", "mnuImportDrillFile"),
        button("tbImportHpgl", "Import Hpgl", "G"),
        button("tbRedraw", "Redraw", "tbRedraw"),
        button("tbSimulator", "Simulator", "mnuStartsimulator", "Start Nelvo simulator"),
        button("tbConnectHandwheel", "Handwheel", "tbConnectHandwheel",
               "Connect/Disconnect Handwheel", "tbHandwheel"),
        button("tbProgramProperties", "Program settings", "mnuProgramProperties"),
        button("tbTools", "Tools", "mnuTools"),
        button("tbTurretConfiguration", "Turret configuration", "mnuTurretConfiguration",
               "Configure turret"),
        button("tbHardwareConfiguration", "Hardware configuration",
               "mnuHardwareConfiguration"),
        button("tbComPortSettings", "Serial port settings", "mnuComPortSettings"),
        button("tbContour", "View contour", "mnuContour"),
        button("tbMillingPath", "View path", "mnuMillingPath"),
        button("tbAnimate", "Real time animation", "mnuAnimate"),
        button("tbViewGandMCodes", "View documentation of G- and M-Codes", "mnuViewGandMCode",
               "", "tbViewGandMCodes"),
        button("tbAbout", "Info", "mnuAbout")}},
      {"tbwView",
       "View",
       {button("tbViewISO", "View ISO", "mnuViewISO", "view isometric"),
        button("tbViewTop", "View top", "mnuViewTop"),
        button("tbViewFront", "View front", "mnuViewFront"),
        button("tbViewGround", "View ground", "mnuViewGround", "View bottom"),
        button("tbViewBack", "View back", "mnuViewBack"),
        button("tbViewLeft", "View left", "mnuViewLeft"),
        button("tbViewRight", "View right", "mnuViewRight")}},
      {"tbwZoom",
       "Zoom",
       {button("tbZoomWindow", "Zoom window", "mnuZoomWindow"),
        button("tbZoomAll", "Zoom all", "mnuZoomAll"), button("tbPan", "Pan", "mnuZoomPan"),
        button("tbResize", "Resize", "mnuZoomResize"),
        button("tbRotate", "Rotate", "mnuZoomRotate")}}};
  return toolbars;
}

// The hidden and the checked names don't overlap, so the two loops don't depend on each other. The
// first one reads check marks, though, so a start-up choice has to be checked before this call.
void ApplyDefaultMenuStates(CommandStates& states) {
  // Visibility is written in both cases. With "mnuUseSimulator" checked it becomes visible even if
  // it was hidden before; unchecked, it becomes hidden, and checking it later does not bring it
  // back by itself.
  for (const char* hidden :
       {"MnuImportGerberfileforfile", "mnuSendSpeedprofile", "mnuSimulation",
        "mnuSetdigitaloutput", "Showspeedprofile1", "mnuMonitor", "mnuViewGandMCode",
        "mnuUseSimulator"}) {
    // One that is already checked (the simulator as the start-up choice)
    // stays shown: its check mark is all that tells the state.
    states.SetVisible(hidden, states.Get(hidden).Checked);
  }
  // These are all the entries of the Windows and Toolbars submenus. A new entry there starts
  // unchecked unless it is added here as well.
  for (const char* checked :
       {"mnuGCodeWindow", "mnuControlPanel", "mnuInfoWindow", "mnuViewer",
        "mnuViewStandardToolbar", "mnuViewViewToolBar", "mnuViewZoomToolbar"}) {
    // Unlike the loop above, this doesn't look at the present state, so an earlier value for one
    // of these names is overwritten.
    states.SetChecked(checked, true);
  }
}

}  // namespace nelvo::main
