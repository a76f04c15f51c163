// The commit listener (the web build copies the store to the browser's storage from
// it): called on the main thread once delivered commits succeeded, before their
// callers hear of it; once for commits delivered together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrefsFixture.h"

namespace storagetest {
namespace {

using engine::PlayerPrefs;
using engine::PrefsEdit;
using engine::Status;

class PrefsCommitListenerTest : public PrefsTest {
 protected:
  void TearDown() override {
    PlayerPrefs::SetCommitListener({});
    PrefsTest::TearDown();
  }
};

TEST_F(PrefsCommitListenerTest, HeardAfterACommitAndBeforeItsCallers) {
  Open();
  std::vector<std::string> heard;
  PlayerPrefs::SetCommitListener([&] { heard.push_back("listener"); });
  PlayerPrefs::Update([](PrefsEdit& edit) { edit.SetInt("Record", 1); },
                      [&](const Status& s) { heard.push_back(s.ok() ? "first done" : "first failed"); });
  PlayerPrefs::Update([](PrefsEdit& edit) { edit.SetInt("Record", 2); },
                      [&](const Status& s) { heard.push_back(s.ok() ? "second done" : "second failed"); });
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  // Both commits may be delivered together (one call) or one by one (one call each).
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "listener");
  EXPECT_EQ(heard.back(), "second done");
  const auto listenerBefore = [&](const std::string& done) {
    for (const std::string& h : heard) {
      if (h == "listener") return true;
      if (h == done) return false;
    }
    return false;
  };
  EXPECT_TRUE(listenerBefore("first done"));

  heard.clear();
  PlayerPrefs::DeliverCompletions();  // nothing new was committed
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace storagetest
