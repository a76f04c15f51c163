/*
 * Buffers typing between input events and frames: Text and Key append bytes to a fixed array, and
 * TakeFrame removes one frame's share from its front, as backspaces, then text, then one enter.
 * Once something does not fit, later typing is refused until TakeFrame has emptied the array.
 */
#include "engine/input/TypingQueue.h"

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

void TypingQueue::Text(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = utf8::SequenceLength(utf8, at);
    if (length == 0) {  // not text: left out
      ++at;
      continue;
    }
    const char c = utf8[at];
    // CR LF counts as one line break: the CR is stored as a line feed and the LF after it is
    // skipped, even when it arrives in the next call.
    const bool lineFeedOfCrLf = c == '\n' && _afterCarriageReturn;
    _afterCarriageReturn = c == '\r';
    if (!lineFeedOfCrLf) {
      const char lineFeed = '\n';
      if (!Append(c == '\r' ? &lineFeed : utf8.data() + at, length)) return;
    }
    at += length;
  }
}

void TypingQueue::Key(char key) {
  _afterCarriageReturn = false;
  Append(&key, 1);
}

bool TypingQueue::Append(const char* bytes, std::size_t n) {
  if (_dropping) return false;
  if (_size + n > _bytes.size()) {
    StartDropping();
    return false;
  }
  std::memcpy(_bytes.data() + _size, bytes, n);
  _size += n;
  return true;
}

void TypingQueue::StartDropping() {
  _dropping = true;
  Log::Warning("Typed text dropped: more than " + std::to_string(CAPACITY) +
               " bytes of typing were waiting for the next frames");
}

void TypingQueue::TakeFrame(Frame& frame) {
  frame.length = 0;
  frame.backspaces = 0;
  frame.enter = false;
  std::size_t at = 0;
  while (at < _size && _bytes[at] == BACKSPACE) {
    ++frame.backspaces;
    ++at;
  }
  // With "ab", a backspace and "c" waiting, one call takes "ab" and the next takes the backspace
  // with "c".
  while (at < _size && _bytes[at] != BACKSPACE && _bytes[at] != ENTER) {
    const std::size_t length = utf8::LengthFromLead(_bytes[at]);
    if (frame.length + length > frame.bytes.size()) break;  // the character waits whole
    std::memcpy(frame.bytes.data() + frame.length, _bytes.data() + at, length);
    frame.length += length;
    at += length;
  }
  if (at < _size && _bytes[at] == ENTER) {
    frame.enter = true;
    ++at;
  }
  if (at == 0) return;
  std::memmove(_bytes.data(), _bytes.data() + at, _size - at);
  _size -= at;
  if (_size == 0) _dropping = false;
}

}  // namespace engine
