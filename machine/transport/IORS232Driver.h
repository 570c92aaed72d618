#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/serial/ComPortTypes.h"
#include "machine/transport/IODriverBase.h"

namespace nelvo::machine {

class TCommPortDriver;

// The serial link to the ARM7 board and NelvoSim: every payload goes out in
// the frame [0x24][0x01][N][payload][CRC-8], and a reply counts only when it
// is such a frame of the expected length with the right check byte. The
// first failed exchange closes the port and raises the link-error event.
class TIORS232Driver : public TIODriverBase {
public:
  static constexpr uint8_t md_STD = 0;  // raw payloads
  static constexpr uint8_t md_CRC = 1;  // framed payloads, the mode in use

  // The port is created closed with polled reception. aMeDebug is not
  // bound: the caller binds the memo with SetmeDebug. appDataDir holds the
  // ports/ links of COMn names.
  TIORS232Driver(TComPortBaudRate baudrate, const std::string& comport,
                 platform::TMemoSink* aMeDebug, const std::string& appDataDir);
  TIORS232Driver(TComPortBaudRate baudrate, const std::string& comport,
                 platform::TMemoSink* aMeDebug);
  ~TIORS232Driver() override;

  TCommPortDriver& CommPortDriver1() { return *mPort; }
  std::string ConnectFailure() const override;

  // Appends the ports that can be opened; the number of entries in S, -1
  // without a list.
  int GetDeviceList(std::vector<std::string>* S);

  static bool TrapFound(std::span<const uint8_t> buf);
  // Frames 1 to 255 payload bytes into TransmittData; the frame's size.
  static size_t PrepareBuffer(std::span<const uint8_t> data, std::span<uint8_t> TransmittData);

  uint8_t Mode = md_CRC;

protected:
  int Exchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
               int& ReceiveLength, int SendDelay, int ReceiveDelay) override;
  void ConnectLink() override;
  void DisconnectLink() override;
  void ClearInputLink() override;
  int TransferPendingLink() override { return mTransferPending = 0; }

private:
  int FramedExchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                     int ReceiveLength, int SendDelay, int ReceiveDelay);
  int RawExchange(std::span<const uint8_t> SendData, std::span<uint8_t> ReceiveData,
                  int ReceiveLength, int SendDelay, int ReceiveDelay);
  void LinkLost(const std::string& countLine);

  std::string mAppDataDir;
  std::unique_ptr<TCommPortDriver> mPort;
  int mErrorCounter = 0;
};

}  // namespace nelvo::machine
