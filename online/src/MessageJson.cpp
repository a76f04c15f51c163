/*
 * Turns the protocol's bodies into JSON text and back. The writers build an object in a fixed
 * field order and pass it through Dump. The readers first get an object from ParseObject, then
 * pick fields with Find, Text and WholeNumber; these signal an absent or mistyped field with a
 * null pointer or an empty optional, which the reader turns into its own error text. A reader
 * stops at the first problem and ignores fields it does not look up. No state is kept between
 * calls.
 */
#include "online/MessageJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "online/Validation.h"

namespace aimwell::online {

using nlohmann::json;
// Bodies are written with their fields in the order given here (what a reader of the wire
// sees first is what matters first); stored parameters are sorted by name.
using ordered = nlohmann::ordered_json;

namespace {

// Compact JSON; text that is not UTF-8 has its bad bytes replaced (U+FFFD) rather than
// making the writer throw.
template <typename Json>
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A JSON object, or the reader's error.
Parsed<json> ParseObject(std::string_view text, const char* notJson, const char* notObject) {
  // The final false switches exceptions off: a syntax error yields a discarded value, which has to
  // be tested before the type is.
  json body = json::parse(text.begin(), text.end(), nullptr, false);
  if (body.is_discarded()) return Parsed<json>::Fail(notJson);
  if (!body.is_object()) return Parsed<json>::Fail(notObject);
  return Parsed<json>{std::move(body), {}};
}

Parsed<json> ParseRequestObject(std::string_view text) {
  return ParseObject(text, "body is not valid JSON", "body must be a JSON object");
}

Parsed<json> ParseAnswerObject(std::string_view text, const char* what) {
  // The joined message is a temporary that lives until ParseObject returns; that is long enough
  // because Fail stores it in a std::string of its own.
  return ParseObject(text, "the server's answer is not JSON",
                     (std::string("the server's answer is not ") + what).c_str());
}

// The result points into `object`, so it must not outlive it. A key whose value is JSON null gives
// a non-null pointer to that null, which callers have to tell apart from an absent key.
const json* Find(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A whole number in [low, high] (JSON integers only: 800, not 800.0 or 8e2).
std::optional<int64_t> WholeNumber(const json* value, int64_t low, int64_t high) {
  if (!value || !value->is_number_integer()) return std::nullopt;
  // The parser stores non-negative integers as unsigned, so they are compared as uint64_t before
  // the cast: 9223372036854775808 is refused here instead of wrapping to a negative number.
  if (value->is_number_unsigned()) {
    auto n = value->get<uint64_t>();
    // A negative `high` turns into a huge number when cast, so the first test would let values
    // through; the second one refuses them.
    if (n > static_cast<uint64_t>(high) || high < 0) return std::nullopt;
    auto v = static_cast<int64_t>(n);
    return v >= low ? std::optional(v) : std::nullopt;
  }
  auto v = value->get<int64_t>();
  return v >= low && v <= high ? std::optional(v) : std::nullopt;
}

// Takes null so that it can wrap Find directly: a missing key and a value of another type both
// come out as null.
const std::string* Text(const json* value) {
  return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

// The visitor sees the type actually held, so a bool is written as true or false and not as a
// number.
json ToValue(const EventValue& value) {
  return std::visit([](const auto& v) { return json(v); }, value);
}

std::optional<EventValue> FromValue(const json& value) {
  if (value.is_boolean()) return EventValue(value.get<bool>());
  // Unsigned has to be tested before integer, because is_number_integer is also true for unsigned
  // values. 5 is kept as uint64_t and -5 as int64_t, and numbers above INT64_MAX keep their value.
  if (value.is_number_unsigned()) return EventValue(value.get<uint64_t>());
  if (value.is_number_integer()) return EventValue(value.get<int64_t>());
  // Infinity and NaN have no JSON form and would be written as null, so they are not accepted as
  // values.
  if (value.is_number_float() && std::isfinite(value.get<double>())) return EventValue(value.get<double>());
  if (value.is_string() && CountCodePoints(value.get_ref<const std::string&>()) <= MAX_PARAM_TEXT) {
    return EventValue(value.get<std::string>());
  }
  // Null, arrays, nested objects and texts over the limit end up here.
  return std::nullopt;
}

json ParamsObject(const Event& event) {
  json params = json::object();
  // If a name occurs twice in the list, the later value replaces the earlier one.
  for (const auto& [name, value] : event.params) params[name] = ToValue(value);
  return params;
}

}  // namespace

std::string ToJson(const SignUpAnswer& answer) {
  return Dump(ordered{{"playerId", answer.playerId}, {"token", answer.token}});
}

// Both pairs of braces matter: a list of name-value pairs becomes an object such as {"score":5},
// while a single pair would become the array ["score",5].
std::string ToJson(const ScoreUpload& upload) { return Dump(ordered{{"score", upload.score}}); }

std::string ToJson(const BoardEntry& entry) {
  return Dump(ordered{{"rank", entry.rank}, {"score", entry.score}, {"players", entry.players}});
}

std::string ToJson(const BoardPage& page) {
  // Starts as an array explicitly so that a page without rows is written as [], which
  // ParseBoardPage accepts; a default value would be written as null, which it refuses.
  ordered entries = ordered::array();
  for (const BoardRow& row : page.entries) {
    entries.push_back(ordered{{"rank", row.rank}, {"playerId", row.playerId}, {"score", row.score}});
  }
  return Dump(ordered{{"entries", std::move(entries)}, {"players", page.players}});
}

std::string ToJson(const Event& event) {
  ordered body{{"name", event.name}};
  // Without parameters the field is left out, and ParseEvent reads that as an empty list.
  if (!event.params.empty()) {
    ordered params = ordered::object();
    for (const auto& [name, value] : event.params)
      params[name] = std::visit([](const auto& v) { return ordered(v); }, value);
    body["params"] = std::move(params);
  }
  return Dump(body);
}

std::string ParamsJson(const Event& event) { return Dump(ParamsObject(event)); }

std::string ToJson(const Review& review) {
  ordered body{{"stars", review.stars}};
  // An empty comment is not sent; ParseReview gives an empty string back for the missing field.
  if (!review.comment.empty()) body["comment"] = review.comment;
  return Dump(body);
}

std::string ToJson(const Interstitial& creative) {
  return Dump(ordered{{"id", creative.id},
                      {"title", creative.title},
                      {"body", creative.body},
                      {"color", creative.color},
                      {"url", creative.url}});
}

std::string ToJson(const ErrorBody& error) { return Dump(ordered{{"error", error.error}}); }

Parsed<ScoreUpload> ParseScoreUpload(std::string_view text, int64_t maxScore) {
  using P = Parsed<ScoreUpload>;
  Parsed<json> body = ParseRequestObject(text);
  if (!body.ok()) return P::Fail(body.error);
  const json* score = Find(*body.value, "score");
  if (!score) return P::Fail("\"score\" is missing");
  // The type is tested apart from the range so that each gets its own message: 3.5 is not a whole
  // number, while -1 is one outside the range.
  if (!score->is_number_integer()) return P::Fail("\"score\" must be a whole number");
  std::optional<int64_t> value = WholeNumber(score, 0, maxScore);
  if (!value) return P::Fail("\"score\" must be from 0 to " + std::to_string(maxScore));
  return P{ScoreUpload{*value}, {}};
}

Parsed<Event> ParseEvent(std::string_view text) {
  using P = Parsed<Event>;
  Parsed<json> body = ParseRequestObject(text);
  if (!body.ok()) return P::Fail(body.error);
  const std::string* name = Text(Find(*body.value, "name"));
  if (!name || !IsValidEventName(*name)) return P::Fail("\"name\" must be letters, digits and _, at most 64");
  Event event{*name, {}};
  // A missing "params" is fine, but an explicit null is refused because it is not an object.
  if (const json* params = Find(*body.value, "params")) {
    if (!params->is_object()) return P::Fail("\"params\" must be an object");
    // Counted before the loop, so an oversized object is refused without looking at its entries.
    if (params->size() > MAX_EVENT_PARAMS) return P::Fail("at most 16 \"params\"");
    // The parsed object is sorted by key and holds each key once, which is what puts event.params
    // in order by name.
    for (const auto& [key, value] : params->items()) {
      if (!IsValidEventName(key)) return P::Fail("parameter names are letters, digits and _");
      std::optional<EventValue> parsed = FromValue(value);
      if (!parsed) return P::Fail("parameter values are numbers, booleans or short texts");
      event.params.emplace_back(key, std::move(*parsed));
    }
  }
  return P{std::move(event), {}};
}

Parsed<Review> ParseReview(std::string_view text) {
  using P = Parsed<Review>;
  Parsed<json> body = ParseRequestObject(text);
  if (!body.ok()) return P::Fail(body.error);
  std::optional<int64_t> stars = WholeNumber(Find(*body.value, "stars"), MIN_STARS, MAX_STARS);
  if (!stars) return P::Fail("\"stars\" must be a whole number from 1 to 5");
  // The cast to int loses nothing, since WholeNumber has already limited the value to MIN_STARS
  // through MAX_STARS.
  Review review{static_cast<int>(*stars), {}};
  // A missing comment and a null one both leave the text empty.
  if (const json* comment = Find(*body.value, "comment"); comment && !comment->is_null()) {
    if (!comment->is_string()) return P::Fail("\"comment\" must be a text");
    review.comment = comment->get<std::string>();
    // The limit is in code points, not bytes: a two-byte letter such as é counts once.
    if (CountCodePoints(review.comment) > MAX_COMMENT) return P::Fail("\"comment\" has at most 1000 characters");
  }
  return P{std::move(review), {}};
}

Parsed<SignUpAnswer> ParseSignUpAnswer(std::string_view text) {
  using P = Parsed<SignUpAnswer>;
  Parsed<json> body = ParseAnswerObject(text, "a new player");
  const char* missing = "the server's answer has no player and token";
  // The parser's own error is dropped on purpose of a single message: bad JSON, a missing field
  // and an empty one all read the same to the caller.
  if (!body.ok()) return P::Fail(missing);
  const std::string* id = Text(Find(*body.value, "playerId"));
  const std::string* token = Text(Find(*body.value, "token"));
  // The pointers are tested first because empty() is called through them. Only presence is
  // required; length and digits are not checked here.
  if (!id || !token || id->empty() || token->empty()) return P::Fail(missing);
  return P{SignUpAnswer{*id, *token}, {}};
}

Parsed<BoardEntry> ParseBoardEntry(std::string_view text) {
  using P = Parsed<BoardEntry>;
  Parsed<json> body = ParseAnswerObject(text, "a leaderboard entry");
  if (!body.ok()) return P::Fail(body.error);
  std::optional<int64_t> rank = WholeNumber(Find(*body.value, "rank"), 0, INT64_MAX);
  if (!rank) return P::Fail("the server's answer has no whole-number rank");
  BoardEntry entry;
  entry.rank = *rank;
  // Only the rank is required. A score that is missing or not a number stays 0, and so does a
  // player count that WholeNumber does not accept.
  if (const json* score = Find(*body.value, "score"); score && score->is_number()) {
    entry.score = score->is_number_integer() ? score->get<int64_t>() : static_cast<int64_t>(score->get<double>());
  }
  if (std::optional<int64_t> players = WholeNumber(Find(*body.value, "players"), 0, INT64_MAX)) {
    entry.players = *players;
  }
  return P{entry, {}};
}

Parsed<BoardPage> ParseBoardPage(std::string_view text) {
  using P = Parsed<BoardPage>;
  Parsed<json> body = ParseAnswerObject(text, "a leaderboard page");
  if (!body.ok()) return P::Fail(body.error);
  const json* entries = Find(*body.value, "entries");
  std::optional<int64_t> players = WholeNumber(Find(*body.value, "players"), 0, INT64_MAX);
  if (!entries || !entries->is_array() || !players) return P::Fail("the server's answer is not a leaderboard page");
  BoardPage page;
  page.players = *players;
  for (const json& row : *entries) {
    // A row that is not an object leaves all three results empty, so the single test below refuses
    // it too. One bad row fails the whole page.
    std::optional<int64_t> rank = row.is_object() ? WholeNumber(Find(row, "rank"), 0, INT64_MAX) : std::nullopt;
    std::optional<int64_t> score = row.is_object() ? WholeNumber(Find(row, "score"), 0, INT64_MAX) : std::nullopt;
    const std::string* id = row.is_object() ? Text(Find(row, "playerId")) : nullptr;
    if (!rank || !score || !id) return P::Fail("the server's answer has a malformed leaderboard row");
    page.entries.push_back(BoardRow{*rank, *id, *score});
  }
  return P{std::move(page), {}};
}

Parsed<Interstitial> ParseInterstitial(std::string_view text) {
  using P = Parsed<Interstitial>;
  Parsed<json> body = ParseObject(text, "the creative is not JSON", "the creative is not a JSON object");
  if (!body.ok()) return P::Fail(body.error);
  Interstitial creative;
  // Each field: required ones must be non-empty text, optional ones text or null.
  auto field = [&](const char* key, std::string& out, bool required) {
    const json* value = Find(*body.value, key);
    // An absent or null optional field passes, and `out` stays empty.
    if (!value || value->is_null()) return !required;
    if (!value->is_string()) return false;
    out = value->get<std::string>();
    // Empty text passes for an optional field only: "" is fine as a body but not as a title.
    return !required || !out.empty();
  };
  if (!field("id", creative.id, true)) return P::Fail("the creative has no valid \"id\"");
  if (!field("title", creative.title, true)) return P::Fail("the creative has no valid \"title\"");
  if (!field("body", creative.body, false)) return P::Fail("the creative's \"body\" is not text");
  if (!field("url", creative.url, false)) return P::Fail("the creative's \"url\" is not text");
  if (!field("color", creative.color, true) || !IsColor(creative.color)) {
    return P::Fail("the creative's \"color\" is not #RRGGBB");
  }
  return P{std::move(creative), {}};
}

Parsed<ErrorBody> ParseErrorBody(std::string_view text) {
  using P = Parsed<ErrorBody>;
  Parsed<json> body = ParseAnswerObject(text, "an error");
  if (!body.ok()) return P::Fail(body.error);
  const std::string* error = Text(Find(*body.value, "error"));
  // An empty error text is accepted; a missing one or one that is not text is not.
  if (!error) return P::Fail("the server's answer is not an error");
  return P{ErrorBody{*error}, {}};
}

}  // namespace aimwell::online
