#pragma once
// The program binary files behind ProgramCache.h, for GlProgram.

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgramCache {
 public:
  /// `sources` is everything the program is compiled from, in order.
  explicit GlProgramCache(const std::string& sources);

  /// A linked program from the cached binary, or 0 (the file is then rewritten by Store).
  GLuint Load() const;
  /// Asks the driver to keep `program`'s binary retrievable (before glLinkProgram).
  void BeforeLink(GLuint program) const;
  /// Keeps `program`'s binary; a failed write is logged and otherwise harmless.
  void Store(GLuint program) const;
  /// False when the cache is off or the context cannot give program binaries.
  bool enabled() const { return !_path.empty(); }

  static void CountCompiled();

 private:
  std::string _driver;  // vendor, renderer and version, one a line
  std::string _path;
};

}  // namespace engine
