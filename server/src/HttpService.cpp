/*
 * Listens on the configured address, turns accepted connections into HttpSession objects and
 * carries out an orderly stop. Several threads run one io_context; accepting, signals and stopping
 * share the control strand, while each connection gets a strand of its own. Bind must succeed
 * before Serve is called. A stop closes the acceptor, tells open sessions to drain and polls until
 * they are gone or the deadline passes; then the network threads end and the store pool is joined.
 */
#include "HttpService.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <csignal>
#include <iostream>
#include <thread>
#include <vector>

#include "Api.h"
#include "HttpSession.h"

namespace aimwell::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

constexpr auto ACCEPT_RETRY = std::chrono::milliseconds(50);
constexpr auto DRAIN_POLL = std::chrono::milliseconds(20);
// Content-Length is written by hand and must follow any change of the text: 10 + 20 + 2 = 32
// bytes.
constexpr std::string_view TOO_MANY_CONNECTIONS =
    "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\nContent-Type: application/json\r\n"
    "Content-Length: 32\r\nConnection: close\r\n\r\n{\"error\":\"too many connections\"}";

int NetworkThreads(const ServerOptions& options) {
  if (options.threads > 0) return options.threads;
  // hardware_concurrency may return 0 when the count is unknown; at least one thread must run.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

// The order of the members matters. shared is built from api, metrics and storePool, so it comes
// after them. io comes after shared and is destroyed before it: dropping io's pending handlers can
// destroy sessions, whose destructors still use shared.
struct HttpService::Impl {
  Impl(Store& store, const ServerOptions& o, Creatives creatives, StaticFiles* web)
      : options(o),
        api(store, o, std::move(creatives), metrics),
        storePool(static_cast<std::size_t>(o.storeThreads)),
        shared(o, api, metrics, storePool, web),
        io(NetworkThreads(o)),
        control(asio::make_strand(io)),
        acceptor(control),
        acceptRetry(control),
        signals(control, SIGTERM, SIGINT),
        drainTimer(control) {}
  // Jobs in the pool hold sessions and post back to io, so they must end before any member is
  // destroyed.
  ~Impl() { storePool.join(); }

  void Accept();
  void OnAccept(const error_code& error, tcp::socket socket);
  void RefuseConnection(tcp::socket& socket);
  void BeginDrain();
  void CheckDrained();

  const ServerOptions& options;
  Metrics metrics;
  Api api;
  asio::thread_pool storePool;
  HttpShared shared;
  asio::io_context io;
  // The acceptor, the signals and the stop run on this one strand.
  asio::strand<asio::io_context::executor_type> control;
  tcp::acceptor acceptor;
  asio::steady_timer acceptRetry;
  asio::signal_set signals;
  asio::steady_timer drainTimer;
  std::chrono::steady_clock::time_point drainDeadline;
  int port = 0;
  bool stopping = false;  // on the control strand only
};

// The strand made here becomes the new socket's executor, so its handlers run one at a time
// although several threads run io.
void HttpService::Impl::Accept() {
  acceptor.async_accept(asio::make_strand(io),
                        [this](const error_code& error, tcp::socket socket) { OnAccept(error, std::move(socket)); });
}

void HttpService::Impl::OnAccept(const error_code& error, tcp::socket socket) {
  // The second test catches an accept that completed just before BeginDrain closed the acceptor;
  // its socket is dropped.
  if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
  if (error) {
    // Out of file descriptors or a connection reset before it was accepted: try again shortly
    // rather than spinning.
    acceptRetry.expires_after(ACCEPT_RETRY);
    // The open check covers a wait that had already expired when BeginDrain cancelled the timer.
    acceptRetry.async_wait([this](const error_code& e) {
      if (!e && acceptor.is_open()) Accept();
    });
    return;
  }
  error_code endpointError;
  tcp::endpoint remote = socket.remote_endpoint(endpointError);
  // A client that has already gone has no address to read; such connections are counted together
  // under "-".
  std::string address = endpointError ? std::string("-") : remote.address().to_string();
  if (!shared.limiter.TryOpen(address)) {
    RefuseConnection(socket);
  } else {
    // No reference is kept here: the session lives through its own pending handlers, and its
    // destructor gives back the place TryOpen counted.
    std::make_shared<HttpSession>(std::move(socket), shared, std::move(address))->Start();
  }
  Accept();
}

void HttpService::Impl::RefuseConnection(tcp::socket& socket) {
  // A fresh socket's send buffer is empty: the short answer goes out in one non-blocking write.
  error_code ignored;
  // A blocking write to a slow client would hold up the control strand and with it all accepting.
  socket.non_blocking(true, ignored);
  socket.write_some(asio::buffer(TOO_MANY_CONNECTIONS.data(), TOO_MANY_CONNECTIONS.size()), ignored);
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  socket.close(ignored);
  metrics.Record(Route::Other, 503, 0);
}

void HttpService::Impl::BeginDrain() {
  // A signal and Stop() may both arrive; only the first starts the drain.
  if (stopping) return;
  stopping = true;
  shared.draining = true;
  error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  signals.cancel(ignored);
  // These references must outlive the lock below: if one became the last, ~HttpSession would lock
  // sessionsMutex again on the same thread and deadlock.
  std::vector<std::shared_ptr<HttpSession>> open;
  {
    std::lock_guard lock(shared.sessionsMutex);
    for (auto& [key, weak] : shared.sessions) {
      if (auto session = weak.lock()) open.push_back(std::move(session));
    }
  }
  // Drain reads session state that has no lock, so it runs on the session's own strand.
  for (auto& session : open) asio::post(session->Executor(), [session] { session->Drain(); });
  drainDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.drainSeconds);
  CheckDrained();
}

void HttpService::Impl::CheckDrained() {
  bool empty = false;
  {
    std::lock_guard lock(shared.sessionsMutex);
    empty = shared.sessions.empty();
  }
  // Sessions leave the map in their destructors, so an empty map means all are gone. Past the
  // deadline, io.stop() abandons those that remain.
  if (empty || std::chrono::steady_clock::now() >= drainDeadline) {
    io.stop();
    return;
  }
  drainTimer.expires_after(DRAIN_POLL);
  drainTimer.async_wait([this](const error_code& error) {
    if (!error) CheckDrained();
  });
}

HttpService::HttpService(Store& store, const ServerOptions& options, Creatives creatives, StaticFiles* web)
    : _impl(std::make_unique<Impl>(store, options, std::move(creatives), web)) {}

HttpService::~HttpService() = default;

// Each step runs only if the ones before it succeeded, so ec keeps the first error for the
// message.
bool HttpService::Bind(std::string& error) {
  Impl& s = *_impl;
  error_code ec;
  asio::ip::address address = asio::ip::make_address(s.options.bind, ec);
  tcp::endpoint endpoint(address, static_cast<unsigned short>(s.options.port));
  if (!ec) s.acceptor.open(endpoint.protocol(), ec);
  if (!ec) s.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  // Read back from the socket because with port 0 the system has chosen the number.
  if (!ec) s.port = s.acceptor.local_endpoint(ec).port();
  if (ec) {
    error = "cannot listen on " + s.options.bind + ":" + std::to_string(s.options.port) + ": " + ec.message();
    return false;
  }
  return true;
}

int HttpService::Port() const { return _impl->port; }

void HttpService::Serve() {
  Impl& s = *_impl;
  s.signals.async_wait([&s](const error_code& error, int) {
    if (!error) s.BeginDrain();
  });
  s.Accept();
  std::vector<std::thread> threads;
  // The calling thread is a network thread too: for 4 threads, 3 are started here.
  for (int i = 1; i < NetworkThreads(s.options); ++i) threads.emplace_back([&s] { s.io.run(); });
  s.io.run();
  for (std::thread& thread : threads) thread.join();
  s.storePool.join();  // the requests still at the store finish (their answers go nowhere)
}

void HttpService::Stop() {
  Impl& s = *_impl;
  // BeginDrain may run only on the control strand. If io is not running yet, the stop waits in its
  // queue until Serve runs it.
  asio::post(s.control, [&s] { s.BeginDrain(); });
}

}  // namespace aimwell::server
