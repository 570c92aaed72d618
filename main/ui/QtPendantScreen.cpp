/*
 * Lets the pendant operate the program's screen: it steers the file picker, answers the tool
 * selection dialog, types keys, presses panel buttons and opens the pendant's own windows.
 * Requests go through the same buttons, menu actions and key events that a user at the screen
 * would use. Targets are looked up at each call, and a missing picker callback, dialog or menu
 * action makes the request do nothing. The test and about windows are modal, so their methods
 * return only after closing.
 */
#include "main/ui/QtPendantScreen.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/AppDataDir.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/ui/FrmHandwheel.h"
#include "machine/pendant/ui/HandwheelAbout.h"
#include "main/MainActions.h"
#include "main/ProgramLoader.h"
#include "main/ui/MainMenus.h"
#include "main/ui/WindowSet.h"
#include "panels/ui/MachineControlDisplay.h"
#include "panels/ui/dlgToolSel.h"

namespace nelvo::main {

namespace {

// The visible tool selection dialog, if one is open.
panels::TdlgToolSel* visibleToolSel() {
  // Qt's list also holds hidden windows, hence the visibility check below; a dialog that was
  // closed but not deleted does not count.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<panels::TdlgToolSel*>(widget);
    if (dialog != nullptr && dialog->isVisible()) {
      return dialog;
    }
  }
  return nullptr;
}

}  // namespace

bool QtPendantScreen::PickerVisible() const {
  // A picker without a visible callback counts as not shown.
  return picker_.visible && picker_.visible();
}

void QtPendantScreen::PickerPrevious() {
  Invoke(picker_.previous);
}

void QtPendantScreen::PickerNext() {
  Invoke(picker_.next);
}

void QtPendantScreen::PickerCancel() {
  Invoke(picker_.cancel);
}

void QtPendantScreen::PickerOk() {
  Invoke(picker_.ok);
}

void QtPendantScreen::ShowPicker() {
  Invoke(picker_.show);
}

bool QtPendantScreen::FileDialogOpen() const {
  return links_.loader.mOpenFileDialogActive;
}

bool QtPendantScreen::ToolSelVisible() const {
  return visibleToolSel() != nullptr;
}

void QtPendantScreen::ToolSelOk() {
  if (panels::TdlgToolSel* dialog = visibleToolSel()) {
    // Goes through the button, so the dialog runs its normal handling, and Qt ignores the click
    // while the button is disabled.
    dialog->btnOk->click();
  }
}

void QtPendantScreen::ToolSelCancel() {
  if (panels::TdlgToolSel* dialog = visibleToolSel()) {
    dialog->btnCancel->click();
  }
}

// Posted, so a modal dialog's own loop delivers them.
void QtPendantScreen::TypeKey(TTypedKey key) {
  struct Typed {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  // Indexed by the value of TTypedKey, so the order must match that enum and a new key needs an
  // entry here. Value 3, for example, gives Backtab, which is sent with Shift as a keyboard would.
  static constexpr Typed kKeys[] = {
      {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},
      {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Backtab, Qt::ShiftModifier},
      {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}};
  const Typed& typed = kKeys[static_cast<int>(key)];
  // The focused widget gets the key; without one it goes to the active window, and to the main
  // window if none is active, so there is always a receiver.
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) {
    target =
        QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : &links_.window;
  }
  // Qt deletes posted events after delivery, so they must be made with new. The press is queued
  // before the release, and both return before the key has taken effect.
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, typed.key, typed.modifiers));
  QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, typed.key, typed.modifiers));
}

void QtPendantScreen::ClickPanel(TPanelButton button) {
  panels::TMachineControlDisplay& p = links_.panel;
  switch (button) {
    case TPanelButton::ToolPos:
      p.BtnToolPosClick();
      break;
    case TPanelButton::R0:
      p.btnR0Click();
      break;
    case TPanelButton::Pause:
      p.btnPauseClick();
      break;
    case TPanelButton::Start:
      p.btnProgramStartClick();
      break;
    case TPanelButton::Stop:
      p.BtnProgramStopClick();
      break;
    case TPanelButton::Restart:
      p.btnRestartClick();
      break;
    case TPanelButton::Spindle:
      p.btnM03Click();
      break;
  }
}

void QtPendantScreen::OpenProgramFile() {
  if (QAction* open = links_.menus.Action("mnuOpenCncFile")) {
    open->trigger();
  }
}

void QtPendantScreen::SetConnectHint(const std::string& hint) {
  if (QAction* connect = links_.menus.Button("tbConnectHandwheel")) {
    connect->setToolTip(QString::fromStdString(hint));
  }
}

void QtPendantScreen::RunTestWindow(const std::string& comPort) {
  QDialog dialog(&links_.window);
  auto* layout = new QVBoxLayout(&dialog);
  // The dialog is the parent and lives on the stack, so the test window is destroyed when this
  // method returns, and its driver can still be read after exec().
  auto* test =
      new machine::TfrmHandwheel(links_.scheduler, links_.clock, {}, core::AppDataDir(), &dialog);
  layout->addWidget(test);
  dialog.setWindowTitle(test->windowTitle());
  // Set before the dialog opens, so the test starts on the caller's port.
  test->HWD().SetComPort(comPort);
  dialog.exec();
  // Closing the dialog does not destroy the test window yet, so its connection is ended here,
  // before its port is handed on.
  test->HWD().DisConnect();
  // The set's pendant window writes its port into the same settings file
  // when the program ends: it takes the port chosen here, or that save
  // would put back the one read at start-up.
  WindowSet* set = links_.windows ? links_.windows() : nullptr;
  if (auto* kept = set != nullptr ? set->Find<machine::TfrmHandwheel>() : nullptr) {
    kept->HWD().SetComPort(test->HWD().ComPort());
  }
}

void QtPendantScreen::ShowAbout() {
  machine::TfrmHandwheelAbout about(&links_.window);
  // The driver is fetched on opening, and null is passed when there is no way to get one.
  about.SetHWD(links_.driver ? links_.driver() : nullptr);
  about.exec();
}

}  // namespace nelvo::main
