// The program block of NelvoDesk: the application, the main window, the
// other long-lived windows, auto-connect, and the message loop.
#include <QElapsedTimer>
#include <QMessageBox>

#include <memory>

#include "main/ui/FrmCnc.h"
#include "main/ui/NelvoApplication.h"
#include "main/ui/WindowSet.h"
#include "platform/ErrorReport.h"
#include "platform/Thread.h"
#include "platform/ui/QtEventLoopDriver.h"

int main(int argc, char** argv) {
  using namespace nelvo;
  main::NelvoApplication app(argc, argv);
  // The splash (TfrmAbout) is still to come.
  platform::EventLoop loop;
  platform::QtEventLoopDriver driver(loop);
  // A wait of the user-interface thread keeps the window's messages flowing,
  // so a load's 500 ms rounds never freeze it.
  main::MainContext context{platform::CurrentClock(),
                            [](uint32_t ms) {
                              QElapsedTimer elapsed;
                              elapsed.start();
                              while (elapsed.elapsed() < ms) {
                                QApplication::processEvents(
                                    QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                    static_cast<int>(ms - elapsed.elapsed()));
                              }
                            },
                            [] { QApplication::processEvents(); },
                            {}};
  auto window = std::make_unique<main::TTfrmCnc>(loop, context);
  app.SetExceptionHandler(
      [&window](std::exception_ptr error) { window->Core().errorHandler->Handle(error); });
  // Errors the logic reports are shown on the user-interface thread.
  platform::SetErrorReportHandler([&loop, &window](const std::string& text) {
    loop.Post([&window, text] {
      QMessageBox::warning(window.get(), "NELVO CNC", QString::fromStdString(text));
    });
  });
  main::WindowSet windows;
  window->SetWindows(&windows);
  window->showMaximized();
  platform::Sleep(500);
  if (window->AutoConnectOnStart()) {
    nelvo::main::Invoke(window->Core().actions.btnConnectClick);
  }
  const int result = app.exec();
  platform::SetErrorReportHandler({});
  window->SetWindows(nullptr);
  window.reset();
  return result;
}
