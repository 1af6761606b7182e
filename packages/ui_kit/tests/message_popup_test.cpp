// The message popup opened on the window's navigator, driven offscreen: the agreement gate, the
// single and the double buttons, and the close mark.
#include "common/logger.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// The window's open function turns withCancel, a switch for this test alone, into an onCancel
// callback and deletes it, so that the popup is not handed a property of that name.
const QByteArray kPopupWindowMembers = R"(
    property var log: []
    function open(props) {
        props.onTap = function() { win.log = win.log.concat(["tap"]) }
        if (props.withCancel) props.onCancel = function() { win.log = win.log.concat(["cancel"]) }
        delete props.withCancel
        Router.sheet("qrc:/Tarvo/UiKit/MessagePopup.qml", props)
    })";

class MessagePopup : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    // The sink captures this fixture, so it has to be removed before the fixture dies. TearDown
    // does so after the base class has finished, and lines logged while that runs still reach
    // lines_.
    setConsoleLogSink([this](const QString& line) { lines_ << line; });
    showMainWindow(kPopupWindowMembers);
  }
  void TearDown() override {
    NavigatorWindowFixture::TearDown();
    setConsoleLogSink(nullptr);
  }
  // Returns null when the popup has not appeared within a second, which is why callers wrap the
  // call in ASSERT_TRUE.
  QQuickItem* open(const QVariantMap& props) {
    QMetaObject::invokeMethod(view_->root(), "open", Q_ARG(QVariant, props));
    EXPECT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }, 1000));
    view_->settle();
    return view_->item("messagePopup");
  }
  // A press on a bouncing control, then its burst window closing.
  void press(const QString& name) {
    // A failed ASSERT_ returns from this helper only; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(view_->click(name));
    ASSERT_TRUE(burstsClosed());
  }
  QStringList log() { return view_->root()->property("log").toStringList(); }
  bool enabled(const QString& name) { return view_->property(name, "enabled").toBool(); }

  QStringList lines_;
};

TEST_F(MessagePopup, TheAgreementGatesTheSingleButtonAndEachChangeIsLogged) {
  ASSERT_TRUE(open({{"title", "confirm"},
                    {"description", "cancel"},
                    {"enableButton", true},
                    {"buttonText", "confirm"}}));
  EXPECT_TRUE(view_->item("messagePopupAgreement")->isVisible());
  EXPECT_FALSE(enabled("messagePopupButton"));
  // The description was passed as "cancel" but shows as "Cancel", so the popup does not display
  // the string untouched.
  EXPECT_EQ(view_->text("messagePopupDescription"), "Cancel");
  view_->snapshot("message_popup_agreement");
  ASSERT_TRUE(view_->click("messagePopupCheckBox"));
  EXPECT_TRUE(enabled("messagePopupButton"));
  ASSERT_TRUE(view_->click("messagePopupCheckBox"));
  EXPECT_FALSE(enabled("messagePopupButton"));
  // Two clicks have been made so far, on and off. The click further down logs a third line, so
  // this check has to stay ahead of it.
  EXPECT_EQ(lines_, (QStringList{"is checked true", "is checked false"}));
  press("messagePopupButton");  // disabled: nothing
  EXPECT_TRUE(log().isEmpty());
  ASSERT_TRUE(view_->click("messagePopupCheckBox"));
  press("messagePopupButton");
  EXPECT_EQ(log(), QStringList{"tap"});
  EXPECT_NE(view_->item("messagePopup"), nullptr);  // the single button leaves the popup open
}

TEST_F(MessagePopup, WithoutTheGateTheSingleButtonIsAlwaysOnAndTheCloseMarkCloses) {
  struct Case {
    bool withCancel;
    QStringList expected;
  };
  for (const Case& c : {Case{false, {}}, Case{true, {"cancel"}}}) {
    // Both cases share one window, so the log is emptied to let each see only its own entries.
    view_->root()->setProperty("log", QVariantList{});
    ASSERT_TRUE(open({{"title", "close"}, {"withCancel", c.withCancel}}));
    EXPECT_FALSE(view_->item("messagePopupAgreement")->isVisible());
    EXPECT_FALSE(view_->item("messagePopupDescription")->isVisible());
    EXPECT_TRUE(enabled("messagePopupButton"));
    EXPECT_EQ(view_->text("messagePopupButton"), "Close");  // no label given
    if (!c.withCancel) view_->snapshot("message_popup_single");
    press("messagePopupClose");
    // The old popup must be gone before the next round, or open would find it by name at once and
    // return it.
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }, 1000));
    EXPECT_EQ(log(), c.expected);
  }
}

TEST_F(MessagePopup, DoubleButtonsAreNotGatedAndYesRunsTheActionAndCloses) {
  ASSERT_TRUE(open({{"title", "confirm"}, {"doubleButton", true}, {"enableButton", true}}));
  EXPECT_TRUE(view_->item("messagePopupAgreement")->isVisible());
  EXPECT_FALSE(view_->item("messagePopupButton")->isVisible());
  // Yes is enabled although the agreement is shown and unticked: the gate holds for the single
  // button only.
  EXPECT_TRUE(enabled("messagePopupYes"));
  view_->snapshot("message_popup_double");
  press("messagePopupNo");
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }, 1000));
  // No closes without running onTap. No onCancel was given here, so the empty log says nothing
  // about cancelling.
  EXPECT_TRUE(log().isEmpty());
  ASSERT_TRUE(open({{"title", "confirm"}, {"doubleButton", true}}));
  press("messagePopupYes");
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }, 1000));
  EXPECT_EQ(log(), QStringList{"tap"});
}

}  // namespace
