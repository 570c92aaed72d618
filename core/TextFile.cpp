/*
 * Reads and writes text files as lists of lines, and stamps files so that a caller can notice
 * changes. ReadCncLines joins the two by taking the stamp and then calling LoadTextLines. Loading
 * strips a CR before the LF while saving writes LF alone, so a CR LF file loaded and saved ends up
 * with LF.
 */
#include "core/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/ReplaceFile.h"

namespace nelvo::core {

bool LoadTextLines(const std::string& fileName, std::vector<std::string>& lines) {
  // A folder opens like a file but reads nothing; it is no text file.
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Inserting an empty file sets failbit on text, not on in, so an empty file still loads, as zero
  // lines.
  if (in.bad()) {
    return false;
  }
  std::vector<std::string> read;
  std::istringstream stream(text.str());
  // A closing LF adds no empty last line: "a", LF, "b" gives two lines with or without another LF.
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    read.push_back(std::move(line));
  }
  lines = std::move(read);
  return true;
}

int SaveTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return platform::ReplaceFile(fileName, text);
}

TFileStamp FileStampOf(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) {
    return {};
  }
  return {true, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
          static_cast<int64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

int ReadCncLines(const std::string& fileName, std::vector<std::string>& lines, TFileStamp& stamp) {
  // Stamped first: a change while reading is then seen at the next look.
  stamp = FileStampOf(fileName);
  lines.clear();
  if (!stamp.exists) {
    return 0;
  }
  if (!LoadTextLines(fileName, lines)) {
    lines.clear();
    return 1;
  }
  return static_cast<int>(lines.size());
}

bool EnsureFolder(const std::string& dir) {
  struct stat info {};
  if (::stat(dir.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode);
  }
  // Another process may create the name between the stat and this call, so EEXIST counts as
  // success.
  return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace nelvo::core
