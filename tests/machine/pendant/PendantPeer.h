#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "machine/protocol/SerialFrame.h"
#include "tests/machine/support/PtyPair.h"

namespace nelvo::test {

// Plays the pendant on the master end of a pty: it reads each request
// frame whole, keeps it as it came off the line, and answers per command in
// the form the test chose, good or damaged in one way.
class PendantPeer {
public:
  using Bytes = std::vector<uint8_t>;

  enum class Form {
    Good,
    BadStart,   // 0x23 for 0x24
    BadLength,  // length byte one too high
    BadCrc,
    BadCode,   // another command code, checked correctly
    BadCount,  // another data length, checked correctly
    Short,     // the last byte missing
    Silent,
  };

  explicit PendantPeer(const PtyPair& pty)
      : pty_(pty), thread_([this](std::stop_token stop) { Run(stop); }) {}
  ~PendantPeer() { thread_.request_stop(); }
  PendantPeer(const PendantPeer&) = delete;
  PendantPeer& operator=(const PendantPeer&) = delete;

  // The standing answer to a command: its reply data and form.
  void Answer(uint8_t command, Bytes data, Form form = Form::Good) {
    std::lock_guard lock(mutex_);
    answers_[command] = {std::move(data), form};
  }
  // The form, with zeros of the command's reply length as data.
  void Answer(uint8_t command, Form form) {
    std::lock_guard lock(mutex_);
    answers_[command] = {std::nullopt, form};
  }
  // How commands without an answer of their own are answered.
  void AnswerOthers(Form form) {
    std::lock_guard lock(mutex_);
    others_ = form;
  }

  // Replies of its own to the requests pick returns data for; the standing
  // answers for the others.
  void AnswerBy(std::function<std::optional<Bytes>(const Bytes& request)> pick) {
    std::lock_guard lock(mutex_);
    pick_ = std::move(pick);
  }

  // Every request frame so far, as it came.
  std::vector<Bytes> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The command codes of the requests so far.
  std::vector<uint8_t> Commands() const {
    std::vector<uint8_t> codes;
    for (const Bytes& r : Requests()) {
      codes.push_back(r[3]);
    }
    return codes;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

  // The reply a pendant gives to command with data, in the form given.
  static Bytes Reply(uint8_t command, const Bytes& data, Form form) {
    Bytes payload{command, static_cast<uint8_t>(data.size())};
    payload.insert(payload.end(), data.begin(), data.end());
    if (form == Form::BadCode) {
      payload[0] = static_cast<uint8_t>(command + 1);
    }
    if (form == Form::BadCount) {
      payload[1] = static_cast<uint8_t>(data.size() + 1);
    }
    Bytes frame = machine::protocol::buildFrame(payload);
    switch (form) {
      case Form::BadStart:
        frame[0] = 0x23;
        break;
      case Form::BadLength:
        frame[2] = static_cast<uint8_t>(frame[2] + 1);
        break;
      case Form::BadCrc:
        frame.back() ^= 0x5A;
        break;
      case Form::Short:
        frame.pop_back();
        break;
      default:
        break;
    }
    return frame;
  }

private:
  struct Scripted {
    std::optional<Bytes> data;
    Form form;
  };

  // The reply data length the command is answered with.
  static size_t ReplyLength(uint8_t command, const Bytes& request) {
    switch (command) {
      case 200:
        return 13;
      case 201:
        return 5 * size_t{request.size() > 5 ? request[5] : 0u} + 2;
      case 207:
      case 209:
        return 1;
      case 208:
        return 42;
      case 210:
        return 9;
      case 211:
        return 4;
      case 213:
      case 214:
        return 38;
      case 215:
        return 3;
      default:
        return 0;
    }
  }

  std::optional<uint8_t> Next(const std::stop_token& stop) { return pty_.NextByte(stop); }

  void Run(const std::stop_token& stop) {
    for (;;) {
      std::optional<uint8_t> byte = Next(stop);
      if (!byte) {
        return;
      }
      if (*byte != machine::protocol::kFrameStart) {
        continue;
      }
      Bytes request{*byte};
      // service, length, then length + 1 bytes: command, n, data, check byte
      for (size_t i = 0; i < 2 || request.size() < size_t{request[2]} + 4; ++i) {
        byte = Next(stop);
        if (!byte) {
          return;
        }
        request.push_back(*byte);
      }
      Answer(request);
    }
  }

  void Answer(const Bytes& request) {
    const uint8_t command = request[3];
    Bytes reply;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      if (pick_) {
        if (const std::optional<Bytes> data = pick_(request)) {
          reply = Reply(command, *data, Form::Good);
        }
      }
    }
    if (!reply.empty()) {
      pty_.Write(reply);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      const auto found = answers_.find(command);
      const Scripted scripted = found != answers_.end() ? found->second : Scripted{{}, others_};
      if (scripted.form == Form::Silent) {
        return;
      }
      const Bytes data = scripted.data.value_or(Bytes(ReplyLength(command, request), 0));
      reply = Reply(command, data, scripted.form);
    }
    pty_.Write(reply);
  }

  const PtyPair& pty_;
  std::function<std::optional<Bytes>(const Bytes& request)> pick_;
  mutable std::mutex mutex_;
  std::map<uint8_t, Scripted> answers_;
  Form others_ = Form::Good;
  std::vector<Bytes> requests_;
  std::jthread thread_;
};

}  // namespace nelvo::test
