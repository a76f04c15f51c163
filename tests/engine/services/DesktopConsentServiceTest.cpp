// The desktop consent service with a scripted form: a form only while no answer is
// stored, the answer and its date kept in the preference store (across a restart),
// ads only after "Allow", the privacy options form, and callbacks that always come
// later, on the main thread.

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include <sqlite3.h>

#include "engine/services/DesktopAds.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/Process.h"

namespace {

using engine::ConsentChoice;
using engine::ConsentError;
using engine::ConsentService;
using engine::ConsentStatus;
using engine::PlayerPrefs;

/// A form the test answers; it can also refuse to show.
class ScriptedForm final : public engine::ConsentFormPresenter {
 public:
  // The service owns the form, so what the test needs from it sits in this shared part. The
  // fixture holds it too, which lets a test read the count and give answers, and lets the count
  // run on when a second service gets a new form.
  struct Shared {
    int shown = 0;
    bool refuse = false;
    std::function<void(ConsentChoice)> answer;
  };
  explicit ScriptedForm(std::shared_ptr<Shared> s) : _s(std::move(s)) {}
  bool Show(std::function<void(ConsentChoice)> onAnswer) override {
    // Refusing returns before the count and the stored callback change, so a refused form never
    // shows up in `shown`.
    if (_s->refuse) return false;
    ++_s->shown;
    // The callback is only kept, so the form stays open until the test calls `answer`. A later
    // Show replaces it.
    _s->answer = std::move(onAnswer);
    return true;
  }

 private:
  std::shared_ptr<Shared> _s;
};

// The destructor body runs before the members are destroyed, so the store is closed while `dir`
// still exists. The service goes first of the three members, as it is declared last.
class DesktopConsentServiceTest : public testsupport::EngineTest {
 protected:
  DesktopConsentServiceTest() {
    // The initialisers of `dir` and `form` have run before this body, so both can be used here.
    PlayerPrefs::Open(dir.path());
    service = engine::CreateDesktopConsentService(std::make_unique<ScriptedForm>(form));
  }
  ~DesktopConsentServiceTest() override { PlayerPrefs::Close(); }

  /// Calls `op` with a completion that records its result; checks it did not call back
  /// inside the call, then steps until it has.
  std::optional<ConsentError> Run(const std::function<void(ConsentService::Completion)>& op, int frames = 2) {
    bool called = false;
    std::optional<ConsentError> result;
    // The completion writes to locals of Run by reference, so it has to arrive within the frames
    // stepped below. For a callback that waits for the player, use a flag in the test instead.
    op([&](const std::optional<ConsentError>& e) {
      EXPECT_FALSE(called) << "called back once";
      called = true;
      result = e;
    });
    EXPECT_FALSE(called) << "never inside the call";
    host.Step(frames);
    EXPECT_TRUE(called);
    // An empty optional means success, which is why tests write EXPECT_FALSE(Update()).
    return result;
  }
  std::optional<ConsentError> Update() {
    return Run([&](auto done) { service->RequestConsentInfoUpdate({}, std::move(done)); });
  }

  testsupport::TempDir dir;
  std::shared_ptr<ScriptedForm::Shared> form = std::make_shared<ScriptedForm::Shared>();
  std::unique_ptr<ConsentService> service;
};

TEST_F(DesktopConsentServiceTest, FirstStartAsksAndKeepsTheAnswerWithItsDate) {
  EXPECT_FALSE(Update());
  EXPECT_EQ(service->status(), ConsentStatus::Required);
  EXPECT_FALSE(service->CanRequestAds());

  bool called = false;
  // Run does not fit here: it expects the callback after two frames, while this one comes only
  // after the answer.
  service->LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& e) {
    EXPECT_FALSE(e);
    called = true;
  });
  host.Step(5);
  EXPECT_EQ(form->shown, 1);
  EXPECT_FALSE(called) << "waits for the player";
  // The answer is given on the main thread, and still the completion has to wait for the next
  // frame.
  form->answer(ConsentChoice::Allow);
  EXPECT_FALSE(called);
  host.Step(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(service->CanRequestAds());
  EXPECT_EQ(service->status(), ConsentStatus::Obtained);

  // Committed without waiting for Save: a restart reads it back and asks nothing.
  PlayerPrefs::WaitForWrites();
  {
    // What another process sees in the file.
    sqlite3* db = nullptr;
    // A second connection sees only what is committed, so this row cannot come from a transaction
    // the store still holds open.
    ASSERT_EQ(sqlite3_open_v2(PlayerPrefs::path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Consent_AdsAnswer'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW) << "committed without a Save";
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Allow");
    // The text pointer belongs to the statement and ends with it, so the comparison has to come
    // before this call.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  PlayerPrefs::Close();
  PlayerPrefs::Open(dir.path());
  EXPECT_EQ(PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "Allow");
  // regex_match needs the whole value to fit: 2001-02-03T04:05:06Z passes, while a fraction of a
  // second or an offset such as +01:00 fails.
  EXPECT_TRUE(std::regex_match(PlayerPrefs::GetString(engine::CONSENT_DATE_KEY),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << PlayerPrefs::GetString(engine::CONSENT_DATE_KEY);
  // The new service has seen no answer itself, so the status it reports below has to come from the
  // store. It shares the old form state, so `shown` would become 2 if it asked again.
  service = engine::CreateDesktopConsentService(std::make_unique<ScriptedForm>(form));
  EXPECT_FALSE(Update());
  EXPECT_EQ(service->status(), ConsentStatus::Obtained);
  EXPECT_FALSE(Run([&](auto done) { service->LoadAndShowConsentFormIfRequired(std::move(done)); }));
  EXPECT_EQ(form->shown, 1) << "no second form";
  EXPECT_TRUE(service->CanRequestAds());
}

TEST_F(DesktopConsentServiceTest, StoredAnswersDecideTheFormAndTheAds) {
  // Only the two known words count as an answer. An unknown word and an empty string lead to the
  // form again, just like a missing key, and give no ads.
  struct Case {
    const char* stored;  // nullptr: never answered
    ConsentStatus status;
    bool canRequestAds;
  };
  for (const Case c : {Case{nullptr, ConsentStatus::Required, false}, Case{"Allow", ConsentStatus::Obtained, true},
                       Case{"DontAllow", ConsentStatus::Obtained, false}, Case{"yes", ConsentStatus::Required, false},
                       Case{"", ConsentStatus::Required, false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // One service runs through all cases, so Update has to read the store anew: ads are on after
    // "Allow" and must be off again for "DontAllow".
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString(engine::CONSENT_ANSWER_KEY, c.stored);
    EXPECT_FALSE(Update());
    EXPECT_EQ(service->status(), c.status);
    EXPECT_EQ(service->CanRequestAds(), c.canRequestAds);
  }
}

TEST_F(DesktopConsentServiceTest, RefusingAndChangingTheAnswerInPrivacyOptions) {
  Update();
  service->LoadAndShowConsentFormIfRequired([](auto&) {});
  // No frame runs after the request, so the form has to be shown inside that call. Otherwise
  // `answer` would be empty and calling it would throw std::bad_function_call.
  form->answer(ConsentChoice::DontAllow);
  host.Step(1);
  EXPECT_FALSE(service->CanRequestAds());
  EXPECT_EQ(PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "DontAllow");

  // The stored answer is "DontAllow" at this point, so the loop changes it to "Allow" and back.
  // The options form has to open although an answer is stored.
  for (ConsentChoice choice : {ConsentChoice::Allow, ConsentChoice::DontAllow}) {
    bool called = false;
    service->ShowPrivacyOptionsForm([&](auto& e) { called = !e; });
    host.Step(1);
    form->answer(choice);
    host.Step(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(service->CanRequestAds(), choice == ConsentChoice::Allow);
  }
  // One consent form and two privacy options forms.
  EXPECT_EQ(form->shown, 3);
}

TEST_F(DesktopConsentServiceTest, FormErrors) {
  // Asked for the form before the information was updated.
  std::optional<ConsentError> early =
      Run([&](auto done) { service->LoadAndShowConsentFormIfRequired(std::move(done)); });
  ASSERT_TRUE(early);
  EXPECT_EQ(engine::ToString(*early), "The consent information was not updated (code 1)");

  // A form that cannot be drawn.
  Update();
  form->refuse = true;
  std::optional<ConsentError> refused =
      Run([&](auto done) { service->LoadAndShowConsentFormIfRequired(std::move(done)); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, "No consent form can be shown");
  EXPECT_FALSE(service->CanRequestAds());

  // A second form while one is open.
  form->refuse = false;
  // This form is never answered, so it is still open when the next one is asked for.
  service->ShowPrivacyOptionsForm([](auto&) {});
  std::optional<ConsentError> twice = Run([&](auto done) { service->ShowPrivacyOptionsForm(std::move(done)); });
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->message, "The consent form is already shown");
  // The refused form was not counted and the second request never reached Show, so only the open
  // form remains.
  EXPECT_EQ(form->shown, 1);
}

TEST_F(DesktopConsentServiceTest, AnAnswerAfterTheServiceIsGoneCallsNothing) {
  Update();
  bool called = false;
  service->LoadAndShowConsentFormIfRequired([&](auto&) { called = true; });
  // The copy plays a player who answers late: it is called after the service is destroyed, so it
  // must not touch the service or pass the answer on.
  auto answer = form->answer;
  service.reset();
  answer(ConsentChoice::Allow);
  // Callbacks arrive with a frame, so a wrongly posted one would only show up after stepping.
  host.Step(2);
  EXPECT_FALSE(called);
}

}  // namespace
