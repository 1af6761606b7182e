// Filter tabs, section cards, headers, coach-mark steps, the refresh header, the spinner and the
// pending-identifier container, driven offscreen.
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// Adds nothing to KitViewFixture; the empty subclass gives these tests a suite name of their own
// while load() and the view it returns come from the base.
class ListParts : public KitViewFixture {};

TEST_F(ListParts, FilterTabsBadgesAndSectionCard) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 300; color: "#f4f6f8"
    property int picked: -1
    FilterTabBarWidget {
        objectName: "tabs"; width: 390
        tabs: [{label: "All", count: 12}, {label: "Unread", count: 3}, {label: "Archived"}]
        onTabSelected: function(i) { parent.picked = i }
    }
    SectionCardWidget {
        objectName: "card"; x: 16; y: 60; width: 358; title: "Devices"; count: 2
        Text { text: "Laptop"; height: 40 }
    }
})");
  // The tabs share the badge name "filterTabBadge", so the search starts inside one tab: a search
  // from the root could return another tab's badge. The item is looked up again on each call and
  // dereferenced without a null check, so a renamed badge crashes the test instead of failing it.
  auto badge = [&](int i) {
    return v.item(QString("filterTab%1").arg(i))->findChild<QQuickItem*>("filterTabBadge");
  };
  EXPECT_TRUE(badge(0)->isVisible());
  // Tab 0 counts as selected before any click, so its badge has the highlighted colour and badge 1
  // the plain one. After the click on tab 1 the same badge must turn from #eef0f2 to #d5f2ec,
  // which shows that the colour follows the selection and not the count.
  EXPECT_EQ(badge(0)->property("color").value<QColor>(), QColor("#d5f2ec"));
  EXPECT_EQ(badge(1)->property("color").value<QColor>(), QColor("#eef0f2"));
  EXPECT_FALSE(badge(2)->isVisible()) << "a tab without a count shows no badge";
  ASSERT_TRUE(v.click("filterTab1"));
  // picked starts at -1, so a 1 here can come only from the tabSelected handler.
  EXPECT_EQ(v.root()->property("picked").toInt(), 1);
  EXPECT_EQ(badge(1)->property("color").value<QColor>(), QColor("#d5f2ec"));
  EXPECT_EQ(v.text("sectionCardCount"), "2");
  EXPECT_EQ(v.text("sectionCardTitle"), "Devices");
  v.snapshot("filter_tabs_section_card");
}

TEST_F(ListParts, CoachMarkStepWithoutNextShowsCheckThatOnlyFinishes) {
  // The step gets a previous and a finish action but no next action, which is the case that swaps
  // the next button's glyph for a check mark. log() assigns a fresh copy of the array because
  // pushing into a var property in place emits no change signal.
  auto& v = load(R"(
Rectangle {
    width: 390; height: 300; color: "#0b1420"
    property var calls: []
    function log(w) { const c = calls.slice(); c.push(w); calls = c }
    TargetContentWidget {
        x: 16; y: 16; width: 358
        titleKey: "pull_to_refresh"; descriptionKey: "last_updated"; showRestart: true
        previousAction: function() { parent.log("previous") }
        finishAction: function() { parent.log("finish") }
    }
})");
  EXPECT_EQ(v.property("targetNext", "glyph").toString(), "simpleCheckMark");
  EXPECT_EQ(v.text("targetRestart"), Translations::instance().translate("restart_coaching"));
  ASSERT_TRUE(v.click("targetNext"));
  ASSERT_TRUE(v.click("targetPrevious"));
  // The list is compared whole, so it checks the order and also that each click ran one action: a
  // check mark that also moved on, or fired twice, would add an entry.
  EXPECT_EQ(v.root()->property("calls").toStringList(), (QStringList{"finish", "previous"}));
  v.snapshot("coach_mark_step");
}

TEST_F(ListParts, RefreshHeaderTurnsItsArrowAndNamesEachState) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 80; color: "#ffffff"
    RefreshHeader { objectName: "header"; width: 390; pullDistance: 0 }
})");
  QObject* header = v.find("header");
  // One row of the table: state and pull are written to the header, while rotation, key and
  // spinner are what it must then show.
  struct Case {
    const char* state;
    qreal pull;
    qreal rotation;
    const char* key;
    bool spinner;
  };
  // The arrow turns in proportion to the pull and stops at half a turn. With 70 as the full
  // distance, a pull of 35 gives -180 * 35 / 70 = -90, and 120 still gives -180. The spinner
  // belongs to "processing" alone; "failed" has the same pull and rotation but must not show it.
  for (const Case& c : {Case{"pulling", 0, 0, "pull_to_refresh", false},
                        Case{"pulling", 35, -90, "pull_to_refresh", false},
                        Case{"armed", 70, -180, "release_ready", false},
                        Case{"armed", 120, -180, "release_ready", false},
                        Case{"processing", 70, -180, "refreshing", true},
                        Case{"failed", 70, -180, "refresh_failed", false}}) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.pull));
    // The cases share one header, so both inputs are written every time and nothing carries over
    // from the case before.
    header->setProperty("refreshState", c.state);
    header->setProperty("pullDistance", c.pull);
    v.settle();
    EXPECT_DOUBLE_EQ(v.property("refreshArrow", "rotation").toDouble(), c.rotation);
    EXPECT_EQ(v.text("refreshText"), Translations::instance().translate(c.key));
    EXPECT_EQ(v.item("loadingIndicator")->isVisible(), c.spinner);
  }
  v.snapshot("refresh_header_processing");
}

TEST_F(ListParts, PendingIdsContainerRebuildsOnEveryChange) {
  auto& v = load(R"(
Rectangle {
    width: 200; height: 100; color: "#ffffff"
    PendingIdsContainerWidget {
        builder: function(ids) { return ids.indexOf("save-42") >= 0 ? spinner : idle }
    }
    Component { id: spinner; LoadingIndicatorWidget { objectName: "busy"; radius: 12 } }
    Component { id: idle; Text { objectName: "idle"; text: "ready" } }
})");
  // The controller is obtained from a free function, not created here, so the id added below is
  // removed again before the test ends. The first check relies on "save-42" not being pending yet.
  auto& root = rootPersistentController();
  EXPECT_NE(v.find("idle"), nullptr);
  root.addPendingIds({"save-42"});
  ASSERT_TRUE(waitUntil([&] { return v.find("busy") != nullptr; }, 1000));
  // The old content must be gone as well: the container replaces what the builder returned before
  // and does not stack the new item on top.
  EXPECT_EQ(v.find("idle"), nullptr);
  root.removePendingIds({"save-42"});
  ASSERT_TRUE(waitUntil([&] { return v.find("idle") != nullptr; }, 1000));
  EXPECT_EQ(v.find("busy"), nullptr);
}

TEST_F(ListParts, RoundedFieldsReportChangesAndSelectableFieldOnlyOpensThePicker) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 300; color: "#ffffff"
    property var changes: []
    property int opened: 0
    Column {
        x: 16; y: 16; width: 358; spacing: 12
        EditTextRoundedWidget {
            objectName: "name"; labelKey: "pull_to_refresh"; keyId: "name"
            onChanged: function(t, k) { const c = parent.parent.changes.slice(); c.push(k + "=" + t); parent.parent.changes = c }
        }
        SelectableFieldWidget { objectName: "picker"; hintKey: "refreshing"; onPressedAction: function() { parent.parent.opened++ } }
    }
})");
  // Both fields contain an item named "editTextInput", so the lookup goes through the named field.
  QQuickItem* input = v.item("name")->findChild<QQuickItem*>("editTextInput");
  ASSERT_TRUE(v.click(input));
  v.typeText("Ana");
  // One report per keystroke, each with the whole text so far and then the keyId, which the
  // handler joins as "name=An".
  EXPECT_EQ(v.root()->property("changes").toStringList(),
            (QStringList{"name=A", "name=An", "name=Ana"}));
  QQuickItem* picker = v.item("picker");
  EXPECT_TRUE(picker->findChild<QQuickItem*>("editTextChevron")->isVisible());
  EXPECT_EQ(picker->property("inactiveBorderColor").value<QColor>(), QColor("#ececed"));
  ASSERT_TRUE(v.click(picker->findChild<QQuickItem*>("editTextPressLayer")));
  EXPECT_EQ(v.root()->property("opened").toInt(), 1);
  EXPECT_TRUE(picker->findChild<QQuickItem*>("editTextInput")->property("readOnly").toBool())
      << "takes no typing";
  // With hasValue set, the read-only input shows choiceText in black; the value comes from these
  // properties and not from typing.
  picker->setProperty("hasValue", true);
  picker->setProperty("choiceText", "Acme");
  EXPECT_EQ(picker->findChild<QQuickItem*>("editTextInput")->property("text").toString(), "Acme");
  EXPECT_EQ(picker->findChild<QQuickItem*>("editTextInput")->property("color").value<QColor>(),
            QColor("#000000"));
  v.snapshot("rounded_fields");
}

TEST_F(ListParts, RichTextTapsReportTheMarkedPart) {
  auto& v = load(R"(
Rectangle {
    width: 390; height: 80; color: "#ffffff"
    property var taps: []
    CustomRichTextWidget {
        x: 16; y: 16; width: 358
        source: "I agree to the %{Terms||=terms%} and %{Privacy policy%}"
        onTapIndex: function(i) { const t = parent.taps.slice(); t.push(String(i)); parent.taps = t }
        onTapText: function(s) { const t = parent.taps.slice(); t.push(s); parent.taps = t }
    }
})");
  // Each %{...%} part becomes a link numbered from 0 in order of appearance. In "Terms||=terms"
  // only the text before "||=" is displayed; "Privacy policy" has no such suffix and is shown as
  // it is.
  QQuickItem* rich = v.item("customRichText");
  EXPECT_EQ(
      rich->property("text").toString(),
      "I agree to the <a href=\"part:0\"><b>Terms</b></a> and <a href=\"part:1\"><b>Privacy policy</b></a>");
  // A tap on a link arrives as its activation.
  QMetaObject::invokeMethod(rich, "linkActivated", Q_ARG(QString, "part:1"));
  // One activation runs both handlers, the index first and the text second. The index is stored as
  // a string so that the list can be compared as a QStringList.
  EXPECT_EQ(v.root()->property("taps").toStringList(), (QStringList{"1", "Privacy policy"}));
  v.snapshot("rich_text");
}

// The rows of an animated list come in from nothing to their full size and opacity, a leaving one
// stays until it has faded and shrunk, and, where the list asks for it, a kept row that grows
// slides to its new height instead of jumping; each comes to rest where its row says.
TEST_F(ListParts, AnimatedRowsComeLeaveAndGrowToWhereTheirRowsSay) {
  // The long durations leave time to catch rows in the middle of an animation; with very short
  // ones the checks for "not yet full height" could run too late.
  auto& v = load(R"(
Column {
    id: page
    width: 300
    property var rows: [{ id: 1, tall: 40 }, { id: 2, tall: 40 }]
    AnimatedRowsList {
        objectName: "list"; width: 300
        insertDuration: 1000; updateDuration: 500
        model: VariantRowsModel { key: "id"; rows: page.rows }
        delegate: AnimatedListRow {
            required property var row
            objectName: "row" + row.id
            rowHeight: row.tall
            Rectangle { width: 300; height: row.tall; color: Theme.surface }
        }
    }
})");
  const auto rowItem = [&](int id) { return v.item(QStringLiteral("row%1").arg(id)); };
  ASSERT_TRUE(rowItem(1) && rowItem(2));
  // Returns false for a row that does not exist, so it can be polled before the delegate has been
  // created.
  const auto atRest = [&](int id, double height) {
    QQuickItem* row = rowItem(id);
    return row && qFuzzyCompare(row->height(), height) && qFuzzyCompare(row->opacity(), 1.0);
  };
  // The initial rows must be at rest first, or their own entry could be mistaken for the effect of
  // the changes below.
  ASSERT_TRUE(waitUntil([&] { return atRest(1, 40) && atRest(2, 40); }));

  // Row 3 goes between two kept rows. The key "id" identifies row 2 as the same row, which
  // therefore moves from y 40 to 40 + 40 = 80.
  v.root()->setProperty("rows", QVariantList{QVariantMap{{"id", 1}, {"tall", 40}},
                                             QVariantMap{{"id", 3}, {"tall", 40}},
                                             QVariantMap{{"id", 2}, {"tall", 40}}});
  ASSERT_TRUE(waitUntil([&] { return rowItem(3) != nullptr; }));
  QQuickItem* added = rowItem(3);
  EXPECT_LT(added->height(), 40) << "a new row starts from nothing";
  EXPECT_LT(added->opacity(), 1);
  EXPECT_TRUE(waitUntil([&] { return atRest(3, 40); }, 5000));
  EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(rowItem(2)->y(), 80); }))
      << "the row below slid down";

  // A QPointer becomes null when the delegate is destroyed, so the polling below never touches a
  // deleted item.
  const QPointer<QQuickItem> leaving = rowItem(3);
  v.root()->setProperty("rows", QVariantList{QVariantMap{{"id", 1}, {"tall", 40}},
                                             QVariantMap{{"id", 2}, {"tall", 40}}});
  EXPECT_TRUE(leaving && leaving->isVisible()) << "a leaving row stays while it goes";
  // Destroyed, hidden or shrunk to zero all count as gone, so the check does not depend on how the
  // list disposes of the row.
  EXPECT_TRUE(
      waitUntil([&] { return !leaving || !leaving->isVisible() || leaving->height() == 0; }, 5000));
  EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(rowItem(2)->y(), 40); }));

  v.root()->setProperty("rows", QVariantList{QVariantMap{{"id", 1}, {"tall", 90}},
                                             QVariantMap{{"id", 2}, {"tall", 40}}});
  // Read straight after the change, with no wait, while the height is still on its way from 40 to
  // 90. Row 2 must end at y 90, the new height of the row above it.
  EXPECT_LT(rowItem(1)->height(), 90) << "a kept row grows, it does not jump";
  EXPECT_TRUE(waitUntil([&] { return atRest(1, 90); }, 5000));
  EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(rowItem(2)->y(), 90); }));
}

// The kit's pull on an empty list, as on a full one: past the trigger and let go it asks once for a
// refresh, then says "refreshing" while the owner's load runs (or closes at once where the
// owner's refresh ends at once) and closes with no result held; its last line then tells the time
// of the last refresh that did not fail.
TEST_F(ListParts, APullHoldsWhileItsLoadRunsOrEndsAtOnceAndTellsTheLastGoodRefresh) {
  // onRefresh sets loading itself, and the load then runs until the test clears the flag, so the
  // test decides when it ends.
  auto& v = load(R"(
Item {
    id: page
    width: 360; height: 400
    property bool loading: false
    property bool loadFailed: false
    property bool atOnce: false
    property int asked: 0
    ListView {
        id: list
        objectName: "list"; anchors.fill: parent
        boundsBehavior: Flickable.DragOverBounds
        model: VariantRowsModel { key: "id"; rows: [] }
        PullToRefresh {
            flickable: list
            busy: page.loading; failed: page.loadFailed; endsAtOnce: page.atOnce
            onRefresh: { page.asked++; page.loading = true }
        }
    }
})");
  QQuickItem* list = v.item("list");
  QQuickItem* header = refreshHeader(list);
  ASSERT_TRUE(list && header);
  QQuickItem* line = header->findChild<QQuickItem*>(QStringLiteral("refreshMessage"));
  ASSERT_NE(line, nullptr);
  const auto tr = [](const char* key) { return Translations::instance().translate(key); };
  // Settles on every poll and takes a header height of 0 as closed.
  const auto closed = [&] {
    return waitUntil([&] {
      v.settle();
      return header->height() == 0;
    });
  };
  EXPECT_FALSE(line->isVisible()) << "no refresh yet";

  struct Case {
    const char* name;
    bool atOnce;
    bool fails;
    bool timeMoves;  // the last line, empty before, tells this refresh's time
  };
  // A failed load is the one case where the time must stay as it was.
  const Case cases[] = {{"a load held, then done", false, false, true},
                        {"a load that fails", false, true, false},
                        {"a refresh that ends at once", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.root()->setProperty("atOnce", c.atOnce);
    // Clears the failure left by the previous case before a new pull starts.
    v.root()->setProperty("loadFailed", false);
    // The counter is never reset between cases, so the check below compares with the value before
    // this pull.
    const int asked = v.root()->property("asked").toInt();
    // Where the time should move it starts empty, so whatever appears comes from this refresh. For
    // the failing load it starts at a fixed 09:41, so that an unchanged time can be recognised.
    const QVariant before =
        c.timeMoves ? QVariant() : QVariant(QDateTime(QDate(2020, 1, 1), QTime(9, 41)));
    header->setProperty("lastUpdated", before);
    pullDown(v, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), tr("release_ready")); });
    EXPECT_EQ(v.root()->property("asked").toInt(), asked + 1) << "asked once";
    if (c.atOnce) {
      EXPECT_TRUE(closed()) << "closed while the load still runs";
      // loading is still true here, so it was endsAtOnce that closed the header and not the end of
      // the load.
      EXPECT_TRUE(v.root()->property("loading").toBool());
    } else {
      v.settle();
      EXPECT_EQ(refreshHeaderText(list), tr("refreshing"));
      EXPECT_GT(header->height(), 0) << "open while the load runs";
    }
    // The outcome is set before loading drops. In the reverse order the load would first appear to
    // have ended without a failure.
    v.root()->setProperty("loadFailed", c.fails);
    v.root()->setProperty("loading", false);
    EXPECT_TRUE(closed());
    EXPECT_EQ(refreshHeaderText(list), tr("pull_to_refresh")) << "no result held";
    if (c.timeMoves) {
      ASSERT_TRUE(waitUntil([&] { return line->isVisible(); }));
      const QString time = header->property("message").toString();
      // Parsing and formatting again must give the same text, which checks the hh:mm form without
      // comparing against the clock.
      EXPECT_EQ(time, QTime::fromString(time, "hh:mm").toString("hh:mm")) << time.toStdString();
      // The copy is needed because QString::replace changes the string it is called on.
      EXPECT_EQ(line->property("text").toString(), QString(tr("last_updated")).replace("{}", time));
    } else {
      // There is no change to wait for when the time must stay, so pending events are run once to
      // let a wrong update show up before the check.
      QCoreApplication::processEvents();
      EXPECT_EQ(header->property("message").toString(), "09:41") << "the last good time stays";
    }
  }
  v.snapshot("pull_to_refresh_last_updated");
}

}  // namespace
