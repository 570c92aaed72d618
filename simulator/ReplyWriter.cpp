/*
 * Passes reply frames from their senders to a line that may block, through a mutex-guarded queue
 * limited in bytes and one writer thread.
 */
#include "simulator/ReplyWriter.h"

namespace nelvo::sim {

TReplyWriter::TReplyWriter(TByteSink line)
    : mLine(std::move(line)), mThread([this](const std::stop_token& stop) { Run(stop); }) {}

void TReplyWriter::Send(std::span<const std::uint8_t> frame) {
  if (frame.empty() || frame.size() > kCapacity) {
    return;
  }
  {
    const std::lock_guard lock(mMutex);
    // A frame that got this far fits kCapacity on its own, so the loop ends at the latest when the
    // queue is empty, and front() always has a frame.
    while (mBytes + frame.size() > kCapacity) {
      mBytes -= mFrames.front().size();
      mFrames.pop_front();
      ++mDropped;
    }
    mFrames.emplace_back(frame.begin(), frame.end());
    mBytes += frame.size();
  }
  mQueued.notify_one();
}

void TReplyWriter::Stop() {
  if (mThread.joinable()) {
    mThread.request_stop();
    mThread.join();
  }
}

std::uint64_t TReplyWriter::Dropped() const {
  const std::lock_guard lock(mMutex);
  return mDropped;
}

void TReplyWriter::Run(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    std::vector<std::uint8_t> frame;
    {
      std::unique_lock lock(mMutex);
      if (!mQueued.wait(lock, stop, [this] { return !mFrames.empty(); })) {
        return;
      }
      frame = std::move(mFrames.front());
      mFrames.pop_front();
      mBytes -= frame.size();
    }
    // Called without the mutex, so a blocked line does not hold up Send.
    if (mLine) {
      mLine(frame);
    }
  }
}

}  // namespace nelvo::sim
