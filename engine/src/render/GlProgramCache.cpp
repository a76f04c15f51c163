/*
 * Keeps linked GL programs on disk so that a later run can skip compiling them. The constructor
 * turns the sources and the driver's identity into one file path, and an empty path switches the
 * other methods off. A build calls Load first and, on 0, compiles, calls BeforeLink, links, then
 * calls Store. The counts of loaded and compiled programs are shared by all instances. Under
 * Emscripten, Load returns 0 and the other two do nothing.
 */
#include "render/GlProgramCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"

namespace engine {

namespace {

ProgramBuildCounts g_counts;

// Passing an earlier result as `hash` continues it over a second buffer, as if the two were
// joined. The multiplication wraps modulo 2^64.
std::uint64_t Fnv1a(const char* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}

// glGetString can return null, from which a std::string must not be built.
std::string GlText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

// Program binaries come with GL 4.1, GLES 3.0 and ARB_get_program_binary; WebGL 2 has
// none, and a context may offer no format at all.
bool ContextHasProgramBinaries() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  // Epoxy gives ten times the major version plus the minor: 41 is 4.1. A desktop 3.3 context
  // therefore passes only with the extension.
  const int version = epoxy_gl_version();
  const bool api =
      epoxy_is_desktop_gl() ? (version >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")) : version >= 30;
  if (!api) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
#endif
}

#if !defined(__EMSCRIPTEN__)
// Starts every file; sizeof counts the closing null, so Load subtracts 1. Changing the file layout
// needs a new text here, or old files would be read by the new rules.
constexpr char MAGIC[] = "aimwell program binary 1\n";

// Low byte first on every CPU: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Without the unsigned char cast, a byte of 0x80 or more could sign-extend and set all the higher
// bits.
std::uint64_t GetLe(const char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}
#endif

}  // namespace

std::string ProgramCacheDirectory() {
  // Once set, this variable decides alone: an empty value or "off" disables the cache rather than
  // falling through to the directories below.
  if (const char* dir = std::getenv("AIMWELL_SHADER_CACHE")) {
    if (!*dir || std::strcmp(dir, "off") == 0) return {};
    return dir;
  }
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/aimwell/shaders";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/aimwell/shaders";
  return {};
}

bool ProgramBinariesAvailable() { return ContextHasProgramBinaries(); }

ProgramBuildCounts ProgramBuilds() { return g_counts; }

void GlProgramCache::CountCompiled() { ++g_counts.compiled; }

GlProgramCache::GlProgramCache(const std::string& sources) {
  const std::string dir = ProgramCacheDirectory();
  if (dir.empty() || !ContextHasProgramBinaries()) return;
  _driver = GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n";
  // The driver text is hashed too, so a driver update leads to another file name.
  const std::uint64_t hash = Fnv1a(_driver.data(), _driver.size(), Fnv1a(sources.data(), sources.size()));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
  _path = dir + "/" + name;
}

// WebGL 2 has no program binary calls at all: the web build does not reference them.
#if defined(__EMSCRIPTEN__)
GLuint GlProgramCache::Load() const { return 0; }
void GlProgramCache::BeforeLink(GLuint) const {}
void GlProgramCache::Store(GLuint) const {}
#else
GLuint GlProgramCache::Load() const {
  if (!enabled()) return 0;
  std::ifstream in(_path, std::ios::binary);
  if (!in) return 0;
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // magic, driver key, format (4), length (4), checksum (8), binary
  const std::size_t magic = sizeof MAGIC - 1;
  const std::size_t head = magic + _driver.size() + 16;
  // The size test comes first, keeping the header reads below inside the file. With a 60-byte
  // driver text, the head is 25 + 60 + 16 = 101 bytes.
  if (file.size() < head || file.compare(0, magic, MAGIC) != 0 || file.compare(magic, _driver.size(), _driver) != 0)
    return 0;
  const char* p = file.data() + magic + _driver.size();
  const auto format = static_cast<GLenum>(GetLe(p, 4));
  const std::uint64_t length = GetLe(p + 4, 4);
  const std::uint64_t checksum = GetLe(p + 8, 8);
  // The exact length match also bounds the checksum's read, so a truncated file is refused before
  // hashing.
  if (file.size() - head != length || Fnv1a(file.data() + head, length) != checksum) return 0;
  GLuint program = glCreateProgram();
  glProgramBinary(program, format, file.data() + head, static_cast<GLsizei>(length));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    glDeleteProgram(program);
    // Clears the errors a refused binary left, which the renderer's later glGetError checks would
    // otherwise take for their own.
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
  }
  ++g_counts.loaded;
  return program;
}

void GlProgramCache::BeforeLink(GLuint program) const {
  // The hint takes effect at the next link, hence the call before glLinkProgram.
  if (enabled()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramCache::Store(GLuint program) const {
  if (!enabled()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::string file(MAGIC);
  file += _driver;
  PutU32(file, format);
  PutU32(file, static_cast<std::uint32_t>(written));
  PutU64(file, Fnv1a(binary.data(), static_cast<std::size_t>(written)));
  file.append(binary.data(), static_cast<std::size_t>(written));

  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path(_path);
  fs::create_directories(path.parent_path(), error);
  // Written beside the target under a per-process name, then renamed, so a reader does not meet a
  // half-written file at the final path.
  const fs::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  bool ok = false;
  {
    // The inner scope closes the stream before the rename. A directory that could not be created
    // shows up here as a failed open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    ok = out && out.write(file.data(), static_cast<std::streamsize>(file.size())) && out.flush();
  }
  if (ok) fs::rename(temporary, path, error);
  if (!ok || error) {
    fs::remove(temporary, error);
    Log::Warning("Could not write the program cache file " + _path);
  }
}
#endif

}  // namespace engine
