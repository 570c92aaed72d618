/*
 * Runs the parser check over the program folder when mnuTestAll is chosen. The click handler joins
 * the compare window's session and hooks with an interpreter check that is given this object,
 * whose other methods load a file, pump events and manage the second run's progress window. The
 * compare window is lent through SetCompareWindow, and without one the command does nothing.
 */
#include "main/ui/ParserCheckWiring.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include "core/MessageLogger.h"
#include "import/ui/QtText.h"
#include "interpreter/CncProcessor.h"
#include "machine/settings/CncParams.h"
#include "main/CoreObjects.h"
#include "main/parsercheck/ParserCheckRun.h"
#include "main/ui/FrmParserOutputCompare.h"
#include "main/ui/MainMenus.h"
#include "panels/ModalResult.h"
#include "panels/ui/FrmProcessingProgress.h"
#include "platform/Translate.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

namespace {

}  // namespace

ParserCheckWiring::ParserCheckWiring(Links links) : links_(std::move(links)) {
  links_.menus.SetHandler("mnuTestAll", [this] { mnuTestAllClick(); });
}

ParserCheckWiring::~ParserCheckWiring() {
  SetCompareWindow(nullptr);
}

void ParserCheckWiring::SetCompareWindow(TfrmParserOutputCompare* window) {
  // The old window's callback is cleared before the switch, since it captures this object; the
  // destructor uses the same path by passing null.
  if (compare_ != nullptr) {
    compare_->OnBusyChanged = {};
  }
  compare_ = window;
  if (compare_ != nullptr) {
    compare_->OnBusyChanged = [this](bool busy) { showBusy(busy); };
  }
}

void ParserCheckWiring::showBusy(bool busy) {
  links_.core.commands.SetEnabled("mnuTestAll", !busy);
}

void ParserCheckWiring::mnuTestAllClick() {
  if (compare_ == nullptr || compare_->Busy() || links_.core.loader->isLoading()) {
    return;
  }
  CoreObjects& core = links_.core;
  // Locals are destroyed in reverse order, so on return or exception the compare window is freed
  // first and the loader's hold ends last.
  ProgramLoader::THold hold(*core.loader);
  compare_->SetBusy(true);
  // The run's end frees the compare window whatever ended it.
  struct TBusyEnd {
    TfrmParserOutputCompare& window;
    ~TBusyEnd() { window.SetBusy(false); }
  } busyEnd{*compare_};

  platform::TMemoSink& memo = core.memo;
  TInterpreterCheck check(*core.Proc, *core.mLAHBuffer, *this,
                          [&memo](const std::string& line) { memo.addLine(line); });
  TParserCheckRun::THooks hooks;
  hooks.compare = compare_->CompareHooks();
  hooks.info = hooks.compare.info;
  hooks.showMessage = [this](const std::string& text) {
    QMessageBox::information(&links_.window, import::Q(links_.core.cApplicationNameAndVersion), import::Q(text));
  };
  hooks.showCompareWindow = [this] { compare_->show(); };
  hooks.closeCompareWindow = [this] { compare_->close(); };
  TParserCheckRun run(compare_->Session(), check, std::move(hooks));
  run.Run(links_.programFolder, links_.appDataFolder, TReportTime::Now());
}

int32_t ParserCheckWiring::ProcessFile(const std::string& file) {
  return links_.core.loader->ProcessFile(file, [this](const std::string& text) {
    QMessageBox::critical(&links_.window, import::Q(platform::tr("Error")), import::Q(text));
  });
}

void ParserCheckWiring::ProcessEvents() {
  // Clicks are handled here too; the Busy test in mnuTestAllClick turns away a second start during
  // a run.
  QCoreApplication::processEvents();
}

void ParserCheckWiring::ShowSecondRun() {
  const core::TMessageLogger& log = links_.core.Proc->LogStack();
  // Assigning destroys a progress window left from before. The warning and error counts below are
  // read once, as the window opens.
  progress_ = std::make_unique<panels::TfrmProcessingProgress>(&links_.window);
  progress_->chkCloseAfterProcessing->setChecked(links_.core.CNCparams->CloseAfterCompilation());
  progress_->SetProgress(0);
  progress_->lblWarnings->setText(
      import::Q(platform::tr(" Warnings: ") + std::to_string(log.WarningCount())));
  progress_->lblErrors->setText(import::Q(platform::tr(" Errors: ") + std::to_string(log.ErrorCount())));
  // Set before show, because changing window flags hides a widget that is already visible.
  progress_->setWindowFlag(Qt::WindowStaysOnTopHint);
  progress_->show();
}

bool ParserCheckWiring::SecondRunCancelled() {
  // With no progress window the answer is false, so the run counts as not cancelled.
  return progress_ && progress_->modalResult() == panels::mrCancel;
}

void ParserCheckWiring::CloseSecondRun() {
  if (progress_) {
    progress_->hide();
    progress_.reset();
  }
}

void ParserCheckWiring::ShowErrorStop(const std::string& file) {
  if (progress_) {
    // Only hidden, not released: SecondRunCancelled can still read its result until CloseSecondRun
    // drops it.
    progress_->hide();
  }
  links_.view.core().ViewISO();
  interp::TCncProcessor& proc = *links_.core.Proc;
  links_.core.memo.addLine(platform::tr("CAM processor result by processing file ") + file);
  // 49 errors add no note, 50 do.
  if (proc.LogStack().ErrorCount() >= 50) {
    links_.core.memo.addLine(platform::tr("Print only first 50 message lines..."));
  }
  links_.core.loadPort.ShowResult(ProgramLoader::ResultLines(proc.LogStack(), true));
}

}  // namespace nelvo::main
