#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "interpreter/VectorFont.h"
#include "tests/interpreter/ChrFontWriter.h"
#include "tests/interpreter/InterpreterFixture.h"
#include "tests/support/TempDir.h"

// The G- and M-code documentation that ships beside NelvoDesk, read back
// against the interpreter: every word it dispatches has its row, every
// example loads as written, and every refused word is refused as described.
namespace nelvo::interp::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

// What the Markdown source holds for the checks: the code spans of the first
// column of every table headed "Word", the ```gcode blocks, and the rows of
// the table headed "Refused".
struct TRefusedRow {
  std::string refused;
  std::string countsAs;
  std::vector<std::string> instead;
};

struct TDocument {
  std::vector<std::string> words;
  std::vector<std::vector<std::string>> examples;
  std::vector<TRefusedRow> refused;
};

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string_view::npos ? std::string()
                                         : std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> CodeSpans(std::string_view cell) {
  std::vector<std::string> spans;
  for (size_t open = cell.find('`'); open != std::string_view::npos;) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) {
      break;
    }
    spans.emplace_back(cell.substr(open + 1, close - open - 1));
    open = cell.find('`', close + 1);
  }
  return spans;
}

std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  row.remove_prefix(1);
  for (size_t bar = row.find('|'); bar != std::string_view::npos; bar = row.find('|')) {
    cells.push_back(Trimmed(row.substr(0, bar)));
    row.remove_prefix(bar + 1);
  }
  return cells;
}

TDocument ReadDocument() {
  std::ifstream in(NELVO_GCODE_DOCUMENT);
  EXPECT_TRUE(in.good()) << NELVO_GCODE_DOCUMENT;
  TDocument doc;
  std::string header;  // first header cell of the table being read
  std::vector<std::string>* example = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (example != nullptr) {
      if (line == "```") {
        example = nullptr;
      } else {
        example->push_back(line);
      }
      continue;
    }
    if (line == "```gcode") {
      example = &doc.examples.emplace_back();
      continue;
    }
    if (!line.starts_with("|")) {
      header.clear();
      continue;
    }
    const std::vector<std::string> cells = Cells(line);
    if (header.empty()) {
      header = cells.empty() ? "-" : cells.front();
      continue;
    }
    if (cells.empty() || cells.front().starts_with("---")) {
      continue;
    }
    if (header == "Word") {
      for (const std::string& word : CodeSpans(cells.front())) {
        doc.words.push_back(word);
      }
    } else if (header == "Refused" && cells.size() >= 3) {
      const std::vector<std::string> refused = CodeSpans(cells[0]);
      EXPECT_EQ(refused.size(), 1u) << line;
      doc.refused.push_back({refused.empty() ? std::string() : refused.front(), cells[1],
                             CodeSpans(cells[2])});
    }
  }
  return doc;
}

const TDocument& Document() {
  static const TDocument doc = ReadDocument();
  return doc;
}

// The interpreter as NelvoDesk runs it: a 2 mm tool in the spindle and the
// engraving fonts in place.
class GandMCodesDocumentTest : public InterpreterTest {
protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // Every printable character drawn as the writer's "T".
    nelvo::test::ChrFontWriter font = nelvo::test::ChrFontWriter::WithT();
    const nelvo::test::ChrGlyph glyph = font.Glyphs.at('T');
    font.MinChar = ' ';
    for (int c = ' '; c <= '~'; ++c) {
      font.Glyphs[static_cast<uint8_t>(c)] = glyph;
    }
    for (const char* name : {"SANS.CHR", "GOTH.CHR"}) {
      font.Write(fonts / name);
    }
    cnc->Generators.mFont = std::make_unique<TVectorFont>(fonts.str(), &cnc->LogStack());
    UseTool(1, 2.0);
  }

  // The lines as one program through every pass; what the log says.
  std::string Load(const std::vector<std::string>& lines) {
    RunPasses(lines);
    std::string log;
    for (const std::string& text : Log()) {
      log += text + "\n";
    }
    return log;
  }

  nelvo::test::TempDir fonts;
};

TEST_F(GandMCodesDocumentTest, EveryDispatchedWordHasItsRowAndNoRowNamesAnotherWord) {
  const std::vector<std::string_view> dispatched = TCncProcessor::DispatchedWords();
  const std::set<std::string> documented(Document().words.begin(), Document().words.end());
  for (const std::string_view word : dispatched) {
    EXPECT_THAT(documented, Contains(std::string(word))) << "not documented: " << word;
  }
  const std::set<std::string> known(dispatched.begin(), dispatched.end());
  for (const std::string& word : documented) {
    EXPECT_THAT(known, Contains(word)) << "documented but not read: " << word;
  }
}

TEST_F(GandMCodesDocumentTest, EveryExampleLoadsWithoutErrorsOrWarnings) {
  ASSERT_GE(Document().examples.size(), 20u);
  for (const std::vector<std::string>& example : Document().examples) {
    const std::string program = testing::PrintToString(example);
    const std::string log = Load(example);
    EXPECT_EQ(Errors(), 0) << program << "\n" << log;
    EXPECT_EQ(Warnings(), 0) << program << "\n" << log;
  }
}

TEST_F(GandMCodesDocumentTest, EveryRefusedWordIsRefusedAsSaidAndItsReplacementLoads) {
  ASSERT_GE(Document().refused.size(), 10u);
  for (const TRefusedRow& row : Document().refused) {
    const std::string log = Load({row.refused});
    EXPECT_THAT(log, HasSubstr("Unkown command or parameter")) << row.refused;
    ASSERT_THAT(row.countsAs, testing::AnyOf("warning", "error")) << row.refused;
    EXPECT_EQ(Errors() > 0, row.countsAs == "error") << row.refused << "\n" << log;
    if (!row.instead.empty()) {
      const std::string insteadLog = Load(row.instead);
      EXPECT_EQ(Errors() + Warnings(), 0) << row.refused << " -> " << insteadLog;
    }
  }
}

}  // namespace
}  // namespace nelvo::interp::test
