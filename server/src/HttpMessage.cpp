/*
 * Builds JSON error answers and maps status codes to two kinds of text: a short message for the
 * error body and the reason phrase for the status line. Both lookups return string literals, which
 * the caller must not free, and both have a default, so an unlisted status still gets a text.
 */
#include "HttpMessage.h"

namespace aimwell::server {

HttpAnswer ErrorAnswer(int status, const std::string& message) {
  HttpAnswer answer;
  answer.status = status;
  answer.contentType = "application/json";
  std::string escaped;
  for (char c : message) {
    // Only quotes and backslashes are escaped, so say "hi" becomes say \"hi\". Control characters
    // are copied as they are, and JSON does not allow them raw, so message must not hold any.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  answer.body = "{\"error\":\"" + escaped + "\"}";
  return answer;
}

const char* StatusErrorText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 401:
      return "unauthorized";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "request too large";
    case 414:
      return "request line too long";
    case 415:
      return "content encoding not supported";
    case 417:
      return "expectation not supported";
    case 429:
      return "too many requests";
    case 431:
      return "request headers too large";
    case 501:
      return "transfer coding not supported";
    case 503:
      return "service unavailable";
    case 505:
      return "HTTP version not supported";
    default:
      // A 500 lands here and gives "internal error"; a 403 gives "request refused".
      return status >= 500 ? "internal error" : "request refused";
  }
}

const char* StatusReason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 417:
      return "Expectation Failed";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    // Clients go by the number, so a vague phrase does no harm.
    default:
      return "Unknown";
  }
}

}  // namespace aimwell::server
