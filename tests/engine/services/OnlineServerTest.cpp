// The anonymous player's credentials: kept in the preference store across launches,
// in a data folder and store file that only the user can read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/services/OnlineServer.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

namespace {

// A path that cannot be read gives 0, which equals none of the modes expected below. The mask
// drops the file type and keeps only the permission bits.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777u;
}

class OnlineServerTest : public testsupport::EngineTest {
 protected:
  testsupport::TempDir dir;
};

TEST_F(OnlineServerTest, CredentialsSurviveALaunchInAStoreOnlyTheUserCanRead) {
#ifdef _WIN32
  // GTEST_SKIP returns from the test, so the rest is compiled on Windows but does not run.
  GTEST_SKIP() << "POSIX file modes: Windows keeps access in ACLs (the folder under the profile is the user's)";
#endif
  auto dataDir = engine::ResolveDataDir(dir / "aimwell");
  ASSERT_TRUE(dataDir.ok());
  EXPECT_EQ(ModeOf(dataDir.value()), 0700u);
  ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.value()));
  EXPECT_EQ(ModeOf(engine::PlayerPrefs::path()), 0600u);
  {
    // Without an address there is no worker, yet the credentials can still be stored.
    engine::OnlineServer server("");
    EXPECT_FALSE(server.configured());
    EXPECT_EQ(server.worker(), nullptr);
    server.credentials()->Store("p1", "secret-token");
  }
  engine::PlayerPrefs::Close();
  ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.value()));  // the next launch
  // A new object has to get the token from the store, as it shares nothing with the first.
  engine::OnlineServer next("");
  next.credentials()->Load();
  EXPECT_TRUE(next.credentials()->valid());
  EXPECT_EQ(next.credentials()->token, "secret-token");
  next.credentials()->Forget();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(engine::PLAYER_TOKEN_KEY));
  engine::PlayerPrefs::Close();
}

TEST_F(OnlineServerTest, AnExistingFolderGivenByTheUserKeepsItsMode) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX file modes: Windows keeps access in ACLs";
#endif
  ::chmod(dir.path().c_str(), 0755);
  auto dataDir = engine::ResolveDataDir(dir.path());
  ASSERT_TRUE(dataDir.ok());
  // 0755 differs from the 0700 a newly created folder gets, so tightening the user's own folder
  // would show here.
  EXPECT_EQ(ModeOf(dir.path()), 0755u);
}

}  // namespace
