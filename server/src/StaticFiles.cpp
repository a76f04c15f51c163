/*
 * Turns a request path into a file under the web root and answers it from an in-memory cache.
 * Answer drives the work: Resolve checks the path's names and follows them on disk, the file's
 * time and size decide whether the cached copy still holds, and otherwise Load reads, tags and
 * compresses it. The map of files is the state requests share, and its lock is held just for
 * lookup and insertion, so disk reads and compression run outside it. Cached files are not
 * modified once stored, so an answer can share their bytes while a newer copy replaces them in the
 * map.
 */
#include "StaticFiles.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace aimwell::server {

namespace fs = std::filesystem;

namespace {

// 512 MiB, or 536,870,912 bytes, which also fits the 32-bit counts that Gzip hands to zlib.
constexpr std::uintmax_t MAX_FILE_BYTES = std::uintmax_t{512} << 20;
constexpr std::size_t MIN_GZIP_BYTES = 256;

struct Kind {
  std::string_view extension;
  const char* contentType;
  bool compressible;
};

// Also the list of what may be served: Resolve turns away a name whose ending has no row here.
constexpr Kind KINDS[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", true},
    {".png", "image/png", false},  // already compressed
};

const Kind* KindOf(std::string_view name) {
  for (const Kind& kind : KINDS) {
    // The name must be longer than the extension, so ".js" alone has no kind. The comparison is
    // case-sensitive: "a.PNG" has none either.
    if (name.size() > kind.extension.size() && name.substr(name.size() - kind.extension.size()) == kind.extension) {
      return &kind;
    }
  }
  return nullptr;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Calls each(item) for the comma-separated items of a header value.
template <typename Each>
void ForEachItem(std::string_view value, Each each) {
  while (!value.empty()) {
    std::size_t comma = value.find(',');
    // Without a comma the count is npos and substr takes the whole rest. "gzip, br" gives "gzip"
    // and "br"; "a,,b" also passes an empty item.
    each(Trim(value.substr(0, comma)));
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
  }
}

std::string ContentTag(const std::string& data) {
  // FNV-1a over the content: the tag changes when the file does, whatever its date.
  uint64_t hash = 14695981039346656037ull;
  for (char c : data) {
    // Where char is signed, a byte above 127 would sign-extend and flip the hash's upper bits too,
    // hence the cast.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[40];
  // The quotes belong to the tag. At most 1 + 16 + 1 + 16 + 1 characters and the terminator are
  // written, 36 of the 40.
  std::snprintf(text, sizeof text, "\"%016llx-%zx\"", static_cast<unsigned long long>(hash), data.size());
  return text;
}

void AddCommonHeaders(HttpAnswer& answer) {
  // The page may use threads (SharedArrayBuffer) only when it is cross-origin isolated.
  answer.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  answer.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
  answer.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
}

}  // namespace

bool AcceptsGzip(std::string_view acceptEncoding) {
  // Kept apart from the "*" value so that a named gzip wins in either order: "gzip;q=0, *;q=1"
  // refuses gzip. An empty header leaves both unset and gives false.
  std::optional<double> gzip;
  std::optional<double> any;
  ForEachItem(acceptEncoding, [&](std::string_view item) {
    std::size_t semicolon = item.find(';');
    std::string name(Trim(item.substr(0, semicolon)));
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    double q = 1;
    if (semicolon != std::string_view::npos) {
      std::string_view parameter = Trim(item.substr(semicolon + 1));
      if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
        // atof gives 0 for text that is no number, which counts as a refusal.
        q = std::atof(std::string(parameter.substr(2)).c_str());
      }
    }
    if (name == "gzip" || name == "x-gzip") gzip = q;
    if (name == "*") any = q;
  });
  if (gzip) return *gzip > 0;
  return any && *any > 0;
}

bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag) {
  bool match = false;
  ForEachItem(ifNoneMatch, [&](std::string_view item) {
    // Weak comparison: W/"x" from the client matches "x". The etag passed in must carry its quotes
    // and no W/ prefix.
    if (item.substr(0, 2) == "W/") item.remove_prefix(2);
    if (item == "*" || item == etag) match = true;
  });
  return match;
}

std::optional<std::string> Gzip(std::string_view data) {
  z_stream stream{};
  // 15 + 16: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // Sized for the worst case, since deflate is called just once. deflateBound reads the stream's
  // settings, so it has to come after deflateInit2.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  std::size_t written = out.size() - stream.avail_out;
  deflateEnd(&stream);
  // Any other result means the stream was not finished. It is tested after deflateEnd so that
  // zlib's state is freed on failure as well.
  if (result != Z_STREAM_END) return std::nullopt;
  out.resize(written);
  return out;
}

std::unique_ptr<StaticFiles> StaticFiles::Open(const fs::path& root, std::string& error) {
  std::error_code ec;
  // Absolute and free of symbolic links, which the prefix comparison in Resolve relies on.
  fs::path canonical = fs::canonical(root, ec);
  if (ec || !fs::is_directory(canonical, ec)) {
    error = "--web " + root.string() + " is not a folder";
    return nullptr;
  }
  return std::unique_ptr<StaticFiles>(new StaticFiles(canonical));
}

std::optional<fs::path> StaticFiles::DefaultFolder() {
  std::error_code ec;
  fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  // Two levels up from the binary: /usr/bin/NAME gives /usr/share/aimwell/web.
  fs::path folder = executable.parent_path().parent_path() / "share" / "aimwell" / "web";
  if (fs::is_directory(folder, ec)) return folder;
  return std::nullopt;
}

std::optional<fs::path> StaticFiles::Resolve(const std::string& path) const {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::string relative = path == "/" ? std::string(INDEX) : path.substr(1);
  // Every name plain: no empty, hidden, "." or ".." part, no backslash.
  std::string_view rest(relative);
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    // The leading dot covers hidden names, "." and ".." at once: "/a/../b.js" stops at its second
    // part, "/a//b.js" at the empty one.
    if (part.empty() || part[0] == '.' || part.find('\\') != std::string_view::npos) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (!KindOf(relative)) return std::nullopt;
  std::error_code ec;
  fs::path file = fs::canonical(_root / relative, ec);
  if (ec) return std::nullopt;
  // A symbolic link may point anywhere: what it resolves to must still be inside the root.
  std::string root = _root.string() + "/";
  // The slash added to the root matters: with root /srv/web, /srv/web2/a.js must not pass.
  if (file.string().compare(0, root.size(), root) != 0) return std::nullopt;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

std::shared_ptr<const StaticFiles::File> StaticFiles::Load(const fs::path& path, const std::string& contentType) {
  std::error_code ec;
  auto file = std::make_shared<File>();
  // Time and size are taken before the content, so a later change on disk no longer matches them
  // and Answer loads the file again.
  file->modified = fs::last_write_time(path, ec);
  file->size = fs::file_size(path, ec);
  if (ec || file->size > MAX_FILE_BYTES) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return nullptr;
  auto plain = std::make_shared<std::string>(std::move(text).str());
  if (plain->size() != file->size) return nullptr;  // changed while it was read: read it next time
  file->contentType = contentType;
  file->etag = ContentTag(*plain);
  const Kind* kind = KindOf(path.filename().string());
  if (kind && kind->compressible && plain->size() >= MIN_GZIP_BYTES) {
    std::optional<std::string> gzip = Gzip(*plain);
    // Must save more than a tenth: for 1000 bytes the gzip form has to be under 900, or the plain
    // one is served to everyone.
    if (gzip && gzip->size() < plain->size() - plain->size() / 10) {
      file->gzip = std::make_shared<const std::string>(std::move(*gzip));
    }
  }
  file->plain = std::move(plain);
  return file;
}

std::optional<HttpAnswer> StaticFiles::Answer(const HttpRequest& request) {
  std::optional<fs::path> path = Resolve(request.path);
  if (!path) return std::nullopt;
  HttpAnswer answer;
  AddCommonHeaders(answer);
  // Checked after Resolve, so a POST to an unknown path yields nullopt and not a 405.
  if (request.method != "GET" && request.method != "HEAD") {
    HttpAnswer refused = ErrorAnswer(405, "method not allowed");
    refused.headers = std::move(answer.headers);
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  std::string key = path->string();
  std::error_code ec;
  fs::file_time_type modified = fs::last_write_time(*path, ec);
  std::uintmax_t size = fs::file_size(*path, ec);
  if (ec) return std::nullopt;
  std::shared_ptr<const File> file;
  {
    std::lock_guard lock(_mutex);
    auto it = _files.find(key);
    // A changed time or size counts as a miss; the new copy then replaces the old one under the
    // same key.
    if (it != _files.end() && it->second->modified == modified && it->second->size == size) file = it->second;
  }
  if (!file) {
    file = Load(*path, KindOf(key)->contentType);
    if (!file) return ErrorAnswer(503, "file cannot be read");
    // Two requests may load the same file at once; the later insertion stays and each answers with
    // its own copy.
    std::lock_guard lock(_mutex);
    _files[key] = file;
  }
  bool gzip = file->gzip && AcceptsGzip(request.acceptEncoding);
  // Different bytes need a different tag: the closing quote is cut and put back after the suffix,
  // so "ab-10" becomes "ab-10-gz".
  std::string etag = gzip ? file->etag.substr(0, file->etag.size() - 1) + "-gz\"" : file->etag;
  answer.headers.emplace_back("ETag", etag);
  // Revalidated on every load (a 304 costs a few bytes): the build's file names do not
  // change between versions, so nothing may be kept unchecked.
  answer.headers.emplace_back("Cache-Control", "no-cache");
  // Sent with the plain form too, because a shared cache must know that the choice depended on the
  // request header.
  if (file->gzip) answer.headers.emplace_back("Vary", "Accept-Encoding");
  if (MatchesEtag(request.ifNoneMatch, etag)) {
    answer.status = 304;
    return answer;
  }
  if (gzip) answer.headers.emplace_back("Content-Encoding", "gzip");
  answer.contentType = file->contentType;
  answer.sharedBody = gzip ? file->gzip : file->plain;
  return answer;
}

}  // namespace aimwell::server
