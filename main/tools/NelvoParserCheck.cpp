// nelvo-parser-check: the parser regression check without a window.
//
//   nelvo-parser-check --parser NELVO_PARSE --root DIR --work DIR
//
// Copies DIR's inputs into the work folder, lets nelvo-parse write each
// one's dump into its IstOutput/, compares those with DIR/SollOutput/ and
// prints every differing row. Exit status: 0 when all dumps equal their
// reviewed ones, 1 when not, 2 when the command line or folders are unusable.

#include <iostream>
#include <string>
#include <string_view>

#include "main/parsercheck/CompareSession.h"
#include "main/parsercheck/DirectoryCompare.h"
#include "main/parsercheck/ParserCheckRun.h"
#include "platform/Process.h"

namespace {

using namespace nelvo;

// Once ParseArguments has succeeded, root and work end in '/', so folder and file names can be
// appended to them directly.
struct TOptions {
  std::string parser;
  std::string root;
  std::string work;
};

// Returns the exit status for an unusable command line. ParseArguments ignores that value, because
// main returns the same 2 itself when parsing fails.
int Usage(std::string_view problem) {
  std::cerr << "nelvo-parser-check: " << problem << "\n"
            << "usage: nelvo-parser-check --parser NELVO_PARSE --root DIR --work DIR\n";
  return 2;
}

// An empty path stays empty instead of turning into "/", the root of the file system. "in" becomes
// "in/", while "in/" is left as it is.
std::string AsFolder(std::string path) {
  if (!path.empty() && path.back() != '/') {
    path += '/';
  }
  return path;
}

// Takes the options in any order, and a repeated option overwrites its earlier value. The argument
// after an option is its value whatever it looks like: with "--root --work x", root becomes
// "--work" and x is then refused as unknown.
bool ParseArguments(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* target = arg == "--parser" ? &options.parser
                          : arg == "--root" ? &options.root
                          : arg == "--work" ? &options.work
                                            : nullptr;
    // Testing i + 1 here keeps the argv[++i] below within the argument list when an option comes
    // last.
    if (target == nullptr || i + 1 >= argc) {
      Usage(target == nullptr ? "unknown argument " + std::string(arg)
                              : "a value is missing after " + std::string(arg));
      return false;
    }
    *target = argv[++i];
  }
  // This also refuses an option that was given an empty value, and it must come before AsFolder is
  // applied.
  if (options.parser.empty() || options.root.empty() || options.work.empty()) {
    Usage("--parser, --root and --work are all needed");
    return false;
  }
  options.root = AsFolder(options.root);
  options.work = AsFolder(options.work);
  return true;
}

// Each input through the parser program, as a load in the main window would.
class TParseProgram : public main::ParserCheckProcessor {
public:
  explicit TParseProgram(std::string parser) : mParser(std::move(parser)) {}

  // Waits for the program to end, so the dump has been written before the comparison starts. Exit
  // codes 0 and 1 pass silently. A code of 2 or more, or an abnormal end, is printed but does not
  // set mFailed, so the comparison still takes place.
  void ProcessInput(const std::string& inputFile) override {
    platform::ProcessOptions options;
    options.Program = mParser;
    options.Arguments = {inputFile};
    options.Wait = true;
    options.CaptureOutput = true;
    const platform::ProcessResult result = platform::StartProcess(options);
    if (!result.Started()) {
      std::cout << "Can not start " << mParser << ": " << result.ErrorText << "\n";
      mFailed = true;
    } else if (!result.Exited || result.ExitCode >= 2) {
      std::cout << "nelvo-parse failed on " << inputFile << ":\n" << result.Output;
    }
  }

  // Stays true after a single failed start, which makes Run end with 2 before it compares
  // anything.
  bool Failed() const { return mFailed; }

private:
  std::string mParser;
  bool mFailed = false;
};

void PrintDifferences(const main::TCompareSession& session) {
  for (const platform::TCompareRec& rec : session.Diff().Compares()) {
    if (rec.Kind == platform::ckNone) {
      continue;
    }
    const char* kind = rec.Kind == platform::ckAdd      ? "add"
                       : rec.Kind == platform::ckDelete ? "delete"
                                                        : "modify";
    if (rec.Kind != platform::ckAdd) {
      std::cout << "  " << kind << " IstOutput line " << rec.oldIndex1 + 1 << ": "
                << session.Source1()[rec.oldIndex1] << "\n";
    }
    if (rec.Kind != platform::ckDelete) {
      std::cout << "  " << kind << " SollOutput line " << rec.oldIndex2 + 1 << ": "
                << session.Source2()[rec.oldIndex2] << "\n";
    }
  }
}

int Run(const TOptions& options) {
  const auto print = [](const std::string& line) { std::cout << line << "\n"; };
  if (!main::TParserCheckRun::PrepareWorkFolder(options.root, options.work, print)) {
    return 2;
  }
  TParseProgram parser(options.parser);
  // An empty result is taken to mean that there was nothing to check. Without this test, a wrong
  // folder could look like a passed check.
  if (main::TParserCheckRun::ProcessInputs(options.work, parser).empty()) {
    std::cout << "No inputs in " << options.root << "\n";
    return 2;
  }
  if (parser.Failed()) {
    return 2;
  }
  main::TCompareSession session;
  main::TDirectoryCompare::THooks hooks;
  hooks.info = print;
  // Where the window waits for "Next", the differences are printed.
  hooks.waitForNext = [&session] { PrintDifferences(session); };
  main::TDirectoryCompare compare(session, hooks);
  const main::TReportTime when = main::TReportTime::Now();
  // The fresh dumps go first and the reviewed ones second. PrintDifferences relies on this order
  // when it labels Source1 as IstOutput and Source2 as SollOutput.
  const main::TDirectoryCompare::TResult result =
      compare.Run(options.work + "IstOutput/", options.root + "SollOutput/", when.date, when.time);
  for (const std::string& line : result.report) {
    print(line);
  }
  // A comparison that did not reach Compared counts as a failure even with 0 mismatches.
  return result.outcome == main::TDirectoryCompare::TOutcome::Compared && result.mismatches == 0
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseArguments(argc, argv, options)) {
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "nelvo-parser-check: " << e.what() << "\n";
    return 2;
  }
}
