/*
 * Carries one connection through its requests: wait, read, parse, have the answer made, write it,
 * then start over or close. Requests are taken one at a time. Work for the Api and the web files
 * goes to the store pool, apart from health checks, and the answer is posted back to the socket's
 * strand, where the session's state is handled without a lock. Pending handlers hold a shared_ptr
 * to the session, so it must be owned by one before Start; when the last handler is gone, the
 * destructor unregisters it.
 */
#include "HttpSession.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/error.hpp>
#include <cstring>
#include <iostream>

#include "HttpLimits.h"
#include "LogText.h"
#include "RequestTarget.h"
#include "ServerLog.h"
#include "StaticFiles.h"

namespace aimwell::server {

namespace asio = boost::asio;
using error_code = boost::system::error_code;

namespace {

constexpr std::size_t READ_CHUNK = 8 * 1024;
// After a refusal that closes the connection, what the client still sends is read and
// thrown away (so the answer is not lost to a reset) for at most this long and this much.
constexpr auto LINGER_TIME = std::chrono::seconds(2);
constexpr std::size_t LINGER_BYTES = 1024 * 1024;
constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

// The steady clock does not jump when the system time is set, so differences are true durations;
// the value itself is no time of day.
double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The timer takes the socket's executor, so deadlines fire on the same strand as reads and writes.
HttpSession::HttpSession(Socket socket, HttpShared& shared, std::string address)
    : _socket(std::move(socket)),
      _timer(_socket.get_executor()),
      _shared(shared),
      _address(std::move(address)),
      _buffer(READ_BUFFER_BYTES) {}

// BeginDrain may still find the entry until it is erased here, but its weak pointer no longer
// locks by then.
HttpSession::~HttpSession() {
  {
    std::lock_guard lock(_shared.sessionsMutex);
    _shared.sessions.erase(this);
  }
  _shared.limiter.Close(_address);
}

void HttpSession::Start() {
  {
    std::lock_guard lock(_shared.sessionsMutex);
    // The map holds only a weak pointer; a strong one would keep the session alive and the map
    // would never become empty during a drain.
    _shared.sessions.emplace(this, weak_from_this());
  }
  error_code ignored;
  _socket.non_blocking(true, ignored);
  _socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  if (_shared.draining) return Close();
  SetDeadline(Clock::now() + std::chrono::seconds(_shared.options.idleTimeoutSeconds));
  WaitForData();
}

void HttpSession::Drain() {
  if (_closed) return;
  // Only an idle connection is closed at once. A request in progress still gets its answer, which
  // Send marks as the last one, and a lingering connection ends by its own limits.
  if (!_requestStarted && !_busy && !_lingering) Close();
}

// One timer serves every phase. Moving the expiry cancels the earlier wait, whose handler then
// sees operation_aborted; time_point::max() amounts to no deadline.
void HttpSession::SetDeadline(Clock::time_point deadline) {
  _timer.expires_at(deadline);
  _timer.async_wait([self = shared_from_this()](const error_code& error) { self->OnTimer(error); });
}

void HttpSession::OnTimer(const error_code& error) {
  if (error == asio::error::operation_aborted || _closed) return;
  if (_timer.expiry() > Clock::now()) return;  // moved meanwhile; its own wait is pending
  Close();
}

// Waits for the socket to become readable instead of starting a read, so an idle connection needs
// no buffer space set aside.
void HttpSession::WaitForData() {
  _socket.async_wait(Socket::wait_read,
                     [self = shared_from_this()](const error_code& error) { self->OnReadable(error); });
}

void HttpSession::OnReadable(const error_code& error) {
  if (_closed) return;
  if (error) return Close();
  error_code readError;
  if (_lingering) {
    char scratch[4096];
    std::size_t n = 0;
    while ((n = _socket.read_some(asio::buffer(scratch), readError)) > 0) _lingered += n;
    // would_block means the client is quiet for now; the end of the stream or another error closes
    // the connection.
    if (readError != asio::error::would_block || _lingered > LINGER_BYTES) return Close();
    return WaitForData();
  }
  if (!_parser) _parser.emplace();
  std::size_t room = READ_BUFFER_BYTES - _buffer.size();
  if (room == 0) return Refuse(431);
  std::size_t n = _socket.read_some(_buffer.prepare(std::min(room, READ_CHUNK)), readError);
  // A readable report can turn out to have nothing behind it, which is no error.
  if (readError == asio::error::would_block) return WaitForData();
  if (readError) return Close();  // the client went away; half a request is dropped
  _buffer.commit(n);
  // The deadline is set once, at the first byte, and later bytes do not move it: a client that
  // sends a byte now and then still has to finish in requestTimeoutSeconds.
  if (!_requestStarted) {
    _requestStarted = true;
    _startSeconds = MonotonicSeconds();
    SetDeadline(Clock::now() + std::chrono::seconds(_shared.options.requestTimeoutSeconds));
  }
  Parse();
}

// Checks line lengths in the raw buffer before the parser takes the bytes. _lineStart is where the
// current line begins and _scanned where the search goes on, both counted from the buffer's start.
// On true the refusal is already being sent, so the caller must simply return.
bool HttpSession::LineTooLong() {
  if (_headerScanned) return false;
  const char* data = static_cast<const char*>(_buffer.data().data());
  std::size_t size = _buffer.size();
  while (_scanned < size) {
    const void* found = std::memchr(data + _scanned, '\n', size - _scanned);
    std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    // An unfinished line is measured up to the end of the data, so it is refused without waiting
    // for its line feed. With a limit of 8192, 8193 bytes including the CR pass and 8194 do not.
    if (end - _lineStart > MAX_LINE_BYTES + 1) {  // + 1: the line's CR
      Refuse(_firstLine ? 414 : 431);
      return true;
    }
    if (!found) {
      _scanned = size;
      break;
    }
    bool empty = end == _lineStart || (end == _lineStart + 1 && data[_lineStart] == '\r');
    // Empty lines ahead of the request line are skipped; only one after it ends the header.
    if (empty && !_firstLine) {
      _headerScanned = true;  // what follows is the body
      break;
    }
    if (!empty) _firstLine = false;
    _lineStart = end + 1;
    _scanned = end + 1;
  }
  return false;
}

// Feeds the buffer to the parser until the request is complete, refused or short of data. Each way
// out has started the next step, be it a wait, a write or an answer; a return without one would
// leave the connection stuck.
void HttpSession::Parse() {
  RequestParser& parser = *_parser;
  while (_buffer.size() > 0) {
    // Noted before put(), which may finish the header: the bytes of that call still count as
    // header.
    bool inHeader = !parser.is_header_done();
    if (inHeader && LineTooLong()) return;
    boost::beast::error_code error;
    std::size_t used = parser.put(_buffer.data(), error);
    _buffer.consume(used);
    if (inHeader) {
      // The parser takes the header line by line (and stops at its end): what it took and
      // what waits in the buffer are all header until the header is done.
      _headerBytes += used;
      // The consumed bytes are gone from the front, so both offsets move back: with 100 used, a
      // _scanned of 120 becomes 20 and a _lineStart of 100 becomes 0.
      _scanned -= std::min(_scanned, used);
      _lineStart -= std::min(_lineStart, used);
      // With 15000 bytes taken and 2000 waiting the sum is 17000, above the limit of 16384, so the
      // refusal comes before the header is complete. After the header, the waiting bytes are body
      // or the next request and do not count.
      std::size_t header = _headerBytes + (parser.is_header_done() ? 0 : _buffer.size());
      if (header > MAX_HEADER_BYTES) return Refuse(431);
    }
    if (error == boost::beast::http::error::need_more) break;
    if (error) return Refuse(parser.Refusal(error));
    // Bytes left in the buffer belong to the next request and stay there until this one is
    // answered.
    if (parser.is_done()) return Dispatch();
    if (parser.is_header_done() && parser.ExpectsContinue() && !_continueSent) {
      _continueSent = true;
      // Parsing pauses until this is written, so it cannot mix with the final answer on the
      // socket. Body bytes may already be in the buffer, and the socket would not report those
      // again, hence the second Parse.
      asio::async_write(_socket, asio::buffer(CONTINUE.data(), CONTINUE.size()),
                        [self = shared_from_this()](const error_code& writeError, std::size_t) {
                          if (writeError) return self->Close();
                          if (self->_buffer.size() > 0) return self->Parse();
                          self->WaitForData();
                        });
      return;
    }
    // Nothing was taken and no error was given, so another round on the same bytes would loop
    // forever.
    if (used == 0) break;
  }
  WaitForData();
}

// Answers a request that could not be read to its end. The connection must close, because where
// the next request would begin is unknown.
void HttpSession::Refuse(int status) {
  _route = Route::Other;
  // Without a complete header both stay empty, and the log shows "-" for them.
  if (_parser && _parser->is_header_done()) {
    _method = _parser->Method();
    _target = _parser->Target();
  }
  HttpAnswer answer = ErrorAnswer(status, StatusErrorText(status));
  answer.close = true;
  _busy = true;
  Send(std::move(answer), false);
}

void HttpSession::Dispatch() {
  RequestParser& parser = *_parser;
  _busy = true;
  _keepAlive = parser.keep_alive();
  _method = parser.Method();
  _target = parser.Target();
  _route = Route::Other;
  std::optional<RequestTarget> target = ParseRequestTarget(parser.Target());
  if (!target) return Send(ErrorAnswer(400, "malformed request target"), false);
  _target = target->path;  // the log shows the decoded path (escaped there), not the query
  auto request = std::make_shared<HttpRequest>();
  request->method = parser.Method();
  request->path = std::move(target->path);
  request->query = std::move(target->query);
  request->authorization = parser.Authorization();
  request->acceptEncoding = parser.AcceptEncoding();
  request->ifNoneMatch = parser.IfNoneMatch();
  request->body = std::move(parser.Body());
  request->remoteAddress = _address;

  ApiMatch match = _shared.api.Match(request->method, request->path);
  _route = match.route;
  // The Api is asked first, so a web file cannot take over one of its paths. The pool thread only
  // makes the answer; Send changes session state and therefore runs on the strand. No answer from
  // the files becomes a 404.
  if (!match.found && _shared.web) {
    _route = Route::Static;
    SetDeadline(Clock::time_point::max());
    asio::post(_shared.storePool, [self = shared_from_this(), request] {
      std::optional<HttpAnswer> answer = self->_shared.web->Answer(*request);
      asio::post(self->_socket.get_executor(),
                 [self, answer = answer ? std::move(*answer) : ErrorAnswer(404, "not found"),
                  head = request->method == "HEAD"]() mutable { self->Send(std::move(answer), head); });
    });
    return;
  }
  if (!match.found) return Send(ErrorAnswer(404, "not found"), false);
  if (!match.methodAllowed) {
    HttpAnswer answer = ErrorAnswer(405, "method not allowed");
    answer.headers.emplace_back("Allow", match.allow);
    return Send(std::move(answer), false);
  }
  // While the answer is being made the connection reads nothing (pipelined requests wait
  // their turn in the socket) and has no deadline of its own: the store has its timeouts.
  SetDeadline(Clock::time_point::max());
  // Answered right on the strand, so a health check does not queue behind store calls in the pool.
  if (match.route == Route::Health) return Send(_shared.api.Handle(match, *request), match.head);
  asio::post(_shared.storePool, [self = shared_from_this(), match = std::move(match), request] {
    HttpAnswer answer = self->_shared.api.Handle(match, *request);
    asio::post(self->_socket.get_executor(), [self, answer = std::move(answer), head = match.head]() mutable {
      self->Send(std::move(answer), head);
    });
  });
}

// All final answers pass through here, refusals included, so each is counted, logged and written
// in one place. _head and _answer hold its bytes until OnWritten.
void HttpSession::Send(HttpAnswer answer, bool head) {
  if (_closed) return;
  // A draining server ends the connection after this answer even if the client asked to keep it.
  if (!_keepAlive || _shared.draining) answer.close = true;
  double seconds = _startSeconds > 0 ? MonotonicSeconds() - _startSeconds : 0;
  _shared.metrics.Record(_route, answer.status, seconds);
  if (_shared.options.accessLog) {
    // Method, path and status only: tokens travel in a header and are never written out.
    std::string line = EscapeForLog(_address) + ' ' + EscapeForLog(_method.empty() ? "-" : _method) + ' ' +
                       EscapeForLog(_target.empty() ? "-" : _target) + ' ' + std::to_string(answer.status) + ' ' +
                       std::to_string(static_cast<long>(seconds * 1e6)) + "us\n";
    line.pop_back();
    Log().Line(std::move(line));
  }
  // 204 and 304 have no body and get no Content-Length. An answer to HEAD keeps the length of the
  // body it leaves out.
  bool bodyless = answer.status == 204 || answer.status == 304;
  _head = "HTTP/1.1 " + std::to_string(answer.status) + ' ' + StatusReason(answer.status) + "\r\n";
  for (const auto& [name, value] : answer.headers) _head.append(name).append(": ").append(value).append("\r\n");
  if (!answer.contentType.empty()) _head += "Content-Type: " + answer.contentType + "\r\n";
  if (!bodyless) _head += "Content-Length: " + std::to_string(answer.Body().size()) + "\r\n";
  if (answer.close) _head += "Connection: close\r\n";
  _head += "\r\n";
  _answer = std::move(answer);
  // The buffers only point at the bytes, so they are made after the move into _answer, and neither
  // member may change until the write ends.
  std::array<asio::const_buffer, 2> buffers{asio::buffer(_head), asio::const_buffer()};
  if (!bodyless && !head) buffers[1] = asio::buffer(_answer.Body());
  // A client that does not take the answer in time is cut off.
  SetDeadline(Clock::now() + std::chrono::seconds(_shared.options.requestTimeoutSeconds));
  asio::async_write(_socket, buffers,
                    [self = shared_from_this(), close = _answer.close](const error_code& error, std::size_t) {
                      self->OnWritten(error, close);
                    });
}

void HttpSession::OnWritten(const error_code& error, bool close) {
  if (_closed) return;
  if (error) return Close();
  if (close) return Linger();
  ContinueAfterAnswer();
}

// Puts the per-request state back to its start; a new field of that kind must be reset here too,
// or it leaks into the next request. _buffer is kept, as it may already hold that request.
void HttpSession::ContinueAfterAnswer() {
  _busy = false;
  _parser.reset();
  _answer = HttpAnswer();
  _head.clear();
  _method.clear();
  _target.clear();
  _requestStarted = false;
  _continueSent = false;
  _scanned = 0;
  _lineStart = 0;
  _firstLine = true;
  _headerScanned = false;
  _headerBytes = 0;
  _startSeconds = 0;
  if (_buffer.size() > 0) {
    // The next request was sent before this answer (pipelining): it is answered now.
    _requestStarted = true;
    _startSeconds = MonotonicSeconds();
    SetDeadline(Clock::now() + std::chrono::seconds(_shared.options.requestTimeoutSeconds));
    _parser.emplace();
    // These bytes have left the socket, so waiting for it to become readable could stall until the
    // deadline.
    return Parse();
  }
  // An idle connection gives its buffer memory back.
  _buffer.shrink_to_fit();
  SetDeadline(Clock::now() + std::chrono::seconds(_shared.options.idleTimeoutSeconds));
  WaitForData();
}

// Ends only the sending side: the client sees the answer finish while OnReadable discards its
// input. Requests still in the buffer are dropped unanswered.
void HttpSession::Linger() {
  _lingering = true;
  _busy = false;
  _buffer.consume(_buffer.size());
  _buffer.shrink_to_fit();
  _parser.reset();
  error_code ignored;
  _socket.shutdown(Socket::shutdown_send, ignored);
  SetDeadline(Clock::now() + LINGER_TIME);
  WaitForData();
}

// May be reached from several handlers, so only the first call acts. Closing the socket and
// cancelling the timer make the pending handlers complete; they return early on _closed and
// release their references, which lets the session be destroyed.
void HttpSession::Close() {
  if (_closed) return;
  _closed = true;
  error_code ignored;
  _timer.cancel();
  _socket.close(ignored);
}

}  // namespace aimwell::server
