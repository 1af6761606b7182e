// The relationship settings and the pages behind them, driven offscreen against the fake
// relationship service over TLS: the settings rows and their pages, the group editor's requests,
// the tags sheets, the templates kept on the device, the notifications and the permissions; the
// member's card, and a contact's connections graph opened from the contact menu.
#include "relationship/settings/settings_pages.h"
#include "animated_rows.h"
#include "calendar_kit/date_sheet.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "networking_world.h"
#include "relationship/address_book.h"
#include "relationship/contacts/add_contact_controller.h"
#include "relationship/contacts/contact_form_controller.h"
#include "relationship/controllers/tags_controller.h"
#include "relationship/graph/map_connections_controller.h"
#include "relationship/pages/method_utils.h"
#include "relationship/profile_card/profile_card_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship/settings/group_editor.h"
#include "relationship/settings/notifications_controller.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "support/async.h"
#include "support/pull_gesture.h"

#include "animated_rows.h"

using namespace networking;

namespace {

// Local time again, since notifications are grouped by the day the member sees; whole hours are
// enough to order them within a day.
QDateTime localAt(int y, int mo, int d, int h) { return QDateTime(QDate(y, mo, d), QTime(h, 0)); }

// The title is made from the id, so an item can be recognised in a failure; fields not set here
// keep their defaults.
NotificationViewItem note(qint64 id, const QDateTime& when, NotificationType type) {
  NotificationViewItem n;
  n.id = id;
  n.title = QStringLiteral("n%1").arg(id);
  n.dateTime = when;
  n.type = type;
  return n;
}

// Reduces the groups to titles and ids in their shown order, so that one comparison checks the
// titles, the order of the days and the order within a day.
QList<QPair<QString, QList<qint64>>> groupIds(const QList<NotificationListViewItem>& groups) {
  QList<QPair<QString, QList<qint64>>> out;
  for (const auto& g : groups) {
    QList<qint64> ids;
    for (const auto& n : g.notifications) ids.append(n.id);
    out.append({g.title, ids});
  }
  return out;
}
using Groups = QList<QPair<QString, QList<qint64>>>;

// The address-book people in the lists, by name, sorted.
QStringList addressBookNames() {
  QStringList out;
  // The list also holds the contacts that come from the service; localData marks the people from
  // the address book. A person with a single name would carry a stray space from the join, hence
  // the trim.
  for (const auto& c : networking::contactsController().allContacts())
    if (c.localData) out << (c.firstName + ' ' + c.lastName).trimmed();
  // Sorted so that the tests can compare with a fixed list, whatever order the controller keeps
  // its contacts in.
  out.sort();
  return out;
}

}  // namespace

TEST(RelationshipNotifications, DayGroupsPutTodayFirstThenOlderDaysNewestFirst) {
  const QDate today(2026, 12, 15);
  using T = NotificationType;
  // The days are mixed on purpose of the check: today's items are 2 at 08:00 and 4 at 17:00, and
  // come out as 4, 2; the day before has 1 at 09:00 and 5 at 18:00, and comes out as 5, 1. Older
  // titles are written day first and without padding, so 5 March 2024 is "5/3/2024".
  const QList<NotificationViewItem> items{
      note(1, localAt(2026, 12, 14, 9), T::addContact),
      note(2, localAt(2026, 12, 15, 8), T::remindContact),
      note(3, localAt(2024, 3, 5, 10), T::sortContact),
      note(4, localAt(2026, 12, 15, 17), T::shareContact),
      note(5, localAt(2026, 12, 14, 18), T::remindContact),
  };
  EXPECT_EQ(groupIds(assignNotifications(items, today)),
            (Groups{{"today", {4, 2}}, {"14/12/2026", {5, 1}}, {"5/3/2024", {3}}}));
  EXPECT_TRUE(assignNotifications({}, today).isEmpty());

  struct Code {
    std::optional<QString> text;
    T type;
  };
  // The last two rows hold the fallback: an unknown type and a missing one both read as an added
  // contact, so a notification still gets a type that the page can show.
  const Code codes[] = {{"remind_contact", T::remindContact}, {"share_contact", T::shareContact},
                        {"sort_contact", T::sortContact},     {"add_contact", T::addContact},
                        {"birthday", T::addContact},          {std::nullopt, T::addContact}};
  for (const auto& c : codes)
    EXPECT_EQ(notificationTypeOf(c.text), c.type) << c.text.value_or("(none)").toStdString();
}

TEST(RelationshipSettings, MemberRowJoinsTheNamesAndShowsBlanksWithoutAMember) {
  struct Case {
    std::optional<QString> first;
    std::optional<QString> last;
    QString name;
  };
  // One space stands between the names whether or not they are there, and the result is not
  // trimmed: without a first name, "Lee" becomes " Lee", and without both names the row holds a
  // single space.
  const Case cases[] = {
      {"Ann", "Lee", "Ann Lee"}, {std::nullopt, "Lee", " Lee"}, {std::nullopt, std::nullopt, " "}};
  for (const auto& c : cases) {
    CurrentUserModel member;
    member.firstName = c.first;
    member.lastName = c.last;
    member.email = QStringLiteral("ann@example.org");
    member.photo.file = QStringLiteral("https://files.example.org/ann.png");
    const QVariantMap row = currentUserRow(member);
    EXPECT_EQ(row.value("fullName").toString(), c.name);
    EXPECT_EQ(row.value("email").toString(), "ann@example.org");
    EXPECT_EQ(row.value("photo").toString(), "https://files.example.org/ann.png");
  }
  // Having no member gives the same single space as a member without names, while the e-mail and
  // photo are empty, so the row can be drawn before the member is known.
  const QVariantMap none = currentUserRow(std::nullopt);
  EXPECT_EQ(none.value("fullName").toString(), " ");
  EXPECT_TRUE(none.value("email").toString().isEmpty());
  EXPECT_TRUE(none.value("photo").toString().isEmpty());
}

// The pages in a window with the main navigator, against the fake service.
class SettingsPages : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    // The world is one instance shared by the tests of this program, so whatever a test changes on
    // its fake service stays there until something puts it back.
    world = &NetworkingWorld::get();
    NavigatorWindowFixture::SetUp();
    showMainWindow();
    // Snack bars are recorded as titles instead of being drawn, and tests read them as the sign
    // that a failure was reported. The handler captures this fixture, so it must be removed before
    // the fixture goes away.
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { bars << bar.title; });
  }
  // The presenters are static, and the handlers that tests install capture the fixture or their
  // own locals, so they are cleared here even when a test stops early. The refusals are reset for
  // the same reason: they live on the shared fake and would make later tests fail. The base class
  // takes the window down last.
  void TearDown() override {
    AppRouter::setPresenter({});
    AppPopup::setPresenter({});
    world->fake->refusedTagNames.clear();
    world->fake->refusedGroupTitles.clear();
    world->fake->refuseTagDeletion = false;
    NavigatorWindowFixture::TearDown();
  }
  QList<RecordedRequest> sent(const QString& method, const QString& path) const {
    return world->fake->requestsTo(method, path);
  }
  // The fake's record of requests grows across tests, so callers note the size first and look at
  // mid(before) afterwards. Creations and edits are kept in the order they arrived; deletions are
  // left out.
  QList<RecordedRequest> groupWrites() const {
    QList<RecordedRequest> out;
    for (const auto& r : world->fake->requests())
      if ((r.method == "POST" || r.method == "PATCH") && r.path.startsWith("/groups/")) out << r;
    return out;
  }
  // The page or sheet content once it has come to rest inside the window (pages slide in).
  // Types into a kit text field as the member would (the field reports the new text).
  void typeInto(const QString& field, const QString& text) {
    // Rows drawn anew leave their old items behind until deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QQuickItem* item = view_->item(field);
    ASSERT_NE(item, nullptr) << field.toStdString();
    // A method written in QML takes its arguments as QVariant, so the text has to be passed as one
    // for the call to be found. Unlike typed keys, this sends the complete text at once.
    QMetaObject::invokeMethod(item, "accept", Q_ARG(QVariant, text));
  }
  // Finds a page or sheet by its item name, waits until it can take input and returns the
  // controller behind it. The result is null when the item does not come to rest in time or its
  // controller is of another type, so callers assert on it before use.
  template <class T>
  T* controllerOf(const QString& itemName) {
    const bool atRest = waitUntil([&] {
      QQuickItem* item = view_->item(itemName);
      if (!item) return false;
      // At rest means lying fully within the window's width and nearly opaque. The half pixel
      // allows for rounding, and the opacity check holds back a sheet that is already in place but
      // still fading in.
      const QPointF at = item->mapToScene({0, 0});
      // A stack view takes no input while its transition runs.
      for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
        if (p->objectName() == "navigatorStack" && p->property("busy").toBool()) return false;
      return at.x() >= 0 && at.x() + item->width() <= view_->window()->width() + 0.5 &&
             item->opacity() > 0.99;
    });
    if (!atRest) return nullptr;
    view_->settle();
    // The item is looked up again by name after settling, because the pointer used while waiting
    // was local to the check and the window may have been redrawn since.
    return view_->item(itemName)->property("controller").value<T*>();
  }
  NetworkingWorld* world = nullptr;
  // Titles of the snack bars shown since the test began; tests clear it between steps when the
  // next check needs an exact list.
  QStringList bars;
};

TEST_F(SettingsPages, TheSettingsPageListsItsRowsAndEachRowOpensItsPage) {
  // The main page's settings action.
  MainPageController().openSettings();
  auto* settings = controllerOf<SettingsController>("networkingSettingsPage");
  ASSERT_NE(settings, nullptr);
  view_->settle();
  const QVariantList items = settings->settingItems();
  ASSERT_EQ(items.size(), 4);
  // Reads the title keys of one list by its index, so the row numbers passed to selectRow further
  // down can be checked against the names here.
  const auto titles = [&](int i) {
    QStringList out;
    for (const auto& row : items[i].toMap().value("rows").toList())
      out << row.toMap().value("titleKey").toString();
    return out;
  };
  EXPECT_EQ(titles(2),
            (QStringList{"account_information", "groups", "tags", "change_password", "privacy"}));
  EXPECT_EQ(titles(3),
            (QStringList{"change_language", "leave_review", "message_templates", "notifications"}));
  view_->snapshot("relationship_settings_page");

  // The logout header tells the shell, which asks the member to confirm.
  QList<EventViewModel> events;
  // The handler writes into a local list, so the subscription is kept in a variable and cancelled
  // once the two events have been seen, before the rows are walked through.
  auto listening = rootPersistentController().eventBus.stream().listen(
      [&events](const EventViewModel& e) { events << e; });
  ASSERT_TRUE(view_->clickWhenPressable("settingsHeaderViewAll"));
  ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
  EXPECT_EQ(events.last().tag, "logout");
  // The password is the account's: its row asks the shell for the change-password page.
  events.clear();
  // Row 3 of list 2 is "change_password" in the titles checked above. The list is cleared first,
  // so the wait cannot be satisfied by the logout event.
  settings->selectRow(2, 3);
  ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
  EXPECT_EQ(events.last().tag, "changePassword");
  listening.cancel();

  // Sheets go to a recorder; pushed pages are looked for on the navigator.
  QList<SheetRequest> shown;
  // From here on a sheet request is only recorded and no sheet opens over the page, so the rows
  // can be selected one after another without closing anything.
  AppPopup::setPresenter([&shown](const SheetRequest& r) { shown << r; });
  struct Row {
    int list;
    int row;
    QString sheet;  // empty: nothing opens
  };
  // The pairs follow the title lists above: list 2, row 1 is "groups", and list 3, row 3 is
  // "notifications". The password and review rows must open no sheet. The account row (2, 0) and
  // the message templates (3, 2) are left out of the table because they push pages.
  const Row rows[] = {{2, 1, "GroupPage"},
                      {2, 2, "TagsPage"},
                      {2, 3, ""},
                      {2, 4, "PermissionPage"},
                      {3, 0, "NetworkingLanguagePage"},
                      {3, 1, ""},
                      {3, 3, "NotificationsPage"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(titles(r.list).value(r.row).toStdString());
    // Emptied for each row, so that last() below is the request of this row and not one left from
    // the row before.
    shown.clear();
    settings->selectRow(r.list, r.row);
    if (r.sheet.isEmpty()) {
      EXPECT_TRUE(shown.isEmpty());
      continue;
    }
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().contentUrl, AppPopup::contentUrl(r.sheet));
  }
  // The language sheet opens on the language shown now.
  settings->selectRow(3, 0);
  // The code travels in the request's properties, so it can be checked without the sheet being
  // drawn.
  EXPECT_EQ(shown.last().contentProperties.value("currentLanguageCode").toString(),
            Translations::instance().language());
  // Message templates are a page of their own.
  settings->selectRow(3, 2);
  EXPECT_TRUE(waitUntil([&] { return view_->item("templatesPage") != nullptr; }));
}

// The main and settings pages keep their own route names; the other pages of the mini-app are
// pushed under the time they were pushed at, in milliseconds.
TEST_F(SettingsPages, ThePagesWithoutANameArePushedUnderTheTimeTheyWerePushedAt) {
  Navigator* navigator = DesktopWindows::instance().mainNavigator();
  // A present-day time in milliseconds since 1970 has 13 digits, for example 1765000000000, so the
  // pattern accepts such a name and rejects a word or a time in seconds.
  const QRegularExpression millis(QStringLiteral("^[0-9]{13,}$"));
  struct Opener {
    const char* what;
    std::function<void()> open;
    QString name;  // empty: time-based
  };
  const Opener openers[] = {
      {"settings", [] { NetworkingAppRouter::openSettingsPage(); }, "SettingsPage"},
      {"progress", [] { NetworkingAppRouter::openProgressPage(); }, {}},
      {"member's card", [] { NetworkingAppRouter::openPersonalCard(); }, {}},
      {"templates", [] { NetworkingAppRouter::openTemplatesPage(); }, {}},
      {"template details",
       [] { NetworkingAppRouter::openTemplateDetailsPage(std::nullopt, {}); },
       {}}};
  for (const auto& o : openers) {
    SCOPED_TRACE(o.what);
    // The pages opened in this loop are not closed again, so the stack grows by one with each
    // opener. The check is relative to the size just before, and the newest route is the last one.
    const qsizetype before = navigator->routes().size();
    o.open();
    ASSERT_TRUE(waitUntil([&] { return navigator->routes().size() == before + 1; }));
    const QString name = navigator->routes().last();
    if (o.name.isEmpty())
      EXPECT_TRUE(millis.match(name).hasMatch()) << name.toStdString();
    else
      EXPECT_EQ(name, o.name);
  }
}

TEST_F(SettingsPages, TheAccountRowOpensTheMembersCardWhoseActionsOpenTheFormAndTheVisitCard) {
  // The member is shared with the other tests of this program: put back as it was at the end.
  const Json member = world->fake->currentUser;
  // The guard also runs when an assertion returns early. Resetting the fake alone would leave the
  // edited member in the user controller, so the guard synchronises again and waits until the
  // website is gone, which is the sign that the old data has arrived.
  const auto restore = qScopeGuard([this, member] {
    world->fake->currentUser = member;
    detachLogged(appUserController().syncAppUser(), "test");
    waitUntil([] {
      const auto& user = appUserController().appUser();
      return user && !user->website;
    });
  });
  // These three values fill the parts of the card that the test reads: the website and birthday
  // become info rows, and the organisation's name becomes the company name.
  world->fake->currentUser["website"] = "https://ann.example.org";
  world->fake->currentUser["birthday"] = "1990-02-03";
  world->fake->currentUser["organization"] = Json{{"name", "Tarvo"}};
  detachLogged(appUserController().syncAppUser(), "test");
  appUserController().streamCurrentUser();
  // The synchronisation runs detached, so the card is opened only after the new website has
  // reached the controller; opened sooner, it could show the member as it was.
  ASSERT_TRUE(waitUntil([] {
    const auto& user = appUserController().appUser();
    return user && user->website == QStringLiteral("https://ann.example.org");
  }));
  // No settings page is needed on screen: a controller with its items set up can open the card,
  // and row 0 of list 2 is the account row.
  SettingsController settings;
  settings.initItems();
  settings.selectRow(2, 0);
  auto* card = controllerOf<ProfileCardController>("profileCardPage");
  ASSERT_NE(card, nullptr);
  view_->settle();
  EXPECT_EQ(card->person().value("companyName").toString(), "Tarvo");
  QStringList shown;
  for (const auto& item : card->infoItems()) shown << item.toMap().value("label").toString();
  // The order matters for the buttons, which are numbered by row: the birthday is row 2, so
  // "infoCopy2" is its copy button.
  EXPECT_EQ(shown, (QStringList{"email", "website", "birthday"}));
  ASSERT_TRUE(view_->item("infoCopy2"));
  view_->snapshot("relationship_profile_card");

  // Copy puts the stored text on the clipboard.
  ASSERT_TRUE(view_->clickWhenPressable("infoCopy2"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "1990-02-03");

  QList<SheetRequest> sheets;
  // Installed after the card has opened, so the card itself was shown normally and the two sheets
  // that follow are recorded without covering its buttons.
  AppPopup::setPresenter([&sheets](const SheetRequest& r) { sheets << r; });
  ASSERT_TRUE(view_->clickWhenPressable("previewCardButton"));
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].contentUrl, AppPopup::contentUrl("QrCodePopupWidget"));
  EXPECT_EQ(sheets[0].contentProperties.value("name").toString(), card->fullName());
  ASSERT_TRUE(view_->clickWhenPressable("profileCardHeaderViewAll"));
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_EQ(sheets[1].contentUrl, AppPopup::contentUrl("AddContactPage"));
  // The recorder did not open the sheet, so no page took over the controller that travels in the
  // request's properties; the test deletes it itself.
  delete sheets[1].contentProperties.value("controller").value<QObject*>();
}

TEST_F(SettingsPages, ANewGroupIsCreatedBeforeItsTwoSubgroupsUnderItsNewId) {
  QStringList savedNames;
  std::optional<GroupEntity> actioned;
  // The editor reports in two steps. The first callback gets the names when the member saves, the
  // last one gets the finished group once the service has answered. The name is appended after the
  // subgroups here, which gives the order expected below.
  AppPopup::openAddGroupWidgetPopUp(
      std::nullopt,
      [&](const QString& name, const QStringList& subs) { savedNames = subs + QStringList{name}; },
      "add_group", true, [&](const GroupEntity& group) { actioned = group; });
  auto* editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  view_->settle();
  // An empty name and an untouched subgroup field block the save.
  editor->addSubgroup();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  EXPECT_EQ(editor->nameError(), "error_insert_group");
  EXPECT_EQ(editor->subgroupFields()[0].error, "error_insert_subgroup");
  // A save stopped by the checks must not reach the opener either: both errors are shown and the
  // callback has not run.
  EXPECT_TRUE(savedNames.isEmpty());

  const auto before = groupWrites().size();
  typeInto("groupNameField", "Neighbours");
  typeInto("subgroupField0", "Left side");
  ASSERT_TRUE(view_->clickWhenPressable("groupAddSubgroup"));
  // The new field is drawn a moment after the tap, and typing into a field that does not exist yet
  // would fail.
  ASSERT_TRUE(waitUntil([&] { return view_->item("subgroupField1") != nullptr; }));
  typeInto("subgroupField1", "Right side");
  ASSERT_TRUE(view_->clickWhenPressable("groupVisibility_private"));
  EXPECT_EQ(editor->visibility(), "private");
  view_->settle();
  view_->snapshot("relationship_group_editor_new_group");
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  // The opener hears at once, before any answer.
  EXPECT_EQ(savedNames, (QStringList{"Left side", "Right side", "Neighbours"}));
  // The finished group is the signal that the three requests are done, so the record can be read
  // without further waiting.
  ASSERT_TRUE(waitUntil([&] { return actioned.has_value(); }));
  const auto writes = groupWrites().mid(before);
  ASSERT_EQ(writes.size(), 3);
  // A top-level group is sent with an empty parent, not with a null or a zero, while the subgroups
  // below carry a numeric one.
  EXPECT_EQ(writes[0].json()["parent"], Json(""));
  EXPECT_EQ(writes[0].json()["title"], Json("Neighbours"));
  EXPECT_EQ(writes[0].json()["is_public"], Json(false));
  // The id is given by the service in its answer to the first request. Finding it as the parent in
  // the two others shows that the group had been created before they were sent.
  const qint64 newId = actioned->id.value_or(0);
  ASSERT_GT(newId, 0);
  QStringList subTitles;
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(writes[i].method, "POST");
    EXPECT_EQ(writes[i].json()["parent"], Json(newId));
    subTitles << QString::fromStdString(writes[i].json()["title"].get<std::string>());
  }
  // The two subgroups may be sent in either order, so their titles are sorted before they are
  // compared; the group coming first is the order that matters.
  subTitles.sort();
  EXPECT_EQ(subTitles, (QStringList{"Left side", "Right side"}));
  EXPECT_EQ(actioned->subgroups.size(), 2);
  EXPECT_TRUE(waitUntil([&] { return view_->item("addGroupPopup") == nullptr; }));
}

// The editor's fields as the member meets them: a subgroup removed from among new ones takes its
// own field away, and a field typed into and then emptied shows the error of the next save.
TEST_F(SettingsPages, TheGroupEditorsFieldsFollowTheirRowsAfterTheMemberTyped) {
  // The save callback does nothing and the last one is empty, because this test looks at the drawn
  // fields and does not follow a save through to the service.
  AppPopup::openAddGroupWidgetPopUp(std::nullopt, [](const QString&, const QStringList&) {},
                                    "add_group", true, {});
  auto* editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  // Returns the inner text input, or null when the field is not drawn, so the same helper serves
  // for typing and for asking whether a field exists.
  const auto input = [&](const QString& field) -> QQuickItem* {
    QQuickItem* item = view_->item(field);
    return item ? item->findChild<QQuickItem*>("editTextInput") : nullptr;
  };
  // Sends real key presses to the focused input, unlike typeInto, so the link between the drawn
  // field and its row is tested after typing. The backspaces go in after the text and may take
  // back letters from an earlier call.
  const auto type = [&](const QString& field, const QString& text, int erased = 0) {
    QQuickItem* editorInput = input(field);
    ASSERT_NE(editorInput, nullptr) << field.toStdString();
    editorInput->forceActiveFocus();
    view_->typeText(text);
    for (int i = 0; i < erased; ++i) view_->pressKey(Qt::Key_Backspace);
  };
  // Reads what the fields display and not what the controller holds, and stops at the first number
  // without a field. A removed row that left its field behind would show up as an extra name.
  const auto shownNames = [&] {
    QStringList names;
    for (int i = 0; QQuickItem* field = input("subgroupField" + QString::number(i)); ++i)
      names << field->property("text").toString();
    return names;
  };
  // A missing field and a field without an error give different answers; otherwise the final check
  // for an empty error would also pass when the field is not there.
  const auto drawnError = [&](const QString& field) -> QString {
    QQuickItem* item = view_->item(field);
    QQuickItem* line = item ? item->findChild<QQuickItem*>("editTextError") : nullptr;
    if (!line) return QStringLiteral("<no field>");
    return line->property("shown").toBool() ? line->property("text").toString() : QString();
  };

  for (const QString name : {"North", "Middle", "South"}) {
    const auto before = editor->subgroupFields().size();
    ASSERT_TRUE(view_->clickWhenPressable("groupAddSubgroup"));
    // Fields are numbered from 0, so the count before the tap is the number of the field to come:
    // with two subgroups present, the third is "subgroupField2".
    const QString field = "subgroupField" + QString::number(before);
    ASSERT_TRUE(waitUntil([&] { return input(field) != nullptr; }));
    type(field, name);
  }
  ASSERT_EQ(shownNames(), (QStringList{"North", "Middle", "South"}));
  // The middle field is removed through its own icon, which shows whether the right one goes and
  // whether the ones after it move up with their text.
  QQuickItem* remove = view_->item("subgroupField1")->findChild<QQuickItem*>("editTextRightIcon");
  ASSERT_NE(remove, nullptr);
  ASSERT_TRUE(view_->click(remove));
  // Removed items linger until their deferred deletion runs; without this, the names could still
  // be read from the old fields.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  view_->settle();
  EXPECT_EQ(shownNames(), (QStringList{"North", "South"}));
  ASSERT_EQ(editor->subgroupFields().size(), 2);
  EXPECT_EQ(editor->subgroupFields()[1].text, "South");

  const auto t = [](const char* key) { return Translations::instance().translate(key); };
  struct Case {
    const char* field;
    QString typed;
    int erased;  // keys taken back, also of what was typed before
    QString shown;
  };
  // "Friends" has seven letters and gets seven backspaces, so the name is typed and then emptied.
  // The second row types nothing and takes back the five letters of "South", which became field 1
  // when "Middle" was removed.
  const std::vector<Case> cases{{"groupNameField", "Friends", 7, t("error_insert_group")},
                                {"subgroupField1", "", 5, t("error_insert_subgroup")}};
  // Both fields are emptied before the single save, so one attempt has to show both errors.
  for (const auto& c : cases) type(c.field, c.typed, c.erased);
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  for (const auto& c : cases)
    EXPECT_TRUE(waitUntil([&] { return drawnError(c.field) == c.shown; }))
        << c.field << " drawn: " << drawnError(c.field).toStdString();
  EXPECT_EQ(drawnError("subgroupField0"), "");
}

TEST_F(SettingsPages, GroupEditsSendOnlyWhatTheMemberChanged) {
  // Choir (700, private) has a public subgroup Altos (701) and a private one, Basses (702).
  const auto sub = [](qint64 id, const char* title, bool isPublic) {
    return Json{{"id", id},     {"title", title},        {"parent", 700},
                {"user", "17"}, {"is_public", isPublic}, {"contacts", Json::array()}};
  };
  // The fake is given the complete group, with its own private side and subgroups on both sides,
  // so that a side copied from the parent to a subgroup would be noticed.
  world->fake->groups << Json{
      {"id", 700},
      {"title", "Choir"},
      {"parent", 0},
      {"user", "17"},
      {"is_public", false},
      {"contacts", Json::array()},
      {"subgroups", Json::array({sub(701, "Altos", true), sub(702, "Basses", false)})}};
  // The item handed to the editor describes a subgroup: its parent is 700, and that is what makes
  // the editor load Choir and show it as the group around the edited row.
  GroupViewItem design;
  design.id = 701;
  design.title = "Altos";
  design.parent = 700;
  design.isPublic = true;
  AppPopup::openAddGroupWidgetPopUp(design, {}, "edit_subgroup", true);
  auto* editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  // The parent is loaded from its id, so the name and the subgroup rows are there only after this
  // wait; until then there is nothing to check.
  ASSERT_TRUE(waitUntil([&] { return editor->ready() && !editor->subgroupFields().isEmpty(); }));
  view_->settle();
  EXPECT_EQ(editor->name(), "Choir");
  ASSERT_EQ(editor->subgroupFields().size(), 2);
  EXPECT_TRUE(editor->subgroupFields()[0].enabled);
  EXPECT_FALSE(editor->subgroupFields()[1].enabled) << "only the edited subgroup can change";
  // When a subgroup is edited, the group's name and visibility are shown but locked, so the change
  // cannot spread to the group itself.
  EXPECT_FALSE(editor->nameEnabled());
  EXPECT_FALSE(editor->visibilityEnabled());
  view_->snapshot("relationship_group_editor_subgroup");
  auto before = groupWrites().size();
  editor->setSubgroupText(0, "Altos and sopranos");
  // plan() works out the requests without sending them, so the decision can be checked by itself:
  // no group edit, no new group, no added subgroup and a single subgroup edit.
  auto planned = editor->plan();
  ASSERT_TRUE(planned.has_value());
  EXPECT_FALSE(planned->groupEdit || planned->newGroup);
  EXPECT_TRUE(planned->subgroupAdds.isEmpty());
  ASSERT_EQ(planned->subgroupEdits.size(), 1);
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  ASSERT_TRUE(waitUntil([&] { return groupWrites().size() > before; }));
  auto writes = groupWrites().mid(before);
  ASSERT_EQ(writes.size(), 1) << "the renamed subgroup alone";
  EXPECT_EQ(writes[0].method, "PATCH");
  EXPECT_EQ(writes[0].path, "/groups/701/");
  EXPECT_EQ(writes[0].json()["title"], Json("Altos and sopranos"));
  EXPECT_EQ(writes[0].json()["is_public"], Json(true)) << "the subgroup keeps its own side";
  // The next editor uses the same item name, so the first one has to be gone; otherwise the search
  // below could find the closing sheet.
  ASSERT_TRUE(waitUntil([&] { return view_->item("addGroupPopup") == nullptr; }));

  // A group switched to public without a rename: one edit of the group, none of its subgroups.
  GroupViewItem choir;
  choir.id = 700;
  choir.title = "Choir";
  choir.isPublic = false;
  choir.subgroups = {design};
  AppPopup::openAddGroupWidgetPopUp(choir, {}, "edit_group", true);
  ASSERT_TRUE(waitUntil([&] { return view_->item("addGroupPopup") != nullptr; }));
  editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->visibility(), "private");
  // Only the visibility is changed and the name stays "Choir", so an edit that depended on a new
  // name would leave the plan without its group part.
  editor->choose("public");
  planned = editor->plan();
  ASSERT_TRUE(planned.has_value());
  EXPECT_TRUE(planned->subgroupEdits.isEmpty()) << "untouched subgroups are not re-sent";
  ASSERT_TRUE(planned->groupEdit.has_value());
  before = groupWrites().size();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  ASSERT_TRUE(waitUntil([&] { return groupWrites().size() > before; }));
  writes = groupWrites().mid(before);
  ASSERT_EQ(writes.size(), 1);
  EXPECT_EQ(writes[0].path, "/groups/700/");
  EXPECT_EQ(writes[0].json()["is_public"], Json(true));
}

TEST_F(SettingsPages, ASubgroupWhoseParentCannotLoadIsNeverSavedAsANewGroup) {
  GroupViewItem orphan;
  orphan.id = 77;
  orphan.title = "Orphan";
  // No group with this id is set up on the fake, so loading the parent fails, and the editor knows
  // a subgroup's id without knowing its group.
  orphan.parent = 9999;
  AppPopup::openAddGroupWidgetPopUp(orphan, {}, "edit_subgroup", true);
  auto* editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !bars.isEmpty(); })) << "the failed load is reported";
  // The load's own message is removed, so the list checked below holds just what plan() reports.
  bars.clear();
  const auto before = groupWrites().size();
  // With a valid name in place, an empty-name check cannot be the reason for the refusal; what
  // remains is the parent that did not load.
  editor->setName("Anything");
  EXPECT_FALSE(editor->plan().has_value());
  EXPECT_EQ(bars, QStringList{Translations::instance().translate("error_load_group")});
  EXPECT_EQ(groupWrites().size(), before) << "nothing is sent";
  EXPECT_NE(view_->item("addGroupPopup"), nullptr) << "the sheet stays";
}

TEST_F(SettingsPages, AddedTagsCloseTheSheetOnlyWhenEveryRequestSucceeded) {
  // The fake refuses this one name and accepts the others, which gives a save that succeeds in
  // part.
  world->fake->refusedTagNames = {"Golf"};
  bool closed = false;
  AppPopup::openAddTagPopUp([&closed] { closed = true; }, false, std::nullopt);
  auto* sheet = controllerOf<AddTagController>("addTagPopup");
  ASSERT_NE(sheet, nullptr);
  // Untouched fields send nothing.
  EXPECT_FALSE(sheet->saveItems(false));
  // The sheet starts with one field, so two more make the three used below.
  sheet->addMore();
  sheet->addMore();
  const auto keys = [&] {
    QList<int> out;
    for (const auto& f : sheet->fields()) out << f.key;
    return out;
  };
  // Fields are addressed by key and not by position, as the rows move when a saved one leaves the
  // list. The keys are read once, after the three fields exist.
  const QList<int> k = keys();
  sheet->setText(k[0], "Chess");
  sheet->setText(k[1], "Golf");
  sheet->setText(k[2], "Tennis");
  view_->settle();
  view_->snapshot("relationship_add_tags_sheet");
  const auto before = sent("POST", "/tags/").size();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  // An accepted name takes its field away, so being down to one field shows that the two accepted
  // answers are in.
  ASSERT_TRUE(waitUntil([&] { return sheet->fields().size() == 1; }));
  EXPECT_EQ(sent("POST", "/tags/").size(), before + 3) << "three requests at once";
  EXPECT_FALSE(closed) << "one name was refused";
  EXPECT_EQ(sheet->fields()[0].text.value_or(""), "Golf") << "the refused name stays";
  world->fake->refusedTagNames.clear();
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  EXPECT_TRUE(waitUntil([&] { return closed; }));
  // The second save sends the remaining name alone: three requests before and one now make four,
  // so "Chess" and "Tennis" are not created twice.
  EXPECT_EQ(sent("POST", "/tags/").size(), before + 4);
}

// The tags page shows what the store holds as it opens, asking the service nothing; a pull through
// the list's header asks, and a deletion asks again only once the service confirmed it. The pull's
// header closes at once: the stored tags are already shown, and the service's answer follows.
TEST_F(SettingsPages, TheTagsPageShowsTheStoredTagsAndAsksTheServiceOnlyOnAPull) {
  // Added to the fake directly, so the service knows the tag and the local store does not; it can
  // reach the page only through a new request.
  world->fake->tags << Json{{"id", 880}, {"name", "Rowing"}};
  const auto asked = sent("GET", "/tags/").size();
  AppPopup::openTagsPage();
  auto* tags = controllerOf<TagsController>("tagsPage");
  ASSERT_NE(tags, nullptr);
  const auto hasRowing = [&] {
    for (const auto& t : tags->tags())
      if (t.id == 880) return true;
    return false;
  };
  // An empty list could also mean that the store has not answered yet, so the page must report
  // itself loaded before the missing tag says anything.
  ASSERT_TRUE(waitUntil([&] { return tags->loaded(); })) << "the stored tags are delivered";
  EXPECT_FALSE(hasRowing()) << "a tag only the service knows is not shown before a refresh";
  EXPECT_EQ(sent("GET", "/tags/").size(), asked) << "opening asks the service nothing";
  QQuickItem* scroller = view_->item("tagsScroller");
  ASSERT_NE(scroller, nullptr);
  QQuickItem* header = refreshHeader(scroller);
  ASSERT_NE(header, nullptr);
  // Holds back the answers to reads of this path until the gate is opened, which gives time to
  // look at the page while the request is under way.
  const auto held = world->fake->holdReads("/tags/");
  const auto& gate = held.gate;
  // The callback runs while the list is held down, the moment at which the header must invite the
  // member to let go.
  pullDown(*view_, scroller, 200,
           [&] { EXPECT_EQ(refreshHeaderText(scroller), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() == 1; })) << "the pull asks the service";
  // The gate is still closed here, so a height of zero can only mean that the header did not wait
  // for the answer.
  EXPECT_TRUE(waitUntil([&] {
    view_->settle();
    return header->height() == 0;
  })) << "the header waits for the service's answer";
  EXPECT_FALSE(hasRowing());
  // With the answer released, the tag arrives, and the count of one further request shows that a
  // pull asks once.
  gate->open();
  ASSERT_TRUE(waitUntil(hasRowing));
  EXPECT_EQ(sent("GET", "/tags/").size(), asked + 1);
  view_->settle();
  view_->snapshot("relationship_tags_page");
  world->fake->refuseTagDeletion = true;
  tags->deleteTag(880);
  // The snack bar marks the end of the refused deletion; checked earlier, the row would still be
  // there simply because nothing had happened yet.
  ASSERT_TRUE(waitUntil([&] { return !bars.isEmpty(); }));
  EXPECT_TRUE(hasRowing()) << "a refused deletion keeps the row";
  EXPECT_EQ(sent("GET", "/tags/").size(), asked + 1) << "a refused deletion asks nothing more";
  world->fake->refuseTagDeletion = false;
  tags->deleteTag(880);
  EXPECT_TRUE(waitUntil([&] { return !hasRowing(); }));
  // Two requests beyond the start: one from the pull and one after the confirmed deletion.
  EXPECT_TRUE(waitUntil([&] { return sent("GET", "/tags/").size() == asked + 2; }))
      << "a confirmed deletion asks for the service's list";
}

TEST_F(SettingsPages, TemplatesAreAddedEditedAndDeletedInTheStore) {
  NetworkingAppRouter::openTemplatesPage();
  auto* list = controllerOf<TemplatesController>("templatesPage");
  ASSERT_NE(list, nullptr);
  list->getTemplates();
  view_->settle();
  // Reads the templates through the use case and not from the page, so what was stored is checked
  // apart from what the list shows.
  const auto stored = [] { return runTask(getIt().get<GetUserTemplatesUseCase>()->call()); };
  // Reads the store anew at each call, which is what lets it be used inside waitUntil.
  const auto find = [&](const QString& title) -> std::optional<TemplateEntity> {
    for (const auto& t : stored())
      if (t.titleKey == title) return t;
    return std::nullopt;
  };

  // An empty value asks for a new template; a value holding an id opens the stored one.
  list->openTemplate(QVariant());
  auto* form = controllerOf<TemplateDetailsController>("templateDetailsPage");
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->existing());
  // The clock is fixed because the new template's id is taken from it: 1765000000000 comes back as
  // the id below and is then used to open, edit and look up the template.
  form->setNow([] { return qint64(1765000000000); });
  form->setTitleKey("Follow-up");
  form->setSubjectKey("After our call");
  form->setBodyKey("It was good to talk.");
  view_->settle();
  view_->snapshot("relationship_template_details");
  ASSERT_TRUE(view_->clickWhenPressable("templateDone"));
  ASSERT_TRUE(waitUntil([&] { return find("Follow-up").has_value(); }));
  EXPECT_EQ(find("Follow-up")->templateType, "custom");
  EXPECT_EQ(find("Follow-up")->id, 1765000000000);
  ASSERT_TRUE(waitUntil([&] { return list->getTemplate(1765000000000).has_value(); }))
      << "the list reloads after the form closes";
  // The form keeps its item name between openings, so it has to be gone before the next one is
  // looked for, or the old controller could be returned.
  ASSERT_TRUE(waitUntil([&] { return view_->item("templateDetailsPage") == nullptr; }));
  view_->settle();
  view_->snapshot("relationship_templates_page");

  // The id is wrapped as a qint64 explicitly, since it does not fit into 32 bits.
  list->openTemplate(QVariant(qint64(1765000000000)));
  form = controllerOf<TemplateDetailsController>("templateDetailsPage");
  ASSERT_TRUE(form && form->existing());
  EXPECT_EQ(form->subjectKey(), "After our call");
  form->setBodyKey("Talk soon.");
  ASSERT_TRUE(view_->clickWhenPressable("templateDone"));
  ASSERT_TRUE(
      waitUntil([&] { return find("Follow-up") && find("Follow-up")->body == "Talk soon."; }));
  EXPECT_EQ(find("Follow-up")->templateType, "custom") << "an edit keeps the type";

  ASSERT_TRUE(waitUntil([&] { return view_->item("templateDetailsPage") == nullptr; }));
  list->openTemplate(QVariant(qint64(1765000000000)));
  form = controllerOf<TemplateDetailsController>("templateDetailsPage");
  ASSERT_NE(form, nullptr);
  // The three dots only open the menu; its one entry removes the template.
  ASSERT_TRUE(view_->clickWhenPressable("templateMenuButton"));
  // The menu's rows are named after their translated text, so the name is built with the current
  // language and not written out in English.
  const QString entry = "popupMenuRow_" + Translations::instance().translate("delete");
  // The entry may exist before the menu is open, so both its presence and its visibility are
  // waited for.
  ASSERT_TRUE(waitUntil([&] { return view_->item(entry) && view_->item(entry)->isVisible(); }));
  // Opening the menu must not delete by itself; the template has to be in the store still when the
  // entry is tapped.
  EXPECT_TRUE(find("Follow-up").has_value());
  view_->settle();
  view_->snapshot("relationship_template_menu");
  ASSERT_TRUE(view_->clickWhenPressable(entry));
  EXPECT_TRUE(waitUntil([&] { return !find("Follow-up").has_value(); }));
  EXPECT_TRUE(waitUntil([&] { return !list->getTemplate(1765000000000).has_value(); }));

  // A template gone from the list says so and opens nothing.
  list->openTemplate(QVariant(qint64(42)));
  EXPECT_EQ(bars.last(), Translations::instance().translate("not_found"));
}

TEST_F(SettingsPages, NotificationsFilterByTypeAndAReminderOpensItsContact) {
  const auto member = appUserController().memberUserId();
  detachLogged(appUserController().syncAppUser(), "test");
  appUserController().streamCurrentUser();
  // The notifications below are addressed to the member by id, so the id has to be known before
  // they can be built.
  ASSERT_TRUE(waitUntil([] { return appUserController().memberUserId().has_value(); }));
  const std::string user = std::to_string(*appUserController().memberUserId());
  (void)member;
  // The page groups by the real current day, unlike assignNotifications, which is given its date,
  // so this notification has to be stamped with the running clock to land under "today".
  const QString today = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
  // The first notification names two contacts, 101 and 102, so the test can tell which one is
  // opened. The second has a type that the program does not know and a date long past, which gives
  // a second group.
  world->fake->notifications = {
      Json{{"id", 61},
           {"title", "Call Maria"},
           {"body", "It has been a month"},
           {"user", user},
           {"updated_at", today.toStdString()},
           {"data", {{"type", "remind_contact"}, {"contact_ids", {101, 102}}}}},
      Json{{"id", 62},
           {"title", "New contact"},
           {"body", "Ion joined"},
           {"user", user},
           {"updated_at", "2025-01-05T10:00:00Z"},
           {"data", {{"type", "something_new"}}}}};
  AppPopup::openNotificationsPage();
  auto* page = controllerOf<NotificationsController>("notificationsPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->shownGroups().size() == 2; }));
  view_->settle();
  view_->snapshot("relationship_notifications_page");
  EXPECT_EQ(page->shownGroups()[0].title, "today");
  EXPECT_EQ(page->shownGroups()[1].title, "5/1/2025");
  EXPECT_EQ(page->shownGroups()[1].notifications[0].type, NotificationType::addContact)
      << "an unknown type counts as an added contact";
  // A row's time of day is written as the app's language (English here) writes hours and
  // minutes, whatever the process's own locale (here the bare C locale, which writes seconds).
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // The default locale is changed for the whole process, so the old one is kept and a guard
  // restores it even if an assertion ends the test early.
  const QLocale before = QLocale();
  QLocale::setDefault(QLocale::c());
  const auto putBack = qScopeGuard([before] { QLocale::setDefault(before); });
  // The expected time is converted from UTC to the machine's zone in the same way as a member
  // would see it, so the test does not depend on the zone.
  const QTime at = QDateTime::fromString("2025-01-05T10:00:00Z", Qt::ISODate).toLocalTime().time();
  const QString time = page->groupRows()[1].toMap()["rows"].toList()[0].toMap()["time"].toString();
  EXPECT_EQ(time, english.toString(at, QLocale::ShortFormat));
  EXPECT_TRUE(time.endsWith("AM") || time.endsWith("PM")) << time.toStdString();

  struct Tap {
    int filter;
    QList<bool> selected;
    int groups;
  };
  // The taps build on one another, so their order counts. Reminders alone leave one group; adding
  // contacts shows both; the same tap again takes contacts away. Taking away the last filter falls
  // back to the first chip, which stands for no filter. Sharing then matches nothing, and tapping
  // the first chip brings both groups back.
  const Tap taps[] = {{int(NotificationType::remindContact), {false, false, true, false, false}, 1},
                      {int(NotificationType::addContact), {false, true, true, false, false}, 2},
                      {int(NotificationType::addContact), {false, false, true, false, false}, 1},
                      {int(NotificationType::remindContact), {true, false, false, false, false}, 2},
                      {int(NotificationType::shareContact), {false, false, false, false, true}, 0},
                      {int(NotificationType::none), {true, false, false, false, false}, 2}};
  // The filter chips stay the items they were while their marks change.
  const QPointer<QQuickItem> chip = view_->item("notificationFilter2");
  // The guarded pointer turns null if the item is destroyed, so comparing it after the taps shows
  // that the chip was kept and not replaced by a new one of the same name.
  ASSERT_TRUE(chip);
  for (const auto& t : taps) {
    page->tapFilter(t.filter);
    QList<bool> selected;
    for (const auto& f : page->filters()) selected << f.toMap().value("selected").toBool();
    EXPECT_EQ(selected, t.selected) << "after tapping " << t.filter;
    EXPECT_EQ(page->shownGroups().size(), t.groups);
    // The empty state must be true exactly when no group is left, as with the filter for shared
    // contacts.
    EXPECT_EQ(page->empty(), t.groups == 0);
  }
  view_->settle();
  EXPECT_EQ(view_->item("notificationFilter2"), chip.data());
  page->tapFilter(int(NotificationType::shareContact));
  view_->settle();
  view_->snapshot("relationship_notifications_empty_filter");
  // The filter is lifted because openNotification takes positions in the shown groups; with the
  // sharing filter on there would be no group to point at.
  page->tapFilter(int(NotificationType::none));

  QList<SheetRequest> shown;
  AppPopup::setPresenter([&shown](const SheetRequest& r) { shown << r; });
  page->openNotification(1, 0);
  EXPECT_TRUE(shown.isEmpty()) << "only reminders open a contact";
  page->openNotification(0, 0);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].contentUrl, AppPopup::contentUrl("RelationshipPage"));
  // The reminder lists 101 and 102, and the page opens on the first of them.
  EXPECT_EQ(shown[0].contentProperties.value("contactId").toLongLong(), 101);
}

TEST_F(SettingsPages, ThePermissionTogglesShowWhatTheAnswerGave) {
  QTemporaryDir dir;
  const QString vcf = dir.filePath("book.vcf");
  QFile file(vcf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Pop\r\nN:Pop;Ana;;;\r\nTEL:+40700000001\r\n"
      "END:VCARD\r\n");
  file.close();
  // The address book is shared by the process, so a file chosen by an earlier test is dropped
  // before the page reads the state.
  AddressBook::instance().forget();
  QString answer;
  int asked = 0;
  // Stands in for the file dialog. The answer is captured by reference, so the test changes what
  // is picked between presses, and an empty answer stands for a cancelled dialog. The picker is
  // static and refers to locals, so it is removed at the end.
  PermissionsController::setFilePicker([&answer, &asked] {
    ++asked;
    return answer;
  });
  AppPopup::openPermissionsPage();
  auto* page = controllerOf<PermissionsController>("permissionPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->permissionToggles().size() == 2; }));
  // Gives the controller's values in row order, notifications first and contacts second; the drawn
  // switches are read separately, since either could be wrong while the other is right.
  const auto values = [&] {
    QList<bool> out;
    for (const auto& t : page->permissionToggles()) out << t.toMap().value("value").toBool();
    return out;
  };
  EXPECT_EQ(values(), (QList<bool>{true, false}));
  // The switches show the statuses: notifications on, contacts off.
  const auto switchOn = [&](int row) {
    return below(view_->item(QStringLiteral("optionToggle%1").arg(row)), "optionToggleSwitch")
        ->property("checked")
        .toBool();
  };
  // Waiting for the first switch makes sure the rows show their statuses; the second being off
  // would otherwise also hold for a row not yet filled in.
  ASSERT_TRUE(waitUntil([&] { return switchOn(0); }));
  EXPECT_FALSE(switchOn(1));
  view_->snapshot("relationship_permissions_page");

  // The contacts switch pressed as a person does, once its last tap's burst is over (taps in a
  // burst count once); the switch then shows the answer.
  const auto press = [&] {
    QQuickItem* tap = below(view_->item(QStringLiteral("optionToggle1")), "optionToggleTap");
    return waitUntil([&] { return !tap->property("windowOpen").toBool(); }) && view_->click(tap);
  };
  // A cancelled choice leaves the toggle off.
  ASSERT_TRUE(press());
  // The counter shows that the dialog was asked for, so the unchanged values after it are the
  // result of the cancelled choice and not of a press that went unnoticed.
  ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
  EXPECT_EQ(values(), (QList<bool>{true, false}));
  EXPECT_TRUE(waitUntil([&] { return !switchOn(1); })) << "a cancelled choice shows access";
  answer = vcf;
  ASSERT_TRUE(press());
  ASSERT_TRUE(waitUntil([&] { return values() == QList<bool>{true, true}; }));
  EXPECT_TRUE(AddressBook::instance().isGranted());
  EXPECT_TRUE(waitUntil([&] { return switchOn(1); }));
  // On: withdrawing forgets the file, and the switch goes off.
  ASSERT_TRUE(press());
  ASSERT_TRUE(waitUntil([&] { return values() == QList<bool>{true, false}; }));
  EXPECT_FALSE(AddressBook::instance().isGranted());
  EXPECT_TRUE(waitUntil([&] { return !switchOn(1); })) << "a withdrawn file still shows access";
  // The two requests are the cancelled choice and the successful one; the third press withdrew the
  // file without opening a dialog.
  EXPECT_EQ(asked, 2) << "withdrawing asks for no file";
  PermissionsController::setFilePicker({});
}

// The network's address-book people follow the file: chosen, they join "All contacts"; replaced by
// another file, its people take their place; withdrawn, they leave.
TEST_F(SettingsPages, TheAddressBooksPeopleFollowTheFile) {
  QTemporaryDir dir;
  // Writes a file with one card per person and returns its path. The file is closed when the
  // helper returns, so its content is on disk before anything reads it.
  const auto book = [&](const char* name,
                        const QList<std::pair<const char*, const char*>>& people) {
    QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const auto& [fn, tel] : people)
      file.write(QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nTEL:%2\r\nEND:VCARD\r\n")
                     .arg(fn, tel)
                     .toUtf8());
    return path;
  };
  const QString first =
      book("first.vcf", {{"Ana Pop", "+40700000001"}, {"Dan Ilie", "+40700000002"}});
  const QString second = book("second.vcf", {{"Eva Radu", "+40700000003"}});
  const auto names = addressBookNames;
  // Starts from no chosen file, since each call to handlePermission below turns the state over and
  // the sequence depends on where it begins.
  AddressBook::instance().forget();
  QString answer = first;
  PermissionsController::setFilePicker([&answer] { return answer; });
  AppPopup::openPermissionsPage();
  auto* page = controllerOf<PermissionsController>("permissionPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->permissionToggles().size() == 2; }));
  // The contacts permission's number is taken from the row itself, so the test keeps working if
  // the enumeration is renumbered.
  const int contacts = page->permissionToggles()[1].toMap().value("type").toInt();
  contactsController().streamContacts();

  // One call serves both ways: without a file it asks the picker and takes the file, with a file
  // it withdraws it. The state reached by one call decides what the next one does, so the waits in
  // between cannot be left out.
  page->handlePermission(contacts);  // chosen
  ASSERT_TRUE(waitUntil([&] {
    return names() == QStringList{"Ana Pop", "Dan Ilie"};
  })) << names().join(", ").toStdString();
  page->handlePermission(contacts);  // withdrawn
  ASSERT_TRUE(waitUntil([&] { return names().isEmpty(); })) << names().join(", ").toStdString();
  // Changed while no file is chosen, so the next call picks the second file; Ana and Dan must not
  // reappear beside Eva.
  answer = second;
  page->handlePermission(contacts);  // another file
  ASSERT_TRUE(waitUntil([&] { return names() == QStringList{"Eva Radu"}; }))
      << names().join(", ").toStdString();
  // The same file changed on disk is read again at the next sync.
  QFile::remove(second);
  book("second.vcf", {{"Eva Radu", "+40700000003"}, {"Ion Stan", "+40700000004"}});
  QFile touched(second);
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  // The rewritten file could carry nearly the same time as the first one, so its modification time
  // is moved a minute ahead to make the change certain to be noticed.
  touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  touched.close();
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] {
    return names() == QStringList{"Eva Radu", "Ion Stan"};
  })) << names().join(", ").toStdString();
  // Withdrawn at the end, so that no address-book people remain in the shared contacts for the
  // tests that follow.
  page->handlePermission(contacts);
  ASSERT_TRUE(waitUntil([&] { return names().isEmpty(); }));
  PermissionsController::setFilePicker({});
}

// A chosen file that stops parsing keeps the people stored from it and says so once; mended, the
// people follow it again. A broken file offered when choosing says the same, in the member's
// language.
TEST_F(SettingsPages, ABrokenAddressBookKeepsItsPeopleUntilItReadsAgain) {
  QTemporaryDir dir;
  const QString path = dir.filePath("people.vcf");
  // Counts the versions written, and so moves the modification time on by a minute with each: the
  // first is 60 seconds ahead, the second 120. Versions written within the same second thus still
  // differ.
  int writes = 0;
  const auto write = [&](const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    // Each version of the file is a change the next sync sees.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(60 * ++writes),
                     QFileDevice::FileModificationTime);
  };
  const auto card = [](const char* fn, const char* tel) {
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nTEL:%2\r\nEND:VCARD\r\n")
        .arg(fn, tel)
        .toUtf8();
  };
  const auto names = addressBookNames;
  // This local list takes the place of the fixture's for the rest of the test and receives errors
  // alone, so other messages do not disturb the exact comparisons.
  QStringList bars;
  AppRouter::setPresenter([&bars](const AppRouter::SnackBar& bar) {
    if (bar.isError) bars << bar.title;
  });
  const QString unreadable = Translations::instance().translate("address_book_unreadable");
  // If the lookup gave back the key itself, the checks below would compare keys and say nothing
  // about the member's language.
  ASSERT_NE(unreadable, "address_book_unreadable");
  AddressBook::instance().forget();
  contactsController().streamContacts();

  // A broken file offered at the choice is refused with the message, not the parser's reason.
  write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Pop\r\n");
  // The picker is set on the address book directly, as this test asks for access without opening
  // the permissions page.
  AddressBook::setFilePicker([&path] { return QString(path); });
  // Runs the coroutine to its end, so both the refusal and its message are there when the next
  // line looks. The card has no closing line, which is what breaks the file.
  EXPECT_FALSE(QCoro::waitFor(AddressBook::instance().requestAccess()));
  EXPECT_EQ(bars, QStringList{unreadable});
  bars.clear();

  write(card("Ana Pop", "+40700000001") + card("Dan Ilie", "+40700000002"));
  // The choice after the refused one succeeds with a whole file, so a refusal does not block later
  // attempts.
  ASSERT_TRUE(QCoro::waitFor(AddressBook::instance().requestAccess()));
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] {
    return names() == QStringList{"Ana Pop", "Dan Ilie"};
  })) << names().join(", ").toStdString();

  // Broken: the people stay, and the member is told once however often the lists sync.
  write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Pop\r\n");
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] { return !bars.isEmpty(); }));
  EXPECT_EQ(bars, QStringList{unreadable});
  contactsController().syncContacts();
  bool synced = false;
  // The callback reports when this synchronisation has finished. Without it, the single message
  // could merely mean that a second one had not come yet.
  contactsController().syncContacts(false, [&synced] { synced = true; });
  ASSERT_TRUE(waitUntil([&] { return synced; }));
  EXPECT_EQ(names(), (QStringList{"Ana Pop", "Dan Ilie"}));
  EXPECT_EQ(bars, QStringList{unreadable}) << "said once";

  // Mended: the people follow the file.
  write(card("Eva Radu", "+40700000003"));
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] { return names() == QStringList{"Eva Radu"}; }))
      << names().join(", ").toStdString();
  // Reading the file again brings no further message, so the list still holds the one from the
  // broken version.
  EXPECT_EQ(bars, QStringList{unreadable});

  // The presenter and the picker refer to locals of this test and are removed before those go out
  // of scope. Forgetting the file and synchronising then clears its people from the shared
  // contacts.
  AppRouter::setPresenter({});
  AddressBook::setFilePicker({});
  AddressBook::instance().forget();
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] { return names().isEmpty(); })) << "withdrawn, the people leave";
}

// A chosen file that has gone keeps its people (it may come back), and the privacy switch still
// shows it chosen: turning it off withdraws the file, and its people leave without the member
// being asked for another file.
TEST_F(SettingsPages, AGoneAddressBookShowsChosenAndCanBeWithdrawn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("people.vcf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Pop\r\nTEL:+40700000001\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dan Ilie\r\nTEL:+40700000002\r\nEND:VCARD\r\n");
  file.close();
  const auto names = addressBookNames;
  // Messages are dropped here; this test is about the people and the switch, and not about what is
  // said when the file is missing.
  AppRouter::setPresenter([](const AppRouter::SnackBar&) {});
  AddressBook::instance().forget();
  int asked = 0;
  // Counts how often a file is asked for. The access requested below is the first and must remain
  // the only one, although the switch is pressed later.
  PermissionsController::setFilePicker([&] {
    ++asked;
    return QString(path);
  });
  ASSERT_TRUE(QCoro::waitFor(AddressBook::instance().requestAccess()));
  contactsController().streamContacts();
  contactsController().syncContacts();
  ASSERT_TRUE(waitUntil([&] {
    return names() == QStringList{"Ana Pop", "Dan Ilie"};
  })) << names().join(", ").toStdString();

  ASSERT_TRUE(QFile::remove(path));
  // The people are expected to stay, which is also how things look before the synchronisation has
  // run, so its end is awaited before the names are read.
  bool synced = false;
  contactsController().syncContacts(false, [&synced] { synced = true; });
  ASSERT_TRUE(waitUntil([&] { return synced; }));
  EXPECT_EQ(names(), (QStringList{"Ana Pop", "Dan Ilie"})) << "a gone file keeps its people";

  AppPopup::openPermissionsPage();
  auto* page = controllerOf<PermissionsController>("permissionPage");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return page->permissionToggles().size() == 2; }));
  QQuickItem* toggle = view_->item(QStringLiteral("optionToggle1"));
  ASSERT_NE(toggle, nullptr);
  const auto switchOn = [&] {
    return below(toggle, "optionToggleSwitch")->property("checked").toBool();
  };
  // The switch follows whether a file was chosen, not whether it can be read at this moment; shown
  // as off, a press would ask for a new file instead of withdrawing the old one.
  ASSERT_TRUE(waitUntil(switchOn)) << "a gone file is shown as no file";
  QQuickItem* tap = below(toggle, "optionToggleTap");
  // Taps within one burst count once, so the press waits until the burst window is closed.
  ASSERT_TRUE(waitUntil([&] { return !tap->property("windowOpen").toBool(); }));
  ASSERT_TRUE(view_->click(tap));
  ASSERT_TRUE(waitUntil([&] { return names().isEmpty(); })) << names().join(", ").toStdString();
  EXPECT_TRUE(waitUntil([&] { return !switchOn(); }));
  // Chosen is a separate state from having readable people: it held while the file was missing and
  // ends only with the withdrawal.
  EXPECT_FALSE(AddressBook::instance().isChosen());
  EXPECT_EQ(asked, 1) << "withdrawing asks for no file";
  PermissionsController::setFilePicker({});
  AppRouter::setPresenter({});
}

// Pulled through its header, the groups sheet synchronises the groups with the service again. The
// stored groups stay shown meanwhile, so the header closes at once, before the answer is in.
TEST_F(SettingsPages, TheGroupsSheetsPullSynchronisesTheGroupsAndClosesAtOnce) {
  groupController().initItem(true);
  AppPopup::openGroupPage([] {});
  auto* groups = controllerOf<GroupsPageModel>("groupPage");
  ASSERT_NE(groups, nullptr);
  ASSERT_TRUE(waitUntil([&] { return groups->loaded() && !groups->groups().isEmpty(); }));
  // Noted before the pull, so the list can be compared while the answer is still held back.
  const qsizetype shown = groups->groups().size();
  QQuickItem* scroller = view_->item("groupScroller");
  ASSERT_NE(scroller, nullptr);
  QQuickItem* header = refreshHeader(scroller);
  ASSERT_NE(header, nullptr);
  const auto held = world->fake->holdReads("/groups/");
  const auto& gate = held.gate;
  pullDown(*view_, scroller, 200,
           [&] { EXPECT_EQ(refreshHeaderText(scroller), ::tr("release_ready")); });
  // At least one held read is enough here, since this check needs to know that the service was
  // asked and not how many reads the synchronisation makes.
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() > 0; })) << "the pull asks the service";
  EXPECT_TRUE(waitUntil([&] {
    view_->settle();
    return header->height() == 0;
  })) << "the header waits for the service's answer";
  // The gate has not been opened, so what is shown now can come only from the store; a list
  // emptied by the pull would be seen here.
  EXPECT_EQ(groups->groups().size(), shown) << "the stored groups stay shown";
}

TEST_F(SettingsPages, TheGroupsSheetListsTheGroupsAndItsActionsReachTheEditorAndTheService) {
  groupController().initItem(true);
  bool closed = false;
  AppPopup::openGroupPage([&closed] { closed = true; });
  auto* groups = controllerOf<GroupsPageModel>("groupPage");
  ASSERT_NE(groups, nullptr);
  // The cards are numbered by their place in the list, so the place is looked up from the group's
  // id; -1 means that the group is not shown yet.
  const auto indexOf = [&](qint64 id) {
    const QVariantList rows = groups->groups();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].toMap().value("id").toLongLong() == id) return i;
    return -1;
  };
  ASSERT_TRUE(waitUntil([&] { return groups->loaded() && indexOf(11) >= 0; }));
  // Used in the names of the card's buttons below: at place 2, for example, they would be
  // "groupExpand2" and "addSubgroup2".
  const int six = indexOf(11);
  view_->settle();
  // A card opening leaves the other cards the items they were.
  const QPointer<QQuickItem> five = view_->item(QStringLiteral("groupCard%1").arg(indexOf(10)));
  ASSERT_TRUE(five);
  // The cards come in as the groups arrive; the member taps one once it is all there.
  ASSERT_TRUE(waitUntil([&] { return rowsAtRest(view_->item("groupCards")); }));
  ASSERT_TRUE(view_->clickWhenPressable(QStringLiteral("groupExpand%1").arg(six)));
  // The state in the model changes first and the card's movement follows, so both are waited for
  // in turn.
  ASSERT_TRUE(waitUntil([&] { return groups->groups()[six].toMap().value("expanded").toBool(); }));
  // The opened card slides to its new height; the member reaches into it once it stands open.
  ASSERT_TRUE(waitUntil([&] { return rowsAtRest(view_->item("groupCards")); }));
  view_->settle();
  // The neighbouring card must be the very same item as before; a list rebuilt on opening would
  // show a new one under this name.
  EXPECT_EQ(view_->item(QStringLiteral("groupCard%1").arg(indexOf(10))), five.data());
  // The sheet's own toolbar is its only header: the frame draws no empty toolbar row above it.
  QQuickItem* frameToolbar = view_->item("sheetToolbar");
  ASSERT_NE(frameToolbar, nullptr);
  EXPECT_FALSE(frameToolbar->isVisible());
  QQuickItem* ownToolbar = view_->item("groupPageToolbar");
  ASSERT_NE(ownToolbar, nullptr);
  // In the frame's column: under its handle (5, drawn outside the desktop dialog) and the gap
  // above the body (16) only.
  QQuickItem* frameColumn = frameToolbar->parentItem();
  const qreal handle = view_->item("sheetHandle")->isVisible() ? 5 : 0;
  // The offset is 5 + 16 = 21 with the handle drawn and 16 without it. An empty toolbar row in
  // between would push the page's own toolbar further down.
  EXPECT_EQ(ownToolbar->mapToItem(frameColumn, QPointF(0, 0)).y(), handle + 16);
  view_->snapshot("relationship_groups_sheet");

  // A card's add-subgroup button opens the editor on that group, its subgroups renamable.
  ASSERT_TRUE(view_->clickWhenPressable(QStringLiteral("addSubgroup%1").arg(six)));
  auto* editor = controllerOf<AddGroupController>("addGroupPopup");
  ASSERT_NE(editor, nullptr);
  // The editor opened from the card shows the group's own name, which tells that the button passed
  // on group 11 and not a new, empty one.
  EXPECT_EQ(editor->name(), "Six");
  EXPECT_EQ(editor->visibility(), "private") << "the group's own side, not forced to public";
  ASSERT_FALSE(editor->subgroupFields().isEmpty());
  EXPECT_TRUE(editor->subgroupFields()[0].enabled);
  AppRouter::back();
  // The editor lies over the groups sheet, so it has to be gone before the buttons underneath can
  // be pressed.
  ASSERT_TRUE(waitUntil([&] { return view_->item("addGroupPopup") == nullptr; }));

  // A subgroup's remove icon deletes it at once.
  const auto deletes = sent("DELETE", "/groups/12/").size();
  ASSERT_TRUE(waitUntil([&] { return rowsAtRest(view_->item("groupCards")); }));
  // The name holds the card's place and then the subgroup's place within it, so this is the first
  // subgroup of group 11. Its id is 12, as the path of the request shows.
  ASSERT_TRUE(view_->clickWhenPressable(QStringLiteral("removeSubgroup%1_0").arg(six)));
  EXPECT_TRUE(waitUntil([&] { return sent("DELETE", "/groups/12/").size() > deletes; }));

  // The back arrow tells the opener before the sheet closes.
  // (The page's own toolbar: the sheet's header around it has no back arrow.)
  QQuickItem* pageToolbar = view_->item("groupPageToolbar");
  ASSERT_NE(pageToolbar, nullptr);
  QQuickItem* back = pageToolbar->findChild<QQuickItem*>("toolbarBack");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(view_->click(back));
  // Checked straight after the click, with no wait, because the opener has to hear before the
  // sheet goes; the sheet's disappearance is waited for afterwards.
  EXPECT_TRUE(closed);
  EXPECT_TRUE(waitUntil([&] { return view_->item("groupPage") == nullptr; }));
}

TEST_F(SettingsPages, TheLanguageSheetOpensOnTheShownLanguageAndChangesTheWholeApp) {
  QList<EventViewModel> events;
  auto listening = rootPersistentController().eventBus.stream().listen(
      [&events](const EventViewModel& e) { events << e; });
  AppPopup::openChangeLanguagePage();
  ASSERT_TRUE(waitUntil([&] { return view_->item("changeLanguagePage") != nullptr; }));
  view_->settle();
  // The sheet marks the language in use when it opens, so saving without a choice would not switch
  // to another one.
  EXPECT_EQ(view_->property("changeLanguagePage", "selectedCode").toString(),
            Translations::instance().language());
  view_->snapshot("relationship_language_sheet");
  ASSERT_TRUE(view_->clickWhenPressable("languageCard_ro"));
  ASSERT_TRUE(view_->clickWhenPressable("sheetSave"));
  // The choice reaches the shell as an event carrying the language code, and that event is what
  // this test waits for.
  ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
  EXPECT_EQ(events.last().tag, "changeLanguage");
  EXPECT_EQ(events.last().payload.toString(), "ro");
  // The handler writes into a list of this test, so the subscription has to end with it.
  listening.cancel();
}

TEST_F(SettingsPages, TheContactMenusConnectionsRowOpensTheGraphThatUnfoldsOnATap) {
  // A fixed seed gives the same layout on each run, which the snapshots need. It is static, so it
  // is taken back at the end.
  MapConnectionsController::setSeed(5);
  // Contact 102 links to three others, and each of them links back. That makes six links for three
  // pairs, while the graph is expected to hold three edges.
  world->fake->connections[102] = {
      Json{{"id", 102}, {"name", "Ion Rusu"}, {"type", "contact"}, {"links", {101, 55, 56}}},
      Json{{"id", 101}, {"name", "Maria Popescu"}, {"type", "contact"}, {"links", {102}}},
      Json{{"id", 55}, {"name", "Northwind lead"}, {"type", "lead"}, {"links", {102}}},
      Json{{"id", 56}, {"name", "Harbour deal"}, {"type", "opportunity"}, {"links", {102}}}};
  MethodUtils().run(int(MenuItemType::internalRelationships), QVariant(qint64(102)), {}, {}, {},
                    nullptr);
  auto* graph = controllerOf<MapConnectionsController>("mapConnectionsPage");
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !graph->loading(); }));
  view_->settle();
  ASSERT_TRUE(view_->item("graphNode102"));
  // The neighbour already has an item, but it stays hidden until the node in the middle is tapped;
  // unfolding makes it visible.
  EXPECT_FALSE(view_->item("graphNode55")->isVisible());
  view_->snapshot("relationship_connections_graph");
  ASSERT_TRUE(view_->clickWhenPressable("graphNode102"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("graphNode55")->isVisible(); }));
  EXPECT_EQ(graph->edges().size(), 3);
  view_->settle();
  view_->snapshot("relationship_connections_graph_unfolded");
  MapConnectionsController::setSeed(std::nullopt);
  world->fake->connections.clear();
}

TEST_F(SettingsPages, TheBirthdayFieldOpensTheDayPickerWhoseDayBecomesTheBirthday) {
  AppPopup::openAddEditContactWidgetPopUp(std::nullopt, 0, true, true, {});
  auto* sheet = controllerOf<AddContactController>("addContactPage");
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  // The fields are read and pressed below, so the form must have finished loading before the test
  // touches them.
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  view_->settle();
  // A form without the field gives "<missing>" instead of an empty text, so the last check cannot
  // pass because the birthday field has gone.
  const auto birthdayText = [form] {
    for (const auto& f : form->detailFields())
      if (f.toMap().value("keyId") == "birthday") return f.toMap().value("text").toString();
    return QStringLiteral("<missing>");
  };
  // Empty when the picker opened from the field and closed with `answer`; else the step that
  // failed.
  const auto pick = [&](const std::optional<DateRange>& answer) -> std::string {
    QQuickItem* field = view_->item("contactField_birthday");
    if (!field) return "no birthday field";
    QQuickItem* layer = field->findChild<QQuickItem*>("editTextPressLayer");
    if (!layer) return "no press layer";
    // Pressed as a screen reader presses it (the field may lie below the sheet's fold), at a
    // person's pace: presses while the burst of the last one is open count as that one.
    if (!waitUntil([layer] { return !layer->property("windowOpen").toBool(); }))
      return "the last press's burst stays open";
    if (!QMetaObject::invokeMethod(layer, "press")) return "the field cannot be pressed";
    if (!waitUntil([&] { return view_->item("dateSheet") != nullptr; })) return "no day picker";
    view_->settle();
    // Closes the picker with an answer, as its own buttons would: a map for a chosen range, or an
    // empty value for a dismissed sheet.
    AppRouter::back(answer ? QVariant(DateSheetModel::toMap(*answer)) : QVariant());
    if (!waitUntil([&] { return view_->item("dateSheet") == nullptr; })) return "still open";
    return {};
  };
  // The picker works with ranges, so a single day is one whose start and end are the same.
  // Comparing with an empty string makes a failure print the name of the step that went wrong.
  ASSERT_EQ(pick(DateRange{QDate(1990, 2, 3), QDate(1990, 2, 3)}), "");
  ASSERT_TRUE(waitUntil([&] { return birthdayText() == "1990-02-03"; }))
      << birthdayText().toStdString();
  // Dismissed: the day stays; cleared: no birthday.
  ASSERT_EQ(pick(std::nullopt), "");
  settleQueuedCalls();  // the closed picker's answer has been taken
  EXPECT_EQ(birthdayText(), "1990-02-03");
  // A range without dates is an answer and clears the birthday, while the missing answer before it
  // left the day as it was; the two must not be treated alike.
  ASSERT_EQ(pick(DateRange{}), "");
  EXPECT_TRUE(waitUntil([&] { return birthdayText().isEmpty(); }));
}
