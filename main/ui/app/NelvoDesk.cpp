// NelvoDesk: the application, the one event loop of the logic driven by
// Qt's, and the program block.
#include <QElapsedTimer>

#include "main/ui/NelvoApplication.h"
#include "main/ui/ProgramBlock.h"
#include "platform/ui/QtEventLoopDriver.h"

int main(int argc, char** argv) {
  using namespace nelvo;
  main::NelvoApplication app(argc, argv);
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
  main::ProgramBlock block(app, loop, context);
  block.Start();
  return block.Exec();
}
