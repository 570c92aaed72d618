/*
 * Runs the setup commands' questions as modal dialogs over the owner window and hands back what
 * the operator entered. The Ask calls block until their dialog closes and change the caller's
 * values only when it was confirmed. Tool changes go through a queue instead: OpenToolChange
 * returns at once, a zero timer starts openWaiting, and that shows one dialog after another and
 * passes each outcome to the request's callback.
 */
#include "main/ui/QtSetupPort.h"

#include <QMessageBox>
#include <QTimer>

#include "core/CToolList.h"
#include "import/ui/QtText.h"
#include "machine/settings/CncParams.h"
#include "main/ui/dlgToolChange.h"
#include "panels/ui/dlgNextCancel.h"
#include "panels/ui/dlgToolSel.h"
#include "panels/ui/frmXYZCorrection.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

}  // namespace

bool QtSetupPort::AskWorkZero(const std::string& axisLetter, int32_t& workPiece,
                              std::string& valueText) {
  panels::TfrmXYZCorrection dialog(&owner_);
  dialog.lblCorrectionCoordinate->setText(import::Q(axisLetter));
  dialog.edCorrectionFactor->setText(import::Q(valueText));
  dialog.SetWorkPieceNumber(workPiece);
  dialog.exec();
  // No row chosen (an active work piece the list lacks) counts as Cancel.
  if (dialog.DlgResult != "OK" || dialog.WorkPieceNumber() < 0) {
    return false;
  }
  workPiece = dialog.WorkPieceNumber();
  valueText = dialog.edCorrectionFactor->text().toStdString();
  return true;
}

bool QtSetupPort::AskTool(const machine::TCncParams& params, int32_t& tool) {
  panels::TdlgToolSel dialog(&owner_);
  const core::TCToolList* tools = params.ToolList();
  dialog.LoadTools(tools != nullptr ? tools->Count() : 0, params);
  // Accepting with no row selected (a negative index) counts as Cancel, so tool is never set below
  // 0.
  if (dialog.exec() != QDialog::Accepted || dialog.SelectedRow() < 0) {
    return false;
  }
  tool = dialog.SelectedRow();
  return true;
}

void QtSetupPort::ShowInformation(const std::string& text) {
  QMessageBox::information(&owner_, import::Q(platform::tr("Information")), import::Q(text));
}

bool QtSetupPort::AskNextCancel(const std::vector<std::string>& lines) {
  panels::TdlgNextCancel dialog(&owner_);
  dialog.lblTool->setPlainText(MemoText(lines));
  return dialog.exec() == QDialog::Accepted;
}

void QtSetupPort::SetToolChangeDialog(TdlgToolChange* dialog) {
  // Ends a dialog still on screen before the switch; its exec() then returns as rejected and the
  // request is answered with false.
  CloseToolChange();
  shared_ = dialog;
}

TdlgToolChange& QtSetupPort::ToolChangeDialog() {
  if (shared_ != nullptr) {
    return *shared_;
  }
  if (toolChange_ == nullptr) {
    toolChange_ = new TdlgToolChange(&owner_);
  }
  return *toolChange_;
}

void QtSetupPort::OpenToolChange(std::vector<std::string> lines,
                                 std::function<void(bool)> answer) {
  waiting_.push_back({std::move(lines), std::move(answer)});
  // Only the first request into an idle queue starts a round. With one already waiting the timer
  // is set, and while open_ is true the running loop picks up the new entry itself.
  if (!open_ && waiting_.size() == 1) {
    queueOpening();
  }
}

// From Qt's queue, outside the event loop's round: its timers, the
// controller's among them, go on firing while the dialog is open.
void QtSetupPort::queueOpening() {
  QTimer::singleShot(0, &queue_, [this] { openWaiting(); });
}

void QtSetupPort::openWaiting() {
  // An answer that raises leaves the rest for the next round.
  struct Done {
    QtSetupPort& port;
    // Runs on a normal end and on an exception alike. If open_ stayed true after a throw, later
    // requests would be queued but not shown.
    ~Done() {
      port.open_ = false;
      if (!port.waiting_.empty()) {
        port.queueOpening();
      }
    }
  } done{*this};
  open_ = true;
  while (!waiting_.empty()) {
    // Moved out and popped before exec(): requests may be appended while the dialog is open, and
    // one whose answer throws must not be shown again.
    Request request = std::move(waiting_.front());
    waiting_.pop_front();
    TdlgToolChange& dialog = ToolChangeDialog();
    dialog.SetLines(request.lines);
    request.answer(dialog.exec() == QDialog::Accepted);
  }
}

void QtSetupPort::CloseToolChange() {
  for (TdlgToolChange* dialog : {shared_, toolChange_}) {
    if (dialog != nullptr && dialog->isVisible()) {
      dialog->close();
    }
  }
}

}  // namespace nelvo::main
