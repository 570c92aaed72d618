/*
 * Reads a template of "#define" lines into commands made of items and lets these write the words
 * of G-code lines. ReadTemplate sends each line through decodeCommandLine, DecodeTemplateCommand
 * and DecodeTemplateItem and puts a standard line in place of a faulty one. InitializeReferences
 * has to run afterwards, since it finds the command of each kind and joins the commands to one
 * line counter. The counter and the last value held by each value item change as code is written,
 * so the output depends on the order of the GetCode calls.
 */
#include "modeller/cam/TemplateCommands.h"

#include <cmath>
#include <filesystem>
#include <typeinfo>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "modeller/cam/TemplateLineCheck.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "view/PlanarFunctions.h"

namespace nelvo::modeller {

namespace {

// The parameters between "<" and ">", split at ",".
std::vector<std::string> splitParams(const std::string& ParamStr) {
  // The result has at least one element, so callers may read params[0] unchecked: "<N,%.6d,10>"
  // gives "N", "%.6d" and "10", and "<>" gives one empty string. A comma splits wherever it
  // stands, so neither text nor format can contain one.
  std::string inner = ParamStr;
  if (!inner.empty() && inner.front() == '<')
    inner.erase(0, 1);
  const size_t close = inner.find('>');
  if (close != std::string::npos)
    inner.erase(close);
  std::vector<std::string> params;
  size_t start = 0;
  while (true) {
    const size_t comma = inner.find(',', start);
    // Without a further comma the count is far too large and substr cuts it to the rest of the
    // text.
    params.push_back(inner.substr(start, comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return params;
}

// A decimal integer from 0 to 4294967295, nothing around it.
bool parseIncrement(const std::string& text, uint32_t& value) {
  // Ten digits are enough for 4294967295 and keep the sum below well inside 64 bits. The value is
  // written only on success, so a caller's default survives bad text.
  if (text.empty() || text.size() > 10)
    return false;
  uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX)
    return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// Bounds-checked access of the owned lists: none, or nothing done, outside.
template <class T>
T* getAt(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    return nullptr;
  return list[static_cast<size_t>(index)].get();
}

template <class T>
void setAt(std::vector<std::unique_ptr<T>>& list, int index, std::unique_ptr<T> value) {
  // Outside the range the new value is destroyed together with the parameter.
  if (index >= 0 && index < static_cast<int>(list.size()))
    list[static_cast<size_t>(index)] = std::move(value);
}

bool isBareName(const std::string& name) {
  return name.find('/') == std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- items

TTemplateCommandItemBase::TTemplateCommandItemBase(std::string aCommandStr)
    : mCommandstr(std::move(aCommandStr)) {}

// The format is not carried over, so formatted writes a copy's text without a number until the
// copy has a format of its own.
void TTemplateCommandItemBase::takeFrom(const TTemplateCommandItemBase& other) {
  mOptional = other.mOptional;
  mCommandstr = other.mCommandstr;
  mIntegerArgument = other.mIntegerArgument;
}

// "<_O X,%-8.2f>" makes the item optional with the text " X" and the format "%-8.2f"; the space
// after "_O" stays and separates the words in the finished line. The flag is cleared first, so
// decoding an item again can also make it mandatory.
int TTemplateCommandItemBase::DecodeTemplateParams(const std::string& ParamStr) {
  mOptional = false;
  const std::vector<std::string> params = splitParams(ParamStr);
  std::string text = params[0];
  if (text.size() > 1 && text.compare(0, 2, "_O") == 0) {
    mOptional = true;
    text.erase(0, 2);
  }
  mCommandstr = text;
  mFormatStr = params.size() > 1 ? params[1] : std::string();
  return 0;
}

// The text " X" with the format "%.2f" turns 12.5 into " X12.50".
std::string TTemplateCommandItemBase::formatted(double value) const {
  if (mFormatStr.empty())
    return mCommandstr;
  return mCommandstr + platform::Format(mFormatStr, {value}, '.');
}

std::string TTemplateCommandItemBase::formatted(int64_t value) const {
  if (mFormatStr.empty())
    return mCommandstr;
  return mCommandstr + platform::Format(mFormatStr, {value}, '.');
}

std::string TTemplateCommandItemBase::GetCode() {
  return mCommandstr;
}

std::string TTemplateCommandItemBase::GetCode(double aValue) {
  return formatted(aValue);
}

std::string TTemplateCommandItemBase::GetCode(int64_t aValue) {
  return formatted(aValue);
}

std::string TTemplateCommandItemBase::GetInfo() const {
  return mCommandstr + (mOptional ? " Opt= True " : "") + " Format: " + mFormatStr;
}

TTCIN0X::TTCIN0X(std::string aCommandStr) : TTemplateItem(std::move(aCommandStr)) {
  mCode = "N-Kommando";
  mIntegerArgument = true;
}

// The current number is not carried over: a copied item counts from 0 again, with the same
// increment.
void TTCIN0X::takeFrom(const TTemplateCommandItemBase& other) {
  TTemplateCommandItemBase::takeFrom(other);
  if (const auto* n = dynamic_cast<const TTCIN0X*>(&other)) {
    mAutoIncrement = n->mAutoIncrement;
    mCode = n->mCode;
  }
}

// A line number has no optional form, so "_O" is not looked for and would stay part of the text.
int TTCIN0X::DecodeTemplateParams(const std::string& ParamStr) {
  mOptional = false;
  const std::vector<std::string> params = splitParams(ParamStr);
  mCommandstr = params[0];
  mFormatStr = params.size() > 1 ? params[1] : std::string();
  // An unreadable increment leaves the one already set, which is 10 in a new item.
  if (params.size() > 2)
    parseIncrement(params[2], mAutoIncrement);
  return 0;
}

std::string TTCIN0X::GetCode() {
  // Formatting comes before counting, so a format that throws uses up no number. With the standard
  // "N,%.6d,10" the calls give N000000, N000010, N000020.
  std::string text = formatted(mCurrentNumber);
  mCurrentNumber += mAutoIncrement;
  return text;
}

// The last value goes along, so an optional copy suppresses the same repetition as its source.
void TTCIValue::takeFrom(const TTemplateCommandItemBase& other) {
  TTemplateCommandItemBase::takeFrom(other);
  if (const auto* v = dynamic_cast<const TTCIValue*>(&other))
    mOldValue = v->mOldValue;
}

std::string TTCIValue::GetCode(double aValue) {
  std::string text;
  // Optional X called with 10, 10 and 12 writes the first and the third value. The start value of
  // mOldValue lies far outside ordinary coordinates, so the first one is written.
  if (!mOptional || std::fabs(aValue - mOldValue) > view::Epsilon)
    text = formatted(aValue);
  // Remembers the value passed in, whether or not it was written.
  mOldValue = aValue;
  return text;
}

// ---------------------------------------------------------------- commands

std::unique_ptr<TTemplateCommandBase> TTemplateCommandBase::createEmpty() const {
  // Copy relies on this to build an object of the source's own class. A subclass with its own
  // GetCode needs its own override, else its copies would write like the class it derives from.
  return std::make_unique<TTemplateCommandBase>();
}

std::unique_ptr<TTemplateCommandBase> TTemplateCommandG00::createEmpty() const {
  return std::make_unique<TTemplateCommandG00>();
}

std::unique_ptr<TTemplateCommandBase> TTemplateCommandG02::createEmpty() const {
  return std::make_unique<TTemplateCommandG02>();
}

std::unique_ptr<TTemplateCommandBase> TTemplateCommandF0X::createEmpty() const {
  return std::make_unique<TTemplateCommandF0X>();
}

std::unique_ptr<TTemplateCommandBase> TTemplateCommandBase::Copy(
    const TTemplateCommandBase& aInstance, int /*i*/) {
  std::unique_ptr<TTemplateCommandBase> copy = aInstance.createEmpty();
  // The counter is shared, not duplicated, so original and copy continue one numbering.
  copy->mN = aInstance.mN;
  for (const auto& element : aInstance.mList)
    copy->mList.push_back(element->Copy());
  return copy;
}

TTemplateCommandItemBase* TTemplateCommandBase::Get(int Index) const {
  return getAt(mList, Index);
}

// The value must not be null: item() and Copy dereference the stored entries without a test.
void TTemplateCommandBase::SetItem(int index, std::unique_ptr<TTemplateCommandItemBase> Value) {
  setAt(mList, index, std::move(Value));
}

// GetCode addresses items by position through this, so a command with too few items throws instead
// of writing an incomplete line.
TTemplateCommandItemBase& TTemplateCommandBase::item(int index) const {
  if (index < 0 || index >= Count())
    throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
  return *mList[static_cast<size_t>(index)];
}

// Each call uses up a number, so it belongs once in a line, after everything that can throw.
std::string TTemplateCommandBase::lineNumber() {
  return mN ? mN->GetCode() : std::string();
}

std::string TTemplateCommandBase::GetCode() {
  std::string word = item(0).GetCode();
  return lineNumber() + word;
}

std::string TTemplateCommandBase::GetCode(double /*x*/, double /*y*/, double /*z*/) {
  return GetCode();
}

// A command without a form for these values writes nothing and takes no number; the subclasses
// override the form they support.
std::string TTemplateCommandBase::GetCode(int64_t /*aValue*/) {
  return std::string();
}

std::string TTemplateCommandBase::GetCode(double /*x*/, double /*y*/, double /*z*/, double /*i*/,
                                          double /*j*/) {
  return std::string();
}

std::string TTemplateCommandG00::GetCode(double x, double y, double z) {
  // Every word is made before the number is taken, so a format error or a
  // missing item leaves the counter where it was.
  const std::string word = item(0).GetCode();
  const std::string words = item(1).GetCode(x) + item(2).GetCode(y) + item(3).GetCode(z);
  // Happens when X, Y and Z are all optional and unchanged, as in a move to the point already
  // reached. If only Z changes, the line holds the number, the command word and Z.
  if (words.empty())
    return std::string();
  return lineNumber() + word + words;
}

std::string TTemplateCommandG02::GetCode(double x, double y, double z, double i, double j) {
  const std::string word = item(0).GetCode();
  const std::string words = item(1).GetCode(x) + item(2).GetCode(y) + item(3).GetCode(z) +
                            item(4).GetCode(i) + item(5).GetCode(j);
  return lineNumber() + word + words;
}

// The value belongs to the command word itself: the standard feed item turns 300 into " F300".
std::string TTemplateCommandF0X::GetCode(int64_t aValue) {
  const std::string word = item(0).GetCode(aValue);
  return lineNumber() + word;
}

int TTemplateCommandBase::DecodeTemplateCommand(const std::string& TemplateCommandLine) {
  const std::string& line = TemplateCommandLine;
  size_t i = 0;
  while (i + 1 < line.size()) {
    const size_t at = line.find('@', i);
    if (at == std::string::npos)
      break;
    const size_t close = line.find('>', at + 1);
    // A segment without its ">" ends the line.
    if (close == std::string::npos)
      break;
    // The segment runs from behind the "@" up to and including the ">", for example "X<_O
    // X,%-8.2f>".
    const std::string segment = line.substr(at + 1, close - at);
    // An item of unknown name is dropped and the following ones move up one index, which changes
    // the value each of them receives in GetCode.
    if (std::unique_ptr<TTemplateCommandItemBase> element = DecodeTemplateItem(segment, nullptr))
      mList.push_back(std::move(element));
    i = close + 1;
  }
  return 0;
}

// ---------------------------------------------------------------- free functions

namespace {

// Every item kind by its name in a template.
struct TItemKind {
  const char* name;
  // A pointer, because type_info cannot be copied; the object it refers to lives as long as the
  // program.
  const std::type_info* type;
  std::unique_ptr<TTemplateCommandItemBase> (*make)(const std::string& text);
};

template <class T>
TItemKind itemKind(const char* name) {
  return {name, &typeid(T),
          [](const std::string& text) -> std::unique_ptr<TTemplateCommandItemBase> {
            // The lambda captures nothing, which lets it convert to the plain function pointer in
            // TItemKind.
            return std::make_unique<T>(text);
          }};
}

const std::vector<TItemKind>& itemKinds() {
  // Serves both directions, from name to new item and from item to name, so a new item class needs
  // one entry here. Each type may stand in it only once, or TemplateItemName would return the
  // first of its names.
  static const std::vector<TItemKind> kinds = {
      itemKind<TTCIN0X>("N0X"), itemKind<TTCIValue>("G00"), itemKind<TTCIG01>("G01"),
      itemKind<TTCIG02>("G02"), itemKind<TTCIG03>("G03"),   itemKind<TTCIM03>("M03"),
      itemKind<TTCIM05>("M05"), itemKind<TTCIM08>("M08"),   itemKind<TTCIM30>("M30"),
      itemKind<TTCIF0X>("F0X"), itemKind<TTCIS0X>("S0X"),   itemKind<TTCIT0X>("T0X"),
      itemKind<TTCIX>("X"),     itemKind<TTCIY>("Y"),       itemKind<TTCIZ>("Z"),
      itemKind<TTCII>("I"),     itemKind<TTCIJ>("J"),
  };
  return kinds;
}

}  // namespace

std::unique_ptr<TTemplateCommandItemBase> GetTemplateCommandClassName(const std::string& CommandStr,
                                                                      const std::string& TotalCmd) {
  for (const TItemKind& kind : itemKinds())
    if (CommandStr == kind.name)
      return kind.make(TotalCmd);
  return nullptr;
}

std::string TemplateItemName(const TTemplateCommandItemBase& item) {
  // Compares the exact dynamic type: TTCIX derives from TTCIValue but is still named "X", not
  // "G00".
  for (const TItemKind& kind : itemKinds())
    if (typeid(item) == *kind.type)
      return kind.name;
  return "";
}

std::unique_ptr<TTemplateCommandItemBase> DecodeTemplateItem(
    const std::string& TemplateCommandItemStr, TCamLog* /*Log*/) {
  const size_t open = TemplateCommandItemStr.find('<');
  if (open == std::string::npos)
    return nullptr;
  // The name must touch the "<" and match in case: "F0X< F,%d>" splits into "F0X" and "< F,%d>".
  std::unique_ptr<TTemplateCommandItemBase> element =
      GetTemplateCommandClassName(TemplateCommandItemStr.substr(0, open), TemplateCommandItemStr);
  if (element)
    element->DecodeTemplateParams(TemplateCommandItemStr.substr(open));
  return element;
}

int CreateStandardTemplate(std::vector<std::string>* s) {
  if (!s)
    return 1;
  *s = {
      "#define N0X @N0X<N,%.6d,10>",
      "#define F0X @F0X< F,%d>",
      "#define S0X @S0X< S,%d>",
      "#define T0X @T0X< T,%.2d,2>",
      "#define M03 @M03< M03>",
      "#define M05 @M05< M05>",
      "#define M08 @M08< M08>",
      "#define M30 @M30< M30>",
      "#define G00 @G00< G00> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
      "#define G01 @G01< G01> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
      "#define G02 @G02< G02> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f> @I< I,%-8.2f> "
      "@J< J,%-8.2f>",
      "#define G03 @G03< G03> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f> @I< I,%-8.2f> "
      "@J< J,%-8.2f>",
  };
  return 0;
}

// ---------------------------------------------------------------- command list

TTemplateCommandList::TTemplateCommandList(TCamLog* Log) : mLog(Log) {}

void TTemplateCommandList::AddLog(const std::string& S) {
  if (mLog)
    mLog->push_back("unknown Template command " + S);
}

void TTemplateCommandList::Clear() {
  mList.clear();
}

TTemplateCommandBase* TTemplateCommandList::Get(int Index) const {
  return getAt(mList, Index);
}

void TTemplateCommandList::SetItem(int index, std::unique_ptr<TTemplateCommandBase> Value) {
  setAt(mList, index, std::move(Value));
}

namespace {

// A "#define" line read: its name, its command (none for a line that is
// no command line) and what the decoding of its items answered.
struct TCommandLine {
  std::string name;
  std::unique_ptr<TTemplateCommandBase> command;
  int decoded = 0;
};

// "#define G00 @G00< G00> @X<...>" gives the name "G00" and passes the rest, from the space on, to
// the item decoder. A line without "#define", or with nothing behind the name, comes back without
// a command.
TCommandLine decodeCommandLine(const std::string& line) {
  TCommandLine read;
  const size_t define = line.find("#define");
  if (define == std::string::npos)
    return read;
  // 7 is the length of "#define".
  size_t start = define + 7;
  while (start < line.size() && line[start] == ' ')
    ++start;
  const size_t end = line.find(' ', start);
  if (start >= line.size() || end == std::string::npos || end == start)
    return read;
  read.name = line.substr(start, end - start);
  const std::string& name = read.name;
  // The name on the line picks the class and so which GetCode takes values. InitializeReferences
  // goes by the first item instead, so the two have to agree, as in "#define G01 @G01<...>".
  if (name == "G00" || name == "G01")
    read.command = std::make_unique<TTemplateCommandG00>();
  else if (name == "G02" || name == "G03")
    read.command = std::make_unique<TTemplateCommandG02>();
  else if (name == "F0X" || name == "T0X" || name == "S0X")
    read.command = std::make_unique<TTemplateCommandF0X>();
  else
    read.command = std::make_unique<TTemplateCommandBase>();
  read.decoded = read.command->DecodeTemplateCommand(line.substr(end));
  return read;
}

// The command of the default template's line of that name; none when the
// default has no such line.
std::unique_ptr<TTemplateCommandBase> standardCommand(const std::string& name) {
  std::vector<std::string> lines;
  CreateStandardTemplate(&lines);
  for (const std::string& line : lines) {
    TCommandLine standard = decodeCommandLine(line);
    // The move is needed because a member of a local object is not moved by itself on return, and
    // a unique_ptr cannot be copied.
    if (standard.command && standard.name == name)
      return std::move(standard.command);
  }
  return nullptr;
}

}  // namespace

// Commands are appended to those already in the list; the references and the numbering stay as
// they are until InitializeReferences is called.
int TTemplateCommandList::ReadTemplate(const std::string& FileName) {
  // The template is the user's file: a bare name never means the working
  // folder, whatever folder the program was started in.
  const std::string path = isBareName(FileName) ? core::AppDataDir() + FileName : FileName;
  std::vector<std::string> lines;
  std::error_code error;
  // With the error code, a failed query does not throw but counts as a missing file.
  if (!std::filesystem::exists(path, error)) {
    CreateStandardTemplate(&lines);
    // The standard lines are used from memory after saving and not read back. If they cannot be
    // saved, no command is added.
    if (core::SaveTextLines(path, lines) != 0) {
      platform::ReportError("CAM template " + FileName + " not found");
      return 1;
    }
  } else if (!core::LoadTextLines(path, lines)) {
    return 1;
  }
  int result = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    TCommandLine read = decodeCommandLine(lines[n]);
    const std::string& name = read.name;
    std::unique_ptr<TTemplateCommandBase>& command = read.command;
    if (!command)
      continue;
    if (read.decoded != 0) {
      AddLog(name);
      continue;
    }
    // A line the export could not write from gives way to the default's.
    if (const std::string fault = TemplateCommandFault(name, *command); !fault.empty()) {
      // The result stays 1 even when a standard line fills the gap, so 1 does not mean that the
      // list is empty.
      result = 1;
      command = standardCommand(name);
      if (mLog) {
        mLog->push_back("CAM template " + FileName + " line " + std::to_string(n + 1) + ": " +
                        fault +
                        (command ? ", the standard line is used" : ", the line is left out"));
      }
      if (!command)
        continue;
    }
    mList.push_back(std::move(command));
  }
  return result;
}

// Sorts the commands by the exact type of their first item; a line that begins with X is therefore
// not taken for G00, although TTCIX derives from TTCIValue. If a kind occurs twice, the later line
// wins. The references do not own anything: they point into mList.
void TTemplateCommandList::InitializeReferences() {
  for (const auto& command : mList) {
    const TTemplateCommandItemBase* first = command->Get(0);
    if (!first)
      continue;
    const std::type_info& kind = typeid(*first);
    TTemplateCommandBase* c = command.get();
    if (kind == typeid(TTCIValue))
      mG00 = c;
    else if (kind == typeid(TTCIG01))
      mG01 = c;
    else if (kind == typeid(TTCIG02))
      mG02 = c;
    else if (kind == typeid(TTCIG03))
      mG03 = c;
    else if (kind == typeid(TTCIM03))
      mM03 = c;
    else if (kind == typeid(TTCIM08))
      mM08 = c;
    else if (kind == typeid(TTCIM30))
      mM30 = c;
    else if (kind == typeid(TTCIN0X))
      mN0X = c;
    else if (kind == typeid(TTCIS0X))
      mS0X = c;
    else if (kind == typeid(TTCIF0X))
      mF0X = c;
    else if (kind == typeid(TTCIT0X))
      mT0X = c;
  }
  // Without an N0X line mN is left alone, and for freshly read commands it is null, so they write
  // no line numbers.
  if (!mN0X)
    return;
  // The counter belongs to the N0X command, which must stay in the list as long as the others
  // write. Commands added later are not numbered until this method runs again.
  auto* number = dynamic_cast<TTCIN0X*>(mN0X->Get(0));
  for (const auto& command : mList)
    command->mN = number;
}

}  // namespace nelvo::modeller
