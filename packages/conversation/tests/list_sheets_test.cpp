// The conversation list's sheets: the set-status form (what can be saved, what is sent, presets,
// one save at a time, a refusal keeping the inputs) and the folders sheet's order, as rules and
// on screen (offscreen).
#include "conversation/list/list_sheets.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>

#include <qcoro/qcorosignal.h>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include "conversation/tests/english_texts.h"

#include "support/async.h"
#include "support/printers.h"
#include "support/qml_view.h"

namespace {

using StatusSheetRules = EnglishTexts;

// StatusForm is tested here through static functions alone: canSave judges the inputs, and
// statusToSave turns the same inputs into the entity to send. No form object, saver or event loop
// is involved.
TEST(StatusForm, SavesWithAnEmojiOrWordsAndSendsTheDefaultEmojiWithout) {
  struct Case {
    const char* emoji;
    const char* text;
    bool canSave;
  };
  // Words count only once trimmed, so three spaces without an emoji cannot be saved, while an
  // emoji alone or real words alone are enough.
  const QList<Case> cases{{"", "", false},
                          {"", "   ", false},
                          {"🌴", "", true},
                          {"", "Busy", true},
                          {"🌴", "  Away  ", true}};
  for (const Case& c : cases)
    EXPECT_EQ(StatusForm::canSave(QString::fromUtf8(c.emoji), c.text), c.canSave) << c.text;

  // The current time is passed in, so the expected dates hold on whatever day the test runs. 5
  // March 2025 is a Wednesday, which makes "this week" end on Sunday 9 March at 23:59:59.
  const QDateTime wednesday(QDate(2025, 3, 5), QTime(10, 0));
  const MemberStatusEntity wordsOnly =
      StatusForm::statusToSave("", "  Busy ", StatusClearAfter::thisWeek, wednesday);
  // An empty emoji is replaced by the speech balloon when the status is built, so a status made of
  // words alone still carries an emoji.
  EXPECT_EQ(wordsOnly.emoji, QString::fromUcs4(U"\U0001F4AC"));
  EXPECT_EQ(wordsOnly.text, "Busy");
  EXPECT_EQ(wordsOnly.expiresAt, QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59)));
  const MemberStatusEntity emojiOnly =
      StatusForm::statusToSave("🌴", "", StatusClearAfter::never, wednesday);
  // The reverse does not hold: missing words stay empty and get no default. Never clearing is
  // expressed as an absent expiry, not as a far date.
  EXPECT_EQ(emojiOnly.text, "");
  EXPECT_EQ(emojiOnly.expiresAt, std::nullopt);
}

// A saver whose answer waits for the test.
class HeldSaver : public QObject {
  Q_OBJECT
public:
  // What each call was asked to save, in order of arrival. An entry of nullopt is a request to
  // clear the status.
  QList<std::optional<MemberStatusEntity>> sent;
  // Read only after release() fires, so a test can set it while a save is already waiting.
  bool answer = true;
  // The returned function keeps a plain pointer to this object, so the HeldSaver has to outlive
  // the form that uses it. The test below declares it first for that order of destruction.
  SetStatusForm::Saver saver() {
    // The lambda is not a coroutine itself; it hands its pointer to the static one. Parameters are
    // kept in the coroutine's frame, while a lambda's captures live in the closure object, which
    // may be gone when the coroutine resumes.
    return [this](std::optional<MemberStatusEntity> status) -> QCoro::Task<bool> {
      return wait(this, std::move(status));
    };
  }
  static QCoro::Task<bool> wait(HeldSaver* self, std::optional<MemberStatusEntity> status) {
    // Recorded before the wait, so a test can count the requests while the answer is still
    // outstanding.
    self->sent << status;
    co_await qCoro(self, &HeldSaver::release);
    co_return self->answer;
  }
signals:
  void release();
};

// Follows one form through its life: opened over an old status, filled by a preset, saved and
// refused, then cleared. Each stage starts from the state the one before it left.
TEST_F(StatusSheetRules, APresetFillsTheFormAndOneSaveRunsAtATime) {
  HeldSaver held;
  const MemberStatusEntity old{"🚌", "Commuting", QDateTime::currentDateTime().addSecs(1800)};
  SetStatusForm form(old, held.saver());
  // Reopened over a status: its emoji and words, the choice at "today".
  EXPECT_TRUE(form.hadStatus());
  EXPECT_EQ(form.text(), "Commuting");
  // clearAfter() is an index into clearAfterKeys(), so the choice is checked by its key and not by
  // its position.
  EXPECT_EQ(form.clearAfterKeys().value(form.clearAfter()), "status_today");
  form.usePreset(3);
  EXPECT_EQ(form.emoji(), QString::fromUcs4(U"\U0001F334"));
  EXPECT_EQ(form.text(), "On vacation");
  EXPECT_EQ(form.clearAfterKeys().value(form.clearAfter()), "status_dont_clear");
  // 120 characters go in and 100 stay: setText cuts the text to the limit instead of refusing it.
  form.setText(QString(120, QLatin1Char('x')));
  EXPECT_EQ(form.text().size(), 100);

  int done = 0;
  QObject::connect(&form, &SetStatusForm::done, [&] { ++done; });
  // The first save is held by the saver, so the second save and the clear arrive while saving() is
  // true. Both are dropped, not queued, which is why only one request is recorded.
  form.save();
  form.save();
  form.clear();
  EXPECT_TRUE(form.saving());
  ASSERT_EQ(held.sent.size(), 1);
  EXPECT_EQ(held.sent.first()->expiresAt, std::nullopt);
  // Refused: the inputs stay as typed and the sheet stays open.
  held.answer = false;
  emit held.release();
  // The coroutine's answer may reach the form only after the event loop has run, so the test waits
  // for the flag instead of reading it at once.
  ASSERT_TRUE(waitUntil([&] { return !form.saving(); }));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(form.text().size(), 100);
  // Cleared: none is sent and the sheet closes.
  held.answer = true;
  // This works only because the refused save has ended; a clear during a save is ignored, as shown
  // above.
  form.clear();
  emit held.release();
  ASSERT_TRUE(waitUntil([&] { return done == 1; }));
  EXPECT_EQ(held.sent.last(), std::nullopt);
}

// The expected orders in the tests below are worked out from this starting order, so changing it
// means changing them too.
QVariantList fiveFolders() {
  QVariantList list;
  for (const char* id : {"dm", "meetings", "agents", "channel", "group"})
    list << QVariantMap{{"id", id},
                        {"labelKey", QString(id) + "_label"},
                        {"descriptionKey", QString(id) + "_description"}};
  return list;
}

TEST(FolderOrder, MovesByDropPlaceAndIsCleanWhenMovedBack) {
  const QVariantList opened = fiveFolders();
  struct Case {
    int from, to;
    QStringList ids;
  };
  // The second number is the row's index after the move. Moving 1 to 4 takes "meetings" out,
  // shifts the later rows up and leaves it last; a target of 99 is cut to the last place.
  const QList<Case> cases{
      {0, 1, {"meetings", "dm", "agents", "channel", "group"}},
      {1, 4, {"dm", "agents", "channel", "group", "meetings"}},
      {2, 2, {"dm", "meetings", "agents", "channel", "group"}},
      {4, 0, {"group", "dm", "meetings", "agents", "channel"}},
      {0, 99, {"meetings", "agents", "channel", "group", "dm"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderOrder::ids(FolderOrder::moved(opened, c.from, c.to)), c.ids)
        << c.from << "->" << c.to;
  // Dirty means that the order differs from the opened one, not that a move took place, so moving
  // 0 to 1 and back again is clean.
  const QVariantList moved = FolderOrder::moved(opened, 0, 1);
  EXPECT_TRUE(FolderOrder::isDirty(moved, opened));
  EXPECT_FALSE(FolderOrder::isDirty(FolderOrder::moved(moved, 1, 0), opened));
  const QVariantList one{opened.first()};
  EXPECT_FALSE(FolderOrder::isDirty(FolderOrder::moved(one, 0, 3), one));
}

class ListSheetsView : public StatusSheetRules {
protected:
  // The theme is one shared instance, so it is set to light before each test to keep the snapshots
  // from depending on what ran earlier.
  void SetUp() override {
    StatusSheetRules::SetUp();
    engine = kitEngine();
    Theme::instance().setDark(false);
  }
  void TearDown() override {
    // The view was built on the engine's raw pointer, so it has to go first.
    view.reset();
    engine.reset();
    StatusSheetRules::TearDown();
  }
  // Puts the imports in front of the given QML and shows it in a window of the same size as the
  // tests' root items. The properties are handed to the view as it is created.
  void show(const QByteArray& body, const QVariantMap& properties = {}) {
    view =
        QmlView::fromText("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n" + body,
                          properties, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(460, 720);
    view->show();
    view->settle();
  }
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};

TEST_F(ListSheetsView, TheStatusSheetOffersPresetsAndSavesOnlyWhatCanBeSaved) {
  show(
      "Item {\n  width: 460; height: 720\n  SetStatusSheet { objectName: 'sheet'; width: 460 }\n}\n");
  QObject* form = view->find("sheet")->property("form").value<QObject*>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(view->property("statusSave", "live").toBool());
  EXPECT_FALSE(view->property("statusClear", "visible").toBool()) << "no status at opening";
  EXPECT_TRUE(view->item("statusTextField")->hasActiveFocus());
  // Spaces are enough to offer the control that empties the inputs, but not enough to make saving
  // possible.
  view->typeText("   ");
  EXPECT_TRUE(view->property("statusClearInputs", "visible").toBool());
  EXPECT_FALSE(view->property("statusSave", "live").toBool());
  // A preset also picks its clearing time: the first one fills in the words and marks the third
  // choice, index 2.
  ASSERT_TRUE(view->click("statusPreset_0"));
  EXPECT_EQ(view->text("statusTextField"), "In a meeting");
  EXPECT_TRUE(view->property("statusClearAfter_2", "chosen").toBool());
  EXPECT_TRUE(view->property("statusSave", "live").toBool());
  view->settle();
  view->snapshot("set_status_sheet");
}

TEST_F(ListSheetsView, TheFoldersSheetSavesOnlyAChangedOrder) {
  show(
      "Item {\n  id: root\n  width: 460; height: 720\n  property var folders\n"
      "  property var saved: []\n"
      "  QtObject { id: action; function call(ids) { root.saved = ids } }\n"
      "  ConversationFoldersSheet { objectName: 'sheet'; width: 460; folders: root.folders;"
      " onSaved: action }\n}\n",
      {{"folders", fiveFolders()}});
  QObject* sheet = view->find("sheet");
  EXPECT_FALSE(view->property("foldersSave", "live").toBool());
  view->snapshot("folders_sheet");
  // The sheet's own move function is called in place of a drag. Untyped QML function parameters
  // are seen by C++ as QVariant, so the arguments have to be wrapped as such.
  QMetaObject::invokeMethod(sheet, "move", Q_ARG(QVariant, 0), Q_ARG(QVariant, 1));
  EXPECT_TRUE(view->property("foldersSave", "live").toBool());
  QMetaObject::invokeMethod(sheet, "move", Q_ARG(QVariant, 1), Q_ARG(QVariant, 0));
  EXPECT_FALSE(view->property("foldersSave", "live").toBool());
  // Moving "dm" from first to last leaves the other four in their order, and that full list of ids
  // is what the sheet passes on when saved.
  QMetaObject::invokeMethod(sheet, "move", Q_ARG(QVariant, 0), Q_ARG(QVariant, 4));
  ASSERT_TRUE(view->click("foldersSave"));
  EXPECT_EQ(view->root()->property("saved").toStringList(),
            (QStringList{"meetings", "agents", "channel", "group", "dm"}));
}

}  // namespace

#include "list_sheets_test.moc"
