/*
 * Verifies Ed25519 signatures and computes SHA-256 digests of files with libsodium.
 * VerifySignature and FileSha256 both run InitSodium before any other library call, so callers
 * need no setup step. A signature check trims and decodes both hex texts into fixed-size arrays
 * before the library sees them. Malformed hex gives false and an unreadable file an empty string,
 * while a library that cannot start raises an exception.
 */
#include "panels/update/UpdateCrypto.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace nelvo::panels {

namespace {

void InitSodium() {
  // sodium_init is safe to call repeatedly and from several threads.
  if (sodium_init() < 0) {
    throw std::runtime_error("The cryptography library cannot be initialised");
  }
}

template <size_t N>
bool FromHex(std::string_view hex, std::array<unsigned char, N>& bytes) {
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_hex2bin stops at the first non-hex character and still returns 0,
  // so the decoded length and end position are checked too.
  return hex.size() == 2 * N &&
         sodium_hex2bin(bytes.data(), N, hex.data(), hex.size(), nullptr, &length, &end) == 0 &&
         length == N && end == hex.data() + hex.size();
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool VerifySignature(std::string_view message, std::string_view signatureHex,
                     std::string_view publicKeyHex) {
  InitSodium();
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
  if (!FromHex(TrimBlanks(signatureHex), signature) || !FromHex(TrimBlanks(publicKeyHex), key)) {
    return false;
  }
  return crypto_sign_verify_detached(signature.data(),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.data()) == 0;
}

std::string FileSha256(const std::string& fileName) {
  InitSodium();
  // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    return {};
  }
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  std::array<unsigned char, 65536> buffer{};
  ssize_t n = 0;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
    crypto_hash_sha256_update(&state, buffer.data(), static_cast<unsigned long long>(n));
  }
  ::close(fd);
  // A read error also ends the loop; returning here keeps the digest of a partly read file from
  // passing as the whole file's.
  if (n < 0) {
    return {};
  }
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256_final(&state, digest.data());
  // The extra byte holds the terminating zero that sodium_bin2hex writes.
  std::array<char, 2 * crypto_hash_sha256_BYTES + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

}  // namespace nelvo::panels
