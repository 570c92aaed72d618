#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "machine/protocol/SerialFrame.h"
#include "platform/Clock.h"
#include "simulator/Simulator.h"
#include "tests/machine/protocol/Hex.h"

namespace nelvo::sim::test {

using machine::protocol::TControllerDataRec;
using machine::protocol::test::Hex;
using machine::protocol::test::ToHex;
using TBytes = std::vector<std::uint8_t>;

inline constexpr const char* kStamp = "Oct 22 2023, 11:05:42";

// Little-endian bytes of a value, for building payloads.
inline void PutLong(TBytes& out, std::int32_t value) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
  }
}
inline void PutWord(TBytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// [code][data length][data].
inline TBytes Payload(std::uint8_t code, const TBytes& data = {}) {
  TBytes payload{code, static_cast<std::uint8_t>(data.size())};
  payload.insert(payload.end(), data.begin(), data.end());
  return payload;
}
inline TBytes Longs(std::initializer_list<std::int32_t> values) {
  TBytes out;
  for (std::int32_t v : values) {
    PutLong(out, v);
  }
  return out;
}

// A simulator on a manual clock whose replies collect in a buffer.
class TSimHarness {
public:
  TSimHarness()
      : sim(
            clock,
            [this](std::span<const std::uint8_t> b) {
              sent.insert(sent.end(), b.begin(), b.end());
            },
            kStamp) {}

  // Sends raw bytes and returns what came back.
  TBytes Raw(const TBytes& bytes) {
    sent.clear();
    sim.receive(bytes);
    return sent;
  }
  // Frames a payload, sends it and returns the reply payload, or nothing
  // when no well-formed frame came back.
  std::optional<TBytes> Send(const TBytes& payload) {
    const TBytes reply = Raw(machine::protocol::buildFrame(payload));
    if (reply.size() < 4) {
      return std::nullopt;
    }
    const auto parsed = machine::protocol::parseReplyFrame(reply, reply.size() - 4);
    if (!parsed) {
      return std::nullopt;
    }
    return TBytes(parsed->begin(), parsed->end());
  }
  // The reply payload, which must exist.
  TBytes Cmd(const TBytes& payload) { return Send(payload).value_or(TBytes{}); }
  TBytes Cmd(const std::string& hex) { return Cmd(Hex(hex)); }

  // A sequence block of the given sub-command bytes.
  TBytes Block(const TBytes& subCommands) {
    TBytes payload{111, static_cast<std::uint8_t>(subCommands.size())};
    payload.insert(payload.end(), subCommands.begin(), subCommands.end());
    return Cmd(payload);
  }

  // Main-loop passes, the clock moving stepMs before each.
  void Passes(int count, std::uint64_t stepMs = 0) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(stepMs);
      sim.runPass();
    }
  }
  // Passes until done() holds or the limit is reached; true when it held.
  template <typename Done>
  bool RunUntil(Done done, int limit, std::uint64_t stepMs = 1) {
    for (int i = 0; i < limit; ++i) {
      if (done()) {
        return true;
      }
      clock.Advance(stepMs);
      sim.runPass();
    }
    return done();
  }

  // The host's run set-up: resolution 1000 nm on every axis, maximum feed
  // and feed override at full scale, automatic mode, then run from pause
  // (the only run that starts the feed ramp).
  void StartAutomatic(std::uint16_t maxFeed = 2000) {
    TBytes resolution{1};
    for (int i = 0; i < 4; ++i) {
      PutLong(resolution, 1000);
    }
    Cmd(Payload(0xBF, resolution));
    Cmd(Payload(0xFC, Word(maxFeed)));
    Cmd("DB 00");
    Cmd(Payload(0xCD, Word(maxFeed)));
    Cmd("D9 00");
    Cmd("DC 00");
  }
  static TBytes Word(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  }

  TBoard& board() { return sim.Board(); }
  TBoardState& state() { return sim.Board().State; }

  platform::ManualClock clock{1000};
  TBytes sent;
  TSimulator sim;
};

}  // namespace nelvo::sim::test
