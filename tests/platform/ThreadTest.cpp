/*
 * Exercises the life of a Thread: start, polite termination, waiting, destruction and a failure
 * inside Execute. The workers loop until Terminated() holds, and the tests watch them through
 * atomic counters, since both threads touch these at the same time.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/Exceptions.h"

namespace nelvo::platform {
namespace {

// Counts rounds until it is asked to terminate, then returns the count.
class CountingThread : public Thread {
public:
  explicit CountingThread(bool createSuspended, std::atomic<int>* alive = nullptr)
      : Thread(createSuspended), alive_(alive) {}
  std::atomic<int> rounds{0};

protected:
  void Execute() override {
    // The counter lives outside the object, so a test can still read it after the thread object is
    // gone.
    if (alive_ != nullptr) {
      ++*alive_;
    }
    while (!Terminated()) {
      ++rounds;
      Sleep(1);
    }
    SetReturnValue(rounds > 0 ? 7 : -1);
    if (alive_ != nullptr) {
      --*alive_;
    }
  }

private:
  std::atomic<int>* alive_;
};

TEST(ThreadTest, ARunningThreadEndsOnTerminateAndReturnsItsValue) {
  auto thread = NewThread<CountingThread>(false);
  EXPECT_TRUE(thread->Started());
  // Waiting for a round makes sure that Execute is in its loop and will return 7, not -1.
  while (thread->rounds == 0) {
    Sleep(1);
  }
  EXPECT_FALSE(thread->Finished());
  // A timed wait answers whether the thread has finished; without a limit WaitFor returns the
  // thread's value.
  EXPECT_FALSE(thread->WaitFor(std::chrono::milliseconds(1)));
  thread->Terminate();
  EXPECT_TRUE(thread->Terminated());
  EXPECT_EQ(thread->WaitFor(), 7);
  EXPECT_TRUE(thread->Finished());
  EXPECT_TRUE(thread->WaitFor(std::chrono::milliseconds(0)));
  EXPECT_THROW(thread->Start(), Exception);
}

TEST(ThreadTest, ASuspendedThreadRunsOnlyAfterStart) {
  CountingThread thread(true);
  EXPECT_FALSE(thread.Started());
  // Waiting for a thread that was never started must return 0 at once instead of blocking.
  EXPECT_EQ(thread.WaitFor(), 0);
  thread.Start();
  thread.TerminateAndWait();
  EXPECT_TRUE(thread.Finished());
}

// Uses nothing of its own object, so even the base destructor may end it.
class StatelessThread : public Thread {
public:
  // Static, because the base destructor runs when the derived part of the object is already
  // destroyed.
  static inline std::atomic<int> alive{0};

protected:
  void Execute() override {
    ++alive;
    while (!Terminated()) {
      Sleep(1);
    }
    --alive;
  }
};

TEST(ThreadTest, DestroyingARunningThreadEndsItFirst) {
  std::atomic<int> alive{0};
  {
    // Execute uses rounds and alive_, so the thread has to end before these members are destroyed.
    auto owned = NewThread<CountingThread>(false, &alive);
    while (alive == 0) {
      Sleep(1);
    }
  }
  EXPECT_EQ(alive, 0);
  {
    StatelessThread plain;
    plain.Start();
    while (StatelessThread::alive == 0) {
      Sleep(1);
    }
  }
  EXPECT_EQ(StatelessThread::alive, 0);
}

class FailingThread : public Thread {
protected:
  void Execute() override { throw std::runtime_error("worker failed"); }
};

TEST(ThreadTest, AnExceptionInExecuteIsKeptNotFatal) {
  FailingThread thread;
  thread.Start();
  thread.WaitFor();
  // Rethrowing a null exception pointer is undefined, so the test stops here if nothing was kept.
  ASSERT_TRUE(thread.FatalException());
  EXPECT_THROW(std::rethrow_exception(thread.FatalException()), std::runtime_error);
}

}  // namespace
}  // namespace nelvo::platform
