/*
 * Checks that an update list is believed only when its signature fits its exact bytes, and that
 * one bad entry refuses the list as a whole. TUpdatePublisher builds the list text and signs it
 * with a fresh key pair, and VerifyUpdateList or LoadKeptUpdateList then checks text, signature
 * and public key together. The tests that call TUpdateList::Parse directly need no key, because
 * they look at the parsing rules alone. FileSha256 is compared with a fixed digest.
 */
#include "panels/update/UpdateList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "panels/update/UpdateCrypto.h"
#include "tests/panels/update/UpdatePublisher.h"
#include "tests/support/TempDir.h"

namespace nelvo::panels {
namespace {

using test::TUpdatePublisher;

const std::vector<std::pair<std::string, std::string>> kFiles = {{"Release.txt", "Notes\n"},
                                                                 {"setup.run", "#!/bin/sh\n"}};

TEST(UpdateListTest, ASignedListReadsWithItsFiles) {
  TUpdatePublisher publisher;
  const std::string text = TUpdatePublisher::ListText("1.0.1.0", kFiles, "setup.run");
  // Sign already ends its hex text with a newline, so the signature arrives here with two leading
  // spaces and "\n\r\n" behind it. Verification has to tolerate such whitespace around the digits.
  const TUpdateList list =
      VerifyUpdateList(text, "  " + publisher.Sign(text) + "\r\n", publisher.PublicKeyHex());
  EXPECT_EQ(list.Files, 2);
  EXPECT_EQ(list.Version, "1.0.1.0");
  EXPECT_EQ(list.Date, "2024-01-31");
  EXPECT_EQ(list.Installer, "setup.run");
  ASSERT_EQ(list.Entries.size(), 2u);
  EXPECT_EQ(list.Entries[0].Name, "Release.txt");
  EXPECT_EQ(list.Entries[0].Size, 6);
  EXPECT_EQ(list.Entries[0].Sha256, TUpdatePublisher::Sha256("Notes\n"));
}

TEST(UpdateListTest, OnlyTheExactBytesSignedByOurKeyVerify) {
  TUpdatePublisher publisher;
  TUpdatePublisher other;
  const std::string text = TUpdatePublisher::ListText("1.0.1.0", kFiles);
  const std::string signature = publisher.Sign(text);
  std::string changed = text;
  changed[changed.find("1.0.1.0")] = '2';
  const std::string key = publisher.PublicKeyHex();
  struct Case {
    std::string text, signature, key;
  };
  // In order: changed text, a signature by another key, the wrong public key, no signature, a
  // signature cut to 100 of its 128 hex digits, no key, and digits that are not hex. Malformed
  // input must raise the same ESignatureError as a wrong signature.
  for (const Case& c : {Case{changed, signature, key}, Case{text, other.Sign(text), key},
                        Case{text, signature, other.PublicKeyHex()}, Case{text, "", key},
                        Case{text, signature.substr(0, 100), key}, Case{text, signature, ""},
                        Case{text, "zz" + signature.substr(2), key}}) {
    EXPECT_THROW(VerifyUpdateList(c.text, c.signature, c.key), ESignatureError);
  }
}

TEST(UpdateListTest, AnyBadEntryRefusesTheWholeList) {
  const std::string hash(64, 'a');
  struct Case {
    std::string body, line;
  };
  // Each case pairs a body with the line the error must quote. A missing key is quoted with an
  // empty value, such as "Size0=".
  const std::vector<Case> cases = {
      {"File0=../x\nSize0=1\nSha2560=" + hash, "File0=../x"},
      {"File0=/etc/x\nSize0=1\nSha2560=" + hash, "File0=/etc/x"},
      {"File0=sub/x\nSize0=1\nSha2560=" + hash, "File0=sub/x"},
      {"File0=..\nSize0=1\nSha2560=" + hash, "File0=.."},
      {"Size0=1\nSha2560=" + hash, "File0="},
      {"File0=x\nSha2560=" + hash, "Size0="},
      {"File0=x\nSize0=-1\nSha2560=" + hash, "Size0=-1"},
      {"File0=x\nSize0=1", "Sha2560="},
      {"File0=x\nSize0=1\nSha2560=abc", "Sha2560=abc"},
  };
  for (const Case& c : cases) {
    const std::string text = "[UpdateInfo]\nFiles=1\n[InstallationFiles]\n" + c.body + "\n";
    try {
      TUpdateList::Parse(text);
      ADD_FAILURE() << c.body;
    } catch (const EUpdateListError& error) {
      EXPECT_EQ(std::string(error.what()), "Invalid update information: " + c.line);
    }
  }
  EXPECT_THROW(TUpdateList::Parse("[UpdateInfo]\nFiles=x\n"), EUpdateListError);
  // Naming an installer while no files are listed is an error as well.
  EXPECT_THROW(TUpdateList::Parse("[UpdateInfo]\nFiles=0\nInstaller=setup.run\n"),
               EUpdateListError);
  // Empty text is no error for the parser: it gives no files and "unknown" for version and date.
  const TUpdateList empty = TUpdateList::Parse("");
  EXPECT_EQ(empty.Files, 0);
  EXPECT_EQ(empty.Version, "unknown");
  EXPECT_EQ(empty.Date, "unknown");
}

TEST(UpdateListTest, TheKeptPairIsVerifiedAgain) {
  nelvo::test::TempDir dir;
  TUpdatePublisher publisher;
  const std::string text = TUpdatePublisher::ListText("1.0.1.0", kFiles);
  std::ofstream(dir / "Updates.txt", std::ios::binary) << text;
  std::ofstream(dir / "Updates.txt.sig") << publisher.Sign(text);
  EXPECT_EQ(LoadKeptUpdateList(dir.str(), "Updates.txt", publisher.PublicKeyHex()).Files, 2);
  // One added newline must be enough to break the signature. The temporary stream closes at the
  // end of the statement, so the byte is on disk before the next load.
  std::ofstream(dir / "Updates.txt", std::ios::app) << "\n";
  EXPECT_THROW(LoadKeptUpdateList(dir.str(), "Updates.txt", publisher.PublicKeyHex()),
               ESignatureError);
  std::filesystem::remove(dir / "Updates.txt.sig");
  EXPECT_THROW(LoadKeptUpdateList(dir.str(), "Updates.txt", publisher.PublicKeyHex()),
               ESignatureError);
}

TEST(UpdateListTest, FileChecksum) {
  nelvo::test::TempDir dir;
  std::ofstream(dir / "f", std::ios::binary) << "abc";
  EXPECT_EQ(FileSha256((dir / "f").string()),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A missing file gives an empty text instead of an exception, which can never equal a 64-digit
  // checksum.
  EXPECT_EQ(FileSha256((dir / "missing").string()), "");
}

}  // namespace
}  // namespace nelvo::panels
