/*
 * Holds the settings of an INI file as a list of sections with their entries in file order.
 * SetText fills the list, the read and write methods work on it in memory, and changed settings
 * reach the disk only when UpdateFile writes the result of GetText. Lines that are not key=value
 * pairs stay as raw entries, so a rewrite keeps comments while lookups pass over them. If a file
 * could be neither understood nor moved away, keepFile_ makes UpdateFile refuse to write.
 * OpenIniFile first rejects a file that exists but cannot be opened.
 */
#include "platform/IniFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/FloatText.h"
#include "platform/IntText.h"
#include "platform/ReplaceFile.h"
#include "platform/SettingsText.h"
#include "platform/Translate.h"

namespace nelvo::platform {

namespace {

// Takes off blanks and tabs only; SetText removes a carriage return itself.
std::string_view trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t'))
    ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
    --e;
  return s.substr(b, e - b);
}

// Changes ASCII letters only, whatever the locale. Bytes of other UTF-8 characters stay as they
// are, so names that differ in "É" and "é" are different names.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A free name beside the file for the copy that is kept.
std::string asideName(const std::string& fileName) {
  std::error_code error;
  std::string name = fileName + ".unreadable";
  // Tries the plain ".unreadable" name first, then ".unreadable2", ".unreadable3" and so on,
  // passing over copies from earlier times.
  for (int n = 2; std::filesystem::exists(name, error) && n < 1000; ++n) {
    name = fileName + ".unreadable" + std::to_string(n);
  }
  return name;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

IniFile::IniFile(std::string fileName, Unreadable unreadable) : fileName_(std::move(fileName)) {
  std::ifstream in(fileName_, std::ios::binary);
  // A file that cannot be opened leaves the settings empty and raises nothing, so a first start
  // needs no file. OpenIniFile is the way in that tells a missing file from an unreadable one.
  if (!in)
    return;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Closed before setAside may rename the file, which some systems refuse while it is open.
  in.close();
  if (const std::optional<std::string> text = SettingsText(bytes.str())) {
    SetText(*text);
    return;
  }
  // Refuse leaves the file where it is and gives the caller an exception instead of an object with
  // default settings.
  if (unreadable == Unreadable::Refuse)
    throw EIniFileError(fileName_ + " cannot be read as settings");
  setAside();
}

// The operator's file is kept out of the way of the next write, and he is
// told where; the settings then start from their defaults. Once moved, the
// next read finds no file and says nothing more.
void IniFile::setAside() {
  const std::string aside = asideName(fileName_);
  std::error_code error;
  // With an error code the rename does not throw, so a failure reaches the second report below.
  std::filesystem::rename(fileName_, aside, error);
  if (!error) {
    ReportError(
        trFormat("The settings file %s cannot be read as settings; it is kept as %s and "
                 "its settings start from their defaults",
                 {fileName_, aside}));
    return;
  }
  // UpdateFile checks this flag; without it the next save would replace the very file that could
  // not be read.
  keepFile_ = true;
  ReportError(
      trFormat("The settings file %s cannot be read as settings and cannot be moved "
               "aside (%s); it is left as it is and its settings are not saved",
               {fileName_, error.message()}));
}

// Returns the first match as a pointer into sections_, which may go stale as soon as a section is
// added or erased.
const IniFile::Section* IniFile::findSection(std::string_view name) const {
  for (const auto& s : sections_) {
    if (SameText(s.name, name))
      return &s;
  }
  return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
  // One search serves both forms; the cast only gives back the write access that this non-const
  // object already has.
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const {
  const Section* s = findSection(section);
  if (s == nullptr)
    return nullptr;
  for (const auto& e : s->entries) {
    // A raw line holds its whole text in `key`, so it must not be compared as a name. SetText
    // keeps a key that occurs twice; the first one counts, here as in WriteString.
    if (!e.raw && SameText(e.key, key))
      return &e;
  }
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Entry* e = findEntry(section, key);
  return e ? e->value : std::string(defaultValue);
}

// Empty both when the key is missing and when its text is not a whole number, so ReadInteger gives
// its default in either case.
std::optional<int32_t> IniFile::IntegerValue(std::string_view section, std::string_view key) const {
  const Entry* e = findEntry(section, key);
  int32_t value = 0;
  if (e && TryStrToInt(e->value, value))
    return value;
  return std::nullopt;
}

std::optional<double> IniFile::FloatValue(std::string_view section, std::string_view key) const {
  const Entry* e = findEntry(section, key);
  double value = 0;
  // Files written by older builds under a comma locale still read.
  if (e && (TryStrToFloat(e->value, value, '.') || TryStrToFloat(e->value, value, ',')))
    return value;
  return std::nullopt;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
  return IntegerValue(section, key).value_or(defaultValue);
}

double IniFile::ReadFloat(std::string_view section, std::string_view key,
                          double defaultValue) const {
  return FloatValue(section, key).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // Goes by the number, so any value other than 0 reads as true, and text that is not a whole
  // number gives the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = findSection(section);
  if (s == nullptr) {
    sections_.push_back(Section{std::string(section), {}});
    // Taken after the push_back, which may move the sections to new memory.
    s = &sections_.back();
  }
  if (!key.empty() && key.front() == ';') {
    // Stored as the line it becomes, so it is the same entry after a reload.
    std::string line = std::string(trim(std::string(key) + "=" + std::string(value)));
    // The same line is stored once, but another value makes a further line instead of replacing
    // the first: ";a=1" and ";a=2" both stay.
    for (const auto& e : s->entries) {
      if (e.raw && e.key == line)
        return;
    }
    s->entries.push_back(Entry{std::move(line), {}, true});
    return;
  }
  for (auto& e : s->entries) {
    if (!e.raw && SameText(e.key, key)) {
      // The entry keeps its place and the spelling of its key, so a rewrite does not reorder the
      // file.
      e.value = value;
      return;
    }
  }
  s->entries.push_back(Entry{std::string(key), std::string(value), false});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  // Always with ".", whatever DecimalSeparator says, so the file reads the same under other
  // settings.
  WriteString(section, key, FloatToStr(value, '.'));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_)
    names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = findSection(section)) {
    for (const auto& e : s->entries) {
      if (!e.raw)
        keys.push_back(e.key);
    }
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  // An unknown section gives an empty list, just as one without values does; SectionExists tells
  // them apart.
  if (const Section* s = findSection(section)) {
    for (const auto& e : s->entries) {
      if (!e.raw)
        lines.push_back(e.key + "=" + e.value);
    }
  }
  return lines;
}

bool IniFile::SectionExists(std::string_view section) const {
  return findSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return findEntry(section, key) != nullptr;
}

void IniFile::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return SameText(s.name, section); });
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  if (Section* s = findSection(section)) {
    // Removes every entry of that name. If only the first went, a duplicate behind it would become
    // the value that findEntry returns. Raw lines stay.
    std::erase_if(s->entries, [&](const Entry& e) { return !e.raw && SameText(e.key, key); });
  }
}

// One section "A" with x = 1 gives "[A]", "x=1" and a blank line. SetText skips blank lines, so
// they do not pile up over repeated loads and saves.
std::string IniFile::GetText() const {
  std::string text;
  for (const auto& s : sections_) {
    text += "[" + s.name + "]\n";
    for (const auto& e : s.entries) {
      text += e.raw ? e.key : e.key + "=" + e.value;
      text += "\n";
    }
    text += "\n";
  }
  return text;
}

void IniFile::SetText(std::string_view text) {
  sections_.clear();
  // Windows editors begin a UTF-8 file with its mark; it is no part of a name.
  if (text.starts_with("\xEF\xBB\xBF"))
    text.remove_prefix(3);
  Section* current = nullptr;
  size_t pos = 0;
  // A last line without a line feed sets `end` to the size, and the step past it ends the loop. A
  // text that ends in a line feed gives one more empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // CR is trailing white space of a line: a file edited on more than one
    // system may end its lines in several, and a rewrite drops them all.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    std::string_view t = trim(line);
    if (t.empty())
      continue;
    // The two brackets are different characters, so a match has at least two of them and size - 2
    // cannot wrap below zero.
    if (t.front() == '[' && t.back() == ']') {
      std::string name(trim(t.substr(1, t.size() - 2)));
      // A header that comes again, also in other ASCII case, continues the first section of that
      // name, so findSection sees all its entries. `current` is set anew after each push_back,
      // which may move the sections.
      current = findSection(name);
      if (current == nullptr) {
        sections_.push_back(Section{name, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (current == nullptr)
      continue;  // text before the first section has no place
    // The first "=" splits the line, so a value may contain more of them: "a=b=c" is key "a" with
    // value "b=c".
    size_t eq = t.find('=');
    if (t.front() == ';' || t.front() == '#' || eq == std::string_view::npos) {
      current->entries.push_back(Entry{std::string(t), {}, true});
    } else {
      current->entries.push_back(
          Entry{std::string(trim(t.substr(0, eq))), std::string(trim(t.substr(eq + 1))), false});
    }
  }
}

void IniFile::UpdateFile() const {
  if (fileName_.empty())
    throw EIniFileError("No file name for the settings file");
  if (keepFile_)
    throw EIniFileError("Not written: " + fileName_ + " cannot be read as settings and is kept");
  // ReplaceFile gives 0 for success and otherwise a system error number, which strerror puts into
  // words for the message.
  if (const int err = ReplaceFile(fileName_, GetText()); err != 0) {
    throw EIniFileError("Cannot write " + fileName_ + ": " + std::strerror(err));
  }
}

namespace {

// Why a file that exists cannot be read, in the system's words; empty when it
// can. The operator is told this beside the name, at start as at exit.
std::string unreadableReason(const std::string& fileName) {
  std::error_code error;
  // Some systems let a stream open a directory and fail only at the first read, so the probe below
  // would not notice it.
  if (std::filesystem::is_directory(fileName, error))
    return std::strerror(EISDIR);
  // Tested before the probe because opening something like a named pipe can block.
  if (!std::filesystem::is_regular_file(fileName, error))
    return "not a regular file";
  // Cleared so that an older error is not reported as the reason; if the failed open sets none,
  // the text for EACCES stands in.
  errno = 0;
  if (std::ifstream probe(fileName, std::ios::binary); !probe)
    return std::strerror(errno != 0 ? errno : EACCES);
  return {};
}

}  // namespace

IniFile OpenIniFile(const std::string& fileName, IniFile::Unreadable unreadable) {
  std::error_code error;
  // A missing file is no error and gives empty settings. One that exists but cannot be opened has
  // to stop here: the constructor would treat it like a missing one, and a later UpdateFile could
  // replace it with little more than defaults.
  if (std::filesystem::exists(fileName, error)) {
    if (const std::string reason = unreadableReason(fileName); !reason.empty()) {
      throw EIniFileError("Cannot read " + fileName + ": " + reason);
    }
  }
  return IniFile(fileName, unreadable);
}

}  // namespace nelvo::platform
