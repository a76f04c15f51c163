#pragma once
// One HTTP/1.x request, parsed by Beast's basic_parser with the server's limits: at most
// MAX_HEADER_COUNT headers in MAX_HEADER_BYTES, a body of at most MAX_BODY_BYTES whether it
// comes with a Content-Length or chunked, one Content-Length (not with Transfer-Encoding),
// no transfer coding but chunked, no Content-Encoding but identity. A refused request gives
// the status to answer (400, 413, 415, 431, 501) through Refusal().
#include <boost/beast/http/basic_parser.hpp>
#include <string>

namespace aimwell::server {

class RequestParser final : public boost::beast::http::basic_parser<true> {
 public:
  RequestParser();

  // After an error of put(): the status to answer.
  int Refusal(const boost::beast::error_code& error) const;

  const std::string& Method() const { return _method; }
  const std::string& Target() const { return _target; }
  const std::string& Authorization() const { return _authorization; }
  const std::string& AcceptEncoding() const { return _acceptEncoding; }
  const std::string& IfNoneMatch() const { return _ifNoneMatch; }
  bool ExpectsContinue() const { return _expectContinue; }
  std::string& Body() { return _body; }

 private:
  using error_code = boost::beast::error_code;
  using string_view = boost::beast::string_view;
  void Refuse(int status, error_code& ec);

  void on_request_impl(boost::beast::http::verb method, string_view methodText, string_view target, int version,
                       error_code& ec) override;
  void on_response_impl(int, string_view, int, error_code&) override {}
  void on_field_impl(boost::beast::http::field name, string_view nameText, string_view value, error_code& ec) override;
  void on_header_impl(error_code& ec) override;
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) override;
  std::size_t on_body_impl(string_view body, error_code& ec) override;
  void on_chunk_header_impl(std::uint64_t size, string_view extensions, error_code& ec) override;
  std::size_t on_chunk_body_impl(std::uint64_t remain, string_view body, error_code& ec) override;
  void on_finish_impl(error_code&) override {}

  std::string _method;
  std::string _target;
  std::string _authorization;
  std::string _acceptEncoding;
  std::string _ifNoneMatch;
  std::string _body;
  std::size_t _fields = 0;
  bool _sawLength = false;
  bool _sawTransferEncoding = false;
  bool _expectContinue = false;
  int _refusal = 0;
};

}  // namespace aimwell::server
