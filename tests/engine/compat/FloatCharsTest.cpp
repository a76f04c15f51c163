// The web build's floating-point <charconv> (engine/compat/FloatChars.h) against the
// standard library's own, which the native build has.

#include "engine/compat/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Zeros of both signs, the smallest subnormal (5e-324), the smallest normal and the largest
// double, and values on both sides of the switch between plain and exponent notation: 0.001 stays
// plain because 1e-03 is no shorter, while 0.0001 becomes 1e-04. 9007199254740993 is 2^53 + 1,
// which no double holds, so the literal is stored as the even neighbour ending in 992.
const std::vector<double> VALUES = {0.0,
                                    -0.0,
                                    1.0,
                                    -1.0,
                                    0.1,
                                    0.2,
                                    1.0 / 3.0,
                                    2.5,
                                    100.0,
                                    1e5,
                                    123456.0,
                                    1e15,
                                    1e16,
                                    1.5e17,
                                    1e21,
                                    1e22,
                                    0.0001,
                                    0.001,
                                    1e-5,
                                    1.25e-7,
                                    3.14159,
                                    1e300,
                                    1e-300,
                                    5e-324,
                                    2.2250738585072014e-308,
                                    std::numeric_limits<double>::max(),
                                    0.30000000000000004,
                                    9007199254740993.0,
                                    42.75,
                                    -1234.5678,
                                    16777216.0,
                                    60.0,
                                    0.5,
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity()};

// The writers add no terminator, so the text ends at r.ptr. With asFloat only the digits that tell
// one float from the next are wanted: 0.1f gives 0.1, where the same value as a double needs
// 0.10000000149011612.
std::string Shortest(double v, bool asFloat) {
  char buf[64];
  auto r = aimwell_compat::ToCharsShortest(buf, buf + sizeof buf, v, asFloat);
  EXPECT_TRUE(r.ok);
  return std::string(buf, r.ptr);
}

// A template because the argument's type picks the std::to_chars overload, and with it how many
// digits count as shortest.
template <typename T>
std::string Standard(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatCharsTest, ShortestFormMatchesTheStandardLibrary) {
  for (double v : VALUES) {
    EXPECT_EQ(Shortest(v, false), Standard(v)) << v;
    const float f = static_cast<float>(v);
    // Values such as 1e300 have no finite float, so their float half is skipped. The infinities in
    // the table still go through it.
    if (std::isfinite(v) && !std::isfinite(f)) continue;
    EXPECT_EQ(Shortest(f, true), Standard(f)) << f;
  }
  EXPECT_EQ(Shortest(std::nan(""), false), Standard(std::nan("")));
}

TEST(FloatCharsTest, FixedAndScientificWithAPrecisionMatch) {
  for (double v : VALUES) {
    for (int precision : {0, 1, 2, 6, 17}) {
      // The standard library takes the format, the function under test the matching letter. For
      // 'g' the precision counts significant digits, for the other two the digits after the point.
      for (auto [format, letter] : {std::pair{std::chars_format::fixed, 'f'},
                                    {std::chars_format::scientific, 'e'},
                                    {std::chars_format::general, 'g'}}) {
        // The longest text is the largest double in fixed form with precision 17: 309 digits, a
        // point and 17 more make 327 characters.
        char want[400], got[400];
        auto w = std::to_chars(want, want + sizeof want, v, format, precision);
        auto g = aimwell_compat::ToCharsPrecision(got, got + sizeof got, v, letter, precision);
        // An assertion that ends the test, since the next line builds a string up to g.ptr.
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << v << " " << letter << precision;
      }
    }
  }
}

TEST(FloatCharsTest, TooSmallABufferFails) {
  char buf[3];
  EXPECT_FALSE(aimwell_compat::ToCharsShortest(buf, buf + sizeof buf, 1234.5, false).ok);
  EXPECT_FALSE(aimwell_compat::ToCharsPrecision(buf, buf + sizeof buf, 1.0, 'f', 3).ok);
  // Three characters fill the buffer exactly, which is enough because no terminator is written.
  EXPECT_TRUE(aimwell_compat::ToCharsShortest(buf, buf + sizeof buf, 125.0, false).ok);
}

TEST(FloatCharsTest, ReadingMatchesTheStandardLibrary) {
  // Besides plain numbers these hold text that is read only in part ("1e" and "12abc" stop after
  // the digits, "1.2.3" after 1.2) and text that is refused, such as a leading plus sign or space.
  const std::vector<std::string> texts = {
      "0",   "-0",     "1.5",   "-2.25e3", "1e-5",  ".5",   "5.",
      "1e",  "1e+",    "abc",   "+1",      " 1",    "inf",  "-Infinity",
      "nan", "nan(1)", "1e400", "-",       "12abc", "0x10", "3.14159265358979323846",
      "1E5", "",       "1.2.3"};
  for (const std::string& t : texts) {
    double want = -7.0, got = -7.0;
    auto w = std::from_chars(t.data(), t.data() + t.size(), want);
    auto g = aimwell_compat::FromChars(t.data(), t.data() + t.size(), got);
    const bool wantOk = w.ec == std::errc{};
    EXPECT_EQ(g.ok, wantOk) << "'" << t << "'";
    EXPECT_EQ(g.outOfRange, w.ec == std::errc::result_out_of_range) << "'" << t << "'";
    // An out-of-range number such as 1e400 is still consumed, so its end must match too. For text
    // that is no number only the failure is compared.
    if (wantOk || w.ec == std::errc::result_out_of_range) {
      EXPECT_EQ(g.ptr - t.data(), w.ptr - t.data()) << "'" << t << "'";
    }
    // NaN is unequal to itself, so EXPECT_EQ would fail on a correct result.
    if (wantOk && std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << t;
    } else if (wantOk) {
      EXPECT_EQ(got, want) << "'" << t << "'";
    }
  }
}

TEST(FloatCharsTest, FloatsReadWithoutDoubleRounding) {
  // Rounded once to float, not first to double: the float just above 1.
  const std::string t = "1.00000005960464477539062500000000001";
  float want = 0.0f;
  std::from_chars(t.data(), t.data() + t.size(), want);
  double got = 0.0;
  // The last argument asks for rounding to float. The result still comes back in a double, which
  // holds every float exactly.
  ASSERT_TRUE(aimwell_compat::FromChars(t.data(), t.data() + t.size(), got, true).ok);
  EXPECT_EQ(static_cast<float>(got), want);
}

TEST(FloatCharsTest, EveryShortestFormReadsBack) {
  for (double v : VALUES) {
    if (!std::isfinite(v)) continue;
    const std::string text = Shortest(v, false);
    double back = 0.0;
    ASSERT_TRUE(aimwell_compat::FromChars(text.data(), text.data() + text.size(), back).ok) << text;
    // Exact equality, with no tolerance: the shortest form is the one with just enough digits to
    // read back as the same double.
    EXPECT_EQ(back, v) << text;
  }
}

}  // namespace
