#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>

#include "platform/EventLoop.h"

namespace nelvo::platform {

// Drives the program's one EventLoop from Qt's: a single-shot QTimer armed to
// the loop's next due timer after each round, and woken at once when a call
// is posted (from any thread) or a timer changes. So the logic's timers and
// posted calls all run on the Qt thread, between Qt's own events.
class QtEventLoopDriver final : public QObject {
public:
  explicit QtEventLoopDriver(EventLoop& loop, QObject* parent = nullptr);
  ~QtEventLoopDriver() override;
  QtEventLoopDriver(const QtEventLoopDriver&) = delete;
  QtEventLoopDriver& operator=(const QtEventLoopDriver&) = delete;

  // Milliseconds until the armed round, -1 when nothing is due.
  int ArmedInMs() const;

private:
  void round();
  void arm();

  EventLoop& loop_;
  QTimer timer_;
  // One queued wake-up at a time, however often workers post.
  std::atomic<bool> wakeQueued_{false};
};

}  // namespace nelvo::platform
