/*
 * Queues command packets and hands them out whole, oldest first. Add wraps each in a TPktCmd that
 * lays out type, length and data; Get copies the front packet out and removes it, and GetBlock
 * repeats Get while the next one fits. mBytes follows both ends, so the total needs no walk.
 */
#include "machine/vesko/PktBuffer.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace nelvo::machine {

TPktCmd::TPktCmd(uint8_t Cmd, uint8_t DataLen, std::span<const uint8_t> Data) {
  if (DataLen > kMaxData) {
    throw platform::Exception("Data length out Of bounds");
  }
  if (DataLen > Data.size()) {
    throw platform::ERangeError("A packet's data are shorter than its length");
  }
  mData[0] = Cmd;
  mData[1] = DataLen;
  std::copy_n(Data.begin(), DataLen, mData.begin() + 2);
  mDataLen = static_cast<uint8_t>(DataLen + 2);
}

void TPktBuffer::Add(uint8_t cmd, uint8_t DataLen, std::span<const uint8_t> Data) {
  if (DataLen == 0) {
    return;
  }
  mCmdList.push_back(std::make_unique<TPktCmd>(cmd, DataLen, Data));
  mBytes += mCmdList.back()->DataLen();
}

int TPktBuffer::NextPktLen() const {
  return mCmdList.empty() ? 0 : mCmdList.front()->DataLen();
}

int TPktBuffer::Get(int& DataLen, std::span<uint8_t> Data) {
  if (mCmdList.empty()) {
    return -1;
  }
  const auto bytes = mCmdList.front()->Bytes();
  // Checked before the removal, so the packet stays queued when Data is too small.
  if (Data.size() < bytes.size()) {
    throw platform::ERangeError("The buffer cannot hold the packet");
  }
  std::copy(bytes.begin(), bytes.end(), Data.begin());
  DataLen = static_cast<int>(bytes.size());
  mBytes -= bytes.size();
  mCmdList.pop_front();
  return DataLen;
}

int TPktBuffer::GetBlock(int MaxBlockLen, int& BlockLen, std::span<uint8_t> Data) {
  const size_t limit = std::min(static_cast<size_t>(std::max(MaxBlockLen, 0)), Data.size());
  size_t used = 0;
  // Stops at the first packet that does not fit, which keeps the order: with lengths 10, 10, 20
  // and a limit of 30 it takes 20 bytes.
  while (!mCmdList.empty() && used + mCmdList.front()->DataLen() <= limit) {
    int len = 0;
    Get(len, Data.subspan(used));
    used += static_cast<size_t>(len);
  }
  BlockLen = static_cast<int>(used);
  return 0;
}

void TPktBuffer::Clear() {
  mCmdList.clear();
  mBytes = 0;
}

}  // namespace nelvo::machine
