#pragma once
// The JSON forms of the API's bodies (Messages.h): one writer and one reader each. A
// reader checks everything the protocol promises about its body and says what is wrong
// in one line; readers of requests (what the server reads) and of answers (what the game
// reads) word their errors for their reader. (nlohmann-json stays inside this library's
// one source file.)
#include <optional>
#include <string>
#include <string_view>

#include "online/Messages.h"

namespace aimwell::online {

template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // set when value is not

  static Parsed Fail(std::string message) { return Parsed{std::nullopt, std::move(message)}; }
  bool ok() const { return value.has_value(); }
};

std::string ToJson(const SignUpAnswer& answer);
std::string ToJson(const ScoreUpload& upload);
std::string ToJson(const BoardEntry& entry);
std::string ToJson(const BoardPage& page);
std::string ToJson(const Event& event);
std::string ToJson(const Review& review);
std::string ToJson(const Interstitial& creative);
std::string ToJson(const ErrorBody& error);
// An event's parameters alone, as the server stores them ({} when there are none).
std::string ParamsJson(const Event& event);

// Requests (the server's side). maxScore: the highest score the server takes.
Parsed<ScoreUpload> ParseScoreUpload(std::string_view json, int64_t maxScore);
Parsed<Event> ParseEvent(std::string_view json);
Parsed<Review> ParseReview(std::string_view json);

// Answers (the game's side).
Parsed<SignUpAnswer> ParseSignUpAnswer(std::string_view json);
Parsed<BoardEntry> ParseBoardEntry(std::string_view json);
Parsed<BoardPage> ParseBoardPage(std::string_view json);
Parsed<Interstitial> ParseInterstitial(std::string_view json);
Parsed<ErrorBody> ParseErrorBody(std::string_view json);

}  // namespace aimwell::online
