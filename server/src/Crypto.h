#pragma once
// Secure random identifiers and SHA-256, from OpenSSL's libcrypto.
#include <cstddef>
#include <string>
#include <string_view>

namespace aimwell::server {

// byteCount bytes from the system's secure random source, as lowercase hex.
// Throws std::runtime_error when the source fails.
std::string RandomHex(std::size_t byteCount);

// SHA-256 of data, as 64 lowercase hex digits.
std::string Sha256Hex(std::string_view data);

}  // namespace aimwell::server
