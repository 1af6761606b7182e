// Check-box lists, chips, switches, option toggles and settings rows, driven offscreen.
#include "desktop/app_router.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

class ChoiceControls : public KitViewFixture {};

TEST_F(ChoiceControls, CheckBoxesFlipInPlaceAndReportLinksByIndex) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 220; color: "#ffffff"
    property var reports: []
    property var links: []
    property var opts: [
        { text: "I accept the %{terms%} and the %{privacy policy%}", isChecked: false },
        { text: "public", isChecked: true, isRadio: true, id: "public" },
        { text: "private", isChecked: false, isRadio: true, id: "private" },
        { text: "expanded", isChecked: true, useExpandedMark: true }
    ]
    CheckBoxWidget {
        x: 16; y: 16; width: 328; isPadded: true
        options: parent.opts
        onItemChanged: function(o) { const r = parent.reports.slice(); r.push("item:" + (o.id || o.text.slice(0, 8))); parent.reports = r }
        onChanged: function(c) { const r = parent.reports.slice(); r.push(String(c)); parent.reports = r }
        onLinkTap: function(i) { const l = parent.links.slice(); l.push(i); parent.links = l }
    }
})");
  auto mark = [&](int i) {
    // The drawn icon's name is read from the row, so the checks cover what is shown and not only
    // the option's data.
    return child(QString("checkBoxRow%1").arg(i), "checkBoxMark")->property("name").toString();
  };
  // The option's flags choose the icon set: a square without flags, a circle with isRadio and the
  // expanded mark with useExpandedMark.
  EXPECT_EQ(mark(0), "squareUncheckedIcon");
  EXPECT_EQ(mark(1), "circleChecked");
  EXPECT_EQ(mark(2), "circleUnchecked");
  EXPECT_EQ(mark(3), "expandedCheckmark");
  ASSERT_TRUE(v.click(child("checkBoxRow1", "checkBoxMark")));  // a checked radio option unchecks
  // One press gives two reports in a fixed order, first the changed option and then its new state.
  EXPECT_EQ(root("reports").toStringList(), (QStringList{"item:public", "false"}));
  EXPECT_EQ(mark(1), "circleUnchecked");
  // The press wrote to the very map held in the page's opts array, so the owner sees the new state
  // without handling a signal.
  EXPECT_FALSE(root("opts").toList()[1].toMap()["isChecked"].toBool()) << "changed in place";
  ASSERT_TRUE(v.click(child("checkBoxRow2", "checkBoxMark")));
  // Row 2 was turned on while row 1 stayed as it was. An owner that wants a single choice has to
  // clear the other rows itself.
  EXPECT_EQ(mark(2), "circleChecked");
  EXPECT_EQ(mark(1), "circleUnchecked") << "no single choice is enforced";
  QQuickItem* text = child("checkBoxRow0", "checkBoxText");
  // The signal is raised directly, as finding a link's place inside wrapped text would depend on
  // the font. The link address carries the position of the marked part, so "part:1" is reported as
  // 1.
  QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, "part:1"));
  QMetaObject::invokeMethod(text, "linkActivated", Q_ARG(QString, "part:0"));
  // The links are followed in reverse order, so the result 1, 0 shows that the number comes from
  // the link and is not a count of taps.
  EXPECT_EQ(root("links").toList(), (QVariantList{1, 0}));
  v.snapshot("check_boxes");
}

// An option of outside text is drawn as typed: no translation, no markup, no links.
TEST_F(ChoiceControls, APlainTextOptionShowsItsTextAsTyped) {
  auto& v = load(R"(
Rectangle {
    width: 360; height: 120; color: "#ffffff"
    property var reports: []
    property var opts: [
        { text: "<b>Ops</b> %{team%} &amp; co", isChecked: false, isRadio: true, isPlainText: true, id: "7" },
        { text: "public", isChecked: false, isPlainText: true, id: "8" }
    ]
    CheckBoxWidget {
        x: 16; y: 16; width: 328
        options: parent.opts
        onItemChanged: function(o) { const r = parent.reports.slice(); r.push(o.id + ":" + o.isChecked); parent.reports = r }
    }
})");
  // The first text holds everything that could be interpreted: tags, a link mark and an escaped
  // character. The second is a single word that other options use as a text key.
  const struct {
    int row;
    const char* shown;
  } cases[] = {{0, "<b>Ops</b> %{team%} &amp; co"}, {1, "public"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const QString row = QString("checkBoxRow%1").arg(c.row);
    QQuickItem* plain = child(row, "checkBoxPlainText");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->property("text").toString(), c.shown);
    EXPECT_EQ(plain->property("textFormat").toInt(), 0) << "Text.PlainText";
    // A row holds both text items and shows just one of them, so the other must be hidden or the
    // text would be drawn twice.
    EXPECT_FALSE(child(row, "checkBoxText")->isVisible());
  }
  // The press goes to the text and not to the mark, so the text has to flip the option as well.
  ASSERT_TRUE(v.click(child("checkBoxRow0", "checkBoxPlainText")));
  // The option is reported after its flip: it began as false and arrives as true.
  EXPECT_EQ(root("reports").toStringList(), QStringList{"7:true"});
  v.snapshot("check_boxes_plain");
}

// The word CHIPS is exchanged for a real array by chips() before loading. The group is a plain map
// owned by the page, and the chip list writes its selection into it.
const char* kChips = R"(
Rectangle {
    width: 420; height: 140; color: "#f8fafb"
    property var more: 0
    property var changed: []
    property var tapped: []
    property bool compact: false
    property bool byIndex: false
    property var group: ({ titleKey: "Interaction %{type%}", errorKey: "field_required", chips: CHIPS })
    ChipListWidget {
        objectName: "chips"; x: 16; y: 10; width: 388
        group: parent.group; isCompact: parent.compact; showSelection: true
        onMoreTap: function() { parent.more++ }
        onChipTap: parent.byIndex ? function(i) { const t = parent.tapped.slice(); t.push(i); parent.tapped = t } : null
        onChanged: function(c) { const x = parent.changed.slice(); x.push(c.id); parent.changed = x }
    }
})";

// Builds the page with n chips. There are seven names, so n must not exceed 7. Ids start at 10, so
// chip 1 has id 11 and a test can tell an id from a position.
QByteArray chips(int n) {
  QStringList items;
  const char* names[] = {"call", "meeting", "email", "message", "lunch", "event", "other"};
  for (int i = 0; i < n; ++i)
    items << QString(R"({ textKey: "%1", id: %2, selected: false })").arg(names[i]).arg(i + 10);
  // The replacement works on a copy, so the shared page text stays usable for the next call. It is
  // case-sensitive and leaves the "chips:" key alone.
  return QByteArray(kChips).replace("CHIPS", ("[" + items.join(", ") + "]").toUtf8());
}

TEST_F(ChoiceControls, CompactChipStripShowsThreeAndCountsTheRest) {
  struct Case {
    int chips, shown;
    bool more, custom;
    const char* moreText;
  };
  // Up to three chips are shown. With seven, four are left over and the button reads "+4"; with
  // two there is room for the custom-date button; with exactly three neither button appears.
  for (const Case c :
       {Case{7, 3, true, false, "+4"}, Case{2, 2, false, true, ""}, Case{3, 3, false, false, ""}}) {
    // The page is loaded anew for each case, so its counter of opened choices starts from zero.
    auto& v = load(chips(c.chips));
    v.root()->setProperty("compact", true);
    v.settle();
    int shown = 0;
    // Seven is the largest case, so this looks at every possible chip. The ones beyond the third
    // are missing from the page and not merely hidden.
    for (int i = 0; i < 7; ++i) shown += v.item(QString("chip%1").arg(i)) ? 1 : 0;
    EXPECT_EQ(shown, c.shown) << c.chips;
    // Both buttons exist in all cases, so only their visibility tells the cases apart.
    EXPECT_EQ(v.item("chipMoreButton")->isVisible(), c.more) << c.chips;
    EXPECT_EQ(v.item("chipCustomButton")->isVisible(), c.custom) << c.chips;
    if (c.more) {
      EXPECT_EQ(child("chipMoreButton", "buttonText")->property("text").toString(), c.moreText);
    }
    if (c.custom) {
      EXPECT_EQ(child("chipCustomButton", "buttonText")->property("text").toString(),
                "Set custom date");
    }
    ASSERT_TRUE(v.click(v.item("chip0")));
    // In the compact strip a chip acts like the "more" button, so a press counts there and leaves
    // the selection alone.
    EXPECT_EQ(root("more").toInt(), 1) << "every chip opens the full choice";
    EXPECT_TRUE(root("changed").toList().isEmpty()) << "and selects nothing";
    v.snapshot(QString("chips_compact_%1").arg(c.chips));
  }
}

TEST_F(ChoiceControls, SelectingAChipClearsTheOthersAndTheError) {
  auto& v = load(chips(4));
  // The group arrives with an error key and no chip selected, so the error shows from the start.
  EXPECT_TRUE(child("chips", "chipListError")->property("shown").toBool());
  v.snapshot("chips_error");
  ASSERT_TRUE(v.click(v.item("chip1")));
  ASSERT_TRUE(v.click(v.item("chip2")));
  // Two presses give two reports, the ids 11 and 12. Clearing chip 1 when chip 2 is chosen is not
  // reported, so an owner must take a report as the new single choice.
  EXPECT_EQ(root("changed").toList(), (QVariantList{11, 12}));
  // The group is read back from the page, which shows that the selection was written into the
  // owner's data.
  const QVariantList list = root("group").toMap()["chips"].toList();
  EXPECT_FALSE(list[1].toMap()["selected"].toBool());
  EXPECT_TRUE(list[2].toMap()["selected"].toBool());
  EXPECT_FALSE(child("chips", "chipListError")->property("shown").toBool());
  EXPECT_EQ(v.item("chip2")->findChild<QQuickItem*>("chipSelection")->property("name").toString(),
            "selectCircle");
  // This gives the list an onChipTap handler where it had null. With a handler the list passes on
  // the position and leaves selecting to its owner.
  v.root()->setProperty("byIndex", true);
  ASSERT_TRUE(v.click(v.item("chip3")));
  // The position is 3, while the id of the same chip would be 13.
  EXPECT_EQ(root("tapped").toList(), QVariantList{3});
  EXPECT_FALSE(root("group").toMap()["chips"].toList()[3].toMap()["selected"].toBool())
      << "no selection change";
  v.snapshot("chips");
}

// A kit control bound to its owner's model keeps that binding through the member's edits: what the
// owner sets afterwards, also a value it had before, is what the control shows.
TEST_F(ChoiceControls, ControlsKeepTheirOwnersBindingsThroughTheMembersEdits) {
  auto& v = load(R"(
Column {
    width: 360; spacing: 8
    property string ownerText: ""
    property string ownerError: "field_required"
    property bool ownerOn: false
    property int ownerTab: 0
    property var switched: []
    property var tabsPressed: []
    EditTextRoundedWidget { objectName: "field"; text: parent.ownerText; errorMessageKey: parent.ownerError
        onChanged: function(t) { parent.ownerText = t; parent.ownerError = "" } }
    TwoStateSwitch { objectName: "switch"; checked: parent.ownerOn
        onSwitched: function(value) { parent.switched = parent.switched.concat([value]) } }
    FilterTabBarWidget { objectName: "tabs"; currentIndex: parent.ownerTab
        tabs: [{ label: "One" }, { label: "Two" }, { label: "Three" }]
        onTabSelected: function(index) { parent.tabsPressed = parent.tabsPressed.concat([index]) } }
})");
  // The inner input is what takes the focus and the typing; the text and the error belong to the
  // field around it.
  QQuickItem* input = child("field", "editTextInput");
  ASSERT_NE(input, nullptr);
  const auto error = [&] { return child("field", "editTextError")->property("text").toString(); };
  // The expected words come from the same translations, so the test does not depend on how the
  // message is phrased.
  const QString required = Translations::instance().translate("field_required");
  EXPECT_EQ(error(), required);
  input->forceActiveFocus();
  v.typeText("Zed");
  // The page's handler stores each edit in the very property the field's text is bound to, so the
  // value travels from the field to the owner and back while typing.
  EXPECT_EQ(root("ownerText").toString(), "Zed");
  EXPECT_EQ(error(), "") << "the owner cleared it";
  // The owner refuses the text again and then empties it: the field follows both.
  v.root()->setProperty("ownerError", "field_required");
  EXPECT_EQ(error(), required);
  v.root()->setProperty("ownerText", "");
  // An assignment inside the field would have broken its binding, and the old text would still
  // stand here after the owner emptied it.
  EXPECT_EQ(input->property("text").toString(), "");

  QQuickItem* sw = v.item("switch");
  ASSERT_TRUE(v.click(sw));
  EXPECT_TRUE(sw->property("shownChecked").toBool()) << "a press flips the drawn switch";
  // The page's handler only records the press, so the owner's value and the drawn switch differ
  // from here on.
  EXPECT_FALSE(root("ownerOn").toBool());
  v.root()->setProperty("ownerOn", true);
  // The owner's value was false already, and setting false again would have signalled nothing. The
  // detour through true makes the return to false a real change that the switch can follow.
  v.root()->setProperty("ownerOn", false);
  EXPECT_FALSE(sw->property("shownChecked").toBool()) << "the owner's later value shows";
  // The press gives true. The owner's true matches what is drawn and adds nothing, while its false
  // turns the switch back and is reported, so this handler also hears changes that the owner made.
  EXPECT_EQ(root("switched").toList(), (QVariantList{true, false}));

  ASSERT_TRUE(v.click("filterTab1"));
  // The owner's index is still 0, as its handler only records; the tab bar shows the pressed tab
  // on its own.
  EXPECT_EQ(v.item("tabs")->property("shownIndex").toInt(), 1);
  v.root()->setProperty("ownerTab", 2);
  EXPECT_EQ(v.item("tabs")->property("shownIndex").toInt(), 2);
  // Only the press is reported. The owner's move to tab 2 is not, which differs from the switch
  // above.
  EXPECT_EQ(root("tabsPressed").toList(), QVariantList{1});
}

TEST_F(ChoiceControls, SwitcherKeepsTheMembersChoiceAndReportsEachChange) {
  auto& v = load(R"(
Rectangle {
    width: 200; height: 60
    property bool initial: true
    property var changes: []
    SwitcherWidget { objectName: "sw"; x: 20; y: 20; value: parent.initial
        onChanged: function(b) { const c = parent.changes.slice(); c.push(b); parent.changes = c } }
})");
  QQuickItem* sw = v.item("sw");
  EXPECT_TRUE(sw->property("checked").toBool());
  EXPECT_TRUE(root("changes").toList().isEmpty()) << "the first value is no change";
  v.root()->setProperty("initial", false);
  // The parent's value serves only as the starting state, in contrast to the switch of the
  // previous test, which keeps following its owner.
  EXPECT_TRUE(sw->property("checked").toBool()) << "a new value from the parent does not move it";
  ASSERT_TRUE(v.click("sw"));
  // One press from true to false, and one report with the new state. The parent's change above
  // left no report either.
  EXPECT_EQ(root("changes").toList(), QVariantList{false});
}

TEST_F(ChoiceControls, OptionTogglesPermissionKindsLockedRowsAndExplanations) {
  QList<AppRouter::SnackBar> bars;
  // The presenter belongs to the whole process and writes to a local list of this test.
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { bars << bar; });
  // Its destructor takes the presenter out even when an ASSERT leaves the test early. It is
  // declared after the list and is therefore destroyed first, so the presenter is gone before the
  // list is.
  struct Reset {
    ~Reset() { AppRouter::setPresenter({}); }
  } reset;
  auto& v = load(R"(
Rectangle {
    width: 380; height: 700; color: "#ffffff"
    property var reports: []
    property var toggles: [
        { value: false, enabled: true, type: 8 },
        { value: false, enabled: true, type: 4 },
        { value: true, enabled: false, type: 9 },
        { value: false, enabled: true, type: 0 },
        { value: false, enabled: true, type: 1 },
        { value: false, enabled: true, type: 2 },
        { value: false, enabled: true, type: 6 },
        { value: false, enabled: true, type: 7 },
        { value: true, enabled: true, type: 5 }
    ]
    ListTogglesWidget {
        x: 16; width: 348; toggles: parent.toggles
        onChanged: function(b, t) { const r = parent.reports.slice(); r.push(t.type + ":" + b); parent.reports = r }
    }
})");
  // Toggles are found by their position in the array, which is not their type: position 0 has type
  // 8 and position 8 has type 5.
  auto toggle = [&](int i) { return v.item(QString("optionToggle%1").arg(i)); };
  auto sw = [&](int i) { return toggle(i)->findChild<QQuickItem*>("optionToggleSwitch"); };
  EXPECT_TRUE(waitUntil([&] { return sw(8)->property("checked").toBool(); }))
      << "the switch takes the toggle's value after the first frame";

  // Biometric sign-in, off: on, stored, reported with true.
  ASSERT_TRUE(v.click(toggle(0)->findChild<QQuickItem*>("optionToggleTap")));
  // The report does not come within the click, so it is waited for before the state is read.
  ASSERT_TRUE(waitUntil([&] { return !root("reports").toList().isEmpty(); }, 500));
  EXPECT_EQ(root("reports").toStringList(), QStringList{"8:true"});
  EXPECT_TRUE(root("toggles").toList()[0].toMap()["value"].toBool());
  EXPECT_TRUE(sw(0)->property("checked").toBool());

  // Contacts, off: reports the old value (false), then shows on; the toggle's value is unchanged.
  ASSERT_TRUE(burstsClosed());
  ASSERT_TRUE(v.click(toggle(1)->findChild<QQuickItem*>("optionToggleTap")));
  // The number of reports is awaited, as the list is no longer empty after the first toggle.
  ASSERT_TRUE(waitUntil([&] { return root("reports").toList().size() == 2; }, 500));
  EXPECT_EQ(root("reports").toStringList().last(), "4:false");
  EXPECT_TRUE(sw(1)->property("checked").toBool());
  // For this kind the owner has to store the result itself: the switch shows on while the map in
  // the array still says false.
  EXPECT_FALSE(root("toggles").toList()[1].toMap()["value"].toBool());

  // Locked standard sign-in: grey title, the switch ignores presses, the row shows the error bar.
  EXPECT_EQ(
      toggle(2)->findChild<QQuickItem*>("optionToggleTitle")->property("color").value<QColor>(),
      QColor("#8d8a95"));
  // The enabled row gives the normal title colour, so the grey above is shown to come from the
  // lock.
  EXPECT_EQ(
      toggle(0)->findChild<QQuickItem*>("optionToggleTitle")->property("color").value<QColor>(),
      QColor("#3a3d3a"));
  ASSERT_TRUE(v.click(toggle(2)->findChild<QQuickItem*>("optionToggleTap")));
  // Nothing is expected to happen, so queued work is let through first; otherwise a late report or
  // bar would go unnoticed.
  settleQueuedCalls();
  EXPECT_EQ(root("reports").toList().size(), 2);
  EXPECT_TRUE(sw(2)->property("checked").toBool());
  EXPECT_TRUE(bars.isEmpty()) << "a press on a locked switch says nothing";
  // The title belongs to the row and not to the switch, so this press takes the other path and
  // brings up the error bar.
  ASSERT_TRUE(v.click(toggle(2)->findChild<QQuickItem*>("optionToggleTitle")));
  ASSERT_EQ(bars.size(), 1);
  EXPECT_EQ(bars[0].title, tr("error_filter_crm"));
  EXPECT_TRUE(bars[0].isError);
  ASSERT_TRUE(v.click(toggle(0)->findChild<QQuickItem*>("optionToggleTitle")));
  EXPECT_EQ(bars.size(), 1) << "an enabled row says nothing";

  // Explanations only for the kinds that have one.
  for (int i : {3, 4, 5, 6, 7})
    EXPECT_FALSE(toggle(i)->findChild<QQuickItem*>("optionToggleExplanation")->isVisible()) << i;
  // The rows with an explanation are those of types 8, 4, 9 and 5, in this order; types 0, 1, 2, 6
  // and 7 have none.
  for (int i : {0, 1, 2, 8})
    EXPECT_TRUE(toggle(i)->findChild<QQuickItem*>("optionToggleExplanation")->isVisible()) << i;
  EXPECT_EQ(toggle(0)->findChild<QQuickItem*>("optionToggleTitle")->property("text").toString(),
            "Biometric sign-in");
  QTest::qWait(250);
  v.snapshot("option_toggles");
}

TEST_F(ChoiceControls, OptionsListReportsIdsOrPositionsAndShowsTheEmptyBlock) {
  auto& v = load(R"(
Rectangle {
    width: 380; height: 420; color: "#f4f6f8"
    property var picked: []
    property var settings: ({ captionKey: "notifications", rows: [
        { id: 7, titleKey: "change_language", type: 16, valueKey: "english" },
        { titleKey: "notifications", type: 17, switchValue: true },
        { titleKey: "devices", type: 21 } ] })
    property var plain: ({ rows: [ { titleKey: "a" }, { titleKey: "b" }, { titleKey: "c" } ] })
    OptionsListWidget { objectName: "withIds"; x: 16; y: 16; width: 348; list: parent.settings
        onSelected: function(i) { const p = parent.picked.slice(); p.push(i); parent.picked = p } }
    OptionsListWidget { objectName: "positions"; x: 16; y: 220; width: 348; list: parent.plain
        onSelected: function(i) { const p = parent.picked.slice(); p.push("p" + i); parent.picked = p } }
})");
  // The capture must exist before the press, as the row writes its line while the press is
  // handled.
  LogCapture log;
  ASSERT_TRUE(v.click(child("withIds", "optionRow0")));
  // The line ends with the position and then the reported value: row 0 has the id 7.
  EXPECT_TRUE(log.contains(QStringLiteral("gte option 0 7"))) << "through the program's log";
  ASSERT_TRUE(burstsClosed());
  ASSERT_TRUE(v.click(child("withIds", "optionRow2")));
  ASSERT_TRUE(burstsClosed());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(v.click(child("positions", QString("optionRow%1").arg(i))));
  }
  // A row with an id reports it, and a row without one reports its position. Row 2 of the first
  // list has no id and gives 2, and the second list gives 0, 1 and 2 behind its "p".
  EXPECT_EQ(root("picked").toStringList(), (QStringList{"7", "2", "p0", "p1", "p2"}));
  QQuickItem* row1 = child("withIds", "optionRow1");
  // This row carries a switch value, and its switch takes the place of the chevron that the row
  // below shows.
  EXPECT_TRUE(row1->findChild<QQuickItem*>("rowItemSwitch")->isVisible());
  EXPECT_FALSE(row1->findChild<QQuickItem*>("rowItemChevron")->isVisible());
  ASSERT_TRUE(v.click(row1->findChild<QQuickItem*>("rowItemSwitch")));
  // The new state is found in the owner's own map right after the press.
  EXPECT_FALSE(root("settings").toMap()["rows"].toList()[1].toMap()["switchValue"].toBool())
      << "written back into the setting";
  EXPECT_TRUE(
      child("withIds", "optionRow2")->findChild<QQuickItem*>("rowItemChevron")->isVisible());
  // The drawn switch may follow later than the map, so its state is waited for; the picture below
  // would otherwise show the old position.
  EXPECT_TRUE(waitUntil([&] {
    return !row1->findChild<QQuickItem*>("rowItemSwitch")->property("checked").toBool();
  }));
  v.snapshot("options_list");
  // The whole list is replaced by one without rows. Both the card and the empty block exist in the
  // page, so the checks look at which one is visible.
  v.item("positions")->setProperty("list", QVariantMap{{"rows", QVariantList{}}});
  v.settle();
  EXPECT_TRUE(child("positions", "optionsListEmpty")->isVisible());
  EXPECT_FALSE(child("positions", "optionsListCard")->isVisible());
}

}  // namespace
