#include "main/ui/ProgramBlock.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <string>
#include <vector>

#include "main/ui/FrmAbout.h"
#include "main/ui/FrmCnc.h"
#include "main/ui/NelvoApplication.h"
#include "main/ui/MemoWidget.h"
#include "main/ui/WindowSet.h"
#include "platform/ErrorReport.h"
#include "platform/NativePath.h"

namespace nelvo::main {

namespace {
constexpr uint32_t kSplashMs = 500;
}

ProgramBlock::ProgramBlock(QApplication& app, platform::EventLoop& loop, MainContext& context)
    : app_(app), loop_(loop), context_(context) {}

ProgramBlock::~ProgramBlock() {
  platform::SetErrorReportHandler({});
  if (auto* nelvo = dynamic_cast<NelvoApplication*>(&app_)) {
    nelvo->SetExceptionHandler({});
  }
  if (window_) {
    window_->SetWindows(nullptr);
  }
  // The other windows save what is theirs before the main window's exit,
  // so that its one message names what they could not save too.
  std::vector<std::string> failures;
  {
    platform::ReportGatherer gather;
    windows_.reset();
    failures = gather.Take();
  }
  if (window_) {
    window_->AddExitFailures(failures);
  }
  window_.reset();
  splash_.reset();
}

void ProgramBlock::Start(const std::function<void(TTfrmCnc&)>& created) {
  // The about box is the splash: painted at once, since no message is
  // handled before the loop runs.
  splash_ = std::make_unique<TfrmAbout>();
  splash_->btnClose->hide();
  splash_->show();
  splash_->repaint();
  QApplication::setApplicationName("NELVO CNC");
  window_ = std::make_unique<TTfrmCnc>(loop_, context_);
  if (created) {
    created(*window_);
  }
  if (auto* nelvo = dynamic_cast<NelvoApplication*>(&app_)) {
    nelvo->SetExceptionHandler(
        [this](std::exception_ptr error) { window_->Core().errorHandler->Handle(error); });
  }
  // What the logic reports is shown on the user-interface thread.
  platform::SetErrorReportHandler([this](const std::string& text) {
    loop_.Post([this, text] {
      QMessageBox::warning(window_.get(), "NELVO CNC", QString::fromStdString(text));
    });
  });
  windows_ = std::make_unique<WindowSet>(WindowEnvironment{
      loop_, context_.clock, window_->Core().settings.FileName(), platform::ExecutableDir() + "/",
      &window_->Memo()});
  window_->SetWindows(windows_.get());
  // The screen's working area first: without a window manager to honour
  // it, "maximised" alone leaves the window at its smallest size.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window_->setGeometry(screen->availableGeometry());
  window_->showMaximized();
  // A plain wait: no message may be handled before the connect command.
  context_.clock.Pass(kSplashMs);
  splash_.reset();
  if (window_->AutoConnectOnStart()) {
    Invoke(window_->Core().actions.btnConnectClick);
  }
}

int ProgramBlock::Exec() {
  return QApplication::exec();
}

}  // namespace nelvo::main
