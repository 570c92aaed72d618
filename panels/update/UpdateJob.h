#pragma once

#include <functional>
#include <utility>

#include "platform/Thread.h"

namespace nelvo::panels {

// One check or download of the updater on a thread of its own, so the
// window stays responsive during a transfer. Cancelling is the updater's
// business (its cancel request aborts the transfer); the job just runs.
class TUpdateJob : public platform::Thread {
public:
  explicit TUpdateJob(std::function<void()> job) : Thread(false), job_(std::move(job)) {}

protected:
  void Execute() override { job_(); }

private:
  std::function<void()> job_;
};

}  // namespace nelvo::panels
