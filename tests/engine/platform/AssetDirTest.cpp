// Where the desktop looks for the game's assets, in order.

#include "engine/platform/AssetDir.h"

#include <gtest/gtest.h>

namespace {

TEST(AssetDirTest, OverrideThenBesideTheExecutableThenTheInstalledDataFolder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(engine::AssetDirCandidates("", "/opt/aimwell/bin/", "../share/aimwell"),
            (V{"/opt/aimwell/bin/assets", "/opt/aimwell/share/aimwell"}));
  EXPECT_EQ(engine::AssetDirCandidates("/home/me/assets", "/usr/bin/", "../share/aimwell"),
            (V{"/home/me/assets", "/usr/bin/assets", "/usr/share/aimwell"}));
  // Another layout (GNUInstallDirs with a games folder) changes the relative path only.
  EXPECT_EQ(engine::AssetDirCandidates("", "/usr/games", "../share/games/aimwell"),
            (V{"/usr/games/assets", "/usr/share/games/aimwell"}));
  // No known executable folder (the platform could not tell): only the override.
  EXPECT_EQ(engine::AssetDirCandidates("/a", "", "../share/aimwell"), (V{"/a"}));
  EXPECT_TRUE(engine::AssetDirCandidates("", "", "../share/aimwell").empty());
}

}  // namespace
