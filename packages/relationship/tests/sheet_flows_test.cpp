// The relationship sheets driven offscreen as a member would, against the fake relationship
// service over TLS: the sheet router's table, the set-intent sheet's next-week reminder, marking as
// contacted two weeks ago, and the relationship page's groups and notes.
#include "common/domain_resources/member_lifetime.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "localization/translations.h"
#include "networking_world.h"
#include "relationship/address_book.h"
#include "relationship/contacts/add_contact_controller.h"
#include "relationship/controllers/contacts_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/controllers/reminders_controller.h"
#include "relationship/controllers/tags_controller.h"
#include "relationship/networking_module.h"
#include "relationship/pages/custom_reminder_controller.h"
#include "relationship/pages/home_controller.h"
#include "relationship/pages/mark_contacted_controller.h"
#include "relationship/pages/method_utils.h"
#include "relationship/pages/relationship_controller.h"
#include "relationship/pages/select_groups_controller.h"
#include "relationship/pages/set_intent_controller.h"
#include "relationship/pages/set_reminder_item.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/call_tracking.h"
#include "relationship/util/reminder_rules.h"
#include "relationship_domain/dates.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/tests/kit_view_fixture.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "support/async.h"
#include "support/manual_clock.h"
#include "support/pull_gesture.h"

using namespace networking;

namespace {

QDateTime at(int y, int mo, int d, int h, int mi) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// A home summary with every part: 20 relationships split 2, 5, 8 and 3 by repetition, and
// reminders on Tuesday and Thursday.
Json progressSummary() {
  return Json{
      {"all_relationships", 20},
      {"relationships_last_week", 12},
      {"active_reminders", 4},
      {"marked_as_contacted", 6},
      {"reminders_done_last_week", 3},
      {"sum_reminders_week", 4},
      {"losing_touch", 2},
      {"relationships",
       {{"all", 20}, {"every_year", 2}, {"every_month", 5}, {"every_week", 8}, {"every_day", 3}}},
      {"reminders",
       {{"maxY", 10},
        {"data", {{{"label", "tu"}, {"value", 2}}, {{"label", "TH"}, {"value", 5}}}}}},
      {"interactions",
       {{"maxY", 4},
        {"data",
         {{{"label", "MO"}, {"value", 1}},
          {{"label", "WE"}, {"value", 4}},
          {{"label", "FR"}, {"value", 2}}}}}}};
}

// The sheet router's openers, recorded instead of shown.
class SheetTable : public ::testing::Test {
protected:
  void SetUp() override {
    AppPopup::setPresenter([this](const SheetRequest& r) { shown.append(r); });
  }
  void TearDown() override { AppPopup::setPresenter({}); }
  QList<SheetRequest> shown;
};

TEST_F(SheetTable, EachOpenerShowsItsContentWithTheTablesOptions) {
  IntentViewItem reminder;
  reminder.pageType = InteractionPageType::reminder;
  IntentViewItem interaction;
  interaction.pageType = InteractionPageType::interaction;
  AppPopup::newInteractionPopUpWidget(false, reminder, {});
  AppPopup::newInteractionPopUpWidget(true, interaction, {});
  AppPopup::openMarkAsContactedPopUp(101, {});
  AppPopup::openSelectContactedDatePopUp({});
  AppPopup::openRelationshipPopUpWidget(101, std::nullopt);
  AppPopup::openMenuPopupWidget({MenuItemType::call, MenuItemType::dismiss}, {{"id", 101}}, "+40",
                                {});
  AppPopup::openViewRecentReminders();
  AppPopup::openViewAllReminders(2);
  struct Row {
    QString content;
    QString title;
    bool closeIcon;
    QString save;
    QString details;
    bool back;
  };
  const Row rows[] = {
      {"SetIntentPopupPage", "set_reminder", false, "", "", false},
      {"SetIntentPopupPage", "new_interaction", false, "", "", false},
      {"MarkAsContactedPage", "", false, "onSave", "", false},
      {"SelectDatePopupWidget", "select_date", false, "onSave", "", false},
      {"RelationshipPage", "contact_details", true, "", "detailsCallBack", true},
      {"MenuPopupWidget", "", false, "", "", false},
      {"RecentRemindersPage", "recent_interactions", false, "", "", false},
      {"RemindersPage", "your_reminder", false, "", "", false},
  };
  ASSERT_EQ(shown.size(), std::size(rows));
  const QRegularExpression generated("^route\\d{13}$");
  for (int i = 0; i < shown.size(); ++i) {
    const auto& s = shown[i];
    const auto& row = rows[i];
    SCOPED_TRACE(row.content.toStdString());
    EXPECT_EQ(s.contentUrl, AppPopup::contentUrl(row.content));
    EXPECT_EQ(s.options.titleKey, row.title);
    EXPECT_EQ(s.options.showCancelButton, row.closeIcon);
    EXPECT_EQ(s.options.saveMethod, row.save);
    EXPECT_EQ(s.options.detailsMethod, row.details);
    EXPECT_EQ(s.options.showBack, row.back);
    EXPECT_TRUE(s.enableDrag);
    EXPECT_FALSE(s.headerDivider);
    EXPECT_TRUE(generated.match(s.routeName).hasMatch()) << s.routeName.toStdString();
  }
  EXPECT_EQ(shown[0].contentProperties.value("handBack").toBool(), false);
  EXPECT_EQ(shown[1].contentProperties.value("handBack").toBool(), true);
  EXPECT_EQ(shown[7].contentProperties.value("initialTab").toInt(), 2);
  // The frame gets the save button only where a save operation is named.
  EXPECT_EQ(shown[2].frameProperties().value("saveMethod").toString(), "onSave");
  EXPECT_TRUE(shown[5].frameProperties().value("saveMethod").toString().isEmpty());
}

TEST_F(SheetTable, TheVisitCardScannerIsANamedSheetWithSideInsetsAndNoResultAction) {
  AppPopup::openScanCardWidgetPopUp();
  ASSERT_EQ(shown.size(), 1);
  const auto& s = shown.first();
  EXPECT_EQ(s.contentUrl, "qrc:/Tarvo/UiKit/ScannerPagePopUp.qml");
  EXPECT_EQ(s.routeName, "QrScannerPage");
  EXPECT_FALSE(s.options.showCancelButton);
  EXPECT_TRUE(s.options.titleKey.isEmpty());
  EXPECT_TRUE(s.enableDrag);
  EXPECT_FALSE(s.contentProperties.contains("onResult"));
  EXPECT_EQ(s.frameProperties().value("contentPadding").toList(),
            (QVariantList{24.0, 0.0, 24.0, 0.0}));
}

TEST_F(SheetTable, EveryDateTheRelationshipPagesAskForComesFromTheCalendarSheet) {
  const QString calendar = QStringLiteral("qrc:/Tarvo/CalendarKit/CalendarPopUpWidget.qml");
  const QDateTime start = at(2025, 3, 17, 10, 0);
  MethodUtils actions;
  SetIntentController intent;
  struct Row {
    const char* label;
    std::function<void()> open;
    bool future;
    QString titleKey;
    QString initDate;  // empty: opens on no day
  };
  const Row rows[] = {
      // A contact's menu knows the reminder only by its id.
      {"contact menu: edit reminder",
       [&] { actions.run(int(MenuItemType::editReminder), 42, {}, {}, 7, nullptr); }, true,
       "select_next_reminder", ""},
      {"reminder options: a one-off's new start",
       [&] { actions.pickReminderStart(7, start, nullptr); }, true, "select_next_reminder",
       start.toString(Qt::ISODate)},
      {"set intent: the custom day it happened", [&] { intent.pickWhenDate(4); }, false,
       "select_date", ""},
      {"set intent: the next reminder", [&] { intent.pickNextReminder(); }, true, "select_date",
       intent.nextReminderDate().toString(Qt::ISODate)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    shown.clear();
    row.open();
    ASSERT_EQ(shown.size(), 1);
    const auto& s = shown.first();
    EXPECT_EQ(s.contentUrl, calendar);
    EXPECT_EQ(s.contentProperties.value("futureMode").toBool(), row.future);
    EXPECT_EQ(s.options.titleKey, row.titleKey);
    EXPECT_EQ(s.contentProperties.value("initDate").toString(), row.initDate);
  }
}

TEST_F(SheetTable, ReminderOptionsOfferDismissAllOnlyInASeries) {
  ReminderViewItem oneOff;
  oneOff.id = 7;
  oneOff.start = at(2025, 3, 17, 10, 0);
  ReminderViewItem head;
  head.id = 950;
  head.frequency = RecurrenceType::week;
  head.weekDays = {"MO", "WE"};
  head.start = at(2025, 3, 17, 10, 0);
  ReminderViewItem occurrence = oneOff;
  occurrence.id = 951;
  occurrence.parentReminder = 950;
  occurrence.parent = std::make_shared<ReminderViewItem>(head);
  AppPopup::openReminderMenuPopUpWidget({}, oneOff);
  AppPopup::openReminderMenuPopUpWidget({}, occurrence);
  AppPopup::openReminderMenuPopUpWidget({}, head);
  ASSERT_EQ(shown.size(), 3);
  const auto types = [&](int i) {
    QList<int> out;
    for (const auto& row : shown[i].contentProperties.value("rows").toList())
      out.append(row.toMap().value("type").toInt());
    return out;
  };
  const int edit = int(MenuItemType::editReminder);
  const int dismiss = int(MenuItemType::dismiss);
  const int dismissAll = int(MenuItemType::dismissAll);
  EXPECT_EQ(types(0), (QList<int>{edit, dismiss}));
  EXPECT_EQ(types(1), (QList<int>{edit, dismiss, dismissAll}));
  EXPECT_EQ(types(2), (QList<int>{edit, dismiss}));
  for (const auto& s : shown) {
    EXPECT_EQ(s.contentUrl, AppPopup::contentUrl("ReminderOptionsPopUpWidget"));
    EXPECT_FALSE(s.options.showCancelButton);
  }
  // Dismiss acts on the card's own reminder, dismiss-all and edit on its series.
  EXPECT_EQ(shown[1].contentProperties.value("reminderId").toLongLong(), 951);
  EXPECT_EQ(shown[1].contentProperties.value("seriesId").toLongLong(), 950);
  EXPECT_EQ(shown[1].contentProperties.value("recurrence").toMap().value("reminderId"), 950);
  // A one-off reminder picks a new start instead of opening the repetition sheet.
  EXPECT_TRUE(shown[0].contentProperties.value("rows").toList()[0].toMap()["picksDate"].toBool());
  EXPECT_FALSE(shown[1].contentProperties.value("rows").toList()[0].toMap()["picksDate"].toBool());
  EXPECT_EQ(shown[0].contentProperties.value("titleKey"), "next_reminder");
  EXPECT_EQ(shown[2].contentProperties.value("titleKey"), "recurring_reminder");
  EXPECT_EQ(shown[0].contentProperties.value("description"), "Mar 17, 2025 - 10:00");
  EXPECT_TRUE(shown[2]
                  .contentProperties.value("description")
                  .toString()
                  .endsWith(", (MO, WE) | Mar 17, 2025 - 10:00"))
      << shown[2].contentProperties.value("description").toString().toStdString();
}

// The group picker's ticks and chips, on rows of its own.
TEST(GroupPicker, TicksAndChipsFollowEachOther) {
  const auto group = [](qint64 id, const QString& title, QList<GroupViewItem> subs = {}) {
    GroupViewItem g;
    g.id = id;
    g.title = title;
    g.subgroups = std::move(subs);
    return g;
  };
  const QList<GroupViewItem> rows{group(1, "Family"),
                                  group(2, "Work", {group(3, "Design"), group(4, "Sales")}),
                                  group(5, "Work")};  // another group with the same title
  const auto chipIds = [](const SelectGroupsController& picker) {
    QList<QPair<qint64, QList<qint64>>> out;
    for (const auto& chip : picker.item()->chosenChips) {
      QList<qint64> subs;
      for (const auto& sub : chip.subgroups) subs.append(sub.id);
      out.append({chip.id, subs});
    }
    return out;
  };
  using Chips = QList<QPair<qint64, QList<qint64>>>;

  SelectGroupsController picker;
  picker.initItems(rows, {GroupChipViewItem{"Work", 2, std::nullopt, {{"Design", 3}}}});
  EXPECT_TRUE(picker.item()->groupRows[1].selected);
  EXPECT_TRUE(picker.item()->groupRows[1].subgroups[0].selected);
  EXPECT_FALSE(picker.item()->groupRows[1].subgroups[1].selected);
  EXPECT_FALSE(picker.item()->groupRows[0].selected);

  // A second group of the same title gets its own chip; the first keeps its own.
  picker.toggleGroup(2);
  EXPECT_EQ(chipIds(picker), (Chips{{2, {3}}, {5, {}}}));
  // Unticking a group removes its chip and unticks its subgroups.
  picker.toggleGroup(1);
  EXPECT_EQ(chipIds(picker), (Chips{{5, {}}}));
  EXPECT_FALSE(picker.item()->groupRows[1].subgroups[0].selected);
  // Ticking a subgroup of an unticked group ticks the group too.
  picker.toggleSubgroup(1, 1);
  EXPECT_TRUE(picker.item()->groupRows[1].selected);
  EXPECT_EQ(chipIds(picker), (Chips{{5, {}}, {2, {4}}}));
  // A tapped chip leaves the bar and unticks its row.
  picker.removeChip(2);
  EXPECT_EQ(chipIds(picker), (Chips{{5, {}}}));
  EXPECT_FALSE(picker.item()->groupRows[1].selected);
  EXPECT_FALSE(picker.item()->groupRows[1].subgroups[1].selected);
  EXPECT_EQ(groupChipsFrom(picker.chosen()).size(), 1);

  // A picker that never held a group hands the caller's chips back as they were.
  SelectGroupsController empty;
  const GroupChipViewItem given{"Family", 1, std::nullopt, {}};
  empty.initItems({}, {given});
  EXPECT_EQ(groupChipsFrom(empty.chosen()), QList<GroupChipViewItem>{given});
}

// The tag grid puts the longest titles first; equal lengths keep the store's order.
TEST(TagGrid, LongestTitlesFirstWithTheChosenMarked) {
  const QList<TagViewItem> tags{{1, "abc"}, {2, "abcdefghij"}, {3, "abcdefg"}, {4, "xyz"}};
  const QVariantList chips = tagGridChips(tags, {3, 4});
  QStringList titles;
  QList<bool> chosen;
  for (const auto& chip : chips) {
    titles.append(chip.toMap().value("textKey").toString());
    chosen.append(chip.toMap().value("selected").toBool());
  }
  EXPECT_EQ(titles, (QStringList{"abcdefghij", "abcdefg", "abc", "xyz"}));
  EXPECT_EQ(chosen, (QList<bool>{false, true, false, true}));
}

// A toggle keeps a chosen tag in the picker's list once, however often it is ticked.
TEST(TagGrid, AToggleKeepsEachChosenTagOnce) {
  const QVariantMap five{{"id", 5}, {"textKey", "Mentor"}, {"selected", true}};
  QVariantList chosen = TagsController::toggledTags({}, five);
  chosen = TagsController::toggledTags(chosen, five);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first().toMap().value("id").toLongLong(), 5);
  QVariantMap dropped = five;
  dropped["selected"] = false;
  EXPECT_TRUE(TagsController::toggledTags(chosen, dropped).isEmpty());
}

// A contact row's menu: its rows depend on whose contact it is and on its reminder.
TEST_F(SheetTable, AContactRowsMenuOffersWhatTheContactAllows) {
  using T = MenuItemType;
  struct Case {
    const char* name;
    QVariantMap contact;
    QList<T> rows;
  };
  const int active = int(ReminderStatusType::active);
  const int missed = int(ReminderStatusType::missed);
  const Case cases[] = {
      {"own contact with an active reminder",
       {{"id", 101}, {"hasOwner", true}, {"reminderId", 900}, {"reminderStatus", active}},
       {T::call, T::editContact, T::email, T::markAsContacted, T::setReminder, T::message,
        T::whatsApp, T::dismiss}},
      {"no owner, missed reminder",
       {{"id", 101}, {"hasOwner", false}, {"reminderId", 900}, {"reminderStatus", missed}},
       {T::call, T::editContact, T::email, T::message, T::whatsApp}},
      {"active but no reminder",
       {{"id", 101}, {"hasOwner", true}, {"reminderId", QVariant()}, {"reminderStatus", active}},
       {T::call, T::editContact, T::email, T::markAsContacted, T::setReminder, T::message,
        T::whatsApp}},
  };
  NetworkingPopup popup;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    popup.openContactMenu(c.contact, QJSValue());
    ASSERT_EQ(shown.size(), 1);
    QList<T> rows;
    for (const auto& row : shown[0].contentProperties.value("rows").toList())
      rows.append(T(row.toMap().value("type").toInt()));
    EXPECT_EQ(rows, c.rows);
  }
}

// The sheets in a window with the main navigator, against the fake service.
class SheetFlows : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    NavigatorWindowFixture::SetUp();
    saved = Translations::instance().table();
    showMainWindow();
  }
  void TearDown() override {
    NavigatorWindowFixture::TearDown();
    Translations::instance().setTable(saved);
  }
  QList<RecordedRequest> sent(const QString& method, const QString& path) const {
    return world->fake->requestsTo(method, path);
  }
  // The save button of the sheet frame around the named content (sheets stack; each has one).
  // Presses a chip of the set-intent sheet's steps as a person does: once its step has slid
  // into view and the pager stands still.
  bool pressStepChip(const QString& chip) {
    const bool settled = waitUntil([&] {
      view_->settle();
      const QQuickItem* c = view_->item(chip);
      return c && c->isVisible() && view_->property("interactionPager", "settled").toBool() &&
             view_->property("reminderPager", "settled").toBool();
    });
    EXPECT_TRUE(settled) << chip.toStdString() << " never came to rest in view";
    return settled && view_->clickWhenPressable(chip);
  }
  QQuickItem* saveButtonOf(const QString& content) {
    QQuickItem* item = view_->item(content);
    while (item && item->objectName() != "networkingSheet") item = item->parentItem();
    return below(item, "sheetSave");
  }
  template <class T>
  T* controllerOf(const QString& pageName) {
    QQuickItem* page = view_->item(pageName);
    return page ? page->property("controller").value<T*>() : nullptr;
  }
  // The busy layer under the named item shows for each of `ids`, whichever controller adds it,
  // and for none of another screen's operations.
  void expectBusyFor(const QString& owner, const QStringList& ids) {
    QQuickItem* busy = below(view_->item(owner), "busyLayer");
    ASSERT_NE(busy, nullptr) << owner.toStdString();
    EXPECT_FALSE(busy->isVisible());
    for (const auto& id : ids) {
      rootPersistentController().addPendingIds({id});
      EXPECT_TRUE(waitUntil([&] { return busy->isVisible(); })) << id.toStdString();
      rootPersistentController().removePendingIds({id});
      EXPECT_TRUE(waitUntil([&] { return !busy->isVisible(); })) << id.toStdString();
    }
    rootPersistentController().addPendingIds({"getTags"});
    // Pending ids change on the next turn of the loop; the layer follows them at once.
    EXPECT_TRUE(waitUntil([] { return rootPersistentController().hasPendingId("getTags"); }));
    EXPECT_FALSE(busy->isVisible()) << "another screen's operation";
    rootPersistentController().removePendingIds({"getTags"});
  }
  // Holds the named kit tappable down, expects its content to shrink, lets go and expects it back
  // at full size; the release taps it.
  void holdAndLetGo(const QString& name) {
    QQuickItem* item = view_->item(name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    const QPoint middle =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(view_->window(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(waitUntil([&] { return item->property("value").toReal() > 0.05; }))
        << name.toStdString() << " shrinks while held";
    QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, middle);
    // The tap may redraw the list the item is in: the item is looked up again.
    EXPECT_TRUE(waitUntil([&] {
      QQuickItem* shown = view_->item(name);
      return shown && shown->property("value").toReal() == 0;
    })) << name.toStdString()
        << " springs back when let go";
  }
  // Opens the main page as a member who has chosen no address book and declines the question.
  void openMainPageDecliningTheAddressBook() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    AddressBook::instance().forget();
    NetworkingAppRouter::openMainPage();
    ASSERT_TRUE(waitUntil([&] { return view_->item("contactsPermissionPopup") != nullptr; }));
    AppRouter::back();
  }
  NetworkingWorld* world = nullptr;
  Json saved;
  QTemporaryDir settingsDir_;
};

TEST_F(SheetFlows, NextWeekSendsAReminderAWeekAndFiveMinutesAheadInUtc) {
  IntentViewItem intent;
  intent.pageType = InteractionPageType::reminder;
  intent.contactId = 101;
  QList<qint64> done;
  AppPopup::newInteractionPopUpWidget(
      false, intent,
      [&done](const QString&, const QString&, qint64 id, const QDateTime&) { done.append(id); });
  ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
  auto* controller = controllerOf<SetIntentController>("setIntentPage");
  ASSERT_NE(controller, nullptr);
  const QDateTime now = at(2025, 3, 10, 9, 0);
  controller->setClock([now] { return QDateTime(now); });
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  view_->settle();
  EXPECT_FALSE(view_->property("intentSave", "enabled").toBool()) << "nothing chosen yet";
  const auto before = sent("POST", "/reminders/").size();
  ASSERT_TRUE(view_->clickWhenPressable("nextChoicesChip2"));
  EXPECT_TRUE(waitUntil([&] {
    return view_->text("nextReminderText").contains("March 17, 09:05");
  })) << view_->text("nextReminderText").toStdString();
  view_->snapshot("relationship_set_reminder_sheet");
  // The line is markup of our own: the date is the highlighted part, and the words around it stay
  // words whatever they hold.
  const QString highlight = view_->property("nextReminderText", "text").toString();
  EXPECT_TRUE(highlight.contains(QStringLiteral("<a href=\"part:0\"><b>March 17, 09:05</b></a>")))
      << highlight.toStdString();
  const Json shownTable = Translations::instance().table();
  Json table = shownTable;
  table["your_next_reminder_value"] = "<i>Next</i> {} & more";
  Translations::instance().setTable(table);
  EXPECT_TRUE(waitUntil([&] {
    return view_->text("nextReminderText").startsWith("&lt;i&gt;Next&lt;/i&gt; <a href");
  })) << view_->text("nextReminderText").toStdString();
  EXPECT_TRUE(view_->text("nextReminderText").endsWith("</a> &amp; more"));
  Translations::instance().setTable(shownTable);
  ASSERT_TRUE(view_->clickWhenPressable("intentSave"));
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/reminders/").size() > before; }));
  const Json body = sent("POST", "/reminders/").last().json();
  EXPECT_EQ(QString::fromStdString(body["datetime_start"].get<std::string>()),
            formatToUtcIso(at(2025, 3, 17, 9, 5)));
  EXPECT_EQ(body["contact"].get<qint64>(), 101);
  ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }));
  EXPECT_GT(done.first(), 0) << "the saved reminder's id is handed back";
  EXPECT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }))
      << "the sheet closes after handing back";
}

// The reminder sheet's steps are drawn whole in a wide and in a narrow window: the quick choices
// with their title before a choice, and the date row they give (its calendar icon and its words)
// once the pager has slid on.
TEST_F(SheetFlows, TheReminderStepsAreDrawnWholeAtEveryWidth) {
  // Whether `item` is drawn inside the pager it sits in (which clips what is beyond its sides).
  const auto whole = [&](const QString& pager, QQuickItem* item) {
    QQuickItem* clip = view_->item(pager);
    if (!clip || !item || !item->isVisible()) return false;
    const QRectF shown = clip->mapRectToScene(QRectF(0, 0, clip->width(), clip->height()));
    const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return drawn.width() > 0 && shown.contains(drawn);
  };
  for (const int width : {1280, 600}) {
    SCOPED_TRACE(width);
    view_->window()->resize(width, 800);
    IntentViewItem intent;
    intent.pageType = InteractionPageType::reminder;
    intent.contactId = 101;
    AppPopup::newInteractionPopUpWidget(
        false, intent, [](const QString&, const QString&, qint64, const QDateTime&) {});
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
    auto* controller = controllerOf<SetIntentController>("setIntentPage");
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
    ASSERT_TRUE(waitUntil([&] {
      view_->settle();
      return view_->property("reminderPager", "settled").toBool();
    }));
    EXPECT_TRUE(whole("reminderPager", view_->item("nextChoicesTitle")));
    EXPECT_EQ(view_->text("nextChoicesTitle"), "Set reminder?");
    for (int chip = 0; chip < 4; ++chip)
      EXPECT_TRUE(whole("reminderPager", view_->item(QString("nextChoicesChip%1").arg(chip))))
          << chip;
    view_->snapshot(QString("relationship_reminder_choices_%1").arg(width));
    ASSERT_TRUE(view_->clickWhenPressable("nextChoicesChip1"));
    ASSERT_TRUE(waitUntil([&] {
      view_->settle();
      return controller->step() == 1 && view_->property("reminderPager", "settled").toBool();
    }));
    EXPECT_FALSE(view_->item("nextChoices")->isVisible()) << "the choices slid out of view";
    EXPECT_TRUE(whole("reminderPager", child("nextReminderRow", "nextReminderIcon")));
    EXPECT_TRUE(whole("reminderPager", view_->item("nextReminderText")));
    view_->snapshot(QString("relationship_reminder_date_%1").arg(width));
    closeRoutes();
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  }
}

// A double click on a sheet's save sends one request: the second press finds the first on its
// way. Each case opens its sheet, makes it ready to save and presses save twice in a row.
TEST_F(SheetFlows, ADoubleClickOnSaveSendsOneRequest) {
  struct Case {
    const char* name;
    const char* page;
    const char* path;
    std::function<void()> open;
    std::function<void()> fill;
    const char* save;  // the button that saves
    const char* saveMethod = "onSave";
  };
  const QList<Case> cases = {
      {"reminder", "setIntentPage", "/reminders/",
       [] {
         IntentViewItem intent;
         intent.pageType = InteractionPageType::reminder;
         intent.contactId = 101;
         AppPopup::newInteractionPopUpWidget(false, intent, {});
       },
       [this] {
         ASSERT_TRUE(view_->clickWhenPressable("nextChoicesChip2"));
         ASSERT_TRUE(waitUntil([&] { return view_->property("intentSave", "enabled").toBool(); }));
       },
       "intentSave"},
      {"interaction", "setIntentPage", "/interactions/",
       [] {
         IntentViewItem intent;
         intent.pageType = InteractionPageType::interaction;
         intent.contactId = 101;
         AppPopup::newInteractionPopUpWidget(false, intent, {});
       },
       [this] {
         ASSERT_TRUE(pressStepChip("howChoicesChip3"));
         ASSERT_TRUE(pressStepChip("whenChoicesChip1"));
         ASSERT_TRUE(waitUntil([&] { return view_->property("intentSave", "enabled").toBool(); }));
         view_->item("intentNote")->setProperty("text", "Talked it through");
       },
       "intentSave"},
      {"mark as contacted", "markAsContactedPage", "/interactions/",
       [] { AppPopup::openMarkAsContactedPopUp(101, {}); },
       [this] {
         auto* controller = controllerOf<MarkContactedController>("markAsContactedPage");
         ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
         controller->chooseDate(int(ContactedDateType::today), {});
         ASSERT_TRUE(view_->clickWhenPressable("contactTile0"));
         view_->item("contactedNote")->setProperty("text", "Called back");
       },
       "sheetSave"},
      {"repeating reminder", "customReminderSheet", "/reminders/",
       [] { AppPopup::openCustomReminderPopupWidget(101, std::nullopt, {}); }, [] {}, "sheetSave",
       "saveItem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.page) != nullptr; }));
    view_->settle();
    c.fill();
    view_->settle();
    const auto before = sent("POST", c.path).size();
    ASSERT_TRUE(view_->property(c.save, "enabled").toBool()) << "ready to save";
    // Two presses before any answer can arrive, as a double click gives them.
    QMetaObject::invokeMethod(view_->item(c.page), c.saveMethod);
    QMetaObject::invokeMethod(view_->item(c.page), c.saveMethod);
    ASSERT_TRUE(waitUntil([&] { return sent("POST", c.path).size() > before; }));
    ASSERT_TRUE(waitUntil([] {
      const auto pending = rootPersistentController().pendingIds();
      return !pending.contains("addReminder") && !pending.contains("addInteraction");
    })) << "the answer arrived";
    EXPECT_EQ(sent("POST", c.path).size(), before + 1);
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.page) == nullptr; }));
  }
}

// Each reminder sheet is covered while its contact loads or its save is on its way, and the
// reminders page while its search is.
TEST_F(SheetFlows, TheReminderSheetsAreBusyWhileTheirOperationsRun) {
  struct Case {
    const char* page;
    std::function<void()> open;
    QStringList ids;
    bool loadsAContact = true;
  };
  const QList<Case> cases = {
      {"setIntentPage",
       [] {
         IntentViewItem intent;
         intent.pageType = InteractionPageType::reminder;
         intent.contactId = 101;
         AppPopup::newInteractionPopUpWidget(false, intent, {});
       },
       {"addReminder", "addInteraction", "getContactDetails"}},
      {"markAsContactedPage",
       [] { AppPopup::openMarkAsContactedPopUp(101, {}); },
       {"getContactDetails", "addReminder", "addInteraction"}},
      {"customReminderSheet",
       [] { AppPopup::openCustomReminderPopupWidget(101, std::nullopt, {}); },
       {"addReminder", "updateReminder", "updateRecurrence"}},
      {"remindersPage", [] { AppPopup::openViewAllReminders(0); }, {"searchContacts"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    c.open();
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.page) != nullptr; }));
    auto* controller = view_->item(c.page)->property("controller").value<QObject*>();
    ASSERT_NE(controller, nullptr);
    if (c.loadsAContact && controller->metaObject()->indexOfProperty("loaded") >= 0) {
      ASSERT_TRUE(waitUntil([&] { return controller->property("loaded").toBool(); }))
          << "the contact loaded";
    }
    ASSERT_TRUE(waitUntil([] { return rootPersistentController().pendingIds().isEmpty(); }));
    view_->settle();
    ASSERT_NO_FATAL_FAILURE(expectBusyFor(c.page, c.ids));
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.page) == nullptr; }));
  }
}

// The reminder sheets search: all reminders over the member's own contacts, shown in every tab
// until cleared; recent over the recently contacted, sent in lower case.
// A tab change shows the new tab's list at once, fading in over the list of the tab left, which
// fades out and goes once the fade is over.
TEST_F(SheetFlows, TheRemindersTabsCrossFadeTheirLists) {
  contactsController().syncContacts();
  contactsController().streamContacts();
  remindersController().getReminders();
  AppPopup::openViewAllReminders(1);
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") != nullptr; }));
  auto* all = controllerOf<HomeController>("remindersPage");
  ASSERT_TRUE(waitUntil([&] { return !all->upcomingAll().isEmpty(); }));
  view_->settle();
  QQuickItem* section = view_->item("yourRemindersSection");
  QQuickItem* shown = view_->item("remindersTabList");
  QQuickItem* leaving = view_->item("remindersLeavingList");
  ASSERT_TRUE(section && shown && leaving);
  EXPECT_FALSE(leaving->isVisible());
  const QVariantList upcoming = all->upcomingAll();
  ASSERT_NE(all->missedAll(), upcoming) << "the two tabs tell apart";
  section->setProperty("currentIndex", 0);
  EXPECT_EQ(shown->property("contacts").toList(), all->missedAll())
      << "the new tab's list is there at once";
  EXPECT_TRUE(leaving->isVisible()) << "the list left stays during the fade";
  EXPECT_EQ(leaving->property("contacts").toList(), upcoming);
  EXPECT_LT(shown->opacity(), 1.0);
  ASSERT_TRUE(waitUntil([&] { return !leaving->isVisible() && shown->opacity() == 1.0; }));
  EXPECT_TRUE(leaving->property("contacts").toList().isEmpty());
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") == nullptr; }));
}

TEST_F(SheetFlows, TheReminderSheetsSearchTheirPeople) {
  AppPopup::openViewAllReminders(0);
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") != nullptr; }));
  auto* all = controllerOf<HomeController>("remindersPage");
  ASSERT_NE(all, nullptr);
  view_->settle();
  const auto searches = sent("GET", "/contacts/").size();
  QMetaObject::invokeMethod(below(view_->item("remindersSearch"), "pickerSearchField"), "accept",
                            Q_ARG(QVariant, QVariant("Maria")));
  ASSERT_TRUE(waitUntil([&] { return !all->searchResults().isEmpty(); }));
  EXPECT_TRUE(all->isSearch());
  for (const auto& hit : all->searchResults()) EXPECT_EQ(hit.toMap().value("firstName"), "Maria");
  ASSERT_GT(sent("GET", "/contacts/").size(), searches);
  EXPECT_EQ(sent("GET", "/contacts/").last().queryValue("search"), "Maria");
  view_->settle();
  view_->snapshot("relationship_reminders_search");
  all->clearSearch();
  EXPECT_FALSE(all->isSearch());
  EXPECT_TRUE(all->searchResults().isEmpty());
  // A search still on its way when the member clears it lands nowhere (the contacts tab shows
  // the same results).
  world->fake->searchGate = std::make_shared<StubGate>();
  QMetaObject::invokeMethod(below(view_->item("remindersSearch"), "pickerSearchField"), "accept",
                            Q_ARG(QVariant, QVariant("Ion")));
  ASSERT_TRUE(
      waitUntil([&] { return sent("GET", "/contacts/").last().queryValue("search") == "Ion"; }));
  all->clearSearch();
  world->fake->searchGate->open();
  world->fake->searchGate.reset();
  ASSERT_TRUE(waitUntil(
      [] { return !rootPersistentController().pendingIds().contains("searchContacts"); }));
  EXPECT_TRUE(searchContactsController().searchResults().isEmpty()) << "a late answer landed";
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") == nullptr; }));

  AppPopup::openViewRecentReminders();
  ASSERT_TRUE(waitUntil([&] { return view_->item("recentRemindersPage") != nullptr; }));
  auto* recent = controllerOf<HomeController>("recentRemindersPage");
  view_->settle();
  const auto recentReads = sent("GET", "/contacts/recent/").size();
  QMetaObject::invokeMethod(below(view_->item("recentSearch"), "pickerSearchField"), "accept",
                            Q_ARG(QVariant, QVariant("MARIA")));
  ASSERT_TRUE(waitUntil([&] { return sent("GET", "/contacts/recent/").size() > recentReads; }));
  EXPECT_EQ(sent("GET", "/contacts/recent/").last().queryValue("search"), "maria");
  EXPECT_TRUE(recent->isSearch());
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("recentRemindersPage") == nullptr; }));
}

// Two searches on their way, the older answered first: the page stays busy until the newer one
// answers, and shows only the newer one's hits.
TEST_F(SheetFlows, TheRemindersPageStaysBusyUntilTheNewestSearchAnswers) {
  AppPopup::openViewAllReminders(0);
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") != nullptr; }));
  auto* all = controllerOf<HomeController>("remindersPage");
  ASSERT_NE(all, nullptr);
  view_->settle();
  QQuickItem* busy = view_->item("remindersBusy");
  ASSERT_NE(busy, nullptr);
  LogCapture log;
  const auto searchAnswers = [&] {
    int answers = 0;
    for (const QString& line : log.lines())
      answers += line.startsWith(QLatin1String("response: 200")) &&
                 line.contains(QLatin1String("/contacts/?search="));
    return answers;
  };
  auto older = std::make_shared<StubGate>();
  auto newer = std::make_shared<StubGate>();
  auto* field = below(view_->item("remindersSearch"), "pickerSearchField");
  world->fake->searchGate = older;
  QMetaObject::invokeMethod(field, "accept", Q_ARG(QVariant, QVariant("Ion")));
  ASSERT_TRUE(waitUntil([&] { return older->heldCount() == 1; }));
  world->fake->searchGate = newer;
  QMetaObject::invokeMethod(field, "accept", Q_ARG(QVariant, QVariant("Maria")));
  ASSERT_TRUE(waitUntil([&] { return newer->heldCount() == 1; }));
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    return busy->property("busy").toBool();
  }));

  older->open();
  ASSERT_TRUE(waitUntil([&] { return searchAnswers() == 1; }));
  view_->settle();
  EXPECT_TRUE(rootPersistentController().hasPendingId(QStringLiteral("searchContacts")));
  EXPECT_TRUE(busy->property("busy").toBool()) << "the older answer lifted the newer search's";
  EXPECT_TRUE(all->searchResults().isEmpty()) << "the older answer landed";

  newer->open();
  world->fake->searchGate.reset();
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    return !busy->property("busy").toBool();
  }));
  ASSERT_FALSE(all->searchResults().isEmpty());
  for (const auto& hit : all->searchResults()) EXPECT_EQ(hit.toMap().value("firstName"), "Maria");
  EXPECT_FALSE(rootPersistentController().hasPendingId(QStringLiteral("searchContacts")));
  all->clearSearch();
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") == nullptr; }));
}

// The add-relationship step's reminder field holds one reminder: the first pick sets it, a second
// pick changes that same reminder instead of adding another.
TEST_F(SheetFlows, TheStepsReminderFieldChangesItsOwnReminder) {
  AddRelationshipController step;
  step.getContactDetails(101);
  ASSERT_TRUE(waitUntil([&] { return step.loaded(); }));
  const auto posts = sent("POST", "/reminders/").size();
  const auto pick = [&](const char* chip, const char* note) {
    step.reminderItem()->open();
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
    // The step re-reads the contact after a save; its answer may lay the chips out again.
    ASSERT_TRUE(waitUntil([&] {
      const QQuickItem* c = view_->item(chip);
      return c && c->isVisible() && c->width() > 0 && c->height() > 0;
    }));
    view_->settle();
    ASSERT_TRUE(view_->clickWhenPressable(chip));
    ASSERT_TRUE(waitUntil([&] { return view_->property("intentSave", "enabled").toBool(); }));
    if (note) view_->item("intentNote")->setProperty("text", note);
    ASSERT_TRUE(view_->clickWhenPressable("intentSave"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  };
  ASSERT_NO_FATAL_FAILURE(pick("nextChoicesChip1", "Ask about the offer"));
  ASSERT_EQ(sent("POST", "/reminders/").size(), posts + 1);
  EXPECT_EQ(sent("POST", "/reminders/").last().json()["message"], "Ask about the offer");
  const qint64 id = world->fake->reminders.last()["id"].get<qint64>();
  const QString text = step.reminderItem()->valueText();
  EXPECT_FALSE(text.isEmpty());
  // The second pick opens with the note kept: saving without touching it keeps it on the service.
  step.reminderItem()->open();
  ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
  EXPECT_EQ(view_->text("intentNote"), "Ask about the offer");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(pick("nextChoicesChip2", nullptr));
  EXPECT_EQ(sent("POST", "/reminders/").size(), posts + 1) << "no second reminder";
  const auto patches = sent("PATCH", QStringLiteral("/reminders/%1/").arg(id));
  ASSERT_EQ(patches.size(), 1);
  EXPECT_TRUE(patches.last().json().contains("datetime_start"));
  EXPECT_EQ(patches.last().json()["message"], "Ask about the offer") << "the note is not erased";
  EXPECT_EQ(world->fake->reminders.last()["message"], "Ask about the offer");
  EXPECT_NE(step.reminderItem()->valueText(), text) << "the field shows the new choice";
}

// The step's repetition field opens the sheet from the series it saved last: daily from now at
// first; after a weekly save it shows what repeats, on which days and from when, and opens weekly
// on those days again. Each save adds a series; clearing empties the field.
TEST_F(SheetFlows, TheStepsRepetitionFieldOpensFromItsLastSeries) {
  AddRelationshipController step;
  step.getContactDetails(101);
  ASSERT_TRUE(waitUntil([&] { return step.loaded(); }));
  EXPECT_FALSE(step.recurrenceSet());
  const auto posts = sent("POST", "/reminders/").size();
  const auto openSheet = [&]() -> CustomReminderController* {
    step.chooseRecurrence();
    if (!waitUntil([&] { return view_->item("customReminderSheet") != nullptr; })) return nullptr;
    view_->settle();
    return controllerOf<CustomReminderController>("customReminderSheet");
  };
  const auto save = [&] {
    ASSERT_TRUE(view_->click(saveButtonOf("customReminderSheet")));
    ASSERT_TRUE(waitUntil([&] { return view_->item("customReminderSheet") == nullptr; }));
  };

  auto* sheet = openSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::day));
  EXPECT_EQ(sheet->selectedCodes().size(), 7);
  for (const char* day : {"weekDay1", "weekDay3", "weekDay4", "weekDay5", "weekDay6"})
    ASSERT_TRUE(view_->clickWhenPressable(day)) << day;
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::week));
  ASSERT_NO_FATAL_FAILURE(save());
  ASSERT_TRUE(waitUntil([&] { return step.recurrenceSet(); }));
  ASSERT_EQ(sent("POST", "/reminders/").size(), posts + 1);
  const Json body = sent("POST", "/reminders/").last().json();
  EXPECT_EQ(body["repetition_rule"]["BYDAY"], Json({"MO", "WE"}));
  EXPECT_EQ(step.recurrenceRepeats(), getRecurrenceFreq(RecurrenceType::week, 1));
  QStringList included;
  for (const auto& day : step.recurrenceDays())
    if (day.toMap().value("included").toBool()) included << day.toMap().value("code").toString();
  EXPECT_EQ(step.recurrenceDays().size(), 7);
  EXPECT_EQ(included, (QStringList{"MO", "WE"}));
  const QDateTime start = QDateTime::fromString(
      QString::fromStdString(body["datetime_start"].get<std::string>()), Qt::ISODateWithMs);
  EXPECT_EQ(step.recurrenceStart(), start.toLocalTime().date().toString("yyyy-MM-dd"));
  EXPECT_TRUE(step.recurrenceError().isEmpty());

  sheet = openSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::week)) << "the sheet starts from the field";
  EXPECT_EQ(sheet->interval(), 1);
  EXPECT_EQ(sheet->selectedCodes(), (QStringList{"MO", "WE"}));
  EXPECT_EQ(sheet->startDate(), start.toLocalTime());
  ASSERT_NO_FATAL_FAILURE(save());
  EXPECT_EQ(sent("POST", "/reminders/").size(), posts + 2) << "a save from the field adds a series";

  step.clearRecurrence();
  EXPECT_FALSE(step.recurrenceSet());
  EXPECT_FALSE(step.validateFields()) << "an emptied field needs a series again";
  EXPECT_EQ(step.recurrenceError(), "select_an_option");
}

// The repetition's interval and unit are fields: a press opens the "select_frequency" menu (1, 2,
// 3) or the "select_recurrence" menu (day, week, month, year), and the chosen row becomes the
// field's value; yearly needs no interval, so its field goes.
TEST_F(SheetFlows, TheRepetitionsIntervalAndUnitAreFieldsThatOpenTheirMenus) {
  AddRelationshipController step;
  step.getContactDetails(101);
  ASSERT_TRUE(waitUntil([&] { return step.loaded(); }));
  step.chooseRecurrence();
  ASSERT_TRUE(waitUntil([&] { return view_->item("customReminderSheet") != nullptr; }));
  view_->settle();
  auto* sheet = controllerOf<CustomReminderController>("customReminderSheet");
  ASSERT_NE(sheet, nullptr);
  const auto tr = [](const char* key) { return Translations::instance().translate(key); };
  EXPECT_EQ(view_->property("recurrenceFrequency", "choiceText").toString(), tr("day"));
  EXPECT_EQ(view_->property("recurrenceInterval", "choiceText").toString(), "1");
  EXPECT_EQ(view_->property("recurrenceFrequency", "type").toString(), "selectable");
  view_->snapshot("relationship_recurring_fields");
  const auto menuRows = [&] {
    QStringList titles;
    for (int i = 0; QQuickItem* row = view_->item(QStringLiteral("simpleMenuRow%1").arg(i)); ++i)
      titles << row->property("titleText").toString();
    return titles;
  };

  ASSERT_TRUE(view_->clickWhenPressable("recurrenceFrequency"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") != nullptr; }));
  view_->settle();
  EXPECT_TRUE(view_->shownTexts().contains(tr("select_recurrence")));
  EXPECT_EQ(menuRows(), (QStringList{tr("day"), tr("week"), tr("month"), tr("year")}));
  view_->snapshot("relationship_recurring_unit_menu");
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow2"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
  view_->settle();
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::month));
  EXPECT_EQ(view_->property("recurrenceFrequency", "choiceText").toString(), tr("month"));
  EXPECT_TRUE(sheet->selectedCodes().isEmpty()) << "monthly has no week days";

  ASSERT_TRUE(view_->clickWhenPressable("recurrenceInterval"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") != nullptr; }));
  view_->settle();
  EXPECT_TRUE(view_->shownTexts().contains(tr("select_frequency")));
  EXPECT_EQ(menuRows(), (QStringList{"1", "2", "3"}));
  view_->snapshot("relationship_recurring_interval_menu");
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow1"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
  view_->settle();
  EXPECT_EQ(sheet->interval(), 2);
  EXPECT_EQ(view_->property("recurrenceInterval", "choiceText").toString(), "2");

  ASSERT_TRUE(view_->clickWhenPressable("recurrenceFrequency"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow3") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow3"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
  view_->settle();
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::year));
  EXPECT_FALSE(view_->item("recurrenceInterval")->isVisible()) << "yearly has no interval";
}

// An interaction opened with its type and date is filled to its summary: a date three days ago is
// a custom day, one a week ago is "a week ago"; the sheet moves to the summary only after the
// contact came.
TEST_F(SheetFlows, APrefilledInteractionMovesToItsSummaryOnceItsContactCame) {
  struct Row {
    const char* name;
    int daysAgo;
    int when;  // the chip chosen: its place in today, yesterday, a week, two weeks, custom
  };
  const Row rows[] = {{"three days ago", 3, 4}, {"a week ago", 7, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    IntentViewItem intent;
    intent.pageType = InteractionPageType::interaction;
    intent.contactId = 101;
    intent.id = 555;
    intent.date = QDateTime::currentDateTime().addDays(-row.daysAgo);
    intent.message = QStringLiteral("Lunch");
    intent.interactionType = InteractionType::called;
    // The contact's answer waits until the sheet is watched.
    world->fake->detailsGate = std::make_shared<StubGate>();
    AppPopup::newInteractionPopUpWidget(false, intent, {});
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
    auto* controller = controllerOf<SetIntentController>("setIntentPage");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->step(), 0) << "the first step while the contact loads";
    QList<bool> loadedWhenReported;
    QObject::connect(
        controller, &SetIntentController::stepReported, controller,
        [&loadedWhenReported, controller](int) { loadedWhenReported << controller->loaded(); });
    world->fake->detailsGate->open();
    world->fake->detailsGate.reset();
    ASSERT_TRUE(waitUntil([&] { return controller->step() == 2; }));
    EXPECT_EQ(loadedWhenReported, QList<bool>{true}) << "the summary waits for the contact";
    EXPECT_EQ(controller->summary().size(), 2);
    EXPECT_TRUE(controller->whenChips().value(row.when).toMap().value("selected").toBool());
    EXPECT_TRUE(controller->howChips().value(3).toMap().value("selected").toBool()) << "called";
    EXPECT_EQ(view_->text("intentNote"), "Lunch");
    EXPECT_TRUE(controller->canSave());
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  }
}

TEST_F(SheetFlows, AnInteractionNeedsANoteAndBothChoices) {
  IntentViewItem intent;
  intent.pageType = InteractionPageType::interaction;
  intent.contactId = 101;
  AppPopup::newInteractionPopUpWidget(false, intent, {});
  ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") != nullptr; }));
  auto* controller = controllerOf<SetIntentController>("setIntentPage");
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  view_->settle();
  // A choice shows its mark first and reaches the sheet only after the chips' wait.
  QMetaObject::invokeMethod(view_->item("howChoices"), "choose", Q_ARG(QVariant, 3));  // called
  EXPECT_TRUE(view_->item("howChoicesChip3")->property("chip").toMap().value("selected").toBool())
      << "the pressed chip shows its choice at once";
  EXPECT_TRUE(controller->summary().isEmpty()) << "the sheet hears of it after the wait";
  ASSERT_TRUE(waitUntil([&] { return controller->summary().size() == 1; }));
  EXPECT_FALSE(controller->canSave()) << "only the how step is done";
  // The how step slides out over half a second and the when step in.
  QQuickItem* pager = view_->item("interactionPager");
  ASSERT_NE(pager, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !pager->property("settled").toBool(); })) << "the step slides";
  ASSERT_TRUE(pressStepChip("whenChoicesChip1"));  // yesterday
  ASSERT_TRUE(waitUntil([&] { return controller->canSave(); }));
  const auto before = sent("POST", "/interactions/").size();
  QMetaObject::invokeMethod(view_->item("setIntentPage"), "onSave");
  EXPECT_EQ(controller->noteError(), "make_note");
  EXPECT_EQ(sent("POST", "/interactions/").size(), before) << "nothing is sent without a note";
  EXPECT_NE(view_->item("setIntentPage"), nullptr) << "a refused save keeps the sheet open";
}

// The mark-as-contacted sheet's reminder field only hands its choice back (nothing is sent from
// the set-intent sheet) and passes its last pick in again: the note, its id and, when the shown
// text is a date, that date.
TEST_F(SheetFlows, TheSetReminderFieldHandsBackAndPassesItsLastPickIn) {
  AppPopup::openMarkAsContactedPopUp(101, {});
  ASSERT_TRUE(waitUntil([&] { return view_->item("markAsContactedPage") != nullptr; }));
  auto* controller = controllerOf<MarkContactedController>("markAsContactedPage");
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  view_->settle();
  SetReminderViewItem* field = controller->reminderItem();
  const auto openFromField = [&]() -> QQuickItem* {
    QQuickItem* box = view_->item("contactedReminderField");
    QQuickItem* layer = box ? box->findChild<QQuickItem*>("editTextPressLayer") : nullptr;
    if (!layer) return nullptr;
    // Pressed as a screen reader presses it (the field may lie below the sheet's fold), once the
    // press before has passed (presses close together count as one).
    if (!waitUntil([&] { return !layer->property("windowOpen").toBool(); })) return nullptr;
    QMetaObject::invokeMethod(layer, "press");
    if (!waitUntil([&] { return view_->item("setIntentPage") != nullptr; })) return nullptr;
    return view_->item("setIntentPage");
  };
  const auto closeSheet = [&] {
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  };
  // The sheet's date as QML holds it (a script Date, or null for none).
  const auto dateOf = [](const QQuickItem* page) {
    const QVariant value = page->property("intentDate");
    if (value.metaType() == QMetaType::fromType<QJSValue>())
      return value.value<QJSValue>().toDateTime();
    return value.toDateTime();
  };
  QQuickItem* sheet = openFromField();
  ASSERT_NE(sheet, nullptr) << "the field opens the set-intent sheet";
  EXPECT_TRUE(sheet->property("handBack").toBool());
  EXPECT_EQ(sheet->property("intentId").toLongLong(), 1);
  EXPECT_EQ(sheet->property("contactId").toLongLong(), 101);
  EXPECT_EQ(sheet->property("pageType").toString(), "reminder");
  view_->settle();
  const auto posts = sent("POST", "/reminders/").size();
  ASSERT_TRUE(view_->clickWhenPressable("nextChoicesChip1"));
  ASSERT_TRUE(waitUntil([&] { return view_->property("intentSave", "enabled").toBool(); }));
  view_->item("intentNote")->setProperty("text", "Bring the contract");
  // Two presses, as a double click gives them: the choice is handed back once.
  QMetaObject::invokeMethod(view_->item("setIntentPage"), "onSave");
  QMetaObject::invokeMethod(view_->item("setIntentPage"), "onSave");
  ASSERT_TRUE(waitUntil([&] { return view_->item("setIntentPage") == nullptr; }));
  view_->settle();
  EXPECT_EQ(sent("POST", "/reminders/").size(), posts) << "a hand-back saves nothing";
  EXPECT_NE(view_->item("markAsContactedPage"), nullptr) << "the sheet under it stays";
  EXPECT_FALSE(field->valueText().isEmpty()) << "the field shows the choice";
  EXPECT_EQ(field->note(), "Bring the contract");
  EXPECT_EQ(field->reminderId(), 1);

  sheet = openFromField();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->property("message").toString(), "Bring the contract") << "the note came back";
  EXPECT_EQ(sheet->property("intentId").toLongLong(), 1);
  EXPECT_FALSE(dateOf(sheet).isValid()) << "the sheet's own text is no date";
  ASSERT_NO_FATAL_FAILURE(closeSheet());

  struct Row {
    const char* shown;
    QDateTime date;  // invalid: none
  };
  const QList<Row> rows = {{"2025-03-20T10:15:00", at(2025, 3, 20, 10, 15)},
                           {"2025-03-20", QDateTime(QDate(2025, 3, 20), QTime(0, 0))},
                           {"March 20, 10:15", QDateTime()}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shown);
    field->initDate(row.shown);
    view_->settle();
    sheet = openFromField();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(dateOf(sheet), row.date);
    ASSERT_NO_FATAL_FAILURE(closeSheet());
  }
  AppRouter::back();
  EXPECT_TRUE(waitUntil([&] { return view_->item("markAsContactedPage") == nullptr; }));
}

TEST_F(SheetFlows, MarkingContactedTwoWeeksAgoSendsThatDayAndTheChosenReminder) {
  bool closed = false;
  AppPopup::openMarkAsContactedPopUp(101, [&closed] { closed = true; });
  ASSERT_TRUE(waitUntil([&] { return view_->item("markAsContactedPage") != nullptr; }));
  auto* controller = controllerOf<MarkContactedController>("markAsContactedPage");
  ASSERT_NE(controller, nullptr);
  const QDateTime now = at(2025, 3, 10, 14, 30);
  controller->setClock([now] { return QDateTime(now); });
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  view_->settle();
  // Saving with nothing chosen shows both errors and sends nothing.
  const auto before = sent("POST", "/interactions/").size();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  EXPECT_EQ(controller->tilesError(), "select_an_option");
  EXPECT_EQ(controller->noteError(), "make_note");
  EXPECT_EQ(sent("POST", "/interactions/").size(), before);

  controller->chooseDate(int(ContactedDateType::twoWeeksAgo), {});
  ASSERT_NO_FATAL_FAILURE(holdAndLetGo("contactTile0"));
  view_->settle();
  // The chosen tile is filled with the light teal gradient; the others stay clear.
  const auto filled = [&](const char* tile) {
    return below(view_->item(tile), "infoTileFace")
        ->property("gradient")
        .value<QJSValue>()
        .isQObject();
  };
  EXPECT_TRUE(filled("contactTile0"));
  EXPECT_FALSE(filled("contactTile1"));
  view_->item("contactedNote")->setProperty("text", "Caught up about the offer");
  controller->setReminderParams("Ask about the signed offer", at(2025, 3, 17, 9, 5));
  view_->settle();
  view_->snapshot("relationship_mark_as_contacted_sheet");
  const auto remindersBefore = sent("POST", "/reminders/").size();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/interactions/").size() > before; }));
  const Json body = sent("POST", "/interactions/").last().json();
  EXPECT_EQ(body["contact"].get<qint64>(), 101);
  EXPECT_EQ(body["interaction_type"].get<std::string>(), "call");
  EXPECT_EQ(body["date_option"].get<std::string>(), "two_weeks_ago");
  EXPECT_EQ(QString::fromStdString(body["datetime"].get<std::string>()),
            formatUtcPlain(at(2025, 2, 24, 14, 30)));
  ASSERT_TRUE(waitUntil([&] { return sent("POST", "/reminders/").size() > remindersBefore; }));
  const Json reminder = sent("POST", "/reminders/").last().json();
  EXPECT_EQ(QString::fromStdString(reminder["datetime_start"].get<std::string>()),
            formatToUtcIso(at(2025, 3, 17, 9, 5)));
  EXPECT_EQ(body["message"].get<std::string>(), "Caught up about the offer");
  EXPECT_EQ(reminder["message"].get<std::string>(), "Ask about the signed offer")
      << "each note goes with what it was typed for";
  EXPECT_TRUE(waitUntil([&] { return closed; })) << "the opener hears of it once the sheet closes";
}

TEST_F(SheetFlows, SelectDateSheetOffersFourDaysAndWaitsForAChoice) {
  std::optional<ContactedDateType> chosen;
  AppPopup::openSelectContactedDatePopUp(
      [&chosen](ContactedDateType type, const QDateTime&) { chosen = type; });
  ASSERT_TRUE(waitUntil([&] { return view_->item("selectDatePopup") != nullptr; }));
  view_->settle();
  EXPECT_NE(view_->item("dateRow3"), nullptr);
  EXPECT_EQ(view_->item("dateRow4"), nullptr);
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  EXPECT_NE(view_->item("selectDatePopup"), nullptr) << "no choice: the sheet stays";
  ASSERT_NO_FATAL_FAILURE(holdAndLetGo("dateRow3"));
  view_->snapshot("relationship_select_date_sheet");
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  EXPECT_EQ(chosen, ContactedDateType::twoWeeksAgo);
  EXPECT_TRUE(waitUntil([&] { return view_->item("selectDatePopup") == nullptr; }));
}

TEST_F(SheetFlows, TheCustomReminderStartIsTheKitDateFieldOverTheCalendarSheet) {
  AppPopup::openCustomReminderPopupWidget(101, std::nullopt, {});
  ASSERT_TRUE(waitUntil([&] { return view_->item("recurrenceStart") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->click(below(view_->item("recurrenceStart"), "editTextPressLayer")));
  ASSERT_TRUE(waitUntil([&] { return view_->item("calendarPopUp") != nullptr; }));
  view_->settle();
  // A reminder starts from today on, at a time of day.
  EXPECT_TRUE(view_->item("calendarPopUp")->property("futureMode").toBool());
  EXPECT_TRUE(view_->item("calendarPopUp")->property("showTime").toBool());
  view_->snapshot("relationship_custom_reminder_start_calendar");
}

TEST_F(SheetFlows, CalendarPopUpSavesTheChosenDayAtItsTimeAndCloses) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
  const struct {
    const char* label;
    bool future;
    std::optional<QDateTime> initDate;
    std::optional<QDateTime> saved;
  } table[] = {
      // Future mode: the day at five minutes from the opening, its own time replaced.
      {"future", true, QDateTime(QDate(2025, 3, 20), QTime(18, 45)),
       QDateTime(QDate(2025, 3, 20), QTime(9, 5))},
      {"past", false, QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
       QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
      {"nothing chosen", true, std::nullopt, std::nullopt},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    std::optional<std::optional<QDateTime>> saved;
    AppPopup::openCalendarWidgetPopUp(row.future, true, row.initDate,
                                      [&saved](const std::optional<QDateTime>& d) { saved = d; });
    ASSERT_TRUE(waitUntil([&] { return view_->item("calendarPopUp") != nullptr; }));
    view_->settle();
    if (row.future && row.initDate) view_->snapshot("relationship_calendar_popup");
    ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, row.saved);
    EXPECT_TRUE(waitUntil([&] { return view_->item("calendarPopUp") == nullptr; }));
  }
}

TEST_F(SheetFlows, CalendarPopUpAsksTheTimeOnATwelveHourFace) {
  const ManualClock clock(QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
  const QDateTime day(QDate(2025, 3, 20), QTime(18, 45));
  const auto chip = [](const QTime& t) {
    return QLocale::system().toString(t, QLocale::ShortFormat);
  };
  const struct {
    const char* label;
    const char* button;
    QTime saved;
  } table[] = {
      // Three in the afternoon on the face: 15:05 (the minutes stay five past the opening).
      {"done", "timeDialogDone", QTime(15, 5)},
      // A cancelled dialog leaves the time of the moment it was cancelled.
      {"cancel", "timeDialogCancel", QTime(9, 0)},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    std::optional<std::optional<QDateTime>> saved;
    AppPopup::openCalendarWidgetPopUp(true, true, day,
                                      [&saved](const std::optional<QDateTime>& d) { saved = d; });
    ASSERT_TRUE(waitUntil([&] { return view_->item("calendarPopUp") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("popupTimeText"), chip(QTime(9, 5)));
    ASSERT_TRUE(view_->clickWhenPressable("popupTime"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("calendarTimeDialog") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->text("timeDialogText"), "9:05 AM");
    EXPECT_EQ(view_->property("hour12Wheel", "currentIndex").toInt(), 9);
    EXPECT_EQ(view_->property("halfWheel", "currentIndex").toInt(), 0);
    view_->item("hour12Wheel")->setProperty("currentIndex", 3);
    view_->item("halfWheel")->setProperty("currentIndex", 1);
    view_->settle();
    if (row.button == std::string("timeDialogDone")) view_->snapshot("calendar_popup_time_dialog");
    ASSERT_TRUE(view_->clickWhenPressable(row.button));
    ASSERT_TRUE(waitUntil([&] { return view_->item("calendarTimeDialog") == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return view_->text("popupTimeText") == chip(row.saved); }))
        << view_->text("popupTimeText").toStdString();
    ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, QDateTime(day.date(), row.saved));
    EXPECT_TRUE(waitUntil([&] { return view_->item("calendarPopUp") == nullptr; }));
  }
}

TEST_F(SheetFlows, RelationshipPageSendsGroupsAndNotes) {
  AppPopup::openRelationshipPopUpWidget(101, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* controller = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  view_->settle();
  EXPECT_EQ(controller->tabs(),
            (QStringList{"contact_details", "all_interactions", "all_reminders"}));
  view_->snapshot("relationship_page_details");

  // Without a photo the header's card shows the name's initials in teal on the light grey.
  QQuickItem* avatar = view_->item("personalCardAvatar");
  ASSERT_NE(avatar, nullptr);
  auto* initials = avatar->findChild<QQuickItem*>("avatarInitialsText");
  ASSERT_NE(initials, nullptr);
  EXPECT_TRUE(initials->isVisible());
  EXPECT_FALSE(initials->property("text").toString().isEmpty());
  EXPECT_EQ(initials->property("color").value<QColor>(), Theme::instance().accent());
  auto* disc = avatar->findChild<QQuickItem*>("avatarInitials");
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->property("color").value<QColor>(), Theme::instance().neutralAlt());

  // Any of the operations on a contact, started by whichever controller, covers the page.
  expectBusyFor("relationshipPage", {"updateReminder", "getContactDetails", "addReminder",
                                     "updateContact", "getSharableLink", "deleteContact",
                                     "syncContacts", "dismissReminder", "updateInteraction"});

  // A tap on an information card copies its value.
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(view_->clickWhenPressable("contactDetail0"));
  EXPECT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == "+40711111111"; }))
      << QGuiApplication::clipboard()->text().toStdString();

  const auto patches = [&] { return sent("PATCH", "/contacts/101/"); };
  const auto before = patches().size();
  controller->addGroups({QVariantMap{{"id", 2}, {"subgroups", QVariantList{3, 4}}},
                         QVariantMap{{"id", 1}, {"subgroups", QVariantList{}}}});
  ASSERT_TRUE(waitUntil([&] { return patches().size() > before; }));
  EXPECT_EQ(patches().last().json(), Json({{"groups", {3, 4, 1}}}));

  // Typing in the notes field sends once the member stops.
  auto* notes = view_->item("relationshipNotes");
  ASSERT_NE(notes, nullptr);
  QMetaObject::invokeMethod(notes, "accept", Q_ARG(QVariant, QString("Likes tea")));
  QMetaObject::invokeMethod(notes, "accept", Q_ARG(QVariant, QString("Likes green tea")));
  ASSERT_TRUE(waitUntil([&] { return patches().size() > before + 1; }));
  EXPECT_EQ(patches().last().json(), Json({{"general_notes", "Likes green tea"}}));
  EXPECT_EQ(patches().size(), before + 2) << "one update for the burst";

  // The tabs: interactions and reminders.
  view_->item("relationshipPage")->setProperty("tab", 1);
  view_->settle();
  view_->snapshot("relationship_page_interactions");
  view_->item("relationshipPage")->setProperty("tab", 2);
  view_->settle();
  view_->snapshot("relationship_page_reminders");
}

// The repeating-reminder sheet's coupling of frequency, interval and days, step by step.
TEST(RecurringSheet, FrequencyIntervalAndDaysStayCoupled) {
  CustomReminderController sheet;
  sheet.setCreatedAt(at(2025, 3, 12, 9, 0));  // a Wednesday
  sheet.initData(std::nullopt);
  struct Step {
    std::function<void()> act;
    int frequency;
    int interval;
    QStringList days;
  };
  const QStringList all{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  const Step steps[] = {
      {[] {}, int(RecurrenceType::day), 1, all},
      // Every day cleared one by one ends monthly; all seven again is daily.
      {[&] {
         for (int i = 0; i < 7; ++i) sheet.toggleDay(i);
       },
       int(RecurrenceType::month),
       1,
       {}},
      {[&] {
         for (int i = 0; i < 7; ++i) sheet.toggleDay(i);
       },
       int(RecurrenceType::day), 1, all},
      {[&] { sheet.setInterval(2); }, int(RecurrenceType::day), 2, {}},
      {[&] { sheet.setInterval(1); }, int(RecurrenceType::day), 1, all},
      {[&] { sheet.setFrequency(int(RecurrenceType::week)); },
       int(RecurrenceType::week),
       1,
       {"WE"}},
      {[&] { sheet.toggleDay(0); }, int(RecurrenceType::week), 1, {"MO", "WE"}},
      {[&] { sheet.setInterval(3); }, int(RecurrenceType::week), 3, {"WE"}},
      {[&] { sheet.setFrequency(int(RecurrenceType::year)); }, int(RecurrenceType::year), 0, {}},
      {[&] { sheet.setFrequency(int(RecurrenceType::week)); },
       int(RecurrenceType::week),
       0,
       {"WE"}},
  };
  int n = 0;
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(sheet.frequency(), step.frequency) << "step " << n;
    EXPECT_EQ(sheet.interval(), step.interval) << "step " << n;
    EXPECT_EQ(sheet.selectedCodes(), step.days) << "step " << n;
    ++n;
  }
  // Back from yearly the interval is empty: saving asks for one.
  EXPECT_FALSE(sheet.validate());
  EXPECT_EQ(sheet.intervalError(), "select_an_option");
  sheet.setFrequency(int(RecurrenceType::year));
  EXPECT_TRUE(sheet.validate()) << "yearly needs no interval";
  EXPECT_FALSE(sheet.entity(5).repetitionInterval.has_value());
}

TEST(RecurringSheet, ANewStartMovesFiveMinutesAheadAnUnchangedSeriesStays) {
  CustomReminderController fresh;
  fresh.setCreatedAt(at(2025, 3, 12, 23, 58));
  fresh.initData(std::nullopt);
  const auto added = fresh.entity(5);
  EXPECT_EQ(added.dateStart, at(2025, 3, 13, 0, 3)) << "23:58 is saved as 00:03 the next day";
  EXPECT_EQ(added.repetitionFreq, "DAILY");
  EXPECT_EQ(added.specificDays->size(), 7);

  CustomReminderController edit;
  RecurrenceViewItem series;
  series.reminderId = 950;
  series.start = at(2025, 3, 17, 10, 0);
  series.frequency = RecurrenceType::week;
  series.days = {"MO", "WE"};
  edit.initData(series);
  EXPECT_EQ(edit.entity(5).dateStart, at(2025, 3, 17, 10, 0)) << "saved unchanged, it stays put";
  edit.setStart(at(2025, 3, 18, 10, 0));
  EXPECT_EQ(edit.entity(5).dateStart, at(2025, 3, 18, 10, 5));
}

// Ion has a weekly series on Monday and Wednesday (950) and one occurrence of it ahead (951).
void seedIonsSeries(FakeRelationshipService& fake) {
  const QString ahead = formatToUtcIso(QDateTime::currentDateTime().addDays(2));
  for (auto& contact : fake.contacts)
    if (contact["id"] == 102)
      contact["reminders"] =
          Json::array({Json{{"id", 950},
                            {"contact", 102},
                            {"status", "active"},
                            {"datetime_start", "2025-03-17T10:00:00.000Z"},
                            {"repetition_rule",
                             {{"FREQ", "WEEKLY"}, {"INTERVAL", 1}, {"BYDAY", {"MO", "WE"}}}}},
                       Json{{"id", 951},
                            {"contact", 102},
                            {"status", "active"},
                            {"parent_reminder", 950},
                            {"datetime_start", ahead.toStdString()}}});
  fake.reminders << Json{{"id", 950},
                         {"contact", 102},
                         {"status", "active"},
                         {"datetime_start", "2025-03-17T10:00:00.000Z"}}
                 << Json{{"id", 951},
                         {"contact", 102},
                         {"status", "active"},
                         {"parent_reminder", 950},
                         {"datetime_start", ahead.toStdString()}};
}

TEST_F(SheetFlows, AWeeklySeriesEditedFromItsCardSendsTheRecurrenceChange) {
  seedIonsSeries(*world->fake);
  AppPopup::openRelationshipPopUpWidget(102, 55);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->item("relationshipPage")->setProperty("tab", 3);  // the "crm" tab comes second
  view_->settle();
  ASSERT_NE(view_->item("relationshipReminder0"), nullptr);
  EXPECT_TRUE(view_->text("reminderRepetition").endsWith(", (MO, WE)"))
      << view_->text("reminderRepetition").toStdString();
  view_->snapshot("relationship_page_series");
  // The card offers its options; editing an occurrence edits its series.
  ASSERT_TRUE(view_->clickWhenPressable("relationshipReminder0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("reminderOption2") != nullptr; }));
  view_->settle();
  view_->snapshot("relationship_reminder_options");
  ASSERT_TRUE(view_->clickWhenPressable("reminderOption0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("customReminderSheet") != nullptr; }));
  view_->settle();
  auto* sheet = controllerOf<CustomReminderController>("customReminderSheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->frequency(), int(RecurrenceType::week));
  EXPECT_EQ(sheet->selectedCodes(), (QStringList{"MO", "WE"}));
  ASSERT_TRUE(view_->clickWhenPressable("weekDay4"));  // and Friday
  view_->snapshot("relationship_recurring_sheet");
  const auto before = sent("PATCH", "/reminders/950/").size();
  ASSERT_TRUE(view_->click(saveButtonOf("customReminderSheet")));
  ASSERT_TRUE(waitUntil([&] { return sent("PATCH", "/reminders/950/").size() > before; }));
  const Json body = sent("PATCH", "/reminders/950/").last().json();
  EXPECT_EQ(body["repetition_rule"]["FREQ"], "WEEKLY");
  EXPECT_EQ(body["repetition_rule"]["BYDAY"], Json({"MO", "WE", "FR"}));
  EXPECT_EQ(body["datetime_start"], "2025-03-17T10:00:00.000Z") << "the start was not changed";
  EXPECT_TRUE(waitUntil([&] { return view_->item("customReminderSheet") == nullptr; }));
}

// Groups chosen in the picker from the relationship page: a group with a chosen subgroup is sent
// through it, a bare group by its own id; leaving the picker unsaved sends nothing.
TEST_F(SheetFlows, GroupsChosenInThePickerAreSentFromTheRelationshipPage) {
  AppPopup::openRelationshipPopUpWidget(102, 55);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->settle();
  const auto patches = [&] { return sent("PATCH", "/contacts/102/"); };
  const auto before = patches().size();

  // Cancel first: the page's chips stay as they were.
  ASSERT_TRUE(view_->clickWhenPressable("contactGroup0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("groupRow1") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->click(below(view_->item("groupRow0"), "groupOption")));
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("selectGroupPopup") == nullptr; }));
  EXPECT_EQ(page->groups().size(), 1);

  ASSERT_TRUE(view_->clickWhenPressable("contactGroup0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("groupRow1") != nullptr; }));
  view_->settle();
  auto* picker = controllerOf<SelectGroupsController>("selectGroupPopup");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->chips().size(), 1) << "the contact's group, chosen again";
  ASSERT_TRUE(view_->click(below(view_->item("groupRow1"), "groupExpand")));
  ASSERT_TRUE(waitUntil([&] { return view_->item("subgroupOption0") != nullptr; }));
  ASSERT_TRUE(view_->clickWhenPressable("subgroupOption0"));                  // Six › Clients
  ASSERT_TRUE(view_->click(below(view_->item("groupRow0"), "groupOption")));  // Five
  view_->settle();
  view_->snapshot("relationship_group_picker");
  ASSERT_TRUE(view_->click(saveButtonOf("selectGroupPopup")));
  ASSERT_TRUE(waitUntil([&] { return patches().size() > before; }));
  EXPECT_EQ(patches().size(), before + 1) << "the cancelled picker sent nothing";
  // Ion's own chip (Work through Design), then Six through Clients, then Five itself.
  EXPECT_EQ(patches().last().json(), Json({{"groups", {3, 12, 10}}}));
  EXPECT_TRUE(waitUntil([&] { return view_->item("selectGroupPopup") == nullptr; }));
}

// The tags row opens the tag picker; its toggles are sent as the contact's tags on save.
TEST_F(SheetFlows, TagsChosenInThePickerAreSentFromTheRelationshipPage) {
  world->fake->tags = {Json{{"id", 4}, {"name", "Friends"}}, Json{{"id", 5}, {"name", "Mentor"}},
                       Json{{"id", 6}, {"name", "Conference 2025"}}};
  AppPopup::openRelationshipPopUpWidget(101, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->settle();
  ASSERT_EQ(page->tags().size(), 1);
  ASSERT_TRUE(view_->click(below(view_->item("relationshipTags"), "chip0")));
  ASSERT_TRUE(waitUntil([&] { return view_->item("tagChip2") != nullptr; }));
  view_->settle();
  // Longest first, Maria's own tag marked.
  EXPECT_EQ(view_->property("tagChip0", "chip").toMap().value("textKey"), "Conference 2025");
  EXPECT_TRUE(view_->property("tagChip1", "selected").toBool());   // Friends
  EXPECT_FALSE(view_->property("tagChip2", "selected").toBool());  // Mentor
  ASSERT_TRUE(view_->clickWhenPressable("tagChip0"));              // choose Conference 2025
  ASSERT_TRUE(view_->clickWhenPressable("tagChip1"));              // drop Friends
  // A reload (a tag added meanwhile) draws the grid from the toggles, not from the first choice.
  world->fake->tags.append(Json{{"id", 7}, {"name", "Neighbours"}});
  auto* tags = view_->item("tagsPopup")->property("controller").value<TagsController*>();
  ASSERT_NE(tags, nullptr);
  tags->initTags(true);
  ASSERT_TRUE(waitUntil([&] { return view_->item("tagChip3") != nullptr; }));
  view_->settle();
  QMap<QString, bool> marked;
  for (int i = 0; i < 4; ++i) {
    const QString name = QStringLiteral("tagChip%1").arg(i);
    marked[view_->property(name, "chip").toMap().value("textKey").toString()] =
        view_->property(name, "selected").toBool();
  }
  EXPECT_EQ(marked, (QMap<QString, bool>{{"Conference 2025", true},
                                         {"Friends", false},
                                         {"Mentor", false},
                                         {"Neighbours", false}}));
  view_->snapshot("relationship_tag_picker");
  const auto before = sent("PATCH", "/contacts/101/").size();
  ASSERT_TRUE(view_->click(saveButtonOf("tagsPopup")));
  ASSERT_TRUE(waitUntil([&] { return sent("PATCH", "/contacts/101/").size() > before; }));
  EXPECT_EQ(sent("PATCH", "/contacts/101/").last().json(), Json({{"tags", {6}}}));
  EXPECT_TRUE(waitUntil([&] { return view_->item("tagsPopup") == nullptr; }));
}

// A launcher that only records what it was given.
class DialRecorder : public UrlLauncher {
public:
  bool canLaunch(const QUrl&) override { return true; }
  bool launch(const QUrl& url, LaunchMode) override {
    dialled << url;
    return true;
  }
  QList<QUrl> dialled;
};

// The contact menu's call, dialled through a recorder, on a phone line the test reports calls of.
class DialledCalls : public SheetFlows {
protected:
  void SetUp() override {
    SheetFlows::SetUp();
    UrlLauncherUtils::setLauncher(dialler);
    CallTracking::setSource(phone);
  }
  void TearDown() override {
    UrlLauncherUtils::setLauncher(nullptr);
    CallTracking::setSource(nullptr);
    SheetFlows::TearDown();
  }
  QList<RecordedRequest> calls() const { return sent("POST", "/interactions/"); }
  // The member calls contact 101 from the contact menu.
  void callAnn() {
    MethodUtils menu;
    menu.run(int(MenuItemType::call), 101, "+40711111111", {}, {}, nullptr);
    ASSERT_EQ(dialler->dialled.size(), 1);
  }
  std::shared_ptr<DialRecorder> dialler = std::make_shared<DialRecorder>();
  std::shared_ptr<PhoneCallStateSource> phone = std::make_shared<PhoneCallStateSource>();
};

// A call from the contact menu dials the number and, when a call with exactly that number ends,
// logs a call with the contact; the end of other calls logs nothing.
TEST_F(DialledCalls, ACallEndingWithTheDialledNumberLogsACall) {
  const auto before = calls().size();
  ASSERT_NO_FATAL_FAILURE(callAnn());
  EXPECT_EQ(dialler->dialled[0].scheme(), "tel");
  emit phone->callEnded("+40 711 111 111");  // not the same text
  emit phone->callEnded("+40722222222");
  // The log of an end starts on the next pass of the event loop, before this test's own turn,
  // and holds the reminders' "addInteraction" until its answer.
  bool turned = false;
  QTimer::singleShot(0, [&turned] { turned = true; });
  ASSERT_TRUE(waitUntil([&] { return turned; }));
  EXPECT_FALSE(remindersController().pendingIds().contains(QStringLiteral("addInteraction")));
  EXPECT_EQ(calls().size(), before);
  emit phone->callEnded("+40711111111");
  ASSERT_TRUE(waitUntil([&] { return calls().size() == before + 1; }));
  EXPECT_EQ(calls().last().json().value("contact", Json()), 101);
  EXPECT_EQ(calls().last().json().value("interaction_type", Json()), "call");
}

// The member signs out while a call they dialled is still going: its end logs nothing, and makes
// no controller of the network for whoever signs in next.
TEST_F(DialledCalls, ACallEndingAfterTheMembersEndLogsNothingForTheNext) {
  const auto before = calls().size();
  ASSERT_NO_FATAL_FAILURE(callAnn());

  const QList<App> apps = world->session->apps();
  MemberLifetime::instance().end(MemberEnd::signOut);
  ASSERT_FALSE(ControllerRegistry::instance().find<RemindersController>());
  emit phone->callEnded("+40711111111");
  // What the end of the call would have done runs on the next pass of the event loop, before
  // this test's own turn.
  bool turned = false;
  QTimer::singleShot(0, [&turned] { turned = true; });
  ASSERT_TRUE(waitUntil([&] { return turned; }));
  EXPECT_FALSE(ControllerRegistry::instance().find<RemindersController>())
      << "the call made a controller after the member's end";
  EXPECT_EQ(calls().size(), before);

  // The next member.
  world->session->setApps(apps);
  networking::RootBinding::dependencies();
}

// "Get in touch" › "E-mail" offers the member's templates; the chosen one opens a draft to the
// contact with the names filled in.
TEST_F(SheetFlows, AnEmailFromTheContactMenuUsesTheChosenTemplate) {
  auto mail = std::make_shared<DialRecorder>();
  UrlLauncherUtils::setLauncher(mail);
  const auto templates = nomenclatureController().templates();
  nomenclatureController().setTemplates({TemplateViewItem{
      7, "Catch up", "Hi [firstname]", "Hello [firstname], [myname] here", "catchUp"}});
  for (auto& contact : world->fake->contacts)
    if (contact["id"] == 102) contact["email"] = "ion@example.com";
  AppPopup::openRelationshipPopUpWidget(102, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("getInTouchButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow1") != nullptr; }));
  ASSERT_TRUE(view_->clickWhenPressable("menuRow1"));  // e-mail
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow1") != nullptr; }));
  view_->settle();
  view_->snapshot("relationship_template_menu");
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow0"));
  ASSERT_TRUE(waitUntil([&] { return mail->dialled.size() == 1; }));
  const QUrl draft = mail->dialled[0];
  EXPECT_EQ(draft.scheme(), "mailto");
  EXPECT_EQ(draft.path(), "ion@example.com");
  const QUrlQuery query(draft);
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Hi Ion Rusu");
  EXPECT_TRUE(query.queryItemValue("body", QUrl::FullyDecoded).startsWith("Hello Ion Rusu, "));
  EXPECT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));

  nomenclatureController().setTemplates(templates);
  UrlLauncherUtils::setLauncher(nullptr);
}

// The relationship page's "remove" asks first: "no" keeps the contact, only "yes" deletes it.
TEST_F(SheetFlows, RemovingAContactAsksFirstAndOnlyYesDeletesIt) {
  AppPopup::openRelationshipPopUpWidget(101, std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->settle();
  const auto deletes = [&] { return sent("DELETE", "/contacts/101/").size(); };
  const auto before = deletes();
  for (const char* answer : {"messagePopupNo", "messagePopupYes"}) {
    page->detailsCallBack();
    ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow2") != nullptr; }));
    view_->settle();
    ASSERT_TRUE(view_->clickWhenPressable("menuRow2"));  // edit, share, remove
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(deletes(), before) << "nothing is deleted before the answer";
    if (answer == std::string("messagePopupYes")) view_->snapshot("relationship_remove_contact");
    ASSERT_TRUE(view_->clickWhenPressable(answer));
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
  }
  ASSERT_TRUE(waitUntil([&] { return deletes() == before + 1; }));
}

// The search field's add menu, "manage contacts": without an address book the member is asked
// for its file first (a refusal opens nothing); then one person picked from it joins the lists.
// A chosen file that no longer reads offers to choose another.
TEST_F(SheetFlows, TheManageRowBringsOnePickedPersonOfTheAddressBookIntoTheLists) {
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  AddressBook::instance().forget();
  const QString file = settingsDir.filePath("people.vcf");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ionescu;Dana;;;\r\nFN:Dana Ionescu\r\n"
      "TEL;TYPE=CELL:+40 733 000 111\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Marin;Radu;;;\r\nFN:Radu Marin\r\n"
      "TEL;TYPE=CELL:+40 744 000 222\r\nEND:VCARD\r\n");
  out.close();
  QStringList answers{QString(), file};
  int asked = 0;
  AddressBook::setFilePicker([&] { return answers.value(asked++); });
  NetworkingPopup popup;

  popup.openAddMenu();
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow1") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("menuRow1"));  // manage contacts
  ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuPopup") == nullptr; }));
  view_->settle();
  EXPECT_EQ(view_->item("simpleMenuPopup"), nullptr) << "no file, no list";
  EXPECT_FALSE(AddressBook::instance().isGranted());

  popup.openAddMenu();
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow1") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("menuRow1"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow1") != nullptr; }));
  view_->settle();
  EXPECT_TRUE(AddressBook::instance().isGranted());
  EXPECT_EQ(view_->property("simpleMenuRow0", "titleText").toString(), "Dana Ionescu");
  EXPECT_TRUE(view_->property("simpleMenuRow1", "descriptionText").toString().contains("744"));
  view_->snapshot("relationship_manage_contacts");
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow1"));
  ASSERT_TRUE(waitUntil([&] {
    const auto& all = contactsController().allContacts();
    return std::any_of(all.begin(), all.end(), [](const ContactViewItem& c) {
      return c.firstName == "Radu" && c.lastName == "Marin" && c.localData;
    });
  }));

  // The chosen file broken since, then gone: each time the member is told so, no empty list
  // opens, and the message offers to choose another file; cancelled, nothing changes.
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
  const QString unreadable = Translations::instance().translate("address_book_unreadable");
  ASSERT_NE(unreadable, "address_book_unreadable");
  const QString other = settingsDir.filePath("other.vcf");
  QFile second(other);
  ASSERT_TRUE(second.open(QIODevice::WriteOnly));
  second.write(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ioana Vlad\r\nTEL:+40 755 000 333\r\nEND:VCARD\r\n");
  second.close();
  const auto breakFile = [&] {
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ionescu;Dana;;;\r\n");
    out.close();
  };
  const auto removeFile = [&] { ASSERT_TRUE(QFile::remove(file)); };
  const struct {
    const char* name;
    std::function<void()> spoil;
  } spoilt[] = {{"broken", breakFile}, {"gone", removeFile}};
  for (const auto& [name, spoil] : spoilt) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(spoil());
    const int before = asked;
    answers = QStringList(before, QString()) << QString();  // the next choice is cancelled
    popup.openAddMenu();
    ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow1") != nullptr; }));
    view_->settle();
    ASSERT_TRUE(view_->clickWhenPressable("menuRow1"));
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->property("messagePopupTitle", "text").toString(), unreadable);
    EXPECT_EQ(view_->item("simpleMenuPopup"), nullptr) << "an empty list opened";
    EXPECT_EQ(asked, before) << "the file is asked for only when the member says so";
    ASSERT_TRUE(view_->clickWhenPressable("messagePopupButton"));
    ASSERT_TRUE(waitUntil([&] { return asked == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") == nullptr; }));
    view_->settle();
    EXPECT_EQ(view_->item("simpleMenuPopup"), nullptr) << "a cancelled choice opens no list";
    EXPECT_EQ(AddressBook::instance().file(), file) << "a cancelled choice keeps the book";
  }

  // Another file chosen from the message becomes the book, and its list opens.
  answers = QStringList(asked, QString()) << other;
  popup.openAddMenu();
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuRow1") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("menuRow1"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("messagePopup") != nullptr; }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("messagePopupButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow0") != nullptr; }));
  view_->settle();
  EXPECT_EQ(AddressBook::instance().file(), other);
  EXPECT_EQ(view_->property("simpleMenuRow0", "titleText").toString(), "Ioana Vlad");
  EXPECT_EQ(view_->item("simpleMenuRow1"), nullptr);
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));

  AddressBook::setFilePicker({});
  AddressBook::instance().forget();
}

// The home's help row runs the guided tour: four steps, each highlighting its section, the last
// ending with a check mark; finishing takes the overlay away.
TEST_F(SheetFlows, TheHelpRowRunsTheHomeTour) {
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  ASSERT_TRUE(waitUntil([&] { return view_->item("reminderContact0") != nullptr; }, 8000));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("homeHelpRow"));
  // The home's own overlay: the contacts tab, kept alive beside it, has a tour of its own.
  QQuickItem* overlay = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (overlay = view_->item("coachMarks")) != nullptr; }));
  ASSERT_TRUE(waitUntil([&] { return overlay->property("running").toBool(); }));
  const QStringList titles{"your_progress_key", "don_t_loose_touch", "ready_to_add",
                           "recent_catch_up"};
  const QStringList targets{"progressCards", "remindersCard", "relationshipsRow", "recentCard"};
  for (int i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i].toStdString());
    view_->settle();
    EXPECT_EQ(below(overlay, "targetTitle")->property("text").toString(),
              Translations::instance().translate(titles[i]));
    // The highlight surrounds the step's section.
    QQuickItem* target = view_->item(targets[i]);
    ASSERT_NE(target, nullptr);
    const QRectF hole = overlay->property("hole").toRectF();
    const QRectF section(target->mapToItem(overlay, QPointF(0, 0)), target->size());
    EXPECT_TRUE(hole.contains(section))
        << "hole " << hole.x() << "," << hole.y() << " " << hole.width() << "x" << hole.height();
    if (i == 1) view_->snapshot("relationship_home_tour_step");
    EXPECT_EQ(below(overlay, "targetRestart")->isVisible(), i == titles.size() - 1);
    ASSERT_TRUE(view_->click(below(below(overlay, "coachMarkCard"), "targetNext")));
  }
  EXPECT_TRUE(waitUntil([&] { return !overlay->property("running").toBool(); }));
}

// With nobody to remind of and nobody contacted yet, the tour's reminders and recent steps show
// an example card of what those sections will hold, highlight it, and close it as the tour moves.
TEST_F(SheetFlows, TheHomeTourShowsExampleCardsForEmptySections) {
  world->fake->contacts.clear();
  world->fake->reminders.clear();
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  ASSERT_TRUE(waitUntil([&] { return view_->item("homeHelpRow") != nullptr; }));
  auto* home = controllerOf<HomeController>("networkingHomeTab");
  ASSERT_NE(home, nullptr);
  // The lists of an earlier network in this process go once the empty one is read.
  ASSERT_TRUE(waitUntil([&] {
    return home->loaded() && !home->remindersLoading() && home->missed().isEmpty() &&
           home->upcoming().isEmpty() && home->thisWeek().isEmpty() && home->recent().isEmpty();
  }));
  view_->settle();
  ASSERT_TRUE(view_->clickWhenPressable("homeHelpRow"));
  auto* overlay = view_->item("coachMarks");
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(waitUntil([&] { return overlay->property("running").toBool(); }));
  const auto& t = Translations::instance();
  const auto forward = [&] {
    return view_->click(below(below(overlay, "coachMarkCard"), "targetNext"));
  };
  struct Example {
    int step;
    const char* title;
  };
  for (const Example& example : {Example{1, "reminders_shows"}, Example{3, "recents_shows"}}) {
    SCOPED_TRACE(example.title);
    while (overlay->property("index").toInt() < example.step) {
      view_->settle();
      ASSERT_TRUE(forward());
    }
    ASSERT_TRUE(waitUntil([&] { return view_->item("infoMessageCard") != nullptr; }));
    EXPECT_EQ(view_->text("infoMessageTitle"), t.translate(example.title));
    EXPECT_EQ(view_->text("infoMessageDescription"),
              t.translate(QString::fromLatin1(example.title) + "_description"));
    QQuickItem* card = view_->item("infoMessageCard");
    // The highlight is the example card itself.
    ASSERT_TRUE(waitUntil([&] {
      const QRectF hole = overlay->property("hole").toRectF();
      return hole.contains(QRectF(card->mapToItem(overlay, QPointF(0, 0)), card->size()));
    }));
    ASSERT_NE(below(overlay, "targetTitle"), nullptr);
    EXPECT_FALSE(below(overlay, "targetTitle")->isVisible()) << "the step's own card has no texts";
    EXPECT_EQ(below(overlay, "targetRestart")->isVisible(), example.step == 3);
    view_->settle();
    view_->snapshot(QStringLiteral("relationship_home_tour_example_%1").arg(example.step));
    ASSERT_TRUE(forward());
    EXPECT_TRUE(waitUntil([&] { return view_->item("infoMessageCard") == nullptr; }))
        << "the example card closes as the tour moves on";
  }
  EXPECT_TRUE(waitUntil([&] { return !overlay->property("running").toBool(); }));
  EXPECT_NE(view_->item("networkingHomeTab"), nullptr) << "closing the card left the home in place";
}

// The home's add-contact card offers a new contact or scanning a visit card.
TEST_F(SheetFlows, TheHomesAddContactCardOffersTheFormOrTheVisitCardScanner) {
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  ASSERT_TRUE(waitUntil([&] { return view_->item("addContactButton") != nullptr; }));
  view_->settle();

  ASSERT_TRUE(view_->clickWhenPressable("addContactButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow1") != nullptr; }));
  view_->settle();
  const auto& t = Translations::instance();
  EXPECT_EQ(view_->item("simpleMenuRow0")->property("titleText").toString(),
            t.translate("add_a_new_contact"));
  EXPECT_EQ(view_->item("simpleMenuRow1")->property("titleText").toString(),
            t.translate("scan_card"));
  EXPECT_EQ(view_->item("simpleMenuRow2"), nullptr) << "two choices";
  view_->snapshot("relationship_home_add_menu");
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow1"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") != nullptr; }));
  EXPECT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
  view_->settle();
  view_->snapshot("relationship_scan_card");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") == nullptr; }));

  ASSERT_TRUE(view_->clickWhenPressable("addContactButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow0") != nullptr; }));
  ASSERT_TRUE(view_->clickWhenPressable("simpleMenuRow0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("addContactPage") != nullptr; }));
  EXPECT_EQ(view_->text("addContactTitle"), t.translate("add_a_new_contact"));
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("addContactPage") == nullptr; }));
}

// Until the member has added someone the add card's pill breathes; a tap on the card's body
// counts as the home step and opens the add menu, a tap on the pill only opens the menu. With no
// one to suggest the row shows blank cards; creating a relationship or dismissing a reminder
// covers the home.
TEST_F(SheetFlows, TheHomesAddCardBreathesAndOpensItsMenuFromItsBody) {
  // A member who has passed no step yet.
  runTask(getIt().get<SetTutorialsPassedUseCase>()->call(OnboardingStateEntity{"17"}));
  nomenclatureController().getTutorialState();
  ASSERT_TRUE(waitUntil([] {
    return nomenclatureController().tutorialState().has_value() &&
           !nomenclatureController().tutorialPassed(TutorialStep::home) &&
           !nomenclatureController().tutorialPassed(TutorialStep::addContact);
  }));
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  ASSERT_TRUE(waitUntil([&] { return view_->item("addContactCard") != nullptr; }));
  view_->settle();
  auto* home = controllerOf<HomeController>("networkingHomeTab");
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->addContactPulse()) << "no one added yet";
  ASSERT_TRUE(view_->property("addContactHalo", "visible").toBool());
  EXPECT_TRUE(waitUntil([&] { return view_->property("addContactHalo", "value").toReal() > 1; }))
      << "the halo grows";
  EXPECT_TRUE(waitUntil([&] { return view_->property("addContactHalo", "value").toReal() < 1; }))
      << "and shrinks back";

  // No CRM contact outside the network: no one to suggest, five blank cards; someone to suggest
  // takes their place.
  contactsController().matchCrmContactList({});
  ASSERT_TRUE(waitUntil([&] { return home->suggestions().isEmpty(); }));
  EXPECT_TRUE(
      waitUntil([&] { return view_->property("suggestionsPlaceholder", "visible").toBool(); }));
  EXPECT_EQ(view_->item("suggestion0"), nullptr);
  view_->snapshot("relationship_home_no_suggestions");
  // A named person shows their initials, a nameless one the person icon and "-" for a name; each
  // says it came from the CRM with the grid icon. The row is logged as it is built.
  struct Suggested {
    const char* first;
    const char* last;
    bool initials;
    const char* name;
  };
  for (const Suggested& c :
       {Suggested{"Olga", "Crm", true, "Olga Crm"}, Suggested{"", "", false, "- "}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    ContactEntity outside;
    outside.firstName = c.first;
    outside.lastName = c.last;
    outside.phone = "+40755555555";
    contactsController().matchCrmContactList({outside});
    ASSERT_TRUE(waitUntil([&] { return view_->item("suggestion0") != nullptr; }));
    view_->settle();
    EXPECT_FALSE(view_->property("suggestionsPlaceholder", "visible").toBool());
    QQuickItem* card = view_->item("suggestion0");
    EXPECT_EQ(below(card, "suggestionName")->property("text").toString(), QString(c.name));
    EXPECT_EQ(below(card, "suggestionAvatar")->isVisible(), c.initials);
    EXPECT_EQ(below(card, "suggestionPersonIcon")->isVisible(), !c.initials);
    EXPECT_EQ(below(card, "suggestionBadgeIcon")->property("name").toString(), "widgetIcon");
    EXPECT_TRUE(log.contains("get list 1")) << log.text().toStdString();
    view_->snapshot(c.initials ? "relationship_home_suggestion"
                               : "relationship_home_nameless_suggestion");
    contactsController().matchCrmContactList({});
    ASSERT_TRUE(waitUntil([&] { return view_->item("suggestion0") == nullptr; }));
  }

  ASSERT_NO_FATAL_FAILURE(
      expectBusyFor("networkingHomeTab", {"createRelationship", "dismissReminder"}));

  ASSERT_FALSE(nomenclatureController().tutorialPassed(TutorialStep::home));
  ASSERT_TRUE(view_->clickWhenPressable("addContactButton"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow1") != nullptr; }));
  EXPECT_FALSE(nomenclatureController().tutorialPassed(TutorialStep::home))
      << "the pill only opens";
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));

  // The card's middle, between its badge and its pill.
  ASSERT_TRUE(view_->clickWhenPressable("addContactCard"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuRow1") != nullptr; }));
  EXPECT_TRUE(
      waitUntil([] { return nomenclatureController().tutorialPassed(TutorialStep::home); }));
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("simpleMenuPopup") == nullptr; }));
}

// A reminders page lists whole categories: a tab with no one in it shows the empty-state block with
// its icon, not the home card's bare text.
TEST_F(SheetFlows, AnEmptyTabOfTheRemindersPageShowsTheEmptyStateBlock) {
  AppPopup::openViewAllReminders(0);
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") != nullptr; }));
  auto* all = controllerOf<HomeController>("remindersPage");
  ASSERT_NE(all, nullptr);
  QMetaObject::invokeMethod(below(view_->item("remindersSearch"), "pickerSearchField"), "accept",
                            Q_ARG(QVariant, QVariant("Nobody-at-all")));
  ASSERT_TRUE(waitUntil([&] {
    return all->isSearch() && !rootPersistentController().pendingIds().contains("searchContacts");
  }));
  ASSERT_TRUE(all->searchResults().isEmpty());
  view_->settle();
  QQuickItem* tab = view_->item("remindersTabList");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(below(tab, "categoryRemindersEmptyBlock")->isVisible());
  EXPECT_FALSE(below(tab, "categoryRemindersEmptyText")->isVisible());
  EXPECT_EQ(below(tab, "emptyDataText")->property("text").toString(),
            Translations::instance().translate("empty_reminders"));
  view_->snapshot("relationship_reminders_empty");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("remindersPage") == nullptr; }));
}

// A reminder card shrinks while it is held and comes back when let go.
TEST_F(SheetFlows, AReminderCardShrinksWhilePressed) {
  seedIonsSeries(*world->fake);
  AppPopup::openRelationshipPopUpWidget(102, 55);
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* page = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
  view_->item("relationshipPage")->setProperty("tab", 3);
  view_->settle();
  ASSERT_NO_FATAL_FAILURE(holdAndLetGo("relationshipReminder0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("reminderOptions") != nullptr; }))
      << "and the tap opens the reminder's options";
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("reminderOptions") == nullptr; }));
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") == nullptr; }));
}

// "dismiss" removes the occurrence the member chose it on; only "dismiss_all" removes the series.
TEST_F(SheetFlows, ReminderOptionsDismissTheOccurrenceOrTheWholeSeries) {
  struct Case {
    const char* option;
    const char* path;
  };
  for (const Case& c :
       {Case{"reminderOption1", "/reminders/951/"}, Case{"reminderOption2", "/reminders/950/"}}) {
    SCOPED_TRACE(c.option);
    seedIonsSeries(*world->fake);
    AppPopup::openRelationshipPopUpWidget(102, 55);
    ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
    auto* page = controllerOf<RelationshipController>("relationshipPage");
    ASSERT_TRUE(waitUntil([&] { return page->loaded(); }));
    view_->item("relationshipPage")->setProperty("tab", 3);
    view_->settle();
    ASSERT_TRUE(view_->clickWhenPressable("relationshipReminder0"));
    ASSERT_TRUE(waitUntil([&] { return view_->item(c.option) != nullptr; }));
    EXPECT_EQ(view_->text("reminderOptionsTitle"),
              Translations::instance().translate("next_reminder"));
    const auto deletes = [&] {
      return sent("DELETE", "/reminders/951/").size() + sent("DELETE", "/reminders/950/").size();
    };
    const auto before = sent("DELETE", c.path).size();
    const auto allBefore = deletes();
    const auto loads = sent("GET", "/contacts/102/").size();
    ASSERT_TRUE(view_->clickWhenPressable(c.option));
    ASSERT_TRUE(waitUntil([&] { return sent("DELETE", c.path).size() > before; }));
    EXPECT_EQ(deletes(), allBefore + 1) << "one reminder removed";
    EXPECT_TRUE(waitUntil([&] { return view_->item("reminderOptions") == nullptr; }));
    // The page reloads the contact after the change.
    EXPECT_TRUE(waitUntil([&] { return sent("GET", "/contacts/102/").size() > loads; }));
    AppRouter::back();
    ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") == nullptr; }));
  }
}

// Until the summary is in, the home shows three sections' stand-ins under a moving sheen and none
// of its sections.
TEST_F(SheetFlows, TheHomeShowsSheenedStandInsUntilItsSummaryIsIn) {
  world->fake->stall = true;
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  ASSERT_TRUE(waitUntil([&] { return view_->item("homePlaceholderBlock") != nullptr; }));
  view_->settle();
  auto* home = controllerOf<HomeController>("networkingHomeTab");
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->loaded());
  const auto shown = view_->shownItems();
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                          [](QQuickItem* i) { return i->objectName() == "homePlaceholder"; }),
            3);
  for (const char* part :
       {"homePlaceholderTitle", "homePlaceholderButton", "homePlaceholderBlock"}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(view_->property(part, "running").toBool());
    const qreal start = view_->property(part, "phase").toReal();
    EXPECT_TRUE(waitUntil([&] { return view_->property(part, "phase").toReal() != start; }))
        << "the sheen moves";
  }
  EXPECT_FALSE(view_->property("homeHelpRow", "visible").toBool());
  EXPECT_FALSE(view_->property("remindersCard", "visible").toBool());
  view_->snapshot("relationship_home_loading");
}

// Pulled down through the kit's header, the home says "release to refresh" while held past the
// trigger; let go, it reads the groups and the reminders again and its header closes at once,
// without waiting for them: the groups' read is still held when it has closed. The summary is not
// asked again and the progress cards keep their numbers.
TEST_F(SheetFlows, TheHomesPullReloadsItsListsAndClosesItsHeaderAtOnce) {
  world->fake->statistics = progressSummary();
  ASSERT_NO_FATAL_FAILURE(openMainPageDecliningTheAddressBook());
  HomeController* home = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (home = controllerOf<HomeController>("networkingHomeTab")); }));
  // The start's loads are all in, whatever ran before: the home stands filled and still.
  ASSERT_TRUE(waitUntil(
      [&] {
        QCoreApplication::processEvents();
        return home->loaded() && view_->item("progressCard0") &&
               !view_->item("contactsPermissionPopup") &&
               rootPersistentController().pendingIds().isEmpty() && home->pendingIds().isEmpty();
      },
      10000));
  QQuickItem* list = view_->item("homeSections");
  ASSERT_NE(list, nullptr);
  list->setProperty("contentY", list->property("originY"));
  view_->settle();
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->height(), 0) << "closed before the pull";
  const QString count = view_->text("progressCount");
  const auto summaries = sent("GET", "/statistics/home-summary/").size();
  const auto groupReads = sent("GET", "/groups/").size();
  const auto reminderReads = sent("GET", "/reminders/").size();

  const auto held = world->fake->holdReads("/groups/");
  // The sections stand still: their height no longer changes from one look to the next.
  double lastHeight = -1;
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    const double height = list->property("contentHeight").toDouble();
    const bool still = height == lastHeight;
    lastHeight = height;
    return still;
  }));
  pullDown(*view_, list, 200, [&] {
    EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready"));
    EXPECT_GT(header->height(), 0) << "the header shows under the finger";
  });
  ASSERT_TRUE(waitUntil([&] { return held.gate->heldCount() > 0; })) << "the pull reads the groups";
  EXPECT_TRUE(waitUntil([&] {
    view_->settle();
    return header->height() == 0;
  })) << "the header closes at once";
  EXPECT_GT(held.gate->heldCount(), 0) << "closed while the groups are still on their way";
  EXPECT_TRUE(waitUntil([&] { return sent("GET", "/reminders/").size() > reminderReads; }))
      << "the pull reads the reminders";
  view_->snapshot("relationship_home_after_pull");
  held.gate->open();
  ASSERT_TRUE(waitUntil([&] { return sent("GET", "/groups/").size() > groupReads; }));
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return rootPersistentController().pendingIds().isEmpty();
  }));
  EXPECT_EQ(sent("GET", "/statistics/home-summary/").size(), summaries) << "no new summary";
  EXPECT_EQ(view_->text("progressCount"), count) << "the cards keep their numbers";
}

TEST_F(SheetFlows, HomeFillsItsSectionsAndOpensTheProgressAndRelationshipPages) {
  world->fake->statistics = progressSummary();
  QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  AddressBook::instance().forget();
  NetworkingAppRouter::openMainPage();
  // No address book chosen yet: the page asks for one first, and goes on when the member declines.
  ASSERT_TRUE(waitUntil([&] { return view_->item("contactsPermissionPopup") != nullptr; }));
  view_->settle();
  view_->snapshot("relationship_contacts_permission");
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("progressCard0") != nullptr; }));
  // The missed tab lists the contact whose reminder was missed, once the network is in.
  ASSERT_TRUE(waitUntil([&] { return view_->item("reminderContact0") != nullptr; }, 8000));
  view_->settle();
  EXPECT_EQ(view_->text("contactRowName"), "Maria Popescu");
  EXPECT_EQ(view_->item("homePlaceholder"), nullptr) << "the stand-ins go once the summary is in";
  EXPECT_TRUE(view_->property("homeHelpRow", "visible").toBool());
  view_->snapshot("relationship_home_filled");

  // A progress card opens the progress page; closing it comes back to the home.
  EXPECT_EQ(view_->text("progressCount"), "+12");
  ASSERT_TRUE(view_->clickWhenPressable("progressCard0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("userProgressPage") != nullptr; }));
  // The push fades the page in: it is read once it and what holds it are fully shown.
  ASSERT_TRUE(waitUntil([&] {
    view_->settle();
    for (QQuickItem* at = view_->item("userProgressPage"); at; at = at->parentItem())
      if (at->opacity() < 1) return false;
    return true;
  }));
  EXPECT_EQ(view_->text("progressRingTotal"), "20");
  EXPECT_EQ(view_->text("progressLegendText"), "Every year (2)");
  EXPECT_NE(view_->item("progressLegend3"), nullptr);
  EXPECT_NE(view_->item("weeklyChart1"), nullptr);
  // Each chart's value axis reads "0" at its foot and the week's highest count at its top, nothing
  // between.
  for (const char* chart : {"weeklyChart0", "weeklyChart1"}) {
    SCOPED_TRACE(chart);
    QQuickItem* card = view_->item(chart);
    ASSERT_NE(card, nullptr);
    const int top = qRound(card->property("maxValue").toReal());
    ASSERT_GT(top, 0);
    EXPECT_EQ(below(card, "chartAxisFoot")->property("text").toString(), "0");
    EXPECT_TRUE(below(card, "chartAxisTop")->isVisible());
    EXPECT_EQ(below(card, "chartAxisTop")->property("text").toString(), QString::number(top));
  }
  view_->snapshot("relationship_progress_page");
  view_->item("progressScroll")->setProperty("contentY", 440);
  view_->settle();
  view_->snapshot("relationship_progress_page_charts");
  {
    // Touched, the interactions chart tells the value of the day nearest across: Wednesday's 4,
    // then, dragged on, Friday's 2; the pointer gone, it tells nothing.
    SCOPED_TRACE("the chart's tooltip");
    QQuickItem* chart = view_->item("weeklyChart1");
    QQuickItem* scroll = view_->item("progressScroll");
    ASSERT_TRUE(chart && scroll);
    auto* content = scroll->property("contentItem").value<QQuickItem*>();
    scroll->setProperty("contentY", chart->mapToItem(content, QPointF(0, 0)).y());
    view_->settle();
    QQuickItem* touch = below(chart, "chartTouch");
    QQuickItem* tip = below(chart, "chartTooltip");
    ASSERT_TRUE(touch && tip);
    EXPECT_FALSE(tip->isVisible()) << "untouched, the chart tells nothing";
    // Day j of the week stands at 2j + 1 of the 14 units across the plot.
    const auto at = [&](double units) {
      return touch->mapToScene(QPointF(touch->width() * units / 14.0, touch->height() / 2))
          .toPoint();
    };
    QTest::mouseMove(view_->window(), at(5.4));
    QTest::mousePress(view_->window(), Qt::LeftButton, {}, at(5.4));
    view_->settle();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->property("text").toString(), "4");
    for (double x = 5.4; x <= 8.6; x += 0.4) QTest::mouseMove(view_->window(), at(x));
    view_->settle();
    EXPECT_EQ(tip->property("text").toString(), "2");
    EXPECT_LE(tip->width(), 120);
    view_->snapshot("relationship_progress_chart_tooltip");
    QTest::mouseRelease(view_->window(), Qt::LeftButton, {}, at(8.6));
    QTest::mouseMove(view_->window(),
                     chart->mapToScene(QPointF(chart->width() / 2, -20)).toPoint());
    view_->settle();
    EXPECT_FALSE(tip->isVisible()) << "the pointer gone, the tooltip goes";
  }
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("userProgressPage") == nullptr; }));

  // The upcoming tab, then a row of it opens that contact's relationship page.
  ASSERT_TRUE(view_->clickWhenPressable("miniAppTab1"));
  EXPECT_EQ(view_->property("yourRemindersSection", "currentIndex").toInt(), 1);
  view_->settle();
  auto* home = controllerOf<HomeController>("networkingHomeTab");
  ASSERT_NE(home, nullptr);
  ASSERT_FALSE(home->upcoming().isEmpty());
  const qint64 first = home->upcoming().first().toMap().value("id").toLongLong();
  ASSERT_TRUE(view_->clickWhenPressable("reminderContact0"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") != nullptr; }));
  auto* controller = controllerOf<RelationshipController>("relationshipPage");
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  EXPECT_EQ(controller->contact()->id, first);
  view_->settle();
  // The three tiles share the page's width side by side, none squeezed to nothing.
  {
    QQuickItem* header = view_->item("relationshipHeader");
    ASSERT_NE(header, nullptr);
    double right = -1;
    for (int i = 0; i < 3; ++i) {
      QQuickItem* tile = view_->item(QStringLiteral("relationshipTile%1").arg(i));
      ASSERT_NE(tile, nullptr) << i;
      EXPECT_GT(tile->width(), header->width() / 4) << i;
      const double left = tile->mapToItem(header, QPointF(0, 0)).x();
      EXPECT_GT(left, right) << "tile " << i << " overlaps the one before";
      right = left + tile->width();
    }
    EXPECT_LE(right, header->width() + 0.5);
  }
  view_->snapshot("relationship_page_from_home");

  // Back on the home, a row's "more" control opens that contact's menu.
  AppRouter::back();
  ASSERT_TRUE(waitUntil([&] { return view_->item("relationshipPage") == nullptr; }));
  ASSERT_TRUE(view_->click(below(view_->item("reminderContact0"), "contactRowAction")));
  ASSERT_TRUE(waitUntil([&] { return view_->item("menuPopup") != nullptr; }));
  EXPECT_EQ(view_->property("menuPopup", "contactId").toLongLong(), first);
}

}  // namespace
