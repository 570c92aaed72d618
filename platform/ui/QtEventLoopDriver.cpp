#include "platform/ui/QtEventLoopDriver.h"

#include <algorithm>
#include <limits>

namespace nelvo::platform {

QtEventLoopDriver::QtEventLoopDriver(EventLoop& loop, QObject* parent)
    : QObject(parent), loop_(loop) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { round(); });
  loop_.SetWakeNotifier([this] {
    if (!wakeQueued_.exchange(true)) {
      QMetaObject::invokeMethod(
          this,
          [this] {
            wakeQueued_ = false;
            timer_.start(0);
          },
          Qt::QueuedConnection);
    }
  });
  timer_.start(0);
}

QtEventLoopDriver::~QtEventLoopDriver() {
  loop_.SetWakeNotifier({});
}

int QtEventLoopDriver::ArmedInMs() const {
  return timer_.isActive() ? timer_.remainingTime() : -1;
}

void QtEventLoopDriver::round() {
  // The loop hands what a call raises to its error handler; without one it
  // raises here and Qt's notify sees it, after the loop has been re-armed.
  struct Rearm {
    QtEventLoopDriver* driver;
    ~Rearm() { driver->arm(); }
  } rearm{this};
  loop_.ProcessDue();
}

void QtEventLoopDriver::arm() {
  const auto next = loop_.NextDue();
  if (!next) {
    timer_.stop();
    return;
  }
  const uint64_t now = loop_.GetClock().TickCount();
  const uint64_t wait = *next > now ? *next - now : 0;
  timer_.start(static_cast<int>(std::min<uint64_t>(wait, std::numeric_limits<int>::max())));
}

}  // namespace nelvo::platform
