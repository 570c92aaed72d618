#include "import/WrittenOutputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace nelvo::import {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

void TWrittenOutputs::Record(const std::string& fileName) {
  const core::TFileStamp stamp = core::FileStampOf(fileName);
  if (!stamp.exists) {
    return;
  }
  std::erase_if(mWritten,
                [&](const TWritten& written) { return SameFile(written.fileName, fileName); });
  mWritten.push_back({fileName, stamp});
}

bool TWrittenOutputs::HoldsOwnOutput(const std::string& fileName) const {
  // Any later write, by hand or by another program, gives the file a new
  // stamp: it then holds an original of its own again.
  const core::TFileStamp stamp = core::FileStampOf(fileName);
  return stamp.exists &&
         std::any_of(mWritten.begin(), mWritten.end(), [&](const TWritten& written) {
           return written.stamp == stamp && SameFile(written.fileName, fileName);
         });
}

}  // namespace nelvo::import
