#pragma once

#include <cstdint>

#include "machine/exec/ExecCmdBase.h"
#include "machine/exec/ExecWords.h"

// Records of inputs and outputs: waiting for inputs, the extended M words
// (M100 wait, M101 limit switches, M102 outputs), the FPGA monitor's
// digital outputs and the auxiliary-axis feed.
namespace nelvo::machine {

// Waits for a digital input pattern; code 100.
class TExecWaitIO : public TExecM {
public:
  TExecWaitIO(TOwner aOwner, std::int32_t aCode, std::uint32_t aMask, std::uint32_t aStartValue,
              std::uint32_t aEndValue)
      : TExecM(aOwner, aCode, 0), mMask(aMask), mStartValue(aStartValue), mEndValue(aEndValue) {}
  TExecKind kind() const override { return TExecKind::WaitIO; }

  std::uint32_t Mask() const { return mMask; }
  std::uint32_t StartValue() const { return mStartValue; }
  std::uint32_t EndValue() const { return mEndValue; }

private:
  std::uint32_t mMask;
  std::uint32_t mStartValue;
  std::uint32_t mEndValue;
};

// The three signed parameters the extended M words and the auxiliary-axis
// record carry.
class TExecParams3 : public TExecCmdBase {
public:
  std::int32_t Param1() const { return mParam1; }
  std::int32_t Param2() const { return mParam2; }
  std::int32_t Param3() const { return mParam3; }

protected:
  TExecParams3(TOwner aOwner, std::int32_t aCode, std::int32_t aParam1, std::int32_t aParam2,
               std::int32_t aParam3)
      : TExecCmdBase(aOwner, aCode), mParam1(aParam1), mParam2(aParam2), mParam3(aParam3) {}

private:
  std::int32_t mParam1;
  std::int32_t mParam2;
  std::int32_t mParam3;
};

// An extended M word, code 100, 101 or 102, with its three values as the
// program gave them.
class TExecMex : public TExecParams3 {
public:
  TExecMex(TOwner aOwner, std::int32_t aCode, std::int32_t aParam1, std::int32_t aParam2,
           std::int32_t aParam3)
      : TExecParams3(aOwner, aCode, aParam1, aParam2, aParam3) {}
  TExecKind kind() const override { return TExecKind::Mex; }
};

// A digital output value for the FPGA board's monitor; code 0.
class TExecDIO : public TExecCmdBase {
public:
  TExecDIO(TOwner aOwner, std::uint32_t aValue) : TExecCmdBase(aOwner, 0), mValue(aValue) {
    SetLen(4);
  }
  TExecKind kind() const override { return TExecKind::DIO; }

  std::uint32_t Value() const { return mValue; }

private:
  std::uint32_t mValue;
};

// The masked outputs of one port; code 0.
class TExecDout : public TExecDIO {
public:
  TExecDout(TOwner aOwner, std::uint8_t aPort, std::uint32_t aValue, std::uint32_t aMask)
      : TExecDIO(aOwner, aValue), mMask(aMask), mPort(aPort) {
    SetLen(10);
  }
  TExecKind kind() const override { return TExecKind::Dout; }

  std::uint32_t Mask() const { return mMask; }
  std::uint8_t Port() const { return mPort; }

private:
  std::uint32_t mMask;
  std::uint8_t mPort;
};

// An auxiliary-axis instruction, code 114; the feed of the auxiliary axes
// is Param1 5, Param2 2, Param3 the feed. The parameters are widened
// without sign, so a feed of 40000 stays 40000.
class TExecExtIO : public TExecParams3 {
public:
  TExecExtIO(TOwner aOwner, std::int32_t aCode, std::uint8_t aParam1, std::uint8_t aParam2,
             std::uint16_t aParam3)
      : TExecParams3(aOwner, aCode, aParam1, aParam2, aParam3) {}
  TExecKind kind() const override { return TExecKind::ExtIO; }
};

}  // namespace nelvo::machine
