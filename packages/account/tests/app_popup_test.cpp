// The account pages' popup router on the window's navigator, offscreen: the yes-or-no question
// completes only once its sheet has closed, and says whether it was confirmed.
#include "account/app_popup.h"
#include "desktop/navigator.h"

#include <gtest/gtest.h>
#include <QTest>
#include <optional>

#include "support/async.h"
#include "ui_kit/tests/kit_view_fixture.h"

namespace {

class AccountPopups : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    showMainWindow();
  }
};

TEST_F(AccountPopups, TheQuestionCompletesOnceItsSheetHasClosedWithTheAnswer) {
  struct Case {
    const char* press;
    bool confirmed;
  };
  for (const Case& c : {Case{"actionConfirm", true}, Case{"actionCancel", false}}) {
    SCOPED_TRACE(c.press);
    QStringList log;
    std::optional<bool> answer;
    AccountActionOptions options;
    options.confirmTextKey = QStringLiteral("change");
    options.onConfirm = [&] { log << "confirm"; };
    options.onCancel = [&] { log << "cancel"; };
    auto waiting = [](std::optional<bool>& answer,
                      AccountActionOptions options) -> QCoro::Task<void> {
      answer = co_await AppPopup::actionPopup("logout_description", "logout", std::move(options));
    }(answer, std::move(options));
    ASSERT_TRUE(waitUntil([&] { return view_->item("accountActionPopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("actionTitle"), "Log out");
    EXPECT_EQ(view_->text("actionConfirm"), "change") << "the label key the caller gave";
    EXPECT_FALSE(answer.has_value()) << "the caller waits while the sheet is up";
    ASSERT_TRUE(view_->clickWhenPressable(c.press));
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(view_->item("accountActionPopup"), nullptr);
    EXPECT_EQ(*answer, c.confirmed);
    EXPECT_EQ(log, QStringList{c.confirmed ? "confirm" : "cancel"});
  }
}

}  // namespace
