/*
 * Stores the pieces of one request as the parser calls back, and stops at the first that breaks a
 * limit. The request line comes first, then the fields one by one, then the body, by known length
 * or chunk by chunk; both body paths end in on_body_impl. A callback that objects calls Refuse,
 * which records the status and sets an error so that parsing fails, and Refusal then gives the
 * caller the status to answer.
 */
#include "RequestParser.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>

#include "HttpLimits.h"

namespace aimwell::server {

namespace http = boost::beast::http;

namespace {

boost::beast::string_view Trim(boost::beast::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

RequestParser::RequestParser() {
  header_limit(static_cast<std::uint32_t>(MAX_HEADER_BYTES));
  body_limit(MAX_BODY_BYTES);
  eager(false);  // put() stops at the header's end, so the header's size is known
}

void RequestParser::Refuse(int status, error_code& ec) {
  _refusal = status;
  ec = http::error::bad_field;  // any error stops the parser; the status is ours
}

// Our own status wins, because Refuse reports bad_field whatever the cause. The comparisons below
// are for errors the parser raised itself; one not listed becomes 400.
int RequestParser::Refusal(const error_code& error) const {
  if (_refusal) return _refusal;
  if (error == http::error::body_limit) return 413;
  if (error == http::error::header_limit) return 431;
  if (error == http::error::bad_version) return 505;
  return 400;
}

void RequestParser::on_request_impl(http::verb, string_view methodText, string_view target, int version,
                                    error_code& ec) {
  // The version arrives as major times ten plus minor, so HTTP/1.1 is 11.
  if (version != 10 && version != 11) return Refuse(505, ec);
  // The views are only good during this call, so the text is copied.
  _method.assign(methodText.data(), methodText.size());
  _target.assign(target.data(), target.size());
  // GET with a 20-byte target counts as 33 bytes here.
  if (_method.size() + _target.size() + 10 > MAX_LINE_BYTES) Refuse(414, ec);
}

void RequestParser::on_field_impl(http::field name, string_view nameText, string_view value, error_code& ec) {
  // Counted before the test, so exactly MAX_HEADER_COUNT fields pass and the next one is refused.
  if (++_fields > MAX_HEADER_COUNT) return Refuse(431, ec);
  if (nameText.size() + value.size() + 4 > MAX_LINE_BYTES) return Refuse(431, ec);
  string_view v = Trim(value);
  switch (name) {
    case http::field::content_length:
      // One Content-Length of digits only: a repeated one or a list is an ambiguity between us
      // and whatever stands in front of us, not a request.
      if (_sawLength || _sawTransferEncoding || v.empty() || v.find_first_not_of("0123456789") != string_view::npos) {
        return Refuse(400, ec);
      }
      _sawLength = true;
      break;
    case http::field::transfer_encoding:
      // Tested here as well as under content_length, so the pair is refused whichever field comes
      // first.
      if (_sawLength || _sawTransferEncoding) return Refuse(400, ec);
      _sawTransferEncoding = true;
      if (!boost::beast::iequals(v, "chunked")) return Refuse(501, ec);
      break;
    case http::field::content_encoding:
      if (!boost::beast::iequals(v, "identity")) return Refuse(415, ec);
      break;
    case http::field::authorization:
      if (!_authorization.empty()) return Refuse(400, ec);
      _authorization.assign(v.data(), v.size());
      break;
    case http::field::accept_encoding:
      // A repeated field keeps its last value.
      _acceptEncoding.assign(v.data(), v.size());
      break;
    case http::field::if_none_match:
      _ifNoneMatch.assign(v.data(), v.size());
      break;
    case http::field::expect:
      if (!boost::beast::iequals(v, "100-continue")) return Refuse(417, ec);
      _expectContinue = true;
      break;
    default:
      break;
  }
}

void RequestParser::on_header_impl(error_code&) {}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) {
  if (length && *length > MAX_BODY_BYTES) return Refuse(413, ec);
  // The length was bounded just above, so this reserves at most MAX_BODY_BYTES for a declared
  // length.
  if (length) _body.reserve(static_cast<std::size_t>(*length));
}

std::size_t RequestParser::on_body_impl(string_view body, error_code& ec) {
  if (_body.size() + body.size() > MAX_BODY_BYTES) {
    Refuse(413, ec);
    return 0;
  }
  _body.append(body.data(), body.size());
  return body.size();
}

void RequestParser::on_chunk_header_impl(std::uint64_t size, string_view, error_code& ec) {
  // Refuses a chunk by its announced size, before its data is stored. The subtraction can't wrap,
  // since on_body_impl keeps _body within the limit, while adding a huge 64-bit size could.
  if (size > MAX_BODY_BYTES - _body.size()) Refuse(413, ec);
}

std::size_t RequestParser::on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) {
  return on_body_impl(body, ec);
}

}  // namespace aimwell::server
