#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace nelvo::platform {

// A worker thread in the classic style: a subclass overrides Execute and
// polls Terminated. Destroying a thread that still runs asks it to terminate
// and joins it. Because a base destructor runs after the subclass is gone, a
// subclass whose Execute uses its own members should be held in a ThreadPtr
// (made by NewThread), which terminates and joins before any part of the
// object goes; a subclass kept otherwise calls TerminateAndWait in its own
// destructor.
class Thread {
public:
  explicit Thread(bool createSuspended = true) : createSuspended_(createSuspended) {}
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool CreateSuspended() const { return createSuspended_; }

  // Starts Execute on its own thread; raises Exception when it was started
  // before.
  void Start();
  // Asks Execute to end: sets Terminated; Execute decides when.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  // True once Execute has returned (or raised).
  bool Finished() const { return finished_.load(); }
  bool Started() const { return started_.load(); }

  // Waits until Execute has ended and returns ReturnValue; at once when the
  // thread never started or when Execute itself calls it.
  int WaitFor();
  // Waits at most timeout; true when Execute has ended (then joined).
  bool WaitFor(std::chrono::milliseconds timeout);
  void TerminateAndWait();

  int ReturnValue() const { return returnValue_.load(); }
  // What Execute raised, if anything: a worker never takes the program down.
  std::exception_ptr FatalException() const;

protected:
  virtual void Execute() = 0;
  // Called on the thread that calls Terminate, after the flag is set, so a
  // worker waiting on something can be woken.
  virtual void TerminatedSet() {}
  void SetReturnValue(int value) { returnValue_ = value; }

  std::atomic<bool> terminated_{false};

private:
  void run();
  bool mayWait() const;

  const bool createSuspended_;
  std::thread worker_;
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> returnValue_{0};
  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::exception_ptr fatal_;
};

// Owns a thread and ends it before destroying it.
struct ThreadDeleter {
  void operator()(Thread* thread) const;
};
template <class T>
using ThreadPtr = std::unique_ptr<T, ThreadDeleter>;

// Makes a thread subclass and starts it unless it was created suspended.
template <class T, class... Args>
ThreadPtr<T> NewThread(Args&&... args) {
  ThreadPtr<T> thread(new T(std::forward<Args>(args)...));
  if (!thread->CreateSuspended()) {
    thread->Start();
  }
  return thread;
}

// Sleeps the calling thread for ms milliseconds of real time.
void Sleep(uint32_t ms);

}  // namespace nelvo::platform
