// The game's desktop keys are its data: a rebound key moves the player and the key it
// replaced does not.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyMap.h"
#include "game/player/ActionBindings.h"
#include "support/DesktopHostFixture.h"

namespace {
using testsupport::DesktopHostTest;
using testsupport::Vec2;

TEST_F(DesktopHostTest, AReboundKeyMovesAndTheKeyItReplacedDoesNot) {
  // The game's keys with only the arrow for forward.
  engine::KeyMap keys = aimwell::DesktopKeys();
  std::erase_if(keys, [](const engine::KeyBinding& k) { return k.key == "W"; });
  In().SetBindings(aimwell::DesktopBindings());
  In().SetKeyMap(keys);
  Frame();
  recorder->got.clear();

  PushKey(SDL_SCANCODE_W, true);
  Frame();
  PushKey(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(recorder->Of(aimwell::MOVE_ACTION).empty()) << "W no longer moves";

  PushKey(SDL_SCANCODE_UP, true);
  Frame();
  PushKey(SDL_SCANCODE_UP, false);
  Frame();
  const auto move = recorder->Of(aimwell::MOVE_ACTION);
  ASSERT_EQ(move.size(), 2u);
  EXPECT_EQ(move[0].vector, Vec2(0.0f, 1.0f));
  EXPECT_EQ(move[1].vector, Vec2(0.0f));

  // The other keys of the game's map still feed theirs.
  PushKey(SDL_SCANCODE_D, true);
  Frame();
  ASSERT_EQ(recorder->Of(aimwell::MOVE_ACTION).size(), 3u);
  EXPECT_EQ(recorder->Of(aimwell::MOVE_ACTION)[2].vector, Vec2(1.0f, 0.0f));
}

}  // namespace
