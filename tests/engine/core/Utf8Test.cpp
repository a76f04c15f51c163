/*
 * Checks UTF-8 decoding against well-formed, overlong, surrogate, out-of-range and truncated byte
 * sequences. A table of cases drives one parameterised test, which decodes each text to its end
 * and compares the code points. A separate test checks that the sequence length is 0 where
 * decoding would give a replacement character.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<char32_t> codePoints;  // what decoding the whole text gives, in order
};

// Malformed bytes each give one U+FFFD and decoding moves on by one byte, so the text
// after them still reads.
const DecodeCase DECODE_CASES[] = {
    {"Ascii", "aZ", {U'a', U'Z'}},
    {"TwoBytes", "\xC3\xA9", {U'\u00E9'}},
    {"ThreeBytes", "\xE2\x82\xAC", {U'\u20AC'}},
    {"FourBytes", "\xF0\x9F\x8E\xAF", {U'\U0001F3AF'}},
    {"StrayContinuation",
     "\x80"
     "a",
     {U'\uFFFD', U'a'}},
    {"OverlongSlash", "\xC0\xAF", {U'\uFFFD', U'\uFFFD'}},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
    {"Surrogate", "\xED\xA0\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
    {"PastU10FFFF", "\xF4\x90\x80\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
    {"CutAtTheEnd", "a\xE2\x82", {U'a', U'\uFFFD', U'\uFFFD'}},
    {"CutByAnotherLead",
     "\xE2"
     "b",
     {U'\uFFFD', U'b'}},
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, GivesTheCodePointsAndReplacesWhatIsMalformed) {
  const DecodeCase& c = GetParam();
  std::vector<char32_t> decoded;
  // Decode takes i by reference and moves it past what it read, so the loop has no increment. It
  // ends only because Decode advances on malformed bytes too.
  for (std::size_t i = 0; i < c.bytes.size();) decoded.push_back(engine::utf8::Decode(c.bytes, i));
  EXPECT_EQ(decoded, c.codePoints);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8DecodeTest, ::testing::ValuesIn(DECODE_CASES),
                         [](const ::testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(Utf8SequenceLength, IsZeroForWhatDecodingReplaces) {
  EXPECT_EQ(engine::utf8::SequenceLength("\xF0\x9F\x8E\xAF", 0), 4u);
  EXPECT_EQ(engine::utf8::SequenceLength("\xC3\xA9", 0), 2u);
  EXPECT_EQ(engine::utf8::SequenceLength("\xC0\xAF", 0), 0u);
  // The lead byte announces three bytes but only two are there.
  EXPECT_EQ(engine::utf8::SequenceLength("\xE2\x82", 0), 0u);
}

}  // namespace
