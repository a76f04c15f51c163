#pragma once
// The web build's files, served from one folder: "/" is aimwell.html, and the files beside
// it of the known kinds (html, js, wasm, data, css, png, svg, ico, json) by name. Nothing
// outside the folder is reached (no "..", no hidden names, no symbolic link leading out),
// folders are never listed. Each file is read once and kept (again when it changes on
// disk), with its gzip form when that is smaller, and answered with an ETag (304 to a
// matching If-None-Match), Cache-Control and the cross-origin isolation headers that let
// the page use threads. Thread-safe.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "HttpMessage.h"

namespace aimwell::server {

class StaticFiles {
 public:
  static constexpr const char* INDEX = "aimwell.html";

  // root must be a folder; nullopt (error set) otherwise.
  static std::unique_ptr<StaticFiles> Open(const std::filesystem::path& root, std::string& error);
  // The folder used when --web is not given: share/aimwell/web beside the executable's
  // folder (../share/aimwell/web), when it exists.
  static std::optional<std::filesystem::path> DefaultFolder();

  const std::filesystem::path& Root() const { return _root; }

  // Answers a GET or HEAD of path (percent-decoded); nullopt when no file is there.
  std::optional<HttpAnswer> Answer(const HttpRequest& request);

 private:
  struct File {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::string contentType;
    std::string etag;  // of the plain form; the gzip form's adds "-gz"
    std::shared_ptr<const std::string> plain;
    std::shared_ptr<const std::string> gzip;  // null when it does not pay
  };

  explicit StaticFiles(std::filesystem::path root) : _root(std::move(root)) {}
  // The file a path names inside the root, or nullopt.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;
  std::shared_ptr<const File> Load(const std::filesystem::path& file, const std::string& contentType);

  std::filesystem::path _root;  // canonical
  std::mutex _mutex;
  std::unordered_map<std::string, std::shared_ptr<const File>> _files;
};

// Whether an Accept-Encoding header takes gzip.
bool AcceptsGzip(std::string_view acceptEncoding);
// Whether an If-None-Match header names etag (or is "*").
bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag);
// The gzip form of data (RFC 1952), or nullopt when zlib fails.
std::optional<std::string> Gzip(std::string_view data);

}  // namespace aimwell::server
