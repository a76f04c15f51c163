/*
 * Gets random bytes and SHA-256 digests from libcrypto and turns both into lowercase hex with one
 * helper. A failing library call becomes an exception, so no caller gets a partial result.
 */
#include "Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace aimwell::server {

namespace {

std::string ToHex(const unsigned char* bytes, std::size_t count) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex(count * 2, '0');
  for (std::size_t i = 0; i < count; ++i) {
    // High half first: 0x3F becomes "3f".
    hex[2 * i] = DIGITS[bytes[i] >> 4];
    hex[2 * i + 1] = DIGITS[bytes[i] & 0xF];
  }
  return hex;
}

}  // namespace

std::string RandomHex(std::size_t byteCount) {
  std::vector<unsigned char> bytes(byteCount);
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("secure random source failed");
  }
  return ToHex(bytes.data(), bytes.size());
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // The buffer fits the largest digest; only the length bytes written, 32 here, are converted.
  return ToHex(digest, length);
}

}  // namespace aimwell::server
