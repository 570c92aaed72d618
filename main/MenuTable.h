#pragma once

#include <string>
#include <vector>

#include "main/CommandStates.h"

namespace nelvo::main {

// One line of a menu: an item, a separator, or the start or end of a submenu.
struct TMenuEntry {
  enum Kind { Item, Separator, SubmenuBegin, SubmenuEnd };
  Kind kind = Item;
  std::string name;     // the command's state name
  std::string caption;  // untranslated
  std::string shortcut;
  bool checkable = false;
  std::string hint;
  // Checkable items of one radio group share its name: one of them is checked.
  std::string group;
};

struct TMenuDef {
  std::string name;
  std::string caption;
  std::vector<TMenuEntry> entries;
};

// A toolbar button: its own name and caption, the command whose handler it
// runs and the command whose state (visible, enabled, checked) it shows.
struct TToolButtonDef {
  std::string name;
  std::string caption;
  std::string hint;
  std::string command;
  std::string state;
};

struct TToolbarDef {
  std::string name;
  std::string caption;
  std::vector<TToolButtonDef> buttons;
};

// The main window's menu bar and toolbars as data, so the Qt side only
// builds what is listed and every caption and shortcut lives here once.
const std::vector<TMenuDef>& MainMenuTable();
// From the left: Standard, View, Zoom.
const std::vector<TToolbarDef>& ToolbarTable();

// The four single-letter view shortcuts that are removed while another
// window is active, in their saved order.
inline constexpr const char* kGuardedShortcutItems[4] = {"mnuZoomPan", "mnuZoomWindow",
                                                         "mnuZoomRotate", "mnuZoomResize"};

// The defined start states the settings file does not decide: the hidden
// items and the checked window and toolbar switches.
void ApplyDefaultMenuStates(CommandStates& states);

}  // namespace nelvo::main
