#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "machine/transport/IODriverBase.h"

namespace nelvo::platform {
class IniFile;
class TMemoSink;
}  // namespace nelvo::platform

namespace nelvo::machine {

class TCommPortDriver;

// The link to the Vesko board: a virtual COM port at 3,000,000 baud. Every
// command goes out as [0x24][0x01][command][N][N data bytes], without check
// byte, and the board answers with exactly as many bytes as the caller names
// in advance; the transport never looks into them.
//
// Results of the forms without reply data are the port's exchange codes (0
// done, 1 send time-out, 2 port closed or write failed, 3 no or short reply
// in time); the reading forms give 0 or -1 and leave the caller's buffer as
// it was on failure. A closed port sends nothing.
//
// The generic requests of the base have no exchange on this link: they fail
// (2) and send nothing.
class TIOEp4MiniDriver : public TIODriverBase {
public:
  static constexpr int std_RET_BYTES = 4;  // reply to a command without data
  static constexpr uint8_t sCMD_SEQ_MOTION = 1;
  static constexpr int kMaxFrameData = 255;     // the frame's length byte
  static constexpr int kMaxBlockBytes = 1024;   // refused with -5 above this
  static constexpr int kDefaultTimeout = 1000;  // ms, to send and to receive
  static constexpr const char* DefaultComPortName = "\\\\.\\COM15";
  static constexpr const char* IniSection = "uIOEp4MiniDriver";
  static constexpr const char* IniKeyComPortName = "ComPortName";

  // The port of the settings folder's COM names, closed.
  TIOEp4MiniDriver();
  explicit TIOEp4MiniDriver(platform::TMemoSink* AMemo);
  // Takes the given port (a test's stand-in for the board), closed.
  explicit TIOEp4MiniDriver(std::unique_ptr<TCommPortDriver> port,
                            platform::TMemoSink* AMemo = nullptr);
  ~TIOEp4MiniDriver() override;

  std::string ComPortName() const;
  // Closes an open port, takes the name, and opens it again when it was open.
  void SetComPort(const std::string& AComPortName);
  void SetProductName(std::string value) { mProductName = std::move(value); }
  TCommPortDriver& CommPort() { return *mIODriver; }

  // The time-outs of every transaction, ms.
  void SetTimeouts(int sendMs, int receiveMs);
  int SendTimeout() const { return mSendTimeout; }
  int ReceiveTimeout() const { return mReceiveTimeout; }

  // Transactions. DataLen bytes of the data go out (more than the span
  // holds, or more than the frame carries, is an ERangeError and nothing is
  // sent).
  int SendRT_CmdSY(uint8_t Cmd, int DataLen, std::span<const uint8_t> data) override;
  int SendRT_CmdSY_RD(uint8_t Cmd, int DataLen, std::span<const uint8_t> SendData,
                      int ReceiveDataLen, std::span<uint8_t> ReceiveData);
  // The base's form: SendData is the command code followed by its data.
  int SendRT_CmdSY_RD(std::span<const uint8_t> SendData, int ReceiveDataLen,
                      std::span<uint8_t> ReceiveData) override;
  // [Command][DataLen][data] as the data of a frame with code Command; at
  // most 253 data bytes.
  int SendSQ_Cmd(uint8_t Command, int DataLen, std::span<const uint8_t> data) override;
  // The same with the motion code 1.
  int SendSQBuf(int DataLen, std::span<const uint8_t> data) override;
  // A ready block of packets under code 1, unchanged; -5 above 1024 bytes.
  int SendSQBuf_RD(int DataLen, std::span<const uint8_t> SendData, int ExpectedReceiveDataLen,
                   std::span<uint8_t> ReceiveData);
  // The base's form: an empty block.
  int SendSQBuf_RD(int ExpectedReceiveDataLen, std::span<uint8_t> ReceiveData) override;
  // Every reply is read inside its transaction: -999.
  int ReadRTBuf(std::span<uint8_t> bytes, int ExpectedLen, int& ReadLen) override;
  int ReadSQBuf(std::span<uint8_t> bytes, int ExpectedLen, int& ReadLen) override;
  int ClearInputBuffers() override { return 0; }

  // Takes the port name without reopening the port; 0.
  int ReadIni(const platform::IniFile& Ini);
  int ReadIni(platform::IniFile& Ini) override;
  int WriteIni(platform::IniFile& Ini) override;

  using TIODriverBase::SendSQBuf;

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay) override;
  void ConnectLink() override;
  void DisconnectLink() override;

private:
  // One frame out and ReceiveLength bytes back, the transport's lock held;
  // the port's exchange code.
  int Transact(uint8_t Cmd, std::span<const uint8_t> data, std::span<uint8_t> reply);
  int ReadingTransact(uint8_t Cmd, std::span<const uint8_t> data, int ReceiveDataLen,
                      std::span<uint8_t> ReceiveData);

  std::unique_ptr<TCommPortDriver> mIODriver;
  std::string mComPortName = DefaultComPortName;
  int mSendTimeout = kDefaultTimeout;
  int mReceiveTimeout = kDefaultTimeout;
};

}  // namespace nelvo::machine
