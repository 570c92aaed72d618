#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nelvo::panels {

// A list that is malformed or names something other than bare files:
// "Invalid update information: " + the offending line.
class EUpdateListError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A list whose detached signature does not verify.
class ESignatureError : public std::runtime_error {
public:
  ESignatureError();
};

inline constexpr const char* kSignatureFailed = "Update information failed the signature check";
inline constexpr const char* kSignatureSuffix = ".sig";

struct TUpdateFile {
  std::string Name;    // bare name, also the name in the web folder
  int64_t Size = 0;    // bytes
  std::string Sha256;  // 64 lower-case hex digits
};

// The update list of the web folder: an INI text with [UpdateInfo] Files,
// Date, Version and Installer and, per file, [InstallationFiles] File<i>,
// Size<i> and Sha256<i>. The whole list is checked before anything is
// fetched, so one bad entry stops the download before a request is sent.
struct TUpdateList {
  int Files = 0;
  std::string Date = "unknown";
  std::string Version = "unknown";
  std::string Installer;  // empty when the list names none
  std::vector<TUpdateFile> Entries;

  // Raises EUpdateListError.
  static TUpdateList Parse(const std::string& text);
  const TUpdateFile* Find(const std::string& name) const;
};

// The list text when its signature by publicKeyHex verifies, parsed;
// ESignatureError otherwise, EUpdateListError when it verifies but is bad.
TUpdateList VerifyUpdateList(const std::string& text, const std::string& signatureHex,
                             const std::string& publicKeyHex);

// The pair kept in dir (the list and list + ".sig"), verified again.
TUpdateList LoadKeptUpdateList(const std::string& dir, const std::string& listName,
                               const std::string& publicKeyHex);

// A whole small file as bytes; raises std::runtime_error when it cannot be
// read or passes maxBytes.
std::string ReadSmallFile(const std::string& fileName, size_t maxBytes);

}  // namespace nelvo::panels
