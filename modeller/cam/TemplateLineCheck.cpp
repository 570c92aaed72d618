/*
 * Tells whether a template command can be written out. TemplateCommandFault looks up what the
 * command's first item demands, then tests the command's class, its item count and the format of
 * each value item, and returns the first failure as text. FormatSuits judges one format by walking
 * its syntax and then trying it on the real formatter. Nothing is kept between calls; the
 * requirement records are fixed constants.
 */
#include "modeller/cam/TemplateLineCheck.h"

#include <cctype>
#include <cstdint>
#include <typeinfo>

#include "modeller/cam/TemplateCommands.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace nelvo::modeller {

namespace {

// What a command must be to write the lines of its first item.
struct TNeeds {
  const std::type_info* commandClass;  // none: any command writes them
  int items;
  int firstValue;
  int lastValue;  // below firstValue: no values
  bool integer;
};

// Kinds come as pointers because a type_info cannot be copied into a list. The match is on the
// exact type, so a class derived from a listed one does not match.
bool is(const std::type_info& kind, std::initializer_list<const std::type_info*> kinds) {
  for (const std::type_info* k : kinds)
    if (kind == *k)
      return true;
  return false;
}

// None for a first item that sets no reference: its command is never used.
const TNeeds* needsOf(const TTemplateCommandItemBase& first) {
  static const TNeeds move{&typeid(TTemplateCommandG00), 4, 1, 3, false};
  static const TNeeds arc{&typeid(TTemplateCommandG02), 6, 1, 5, false};
  static const TNeeds value{&typeid(TTemplateCommandF0X), 1, 0, 0, true};
  static const TNeeds numbering{nullptr, 1, 0, 0, true};
  // With firstValue 1 and lastValue 0 the format loop makes no pass, so a word needs only its one
  // item.
  static const TNeeds word{nullptr, 1, 1, 0, false};
  const std::type_info& kind = typeid(first);
  if (is(kind, {&typeid(TTCIValue), &typeid(TTCIG01)}))
    return &move;
  if (is(kind, {&typeid(TTCIG02), &typeid(TTCIG03)}))
    return &arc;
  if (is(kind, {&typeid(TTCIF0X), &typeid(TTCIS0X), &typeid(TTCIT0X)}))
    return &value;
  if (kind == typeid(TTCIN0X))
    return &numbering;
  if (is(kind, {&typeid(TTCIM03), &typeid(TTCIM08), &typeid(TTCIM30)}))
    return &word;
  return nullptr;
}

size_t skipDigits(const std::string& text, size_t i) {
  // The cast matters: isdigit is undefined for a negative char, which bytes above 127 are where
  // char is signed.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    ++i;
  return i;
}

}  // namespace

bool FormatSuits(const std::string& format, bool integer) {
  const size_t percent = format.find('%');
  if (percent == std::string::npos)
    return false;
  size_t i = percent + 1;
  if (i < format.size() && format[i] == '-')
    ++i;
  i = skipDigits(format, i);
  if (i < format.size() && format[i] == '.') {
    const size_t digits = i + 1;
    i = skipDigits(format, digits);
    // A point must be followed by digits: '%8.3f' passes, '%8.f' stops here.
    if (i == digits)
      return false;
  }
  if (i >= format.size() || !(format[i] == 'f' || (integer && format[i] == 'd')))
    return false;
  // A second percent sign is refused even as '%%', so the text around the value cannot hold one.
  if (format.find('%', i + 1) != std::string::npos)
    return false;
  // The formatter has the last word, so the export cannot meet a format it
  // refuses.
  try {
    if (integer)
      platform::Format(format, {int64_t{1}}, '.');
    else
      platform::Format(format, {1.5}, '.');
  } catch (const platform::Exception&) {
    return false;
  }
  return true;
}

std::string TemplateCommandFault(const std::string& name, const TTemplateCommandBase& command) {
  const TTemplateCommandItemBase* first = command.Get(0);
  const TNeeds* needs = first ? needsOf(*first) : nullptr;
  if (!needs)
    return "";
  if (needs->commandClass && typeid(command) != *needs->commandClass)
    return name + " cannot write the lines of its first item " + TemplateItemName(*first);
  // This must come before the loop, which dereferences Get(i) unchecked: each record's lastValue
  // is below its items, so a full count covers the indexes read. A move with three items yields
  // "has 3 of the 4 items it needs".
  if (command.Count() < needs->items) {
    return name + " has " + std::to_string(command.Count()) + " of the " +
           std::to_string(needs->items) + " items it needs";
  }
  for (int i = needs->firstValue; i <= needs->lastValue; ++i) {
    const TTemplateCommandItemBase& item = *command.Get(i);
    if (item.mFormatStr.empty())
      return TemplateItemName(item) + " has no format for its value";
    if (!FormatSuits(item.mFormatStr, needs->integer)) {
      return "format '" + item.mFormatStr + "' of " + TemplateItemName(item) + " does not suit " +
             (needs->integer ? "an integer" : "a real") + " value";
    }
  }
  return "";
}

}  // namespace nelvo::modeller
