#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "core/AppDataDir.h"
#include "machine/serial/CommPortDriver.h"
#include "machine/vesko/FpgaFormat.h"
#include "machine/vesko/VeskoRecords.h"
#include "platform/Clock.h"

namespace nelvo::test {

// The Vesko board behind the transport, in place of the serial line: the
// port still opens a real terminal (a pty linked as the port name), but every
// exchange is answered here. It records the frames, acknowledges commands,
// answers identity and status, tracks the bytes in its FIFO and integrates
// every motion packet exactly as the board does. Per command it can stay
// silent or echo the wrong code.
class FakeBoard : public machine::TCommPortDriver {
public:
  using Bytes = std::vector<uint8_t>;
  enum class Answer { Normal, Silent, WrongEcho };
  struct Packet {
    uint8_t type;
    Bytes data;
  };

  explicit FakeBoard(const platform::Clock& clock = platform::CurrentClock())
      : TCommPortDriver(core::AppDataDir()), mClock(clock) {
    status.ProcessingState = 0;
  }

  int SendReceivePacket(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                        int& ReceiveLength, int, int) override {
    const int expected = ReceiveLength;
    ReceiveLength = 0;
    if (!Connected()) {
      return machine::comERR_WRITEFILE;
    }
    const Bytes frame(SendData.begin(), SendData.end());
    frames.push_back(frame);
    times.push_back(mClock.TickCount());
    replyLengths.push_back(expected);
    const uint8_t cmd = frame.at(2);
    const auto found = answers.find(cmd);
    const Answer answer = found == answers.end() ? Answer::Normal : found->second;
    if (answer == Answer::Silent) {
      return machine::comERR_RECEIVEDATA_TO;
    }
    Bytes reply = Reply(cmd, Bytes(frame.begin() + 4, frame.end()));
    if (answer == Answer::WrongEcho) {
      reply[0] = static_cast<uint8_t>(reply[0] + 1);
    }
    if (onFrame) {
      onFrame(frame);
    }
    if (reply.size() < static_cast<size_t>(expected)) {
      return machine::comERR_RECEIVEDATA_TO;
    }
    std::copy_n(reply.begin(), expected, ReceiveData.begin());
    ReceiveLength = expected;
    return machine::comOK;
  }

  // Frames with this command code, in order.
  std::vector<Bytes> FramesOf(uint8_t cmd) const {
    std::vector<Bytes> out;
    for (const Bytes& f : frames) {
      if (f.at(2) == cmd) {
        out.push_back(f);
      }
    }
    return out;
  }
  std::vector<Packet> PacketsOf(uint8_t type) const {
    std::vector<Packet> out;
    for (const Packet& p : packets) {
      if (p.type == type) {
        out.push_back(p);
      }
    }
    return out;
  }
  std::vector<machine::TAdpkt> Motions() const {
    std::vector<machine::TAdpkt> out;
    for (const Packet& p : PacketsOf(machine::sCMD_SEQ_MOTION)) {
      out.push_back(machine::TAdpkt::FromBytes(p.data));
    }
    return out;
  }

  std::vector<Bytes> frames;
  std::vector<uint64_t> times;    // tick of each frame
  std::vector<int> replyLengths;  // the reply length each frame asked for
  std::vector<Packet> packets;    // every packet of every block, in order
  std::map<uint8_t, Answer> answers;
  std::array<int64_t, 4> position{};  // position units
  uint32_t bufCount = 0;              // bytes in the FIFO
  bool drains = true;                 // the FIFO runs empty before each status
  uint8_t axesReported = 3;
  machine::TVeskoControllerDataRec status;  // the status besides positions and BufCount
  std::function<void(const Bytes& frame)> onFrame;

private:
  Bytes Reply(uint8_t cmd, const Bytes& data) {
    if (cmd == machine::rCMD_GET_DEVICE_INFO) {
      machine::TVeskoDeviceContextInfo info;
      info.Cmd = cmd;
      info.ID = {'V', 'E'};
      info.Version = {1, 2};
      info.AxesCount = axesReported;
      info.MainClockRate = 50000000;
      info.SQFifoBufSize = 16384;
      const auto bytes = info.Bytes();
      return Bytes(bytes.begin(), bytes.end());
    }
    if (cmd == machine::rCMD_READ_CONTROLLER_INFO) {
      if (drains) {
        bufCount = 0;
      }
      machine::TVeskoControllerDataRec rec = status;
      rec.Cmd = cmd;
      rec.DataLen = 78;
      rec.BufCount = bufCount;
      for (size_t i = 0; i < 4; ++i) {
        rec.Axis[i].Position = position[i];
      }
      const auto bytes = rec.Bytes();
      return Bytes(bytes.begin(), bytes.end());
    }
    if (cmd == machine::sCMD_SEQ_MOTION) {
      Take(data);
      bufCount += static_cast<uint32_t>(data.size());
      return Bytes{cmd,
                   4,
                   static_cast<uint8_t>(bufCount),
                   static_cast<uint8_t>(bufCount >> 8),
                   static_cast<uint8_t>(bufCount >> 16),
                   static_cast<uint8_t>(bufCount >> 24)};
    }
    return Bytes{cmd, 2, 0, 0};
  }

  void Take(const Bytes& block) {
    for (size_t at = 0; at + 2 <= block.size();) {
      Packet p{block[at], Bytes(block.begin() + static_cast<long>(at) + 2,
                                block.begin() + static_cast<long>(at) + 2 + block[at + 1])};
      at += 2 + block[at + 1];
      if (p.type == machine::sCMD_SEQ_MOTION) {
        const auto m = machine::TAdpkt::FromBytes(p.data);
        for (size_t i = 0; i < 4; ++i) {
          position[i] += machine::PacketTravel(machine::VelTypeToVelocity(m.Velocity[i]),
                                               m.Acceleration[i], m.time);
        }
      }
      packets.push_back(std::move(p));
    }
  }

  const platform::Clock& mClock;
};

}  // namespace nelvo::test
