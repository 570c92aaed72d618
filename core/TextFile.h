#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nelvo::core {

// The editable G-code fragments (tool-change sequences, "R0.txt") are plain
// text files that the operator may have saved on any system, so lines end in
// LF or CR LF.

// Replaces lines by the file's lines. False (lines untouched) when the file
// cannot be opened or read.
bool LoadTextLines(const std::string& fileName, std::vector<std::string>& lines);

// Writes the lines, each ended by LF, through a temporary file and a rename,
// so a crash never leaves a half-written sequence behind. Returns 0 or the
// errno of the failure.
int SaveTextLines(const std::string& fileName, const std::vector<std::string>& lines);

// What tells a changed file from an unchanged one without reading it. Our own
// writes rename a new file into place, so the inode changes even when size
// and time happen to stay the same.
struct TFileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtimeNs = 0;

  bool operator==(const TFileStamp&) const = default;
};

TFileStamp FileStampOf(const std::string& fileName);

// The line list of a G-code fragment reader, read anew from the file: the
// stamp taken before reading, then the lines. A missing file gives no lines
// and result 0; one that exists but cannot be read gives no lines and result
// 1; otherwise the result is the line count.
int ReadCncLines(const std::string& fileName, std::vector<std::string>& lines, TFileStamp& stamp);

// Creates the folder (one level) without group or world write permission
// when it is missing. False when it is missing and cannot be made.
bool EnsureFolder(const std::string& dir);

}  // namespace nelvo::core
