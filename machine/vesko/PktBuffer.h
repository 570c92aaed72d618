#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "machine/vesko/FpgaFormat.h"

namespace nelvo::machine {

// One packet of the sequence stream, [type][data length][data].
class TPktCmd {
public:
  static constexpr uint8_t kMaxData = TPKT_DATA_SIZE - 2;

  // At most 32 data bytes (else "Data length out Of bounds"), taken from the
  // first DataLen bytes of Data, which must hold them.
  TPktCmd(uint8_t Cmd, uint8_t DataLen, std::span<const uint8_t> Data);

  // The whole length, data length + 2.
  uint8_t DataLen() const { return mDataLen; }
  std::span<const uint8_t> Bytes() const { return std::span(mData).first(mDataLen); }

private:
  std::array<uint8_t, TPKT_DATA_SIZE> mData{};
  uint8_t mDataLen = 0;
};

// The packets waiting for room in the board's FIFO, first in first out. They
// leave in blocks of whole packets laid end to end; a packet is never split.
class TPktBuffer {
public:
  TPktBuffer() = default;
  TPktBuffer(const TPktBuffer&) = delete;
  TPktBuffer& operator=(const TPktBuffer&) = delete;

  // A packet without data is not queued.
  void Add(uint8_t cmd, uint8_t DataLen, std::span<const uint8_t> Data);
  // The whole length of the first packet, 0 when empty.
  int NextPktLen() const;
  // The first packet's bytes into Data (at least its length), removed; its
  // length, -1 when empty.
  int Get(int& DataLen, std::span<uint8_t> Data);
  // As many whole packets from the front as fit MaxBlockLen bytes (and
  // Data); BlockLen 0 when none. Result 0.
  int GetBlock(int MaxBlockLen, int& BlockLen, std::span<uint8_t> Data);
  void Clear();

  size_t Count() const { return mCmdList.size(); }
  bool Empty() const { return mCmdList.empty(); }
  // Bytes of all queued packets.
  size_t Size() const { return mBytes; }

private:
  std::deque<std::unique_ptr<TPktCmd>> mCmdList;
  size_t mBytes = 0;
};

}  // namespace nelvo::machine
