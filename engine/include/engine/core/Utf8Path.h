#pragma once
// Paths as the engine passes them around (std::string, UTF-8) and as the file system
// library holds them. On Windows a std::filesystem::path made from a narrow string reads
// it in the system's code page, and .string() writes that code page back: a folder name
// outside it (a user name in another script) would be lost. These read and write UTF-8
// on every system; on Linux they are the plain conversions. A path comes back with "/"
// between its parts everywhere (Windows takes "/" as well as "\\"), so the paths the
// engine builds and logs are spelled one way whatever the parts came with.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string utf8 = path.generic_u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace engine
