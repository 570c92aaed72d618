#pragma once

#include <string>
#include <vector>

#include "core/TextFile.h"

namespace nelvo::import {

// Whether both names name one existing file.
bool SameFile(const std::string& a, const std::string& b);

// The files the converter dialogs wrote while the program runs, each as it
// was written. A file that still holds a dialog's own output is no original:
// what it held before the first write went to its .BAK then, and backing up
// the output again would replace that text. The main window keeps one for
// all its dialogs, so the memory outlives each opening.
class TWrittenOutputs {
public:
  // fileName now holds what a dialog wrote.
  void Record(const std::string& fileName);
  // Whether fileName still holds what a dialog last wrote to it, unchanged.
  bool HoldsOwnOutput(const std::string& fileName) const;

private:
  struct TWritten {
    std::string fileName;
    core::TFileStamp stamp;
  };
  std::vector<TWritten> mWritten;
};

}  // namespace nelvo::import
