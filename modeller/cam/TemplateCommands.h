#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeller/cam/CamBase.h"

namespace nelvo::modeller {

// The export template decides the shape of every G-code line: word letters,
// number formats, numbering and which words repeat. A command line reads
//
//   #define <name> @<item><text,format[,increment]> @<item><...> ...
//
// the first item being the command word and the others taking the
// command's values in order. A text starting with "_O" makes its item
// optional: its value is written only when it changed by more than 1e-5.
// Values are formatted only by platform::Format, one value per item.

enum class TCommandType { Command, Param, Numbering };
enum class TParamType { Flt, Int, Str };

// One word of a template line.
class TTemplateCommandItemBase {
public:
  // The whole item segment until its parameters are decoded.
  explicit TTemplateCommandItemBase(std::string aCommandStr);
  virtual ~TTemplateCommandItemBase() = default;
  TTemplateCommandItemBase(const TTemplateCommandItemBase&) = delete;
  TTemplateCommandItemBase& operator=(const TTemplateCommandItemBase&) = delete;

  // A new item of the same class with the optional flag, the text and the
  // argument kind of this one (not its format).
  virtual std::unique_ptr<TTemplateCommandItemBase> Copy() const = 0;
  // The parameter text from "<" to ">": text (optionally "_O" first) and
  // format. 0.
  virtual int DecodeTemplateParams(const std::string& ParamStr);
  virtual std::string GetCode();
  virtual std::string GetCode(double aValue);
  virtual std::string GetCode(int64_t aValue);
  std::string GetInfo() const;

  std::string mCode;
  bool mOptional = false;
  TCommandType mCommandType = TCommandType::Command;
  TParamType mParamType = TParamType::Flt;
  std::string mFormatStr;
  std::string mCommandstr;
  // The kind of the one value handed to the formatter.
  bool mIntegerArgument = false;

  // The state Copy carries over.
  virtual void takeFrom(const TTemplateCommandItemBase& other);

protected:
  // mCommandstr + the value formatted; only the text for an empty format.
  std::string formatted(double value) const;
  std::string formatted(int64_t value) const;
};

// The Copy of every concrete item class.
template <class Derived, class Base = TTemplateCommandItemBase>
class TTemplateItem : public Base {
public:
  using Base::Base;
  std::unique_ptr<TTemplateCommandItemBase> Copy() const override {
    auto copy = std::make_unique<Derived>(std::string());
    copy->takeFrom(*this);
    return copy;
  }
};

// The line number, shared by every command of a template.
class TTCIN0X final : public TTemplateItem<TTCIN0X> {
public:
  explicit TTCIN0X(std::string aCommandStr);
  // Text, format and an increment from 0 to 4294967295 (else it stays).
  int DecodeTemplateParams(const std::string& ParamStr) override;
  // The current number, which then grows by the increment.
  std::string GetCode() override;
  using TTemplateCommandItemBase::GetCode;

  uint32_t mAutoIncrement = 10;
  int64_t mCurrentNumber = 0;

  void takeFrom(const TTemplateCommandItemBase& other) override;
};

// A real value that an optional item writes only when it changed; also the
// rapid command's word.
class TTCIValue : public TTemplateItem<TTCIValue> {
public:
  using TTemplateItem::TTemplateItem;
  std::string GetCode(double aValue) override;
  using TTemplateCommandItemBase::GetCode;

  double mOldValue = -99999999.0;

  void takeFrom(const TTemplateCommandItemBase& other) override;
};

#define NELVO_TEMPLATE_ITEM(Name, Base)                 \
  class Name final : public TTemplateItem<Name, Base> { \
  public:                                               \
    using TTemplateItem<Name, Base>::TTemplateItem;     \
  }
NELVO_TEMPLATE_ITEM(TTCIG01, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIG02, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIG03, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIM03, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIM05, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIM08, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIM30, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIF0X, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIS0X, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIT0X, TTemplateCommandItemBase);
NELVO_TEMPLATE_ITEM(TTCIX, TTCIValue);
NELVO_TEMPLATE_ITEM(TTCIY, TTCIValue);
NELVO_TEMPLATE_ITEM(TTCIZ, TTCIValue);
NELVO_TEMPLATE_ITEM(TTCII, TTCIValue);
NELVO_TEMPLATE_ITEM(TTCIJ, TTCIValue);
#undef NELVO_TEMPLATE_ITEM

// One command of the template: its items and the shared line number.
class TTemplateCommandBase {
public:
  TTemplateCommandBase() = default;
  virtual ~TTemplateCommandBase() = default;
  TTemplateCommandBase(const TTemplateCommandBase&) = delete;
  TTemplateCommandBase& operator=(const TTemplateCommandBase&) = delete;

  // A command of the same class with a copy of every item of aInstance,
  // numbered by the same line-number item.
  static std::unique_ptr<TTemplateCommandBase> Copy(const TTemplateCommandBase& aInstance, int i);

  // The line number (advancing it) and the command word.
  virtual std::string GetCode();
  // The same; the values are not used.
  virtual std::string GetCode(double x, double y, double z);
  virtual std::string GetCode(int64_t aValue);
  virtual std::string GetCode(double x, double y, double z, double i, double j);

  void Clear() { mList.clear(); }
  // None outside the list.
  TTemplateCommandItemBase* Get(int Index) const;
  // Ignored outside the list.
  void SetItem(int index, std::unique_ptr<TTemplateCommandItemBase> Value);
  int Count() const { return static_cast<int>(mList.size()); }
  // The item segments of a command line after its name; 0.
  int DecodeTemplateCommand(const std::string& TemplateCommandLine);

  TTCIN0X* mN = nullptr;  // shared, not owned; none without numbering
  std::vector<std::unique_ptr<TTemplateCommandItemBase>> mList;

protected:
  virtual std::unique_ptr<TTemplateCommandBase> createEmpty() const;
  // The item at index; platform::EListError outside the list.
  TTemplateCommandItemBase& item(int index) const;
  std::string lineNumber();
};

// Rapid and feed moves: the command word, then X, Y and Z.
class TTemplateCommandG00 : public TTemplateCommandBase {
public:
  using TTemplateCommandBase::GetCode;
  // Empty, taking no line number, when no coordinate word is written: a
  // move without coordinates is no block the interpreter accepts.
  std::string GetCode(double x, double y, double z) override;

protected:
  std::unique_ptr<TTemplateCommandBase> createEmpty() const override;
};

// Arcs: the command word, then X, Y, Z, I and J.
class TTemplateCommandG02 : public TTemplateCommandBase {
public:
  using TTemplateCommandBase::GetCode;
  std::string GetCode(double x, double y, double z, double i, double j) override;

protected:
  std::unique_ptr<TTemplateCommandBase> createEmpty() const override;
};

// Feed, speed and tool: the first item formats the value.
class TTemplateCommandF0X : public TTemplateCommandBase {
public:
  using TTemplateCommandBase::GetCode;
  std::string GetCode(int64_t aValue) override;

protected:
  std::unique_ptr<TTemplateCommandBase> createEmpty() const override;
};

// The parsed template and the command of each kind.
class TTemplateCommandList {
public:
  explicit TTemplateCommandList(TCamLog* Log);
  virtual ~TTemplateCommandList() = default;
  TTemplateCommandList(const TTemplateCommandList&) = delete;
  TTemplateCommandList& operator=(const TTemplateCommandList&) = delete;

  // Appends the commands of the file (a bare name lies in the application
  // data folder); a missing file is first written with the default
  // template. A line the export could not write from is reported to the
  // log with its number and the default template's line of its name stands
  // in. 0 when a template was read whole, else 1.
  int ReadTemplate(const std::string& FileName);
  void InitializeReferences();
  void AddLog(const std::string& S);
  int DecodeTemplateCommand(const std::string& /*TemplateCommandLine*/) { return 0; }

  void Clear();
  TTemplateCommandBase* Get(int Index) const;
  void SetItem(int index, std::unique_ptr<TTemplateCommandBase> Value);
  int Count() const { return static_cast<int>(mList.size()); }

  std::vector<std::unique_ptr<TTemplateCommandBase>> mList;
  TTemplateCommandBase* mN0X = nullptr;
  TTemplateCommandBase* mG00 = nullptr;
  TTemplateCommandBase* mG01 = nullptr;
  TTemplateCommandBase* mG02 = nullptr;
  TTemplateCommandBase* mG03 = nullptr;
  TTemplateCommandBase* mM03 = nullptr;
  TTemplateCommandBase* mM08 = nullptr;
  TTemplateCommandBase* mM30 = nullptr;
  TTemplateCommandBase* mF0X = nullptr;
  TTemplateCommandBase* mS0X = nullptr;
  TTemplateCommandBase* mT0X = nullptr;
  TCamLog* mLog = nullptr;
};

// The 12 lines of the default template; 1 without a list, else 0.
int CreateStandardTemplate(std::vector<std::string>* s);
// A new item of the kind named, or none.
std::unique_ptr<TTemplateCommandItemBase> GetTemplateCommandClassName(const std::string& CommandStr,
                                                                      const std::string& TotalCmd);
// The name in a template of the item's kind ("X", "F0X", ...).
std::string TemplateItemName(const TTemplateCommandItemBase& item);
// The item of one segment "name<params>", or none.
std::unique_ptr<TTemplateCommandItemBase> DecodeTemplateItem(
    const std::string& TemplateCommandItemStr, TCamLog* Log);

}  // namespace nelvo::modeller
