/*
 * Speaks HTTP/1.1 over a bare loopback socket, so tests decide each byte sent. Fill appends what
 * arrives to _received, and Read cuts one answer off its front; bytes of a following pipelined
 * answer wait there for the next Read. One deadline covers a whole Read, however many pieces the
 * answer comes in. ClosedWithin reads the socket directly and leaves _received alone, so it
 * belongs after the last answer of interest.
 */
#include "RawClient.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace aimwell::server::test {

RawClient::RawClient(int port) {
  _fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed connect leaves _fd at -1, which Connected() reports and the destructor skips.
  if (connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(_fd);
    _fd = -1;
  }
}

RawClient::~RawClient() {
  if (_fd >= 0) close(_fd);
}

bool RawClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the test program. send may take only part of the bytes, hence the loop.
    ssize_t n = send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::size_t RawClient::SendUntilAnswered(const std::function<std::string()>& next) {
  std::size_t sent = 0;
  std::string piece = next();
  std::size_t at = 0;
  while (at < piece.size()) {
    // Waiting for both directions notices an early answer before more is sent. MSG_DONTWAIT below
    // sends only what fits, so control returns here instead of blocking.
    pollfd p{_fd, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 10'000) <= 0) break;
    // The answer is left unread in the socket for Read.
    if (p.revents & (POLLIN | POLLERR | POLLHUP)) break;
    ssize_t n = send(_fd, piece.data() + at, piece.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
    sent += static_cast<std::size_t>(n);
    if (at == piece.size()) {
      piece = next();
      at = 0;
    }
  }
  return sent;
}

bool RawClient::Fill(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A negative timeout would make poll wait forever.
  if (left.count() <= 0) return false;
  pollfd p{_fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  char chunk[65536];
  ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  _received.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::optional<RawAnswer> RawClient::Read(std::chrono::milliseconds timeout, bool bodyless) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t end;
  while ((end = _received.find("\r\n\r\n")) == std::string::npos) {
    if (!Fill(deadline)) return std::nullopt;
  }
  RawAnswer answer;
  // Keeps the line break of the last header, so the search for a line's end below always succeeds.
  std::string head = _received.substr(0, end + 2);
  if (head.rfind("HTTP/1.1 ", 0) != 0 || head.size() < 12) return std::nullopt;
  // In "HTTP/1.1 404 Not Found" the status is the three characters from index 9.
  answer.status = std::stoi(head.substr(9, 3));
  for (std::size_t line = head.find("\r\n") + 2; line < head.size();) {
    std::size_t lineEnd = head.find("\r\n", line);
    std::string text = head.substr(line, lineEnd - line);
    std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
      std::string name = text.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::size_t value = text.find_first_not_of(' ', colon + 1);
      answer.headers[name] = value == std::string::npos ? "" : text.substr(value);
    }
    line = lineEnd + 2;
  }
  _received.erase(0, end + 4);
  // Such answers may name a Content-Length but carry no body; waiting for one would run into the
  // timeout.
  bool noBody = bodyless || answer.status < 200 || answer.status == 204 || answer.status == 304;
  std::size_t length = noBody || answer.Header("content-length").empty()
                           ? 0
                           : static_cast<std::size_t>(std::stoull(answer.Header("content-length")));
  while (_received.size() < length) {
    if (!Fill(deadline)) return std::nullopt;
  }
  answer.body = _received.substr(0, length);
  _received.erase(0, length);
  return answer;
}

bool RawClient::ClosedWithin(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    ssize_t n = recv(_fd, chunk, sizeof chunk, 0);
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    if (n <= 0) return true;
  }
}

}  // namespace aimwell::server::test
