/*
 * Turns the text of an update list into a checked TUpdateList, refusing the whole list at the
 * first bad entry. VerifyUpdateList checks the signature over the raw text before Parse interprets
 * any of it. LoadKeptUpdateList reads the list and its signature from disk and then takes the same
 * path. Signature failures surface as ESignatureError, bad fields as EUpdateListError.
 */
#include "panels/update/UpdateList.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "panels/update/UpdateCrypto.h"
#include "panels/update/UpdateSettings.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

constexpr const char* kInfo = "UpdateInfo";
constexpr const char* kFiles = "InstallationFiles";
// More would be no release but a mistake; it also bounds the work a list causes.
constexpr int kMaxFiles = 1000;
constexpr size_t kMaxListBytes = 1 << 20;

[[noreturn]] void Refuse(const std::string& line) {
  throw EUpdateListError(platform::tr("Invalid update information: ") + line);
}

bool IsSha256Hex(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

// The whole text must be one non-negative decimal number: "12x" stops before the end, "-1" fails
// the sign test, and an empty or overflowing text makes from_chars report an error.
bool ParseCount(std::string_view text, int64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

ESignatureError::ESignatureError() : std::runtime_error(platform::tr(kSignatureFailed)) {}

TUpdateList TUpdateList::Parse(const std::string& text) {
  platform::IniFile ini;
  ini.SetText(text);
  TUpdateList list;
  const std::string files = ini.ReadString(kInfo, "Files", "0");
  int64_t count = 0;
  // The count stays 64 bits wide until it is bounded, so the cast to int below cannot truncate it.
  if (!ParseCount(files, count) || count > kMaxFiles) {
    Refuse("Files=" + files);
  }
  list.Files = static_cast<int>(count);
  list.Date = ini.ReadString(kInfo, "Date", "unknown");
  list.Version = ini.ReadString(kInfo, "Version", "unknown");
  for (int i = 0; i < list.Files; ++i) {
    const std::string index = std::to_string(i);
    TUpdateFile file;
    file.Name = ini.ReadString(kFiles, "File" + index, "");
    if (!IsBareName(file.Name)) {
      Refuse("File" + index + "=" + file.Name);
    }
    const std::string size = ini.ReadString(kFiles, "Size" + index, "");
    if (!ParseCount(size, file.Size)) {
      Refuse("Size" + index + "=" + size);
    }
    file.Sha256 = ini.ReadString(kFiles, "Sha256" + index, "");
    if (!IsSha256Hex(file.Sha256)) {
      Refuse("Sha256" + index + "=" + file.Sha256);
    }
    // FileSha256 returns lower-case digits, so a digest in the same form can be compared with it
    // as plain text.
    std::ranges::transform(file.Sha256, file.Sha256.begin(),
                           [](char c) { return c >= 'A' && c <= 'F' ? char(c - 'A' + 'a') : c; });
    // The entry is not yet in the list, so a match means an earlier entry has the same name. The
    // search is linear, but kMaxFiles holds it to about 500,000 comparisons in all.
    if (list.Find(file.Name) != nullptr) {
      Refuse("File" + index + "=" + file.Name);
    }
    list.Entries.push_back(std::move(file));
  }
  list.Installer = ini.ReadString(kInfo, "Installer", "");
  // An installer that is named must be one of the entries, which means its name, size and digest
  // have passed the checks above.
  if (!list.Installer.empty() && list.Find(list.Installer) == nullptr) {
    Refuse("Installer=" + list.Installer);
  }
  return list;
}

// The pointer refers into Entries, so it is valid only until that vector changes or the list goes
// away.
const TUpdateFile* TUpdateList::Find(const std::string& name) const {
  auto it = std::ranges::find(Entries, name, &TUpdateFile::Name);
  return it == Entries.end() ? nullptr : &*it;
}

TUpdateList VerifyUpdateList(const std::string& text, const std::string& signatureHex,
                             const std::string& publicKeyHex) {
  if (!VerifySignature(text, signatureHex, publicKeyHex)) {
    throw ESignatureError();
  }
  return TUpdateList::Parse(text);
}

std::string ReadSmallFile(const std::string& fileName, size_t maxBytes) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    throw std::runtime_error(platform::tr("Cannot open file ") + fileName);
  }
  std::string bytes;
  char buffer[8192];
  ssize_t n = 0;
  // Reading stops once the limit is passed, so at most one buffer more than maxBytes is held. A
  // file of exactly maxBytes is accepted.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= maxBytes) {
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (n < 0 || bytes.size() > maxBytes) {
    throw std::runtime_error(platform::tr("Cannot read file ") + fileName);
  }
  return bytes;
}

TUpdateList LoadKeptUpdateList(const std::string& dir, const std::string& listName,
                               const std::string& publicKeyHex) {
  std::string text;
  std::string signature;
  try {
    text = ReadSmallFile(dir + listName, kMaxListBytes);
    signature = ReadSmallFile(dir + listName + kSignatureSuffix, 1024);
  } catch (const std::runtime_error&) {
    // A file that is missing, unreadable or too large counts as a failed signature, so callers
    // handle one kind of error for the pair.
    throw ESignatureError();
  }
  // Outside the try block, so that a list that is signed but malformed keeps its EUpdateListError.
  return VerifyUpdateList(text, signature, publicKeyHex);
}

}  // namespace nelvo::panels
