/*
 * Plays the publisher in the update tests. The constructor makes the key pair, Sign uses its
 * secret half, and PublicKeyHex hands out the half a verifier needs. ListText and Sha256 are
 * static because they need no key, so a test can build one text and have several publishers sign
 * it.
 */
#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace nelvo::panels::test {

// The publisher's side for the tests: an Ed25519 key pair made afresh, and
// update lists written and signed with it.
class TUpdatePublisher {
public:
  TUpdatePublisher() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure and a test may create several publishers.
    if (sodium_init() < 0) {
      throw std::runtime_error("sodium_init failed");
    }
    crypto_sign_keypair(publicKey_.data(), secretKey_.data());
  }

  std::string PublicKeyHex() const { return Hex(publicKey_.data(), publicKey_.size()); }

  std::string Sign(const std::string& text) const {
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // The length output may be null because a detached Ed25519 signature is always
    // crypto_sign_BYTES long.
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         secretKey_.data());
    return Hex(signature.data(), signature.size()) + "\n";
  }

  static std::string Sha256(const std::string& bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size());
    return Hex(digest.data(), digest.size());
  }

  // A list of the files (name, content) with their sizes and checksums.
  static std::string ListText(const std::string& version,
                              const std::vector<std::pair<std::string, std::string>>& files,
                              const std::string& installer = "") {
    std::string text = "[UpdateInfo]\nFiles=" + std::to_string(files.size()) +
                       "\nDate=2024-01-31\nVersion=" + version + "\n";
    // The installer line has to come before the next section header, or it would belong to
    // [InstallationFiles].
    if (!installer.empty()) {
      text += "Installer=" + installer + "\n";
    }
    text += "[InstallationFiles]\n";
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string index = std::to_string(i);
      text += "File" + index + "=" + files[i].first + "\nSize" + index + "=" +
              std::to_string(files[i].second.size()) + "\nSha256" + index + "=" +
              Sha256(files[i].second) + "\n";
    }
    return text;
  }

private:
  static std::string Hex(const unsigned char* data, size_t size) {
    // sodium_bin2hex also writes a terminating zero, so 32 bytes need 65 characters; the last one
    // is dropped afterwards.
    std::string hex(2 * size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
  }

  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey_{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey_{};
};

}  // namespace nelvo::panels::test
