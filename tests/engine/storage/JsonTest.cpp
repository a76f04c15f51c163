/*
 * Holds the JSON value tree, its writer and its parser to exact results. Trees built in code are
 * written and compared with literal text, texts are parsed and inspected, and the round-trip tests
 * chain both directions to show that types, order and bits survive. A parse gives either a value
 * or an error message, so tests of valid input go through MustParse, while tests of bad input look
 * at the ParseJson result themselves. The tests share no state and can run in any order.
 */
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::JsonValue;
using engine::ParseJson;
using engine::WriteJson;
using Type = JsonValue::Type;

// A failed parse is recorded without ending the test, and the caller goes on with a null value.
// The error text is read only on failure and the value only on success.
JsonValue MustParse(std::string_view text) {
  engine::Result<JsonValue> parsed = ParseJson(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error();
  return parsed.ok() ? parsed.value() : JsonValue();
}

// Collects the names in iteration order, so comparing the result with a list checks the order as
// well as the set of members.
std::vector<std::string> Keys(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(JsonWrite, HistoryRecordIsCompactAndInMemberOrder) {
  JsonValue record = JsonValue::Object();
  record.Set("score", JsonValue::Integer(333));
  // The float nearest to 33.333336, widened to double, is written as 33.333335876464844. The
  // digits in the expected text therefore differ from this literal.
  record.Set("accuracy", JsonValue::Number(static_cast<double>(33.333336f)));
  record.Set("date", JsonValue::String("03/07 14:05"));
  JsonValue sessions = JsonValue::Array();
  sessions.Append(record);
  // Append hands back the element inside the array, so the chained Set changes the stored object.
  // If it changed a copy, the second session would be written as {}.
  sessions.Append(JsonValue::Object()).Set("score", JsonValue::Integer(-5));
  JsonValue root = JsonValue::Object();
  root.Set("sessions", std::move(sessions));

  EXPECT_EQ(WriteJson(root),
            "{\"sessions\":[{\"score\":333,\"accuracy\":33.333335876464844,\"date\":\"03/07 14:05\"},"
            "{\"score\":-5}]}");
}

TEST(JsonWrite, ScalarsAndEmptyContainers) {
  struct Case {
    JsonValue value;
    const char* text;
  };
  const Case cases[] = {
      {JsonValue(), "null"},
      {JsonValue::Bool(true), "true"},
      {JsonValue::Integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {JsonValue::Number(2.0), "2.0"},  // stays distinguishable from the integer 2
      {JsonValue::Number(-0.5), "-0.5"},
      {JsonValue::Number(std::numeric_limits<double>::quiet_NaN()), "null"},
      {JsonValue::Number(std::numeric_limits<double>::infinity()), "null"},
      {JsonValue::String("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\""},
      {JsonValue::Array(), "[]"},
      {JsonValue::Object(), "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteJson(c.value), c.text);
}

TEST(JsonWrite, SetReplacesAMemberWhereItStands) {
  JsonValue o = JsonValue::Object();
  o.Set("z", JsonValue::Integer(1));
  o.Set("a", JsonValue::Integer(2));
  o.Set("m", JsonValue::Integer(3));
  // The second Set of "a" changes both value and type, yet the member stays between "z" and "m"
  // and the size stays 3.
  o.Set("a", JsonValue::String("again"));
  EXPECT_EQ(o.size(), 3u);
  EXPECT_EQ(WriteJson(o), "{\"z\":1,\"a\":\"again\",\"m\":3}");
}

TEST(JsonWrite, TextThatIsNotUtf8DoesNotThrow) {
  std::string written;
  // The bytes ff and fe never occur in valid UTF-8. Only the text around them is checked, which
  // leaves open what the writer puts in their place.
  ASSERT_NO_THROW(written = WriteJson(JsonValue::String("ok \xff\xfe end")));
  JsonValue back = MustParse(written);
  EXPECT_EQ(back.asString().substr(0, 3), "ok ");
  EXPECT_EQ(back.asString().substr(back.asString().size() - 4), " end");
}

TEST(JsonRoundTrip, TreeKeepsTypesValuesAndOrder) {
  const std::string text =
      "{\"zeta\":[1,-2,3.5,\"s\",true,false,null,{}],\"alpha\":{\"nested\":{\"deep\":[[]]}},"
      "\"mid\":\"\\u00fc\\ud83c\\udfaf \\\"q\\\"\\t\",\"big\":9223372036854775807}";
  JsonValue v = MustParse(text);
  EXPECT_EQ(Keys(v), (std::vector<std::string>{"zeta", "alpha", "mid", "big"}));
  const JsonValue& zeta = *v.Find("zeta");
  // Fatal on purpose: the loop below indexes types by the parsed size, and a ninth element would
  // read past that table.
  ASSERT_EQ(zeta.size(), 8u);
  const Type types[] = {Type::Integer, Type::Integer, Type::Number, Type::String,
                        Type::Bool,    Type::Bool,    Type::Null,   Type::Object};
  for (std::size_t i = 0; i < zeta.size(); ++i) EXPECT_EQ(zeta[i].type(), types[i]) << i;
  EXPECT_EQ(zeta[1].asInteger(), -2);
  EXPECT_EQ(zeta[2].asNumber(), 3.5);
  EXPECT_TRUE(zeta[4].asBool());
  EXPECT_EQ(v.Find("mid")->asString(), "\xC3\xBC\xF0\x9F\x8E\xAF \"q\"\t");
  EXPECT_EQ(v.Find("big")->asInteger(), std::numeric_limits<std::int64_t>::max());
  ASSERT_NE(v.Find("alpha")->Find("nested"), nullptr);
  EXPECT_TRUE(v.Find("alpha")->Find("nested")->Find("deep")->isArray());

  // Written again, parsed again: the same text.
  const std::string once = WriteJson(v);
  EXPECT_EQ(WriteJson(MustParse(once)), once);
}

TEST(JsonRoundTrip, DoublesComeBackBitForBit) {
  // The values cover the smallest and largest magnitudes, fractions without an exact binary form,
  // and whole numbers. 123456789.0 must be written so that it does not come back as an integer.
  const double values[] = {0.1,
                           static_cast<double>(33.333336f),
                           -1.0 / 3.0,
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           123456789.0,
                           -0.0};
  for (double d : values) {
    const std::string text = WriteJson(JsonValue::Number(d));
    JsonValue back = MustParse(text);
    EXPECT_EQ(back.type(), Type::Number) << text;
    // Bits are compared because -0.0 == 0.0 holds, so an ordinary comparison would miss a lost
    // sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.asNumber()), std::bit_cast<std::uint64_t>(d)) << text;
  }
}

TEST(JsonParse, EveryNumberFormIsAccepted) {
  struct Case {
    const char* text;
    Type type;
    double number;
  };
  // A fraction or exponent makes a Number even when the value is whole: 3.3e1 is the Number 33.0,
  // while 33 is an Integer. The smallest int64 still fits as an Integer; 9223372036854775808 is
  // one above the largest.
  const Case cases[] = {
      {"33.3", Type::Number, 33.3},
      {"3.3e1", Type::Number, 33.0},
      {"33", Type::Integer, 33.0},
      {"-7", Type::Integer, -7.0},
      {"0", Type::Integer, 0.0},
      {"-0.5", Type::Number, -0.5},
      {"1E2", Type::Number, 100.0},
      {"2.5e-1", Type::Number, 0.25},
      {"1e+2", Type::Number, 100.0},
      {"-9223372036854775808", Type::Integer, -9223372036854775808.0},
      // Beyond int64: kept as a double rather than wrapped or rejected.
      {"9223372036854775808", Type::Number, 9223372036854775808.0},
      {"123456789012345678901234567890", Type::Number, 123456789012345678901234567890.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonValue record = MustParse(std::string("{\"accuracy\":") + c.text + "}");
    ASSERT_TRUE(record.Has("accuracy"));
    const JsonValue& v = *record.Find("accuracy");
    EXPECT_EQ(v.type(), c.type);
    // isNumber holds for both numeric types, and asNumber converts an Integer, so one set of
    // checks serves the whole table.
    EXPECT_TRUE(v.isNumber());
    EXPECT_DOUBLE_EQ(v.asNumber(), c.number);
  }
  EXPECT_EQ(MustParse("33").asInteger(), 33);
}

TEST(JsonParse, MalformedInputIsAnErrorWithTheParsersMessage) {
  // Includes a leading zero, text after a complete value and a number cut off after its sign.
  // 1e400 is an error because it exceeds the range of double, unlike integers beyond int64, which
  // still fit one.
  const char* cases[] = {"",      "{",        "[1,]", "{\"a\" 1}", "tru",     "\"open",     "{} x",    "01",
                         "[1 2]", "{\"a\":}", "NaN",  "'single'",  "[1e400]", "{\"a\":1,}", "\"\\x\"", "-"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    engine::Result<JsonValue> parsed = ParseJson(text);
    ASSERT_FALSE(parsed.ok());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(parsed.error().rfind("[json.exception.", 0), 0u) << parsed.error();
  }
  // Columns count from 1: in [1,] the unexpected bracket is the fourth character.
  EXPECT_NE(ParseJson("[1,]").error().find("line 1, column 4"), std::string::npos) << ParseJson("[1,]").error();
}

TEST(JsonParse, NestingIsBounded) {
  const std::string hostile(100000, '[');
  engine::Result<JsonValue> parsed = ParseJson(hostile);
  ASSERT_FALSE(parsed.ok());
  // The brackets are also never closed, so the message is checked to make sure that depth was the
  // reason for the refusal. The limit lies somewhere from 200 levels, which must pass, up to
  // 100000.
  EXPECT_NE(parsed.error().find("deeper than"), std::string::npos) << parsed.error();

  const std::string deepButFine = std::string(200, '[') + std::string(200, ']');
  EXPECT_EQ(WriteJson(MustParse(deepButFine)), deepButFine);
}

TEST(JsonParse, ARepeatedMemberKeepsTheLastValueInTheFirstPlace) {
  JsonValue v = MustParse("{\"a\":1,\"b\":2,\"a\":3}");
  EXPECT_EQ(Keys(v), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(v.Find("a")->asInteger(), 3);
}

TEST(JsonValueAccess, IntegerAndNumberConvert) {
  struct Case {
    JsonValue value;
    std::int64_t integer;
    double number;
  };
  constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
  constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
  // Values outside int64 clamp to its ends, because a plain cast of such a double is undefined in
  // C++. Strings are not parsed: "12" reads as 0 in both forms.
  const Case cases[] = {
      {JsonValue::Number(2.9), 2, 2.9},
      {JsonValue::Number(-2.9), -2, -2.9},  // toward zero, not down
      {JsonValue::Number(-0.5), 0, -0.5},
      {JsonValue::Number(1e300), MAX, 1e300},
      {JsonValue::Number(-1e300), MIN, -1e300},
      {JsonValue::Integer(-3), -3, -3.0},
      {JsonValue::Integer(MAX), MAX, 9223372036854775807.0},
      {JsonValue::String("12"), 0, 0.0},
      {JsonValue(), 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WriteJson(c.value));
    EXPECT_EQ(c.value.asInteger(), c.integer);
    EXPECT_EQ(c.value.asNumber(), c.number);
  }
  // Kept out of the table because NaN is unequal to itself, so the asNumber comparison there would
  // fail.
  EXPECT_EQ(JsonValue::Number(std::nan("")).asInteger(), 0);
}

TEST(JsonValueAccess, FindAndSizeOnWhatIsNotAContainer) {
  // The string equals the key searched for and has three characters, yet it has no member and its
  // size is 0: size counts elements, not characters.
  const JsonValue scalars[] = {JsonValue(), JsonValue::Integer(1), JsonValue::String("abc"), JsonValue::Array()};
  for (const JsonValue& v : scalars) {
    EXPECT_EQ(v.Find("abc"), nullptr);
    EXPECT_FALSE(v.Has("abc"));
    EXPECT_EQ(v.size(), 0u);
  }
  JsonValue o = JsonValue::Object();
  o.Set("present", JsonValue());
  EXPECT_TRUE(o.Has("present"));  // a null member is still a member
  EXPECT_FALSE(o.Has("absent"));
}

}  // namespace
