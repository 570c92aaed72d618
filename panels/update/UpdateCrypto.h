#pragma once

#include <string>
#include <string_view>

namespace nelvo::panels {

// True when signatureHex (128 hex digits, blanks around ignored) is the
// Ed25519 signature of message by publicKeyHex (64 hex digits). A key or
// signature that is empty or malformed never verifies.
bool VerifySignature(std::string_view message, std::string_view signatureHex,
                     std::string_view publicKeyHex);

// SHA-256 of the file's bytes as 64 lower-case hex digits; empty when the
// file cannot be read.
std::string FileSha256(const std::string& fileName);

// The hex digits without their surrounding blanks and line ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace nelvo::panels
