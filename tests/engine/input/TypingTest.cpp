// Typing as the input steps deliver it: a frame's share is at most TYPED_TEXT_CAPACITY
// bytes of whole characters, what does not fit comes in the next frames, and
// Backspace and Enter keep their place in the text. Nothing is lost short of the
// queue's own capacity, and then only the end of the typing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using engine::InputSystem;
using engine::TypingQueue;

constexpr std::size_t FRAME_BYTES = InputSystem::TYPED_TEXT_CAPACITY;

class TypingTest : public testsupport::EngineTest {
 protected:
  InputSystem& In() { return InputSystem::Get(); }

  /// Feeds keys written as text, '<' for a Backspace and '|' for an Enter.
  void Keys(const std::string& keys) {
    std::size_t textStart = 0;
    for (std::size_t i = 0; i <= keys.size(); ++i) {
      if (i < keys.size() && keys[i] != '<' && keys[i] != '|') continue;
      if (i > textStart) In().TypeText(std::string_view(keys).substr(textStart, i - textStart));
      if (i < keys.size()) keys[i] == '<' ? In().TypeBackspace() : In().TypeEnter();
      textStart = i + 1;
    }
  }
  /// This frame's share in the same notation: its backspaces, its text, its Enter.
  std::string FrameShare() const {
    const InputSystem& in = InputSystem::Get();
    return std::string(static_cast<std::size_t>(in.typedBackspaces()), '<') + std::string(in.typedText()) +
           (in.typedEnter() ? "|" : "");
  }
  /// Steps frames until a frame brings nothing, and returns each frame's share.
  std::vector<std::string> Deliver(int maxFrames = 1000) {
    std::vector<std::string> frames;
    for (int i = 0; i < maxFrames; ++i) {
      host.Step();
      std::string share = FrameShare();
      if (share.empty()) break;
      frames.push_back(std::move(share));
    }
    return frames;
  }
};

bool StartsAtACharacter(const std::string& s) {
  return s.empty() || (static_cast<unsigned char>(s.front()) & 0xC0) != 0x80;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(TypingTest, TextLongerThanAFrameArrivesWholeOverTheNextFramesNeverSplittingACharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t pieces;  // fed in this many calls (an input method's commit is one)
  };
  const Case cases[] = {
      {"300 bytes of ASCII in one commit", Repeat("abcdefghij", 30), 1},
      {"300 bytes of ASCII as single keys", Repeat("abcdefghij", 30), 300},
      // 1 + 2k bytes: a two-byte character straddles the frame boundary.
      {"two-byte characters offset by one", "x" + Repeat("\xC3\xA9", 150), 1},
      {"three-byte characters", Repeat("\xE2\x82\xAC", 100), 1},
      {"four-byte characters offset by two", "xy" + Repeat("\xF0\x9F\x8E\xAF", 75), 3},
      {"mixed", Repeat("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", 30), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t step = (c.text.size() + c.pieces - 1) / c.pieces;
    std::size_t at = 0;
    while (at < c.text.size()) {  // pieces of whole characters, all in one frame
      std::size_t end = std::min(at + step, c.text.size());
      while (end < c.text.size() && !StartsAtACharacter(c.text.substr(end, 1))) ++end;
      In().TypeText(std::string_view(c.text).substr(at, end - at));
      at = end;
    }
    const std::vector<std::string> frames = Deliver();
    std::string arrived;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::string& f = frames[i];
      EXPECT_LE(f.size(), FRAME_BYTES) << "frame " << i;
      EXPECT_TRUE(StartsAtACharacter(f)) << "frame " << i << " starts inside a character";
      // Every frame but the last is as full as whole characters allow.
      if (i + 1 < frames.size()) {
        EXPECT_GT(f.size(), FRAME_BYTES - 4) << "frame " << i;
      }
      arrived += f;
    }
    EXPECT_EQ(arrived, c.text) << "from the next frame on, frame after frame";
  }
}

TEST_F(TypingTest, BackspaceAndEnterKeepTheirPlaceInTheText) {
  // Keys: '<' Backspace, '|' Enter; each frame applies its backspaces, then its text,
  // then its Enter, so a key that would be out of place there waits a frame.
  const std::string a64(FRAME_BYTES, 'a');
  struct Case {
    std::string keys;
    std::vector<std::string> frames;
  };
  const Case cases[] = {
      {"ab<c", {"ab", "<c"}},        // the backspace waits for the text before it
      {"<<x", {"<<x"}},              // backspaces before text: one frame
      {"ab|", {"ab|"}},              // Enter after text: one frame
      {"abc|def", {"abc|", "def"}},  // text after Enter waits
      {"|<", {"|", "<"}},            // a backspace after Enter waits
      {"||", {"|", "|"}},            // one Enter a frame
      {"a<<b<", {"a", "<<b", "<"}},  // each key in its turn
      {a64 + "b|", {a64, "b|"}},     // a full frame: its Enter goes with the rest
      {a64 + "<c", {a64, "<c"}},     // a full frame: the backspace stays after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    EXPECT_EQ(Deliver(), c.frames);
  }
}

TEST_F(TypingTest, FedTextIsCheckedAndLineBreaksCountAsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> fed;
    std::string arrives;
  };
  const Case cases[] = {
      {"every kind of line break", {"a\r\nb\rc\nd"}, "a\nb\nc\nd"},
      {"carriage return and line feed fed apart", {"a\r", "\nb"}, "a\nb"},
      // (a letter past g ends a hex escape)
      {"a stray continuation byte and a cut character", {"a\x80z\xC3", "c"}, "azc"},
      {"bytes that are never text", {"a\xFF\xFEz"}, "az"},
      {"overlong form and surrogate", {"a\xC0\xAF\xED\xA0\x80z"}, "az"},
      {"past the last code point", {"a\xF4\x90\x80\x80z"}, "az"},
      {"well-formed characters of every length",
       {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF"},
       "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& piece : c.fed) In().TypeText(piece);
    std::string arrived;
    for (const std::string& f : Deliver()) arrived += f;
    EXPECT_EQ(arrived, c.arrives);
  }
  // A paste leaves out the line breaks at its end, and only those.
  In().PasteText("\nfirst\r\nsecond\r\n\r\n");
  std::string arrived;
  for (const std::string& f : Deliver()) arrived += f;
  EXPECT_EQ(arrived, "\nfirst\nsecond");
}

TEST_F(TypingTest, PastTheQueuesCapacityTheEndIsDroppedWithOneWarningUntilItEmpties) {
  engine::LogCapture log;
  const std::string almostFull(TypingQueue::CAPACITY - 2, 'a');
  In().TypeText(almostFull);
  In().TypeText("b\xE2\x82\xACz");  // 'b' fits; the euro sign does not, nor what follows
  In().TypeText("d");               // fed after the loss: dropped too, no hole in the text
  In().TypeBackspace();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  host.Step();  // a frame takes its share: there is room again, but the loss goes on
  In().TypeEnter();
  std::string arrived = FrameShare();
  for (const std::string& f : Deliver()) arrived += f;
  EXPECT_EQ(arrived, almostFull + "b");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "one warning for one loss";

  // Once the queue was taken empty, typing arrives again.
  Keys("ok|");
  EXPECT_EQ(Deliver(), std::vector<std::string>{"ok|"});
  // A second loss is reported again.
  In().TypeText(std::string(TypingQueue::CAPACITY + 1, 'x'));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Typed text dropped"));
}

}  // namespace
