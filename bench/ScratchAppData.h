#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The interpreter writes its settings and sequence files into the
// application folder, which must never be the user's: a scratch folder for
// the whole run, made before the folder is first asked for.
class ScratchAppData {
public:
  ScratchAppData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nelvo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    setenv("NELVO_APPDATA", pattern.c_str(), 1);
    path_ = pattern;
  }
  ~ScratchAppData() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchAppData(const ScratchAppData&) = delete;
  ScratchAppData& operator=(const ScratchAppData&) = delete;

private:
  std::filesystem::path path_;
};
