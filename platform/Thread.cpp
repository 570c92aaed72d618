/*
 * Runs Execute on a worker thread and lets others ask it to stop and wait for its end. The mutex
 * guards worker_ and fatal_ and pairs with the condition variable that announces finished_. A
 * thread starts at most once, since started_ is never reset.
 */
#include "platform/Thread.h"

#include "platform/Exceptions.h"

namespace nelvo::platform {

Thread::~Thread() {
  TerminateAndWait();
  // Only when a thread is destroyed by its own Execute: never std::terminate.
  if (worker_.joinable()) {
    worker_.detach();
  }
}

void Thread::Start() {
  std::lock_guard lock(mutex_);
  if (started_) {
    throw Exception("Cannot call Start on a running or terminated thread");
  }
  started_ = true;
  worker_ = std::thread([this] { run(); });
}

void Thread::run() {
  try {
    Execute();
  } catch (...) {
    std::lock_guard lock(mutex_);
    fatal_ = std::current_exception();
  }
  {
    // Set under the mutex so that a waiter cannot miss the change between testing finished_ and
    // going to sleep.
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finishedChanged_.notify_all();
}

void Thread::Terminate() {
  terminated_ = true;
  TerminatedSet();
}

// The caller holds mutex_. A worker waiting for itself would never wake, so it is turned away
// here.
bool Thread::mayWait() const {
  return started_ && worker_.get_id() != std::this_thread::get_id();
}

int Thread::WaitFor() {
  std::unique_lock lock(mutex_);
  if (mayWait()) {
    finishedChanged_.wait(lock, [this] { return finished_.load(); });
    if (worker_.joinable()) {
      // Joining with the mutex held cannot deadlock, as run takes it no more once finished_ is
      // set. The joinable test lets several callers wait, one of them joining.
      worker_.join();
    }
  }
  return returnValue_;
}

bool Thread::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!mayWait()) {
    return finished_ || !started_;
  }
  if (!finishedChanged_.wait_for(lock, timeout, [this] { return finished_.load(); })) {
    return false;
  }
  if (worker_.joinable()) {
    worker_.join();
  }
  return true;
}

void Thread::TerminateAndWait() {
  Terminate();
  WaitFor();
}

std::exception_ptr Thread::FatalException() const {
  std::lock_guard lock(mutex_);
  return fatal_;
}

void ThreadDeleter::operator()(Thread* thread) const {
  thread->TerminateAndWait();
  delete thread;
}

void Sleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace nelvo::platform
