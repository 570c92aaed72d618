#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo::platform {

// An INI file held in memory: read at construction, changed in memory and
// written back with UpdateFile. Section and key names compare without case
// and keep the spelling and order they were first written with. Reals are
// always written with "." so a file never depends on the user's locale.
class IniFile {
public:
  // What becomes of a file that holds no settings text: the program's own
  // settings file is moved aside, a file the operator picked is refused.
  enum class Unreadable { SetAside, Refuse };

  IniFile() = default;
  // Loads the file when it exists; a missing file gives an empty one. A
  // UTF-8 or UTF-16 file with its byte-order mark reads as text. A file that
  // holds no settings text is renamed beside itself (".unreadable") and the
  // operator told, so no write ever replaces it, and this object is empty;
  // or, with Refuse, raises EIniFileError and leaves the file alone.
  explicit IniFile(std::string fileName, Unreadable unreadable = Unreadable::SetAside);

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A value that is missing or does not parse gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // The value as a number; nothing when the key is missing or its text is
  // no number (a real that is not finite is none).
  std::optional<int32_t> IntegerValue(std::string_view section, std::string_view key) const;
  std::optional<double> FloatValue(std::string_view section, std::string_view key) const;

  // A key that starts with ";" writes the comment line key + "=" + value,
  // which reads as a comment and is not written a second time.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  std::vector<std::string> ReadSections() const;
  // The key names of a section.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The lines "key=value" of a section.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  void Clear() { sections_.clear(); }

  // The whole file as text, and its replacement from text.
  std::string GetText() const;
  void SetText(std::string_view text);

  // Writes the file through a temporary file and a rename, so a crash never
  // leaves a half-written settings file. Raises EIniFileError on failure.
  void UpdateFile() const;

private:
  struct Entry {
    std::string key;
    std::string value;
    bool raw = false;  // comment or line without "=", written back as it was
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  const Section* findSection(std::string_view name) const;
  Section* findSection(std::string_view name);
  const Entry* findEntry(std::string_view section, std::string_view key) const;
  void setAside();

  std::string fileName_;
  // An unreadable file that could not be moved: UpdateFile leaves it alone.
  bool keepFile_ = false;
  std::vector<Section> sections_;
};

// Loads a settings file like the constructor, but raises EIniFileError when
// something of that name exists and cannot be read (a folder, no permission),
// so a caller never takes an unreadable file for an empty one.
IniFile OpenIniFile(const std::string& fileName,
                    IniFile::Unreadable unreadable = IniFile::Unreadable::SetAside);

// ASCII comparison without case, the rule of section and key names.
bool SameText(std::string_view a, std::string_view b);

}  // namespace nelvo::platform
