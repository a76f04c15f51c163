#pragma once
// TypingQueue: what the keyboard typed (UTF-8 text, Backspace and Enter presses) in the
// order it was typed, held in a fixed buffer until frames take it. Each frame takes one
// chunk shaped the way a text field applies it in one step: the Backspaces that come
// first, then text up to FRAME_CAPACITY bytes (whole characters only, never half of
// one), then an Enter that follows the text directly. Whatever does not fit that shape
// waits for the next frame, so applying the chunks frame by frame gives the same text
// as applying every key in turn ("ab", Backspace, "c" is "ac", never "bc" or "abc").
//
// Fed text is checked: malformed UTF-8 bytes are dropped, and every line break ("\r\n",
// "\r" or "\n") is kept as one "\n" for the text field to interpret.
//
// Nothing is allocated: CAPACITY bytes can wait, far more than any typing between two
// frames (it holds a long paste). If even that overflows, the queue keeps what fitted,
// up to a character boundary, and drops everything fed after it until frames have
// taken the queue empty: what arrives is always the start of what was typed, never
// text with a hole in it. Each such loss logs one warning.

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

class TypingQueue {
 public:
  /// Bytes that can wait for later frames (a Backspace or an Enter takes one).
  static constexpr std::size_t CAPACITY = 8192;
  /// Bytes of text one frame takes.
  static constexpr std::size_t FRAME_CAPACITY = 64;

  /// One frame's chunk: `backspaces` apply before `text`, `enter` after it.
  struct Frame {
    std::array<char, FRAME_CAPACITY> bytes{};
    std::size_t length = 0;
    int backspaces = 0;
    bool enter = false;
    std::string_view text() const { return {bytes.data(), length}; }
  };

  void Text(std::string_view utf8);
  void Backspace() { Key(BACKSPACE); }
  void Enter() { Key(ENTER); }

  /// Replaces `frame` with the next chunk (empty when nothing waits).
  void TakeFrame(Frame& frame);

  /// Bytes waiting, keys included.
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }

 private:
  // Keys are kept in the byte stream as bytes that never occur in UTF-8.
  static constexpr char BACKSPACE = static_cast<char>(0xFF);
  static constexpr char ENTER = static_cast<char>(0xFE);

  void Key(char key);
  /// Appends `n` bytes if they fit; otherwise starts dropping. False when dropped.
  bool Append(const char* bytes, std::size_t n);
  void StartDropping();

  std::array<char, CAPACITY> _bytes{};
  std::size_t _size = 0;
  bool _dropping = false;             // overflowed: everything is dropped until the queue is empty
  bool _afterCarriageReturn = false;  // the last byte fed was a "\r" (kept as "\n")
};

}  // namespace engine
