// The contacts screens offscreen against the fake relationship service over TLS, as a member
// would use them: the contacts tab with its search hits and reset, the add-contact sheet's two
// steps, the form's server field errors, the own profile, and the photo's preparation.
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/translations.h"
#include "networking_screen_fixture.h"
#include "relationship/address_book.h"
#include "relationship/contacts/add_contact_controller.h"
#include "relationship/contacts/contacts_page_controller.h"
#include "relationship/contacts/networking_deep_link_routing.h"
#include "relationship/contacts/picture_picker.h"
#include "relationship/controllers/nomenclature_controller.h"
#include "relationship/networking_module.h"
#include "relationship/pages/custom_reminder_controller.h"
#include "relationship/pages/home_controller.h"
#include "relationship/routing/app_popup.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/routing/app_popup.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "animated_rows.h"
#include "support/async.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/top_row.h"

using namespace networking;

namespace {

class ContactsScreens : public NetworkingScreenTest {
protected:
  void SetUp() override {
    NetworkingScreenTest::SetUp();
    world->fake->failStatus.reset();
    world->fake->failBody = Json{{"detail", "refused"}};
    AppPopup::setPresenter([this](const SheetRequest& r) { shown.append(r); });
    member = world->fake->currentUser;
    // The search is shared with the other tests of this program: each starts with none shown.
    searchContactsController().resetFiler();
    contactsController().setHeaderViewItem(false);
  }
  void TearDown() override {
    AppPopup::setPresenter({});
    world->fake->detailsGate.reset();
    // The member and the tutorial flags are shared with the other tests of this program.
    world->fake->currentUser = member;
    ASSERT_TRUE(waitUntil([] {
      const auto pending = rootPersistentController().pendingIds();
      return !pending.contains("createRelationship") && !pending.contains("updateContact") &&
             !pending.contains("searchContacts");
    }));
    QCoreApplication::processEvents();
    runTask(getIt().get<SetTutorialsPassedUseCase>()->call(OnboardingStateEntity{"17"}), 20000);
    nomenclatureController().getTutorialState();
    world->fake->failStatus.reset();
    NetworkingScreenTest::TearDown();
  }
  QmlView& load(const QString& page, const QVariantMap& properties = {}) {
    view = QmlView::fromUrl(QUrl(AppPopup::contentUrl(page)), properties, engine.get());
    EXPECT_TRUE(view && view->root());
    view->window()->resize(520, 760);
    view->root()->setProperty("width", 520);
    view->root()->setProperty("height", 760);
    view->show();
    view->settle();
    return *view;
  }
  // The contacts tab as a person reaches it: the main page the program registered, once its start
  // has run, and then its contacts tab pressed in the bottom bar. The tab's controller.
  ContactsPageController* openContactsTab() {
    registerNetworkingQml();
    view = openRegisteredPage("MainPage", {}, engine.get());
    if (!view || !view->root()) {
      ADD_FAILURE() << "no main page";
      return nullptr;
    }
    view->window()->resize(520, 760);
    view->root()->setProperty("width", 520);
    view->root()->setProperty("height", 760);
    view->show();
    auto* main = view->root()->property("controller").value<MainPageController*>();
    EXPECT_TRUE(main && waitUntil([&] { return main->steps().contains("reminders"); }));
    view->settle();
    EXPECT_TRUE(view->click("bottomNavTab1"));
    view->settle();
    QQuickItem* tab = view->item("networkingContactsTab");
    EXPECT_TRUE(tab && tab->isVisible()) << "the contacts tab is not shown";
    return tab ? tab->property("controller").value<ContactsPageController*>() : nullptr;
  }
  // A member who has not passed the contacts tour sees it start by itself; this skips it.
  bool skipTheTour() {
    QObject* tour = view ? view->find("contactsCoachMarks") : nullptr;
    if (!tour || !waitUntil([&] { return tour->property("running").toBool(); })) return false;
    QMetaObject::invokeMethod(tour, "skip");
    return true;
  }
  // A small grey JPEG in the test's folder, as the picture picker would hand it over; empty when
  // it cannot be written.
  QString grayPhoto(const QString& name) {
    const QString path = settingsDir.filePath(name);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image.save(path, "JPG") ? path : QString();
  }
  // Opens the add-contact sheet the way `open` does and loads its content.
  AddContactController* openSheet(const std::function<void()>& open) {
    shown.clear();
    open();
    EXPECT_EQ(shown.size(), 1);
    if (shown.isEmpty()) return nullptr;
    // Taken now: a page another sheet opens later may be shown while this one loads.
    const SheetRequest request = shown.last();
    EXPECT_TRUE(request.contentUrl.endsWith("AddContactPage.qml"));
    load(request.contentUrl, request.contentProperties);
    return qobject_cast<AddContactController*>(
        request.contentProperties.value("controller").value<QObject*>());
  }
  // The service's contact `id` gets a weekly series, as the repetition sheet would store it.
  void giveWeeklySeries(qint64 id, int reminderId) {
    for (auto& c : world->fake->contacts)
      if (c["id"] == id)
        c["reminders"] =
            Json::array({Json{{"id", reminderId},
                              {"contact", id},
                              {"datetime_start", "2099-02-01T10:00:00Z"},
                              {"status", "active"},
                              {"repetition_rule", {{"FREQ", "WEEKLY"}, {"INTERVAL", 1}}}}});
  }
  // What the repetition sheet does when the member saves a weekly series from the step's field:
  // the service holds the series, and the sheet hands it back to the field.
  void saveWeeklySeriesFromTheField(AddRelationshipController* step, qint64 id, int reminderId) {
    giveWeeklySeries(id, reminderId);
    const auto opened = shown.size();
    step->chooseRecurrence();
    ASSERT_EQ(shown.size(), opened + 1);
    ASSERT_TRUE(shown.last().contentUrl.endsWith("CustomReminderPopUpWidget.qml"));
    auto* onSaved = qobject_cast<PopupCallback*>(
        shown.last().contentProperties.value("onSaved").value<QObject*>());
    ASSERT_NE(onSaved, nullptr);
    RecurrenceViewItem saved;
    saved.reminderId = reminderId;
    saved.start = QDateTime(QDate(2099, 2, 1), QTime(10, 0));
    saved.frequency = RecurrenceType::week;
    saved.days = {QStringLiteral("SU")};
    onSaved->function()({recurrenceMap(saved)});
  }
  QList<RecordedRequest> requests(const QString& method, const QString& path) const {
    return world->fake->requestsTo(method, path);
  }
  static QString fieldError(const QVariantList& fields, const QString& key) {
    for (const auto& f : fields)
      if (f.toMap().value("keyId") == key) return f.toMap().value("error").toString();
    return QStringLiteral("<missing>");
  }

  QList<SheetRequest> shown;
  Json member;
};

TEST_F(ContactsScreens, TheContactsTabSwapsItsSectionsForSearchHitsUntilReset) {
  auto* controller = openContactsTab();
  auto& v = *view;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->groupsLoaded(); }));
  QStringList names;
  for (const auto& row : controller->rows())
    if (row.toMap().value("kind") == "section") names << row.toMap().value("name").toString();
  EXPECT_EQ(names, QStringList({"All", "CRM_CONTACTS", "MY_NETWORKING "}));
  v.settle();
  EXPECT_TRUE(v.property("contactsHelpRow", "visible").toBool());
  EXPECT_FALSE(v.property("contactsHeaderViewAll", "visible").toBool());
  v.snapshot("relationship_contacts_tab");

  ASSERT_TRUE(skipTheTour());

  // A search without hits leaves the sections and no reset button.
  runTask(searchContactsController().searchContacts(QStringLiteral("Nobody-at-all")));
  ASSERT_TRUE(waitUntil([] { return !rootPersistentController().hasPendingId("searchContacts"); }));
  v.settle();
  EXPECT_FALSE(controller->showFilter());
  EXPECT_FALSE(v.property("contactsHeaderViewAll", "visible").toBool());

  runTask(searchContactsController().searchContacts(QStringLiteral("Maria")));
  ASSERT_TRUE(waitUntil([&] { return controller->showFilter(); }));
  v.settle();
  EXPECT_EQ(controller->headerValue(), "reset_key");
  EXPECT_TRUE(v.property("contactsHeaderViewAll", "visible").toBool());
  EXPECT_FALSE(v.property("contactsHelpRow", "visible").toBool());
  EXPECT_TRUE(v.property("contactsSearchHits", "visible").toBool());
  EXPECT_FALSE(v.property("contactsSections", "visible").toBool());
  ASSERT_TRUE(waitUntil([&] { return v.item("contactsHit0") != nullptr; }));
  EXPECT_FALSE(v.property("contactsHit0", "showAvatar").toBool()) << "hits draw no avatar";
  v.snapshot("relationship_contacts_search_hits");

  QSignalSpy closed(controller, &ContactsPageController::closeSearch);
  ASSERT_TRUE(v.clickWhenPressable("contactsHeaderViewAll"));
  EXPECT_EQ(closed.count(), 1) << "the main page's search field closes";
  EXPECT_FALSE(controller->showFilter());
  EXPECT_TRUE(controller->headerValue().isEmpty());
  v.settle();
  EXPECT_TRUE(v.property("contactsSections", "visible").toBool());
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join('\n').toStdString();
}

// A hit list that holds no contacts says so under a small grey picture and offers to reset the
// filter; the reset reaches its owner, and the first hit puts the list in the block's place.
TEST_F(ContactsScreens, AnEmptyHitListSaysNoContactsWereFoundAndResetsTheFilter) {
  registerNetworkingQml();
  view = QmlView::fromText(R"(
import QtQuick
import Tarvo.Relationship
FilteredContactsWidget {
    width: 520; height: 600
    property int resets: 0
    contacts: []
    onReset: function() { resets += 1 }
})",
                           {}, engine.get());
  ASSERT_TRUE(view && view->root());
  view->show();
  view->settle();
  auto& v = *view;
  ASSERT_TRUE(v.property("contactsNoHits", "visible").toBool());
  EXPECT_EQ(v.text("emptyDataText"), ::tr("no_contacts_found"));
  EXPECT_EQ(v.item("emptyDataIcon")->width(), 18);
  ASSERT_TRUE(v.property("emptyDataButton", "visible").toBool());
  EXPECT_EQ(v.property("emptyDataButton", "text").toString(), "reset_filter");
  v.snapshot("relationship_contacts_no_hits");
  ASSERT_TRUE(v.clickWhenPressable("emptyDataButton"));
  EXPECT_TRUE(waitUntil([&] { return v.root()->property("resets").toInt() == 1; }));
  v.root()->setProperty(
      "contacts", QVariantList{QVariantMap{{"key", "c1"}, {"firstName", "Maria"}, {"id", 101}}});
  EXPECT_TRUE(waitUntil([&] { return v.item("contactsHit0") != nullptr; }));
  EXPECT_FALSE(v.property("contactsNoHits", "visible").toBool());
}

// Scrolled down the sections, the member opens a group lower down, loads more of a group and opens
// a contact: the row at the top stays the same item at the same place.
TEST_F(ContactsScreens, TheSectionsKeepTheirPlaceAndTheirRowsWhileRowsChange) {
  // "Clients" holds three members of its own besides the one the group list names.
  for (int i = 0; i < 3; ++i)
    world->fake->contacts << Json{
        {"id", 1200 + i},
        {"first_name", toStd(QStringLiteral("Client%1").arg(i))},
        {"last_name", "Group"},
        {"phone", toStd(QStringLiteral("+4075000000%1").arg(i))},
        {"user", "17"},
        {"groups", Json::array({Json{{"id", 12}, {"title", "Clients"}, {"parent", 11}}})}};
  const auto forgotten = qScopeGuard([this] {
    world->fake->contacts.removeIf([](const Json& c) {
      const qint64 id = c.value("id", Json(0)).get<qint64>();
      return id >= 1200 && id < 1203;
    });
  });
  auto* controller = openContactsTab();
  auto& v = *view;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->groupsLoaded(); }));
  ASSERT_TRUE(skipTheTour());
  const auto rowOf = [&](const QString& key, const QVariant& value) {
    const QVariantList rows = controller->rows();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].toMap().value(key) == value) return i;
    return -1;
  };
  // The sections are the program's own: the next test finds them folded again.
  const auto folded = qScopeGuard([&] {
    for (int i = int(controller->rows().size()) - 1; i >= 0; --i) {
      const QVariantMap row = controller->rows()[i].toMap();
      if (row.value("expanded").toBool() && row.value("kind") != "contact")
        controller->tapHeader(i);
    }
  });
  for (const char* name : {"MY_NETWORKING ", "Five", "Six"}) {
    const int at = rowOf("name", QString::fromLatin1(name));
    ASSERT_GE(at, 0) << name;
    controller->tapHeader(at);
  }
  QQuickItem* list = v.item("contactsSections");
  ASSERT_TRUE(list);
  // The opened groups' rows have come in and stand still, as a member sees them.
  ASSERT_TRUE(waitUntil([&] {
    v.settle();
    return list->property("contentHeight").toDouble() > list->height() + 200 &&
           rowsAtRest(v.item("contactsSectionRows"));
  }));
  const double y = list->property("originY").toDouble() + 200;
  list->setProperty("contentY", y);
  v.settle();
  const QPointer<QQuickItem> top = topRow(list, "contactsEntry");
  ASSERT_TRUE(top);
  const QString topKey = top->property("row").toMap().value("key").toString();
  ASSERT_NE(top->property("index").toInt(), 0);
  const double topY = top->mapToItem(list, QPointF(0, 0)).y();
  const auto stays = [&](const char* what) {
    SCOPED_TRACE(what);
    v.settle();
    EXPECT_EQ(list->property("contentY").toDouble(), y);
    EXPECT_EQ(topRow(list, "contactsEntry"), top.data());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->property("row").toMap().value("key").toString(), topKey);
    EXPECT_EQ(top->mapToItem(list, QPointF(0, 0)).y(), topY);
  };

  const int clients = rowOf("name", QStringLiteral("Clients"));
  ASSERT_GT(clients, top->property("index").toInt());
  controller->tapHeader(clients);
  stays("a group lower down opened");
  // The load-more row of "Clients", whose further members are on the next pages.
  int more = -1;
  for (int i = 0; i < controller->rows().size(); ++i) {
    const QVariantMap row = controller->rows()[i].toMap();
    if (row.value("kind") == "more" && row.value("groupId").toLongLong() == 12) more = i;
  }
  ASSERT_GT(more, top->property("index").toInt());
  const auto contacts = [&] {
    int n = 0;
    for (const auto& row : controller->rows()) n += row.toMap().value("kind") == "contact";
    return n;
  };
  const int before = contacts();
  controller->loadMore(more);
  ASSERT_TRUE(waitUntil([&] {
    return contacts() > before && !rootPersistentController().hasPendingId("getGroupContacts");
  }));
  stays("the next page of a group arrived");
  shown.clear();
  controller->tapContact(rowOf("kind", QStringLiteral("contact")), false);
  EXPECT_EQ(shown.size(), 1) << "the contact opened";
  stays("a contact opened");

  // A sync whose answer changes the rows: "Clients" lists one member more. The groups the member
  // opened stay open, and the list keeps its place.
  for (auto& group : world->fake->groups)
    if (group["id"] == 11)
      group["subgroups"][0]["contacts"].push_back(
          Json{{"id", 1210}, {"first_name", "Newcomer"}, {"last_name", "Client"}, {"user", "17"}});
  const qsizetype fetched = requests("GET", "/groups/").size();
  // The sync the home starts when it is shown.
  contactsController().getGroups({}, true);
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return requests("GET", "/groups/").size() > fetched &&
           !rootPersistentController().hasPendingId("getContacts");
  }));
  stays("a sync changed the rows");
  v.snapshot("relationship_contacts_after_sync");
  for (const char* name : {"MY_NETWORKING ", "Five", "Six", "Clients"}) {
    const int at = rowOf("name", QString::fromLatin1(name));
    ASSERT_GE(at, 0) << name;
    EXPECT_TRUE(controller->rows()[at].toMap().value("expanded").toBool()) << name;
  }
  EXPECT_GE(rowOf("name", QStringLiteral("Newcomer Client")), 0) << "the sync's new row shows";
}

// Opened, my networking's header squares its lower corners over a line and its groups come in
// growing and fading in through the kit's animated rows, coming to rest at full size; closed, the
// line goes and the groups leave. A group removed from further down takes the list back to its top
// easing there, not in one jump.
TEST_F(ContactsScreens, TheSectionsOpenWithAnimatedRowsAndARemovalEasesBackToTheTop) {
  // The item named `name` inside `item`, shown or not.
  const std::function<QQuickItem*(QQuickItem*, const QString&)> below =
      [&below](QQuickItem* item, const QString& name) -> QQuickItem* {
    if (!item) return nullptr;
    for (QQuickItem* child : item->childItems()) {
      if (child->objectName() == name) return child;
      if (QQuickItem* found = below(child, name)) return found;
    }
    return nullptr;
  };
  // Enough groups of their own to scroll the list.
  for (int i = 0; i < 8; ++i)
    world->fake->groups << Json{{"id", 300 + i},
                                {"title", toStd(QStringLiteral("Extra %1").arg(i))},
                                {"parent", 0},
                                {"user", "17"},
                                {"is_public", true},
                                {"contacts_count", 0},
                                {"contacts", Json::array()},
                                {"subgroups", Json::array()}};
  const auto forgotten = qScopeGuard([this] {
    world->fake->groups.removeIf([](const Json& g) {
      const qint64 id = g.value("id", Json(0)).get<qint64>();
      return id >= 300 && id < 308;
    });
  });
  auto* controller = openContactsTab();
  auto& v = *view;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->groupsLoaded(); }));
  ASSERT_TRUE(skipTheTour());
  QQuickItem* rows = v.item("contactsSectionRows");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->property("insertDuration").toInt(), 1000);
  ASSERT_TRUE(waitUntil([&] { return rowsAtRest(rows); }));
  const auto mineOpen = [&] {
    for (const auto& row : controller->rows())
      if (row.toMap().value("name") == kMyNetworkingSection)
        return row.toMap().value("expanded").toBool();
    return false;
  };
  // The program's sections are shared with the next tests: they find my networking folded.
  const auto folded = qScopeGuard([&] {
    const auto all = controller->rows();
    for (int i = 0; i < all.size(); ++i)
      if (all[i].toMap().value("name") == kMyNetworkingSection &&
          all[i].toMap().value("expanded").toBool())
        controller->tapHeader(i);
  });
  ASSERT_FALSE(mineOpen());
  QQuickItem* header = v.item("contactsSection_MY_NETWORKING");
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(below(header, "contactsSectionLine")->isVisible());
  const auto groupRows = [&] {
    QList<QQuickItem*> found;
    for (QQuickItem* item : QmlView::shownItems(rows))
      if (item->objectName() == "contactsEntry" &&
          item->property("row").toMap().value("kind") == "group")
        found << item;
    return found;
  };
  ASSERT_TRUE(groupRows().isEmpty());

  ASSERT_TRUE(v.click(header));
  ASSERT_TRUE(mineOpen());
  // Laid out now, the new rows stand where their coming in starts.
  QMetaObject::invokeMethod(rows, "forceLayout");
  const auto coming = groupRows();
  ASSERT_FALSE(coming.isEmpty()) << "the groups show under my networking";
  for (QQuickItem* row : coming) EXPECT_LT(row->property("sizeFactor").toReal(), 1) << "no jump in";
  ASSERT_TRUE(waitUntil([&] { return rowsAtRest(rows); }, 10000)) << "the groups come to rest";
  v.settle();
  EXPECT_TRUE(below(v.item("contactsSection_MY_NETWORKING"), "contactsSectionLine")->isVisible());
  for (QQuickItem* row : groupRows()) EXPECT_EQ(row->height(), row->property("rowHeight").toReal());
  v.snapshot("relationship_contacts_networking_open");

  // Scrolled down, a group is removed: the list eases back to its top.
  QQuickItem* list = v.item("contactsSections");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(waitUntil([&] {
    v.settle();
    return list->property("contentHeight").toDouble() > list->height() + 120;
  }));
  list->setProperty("contentY", 120.0);
  v.settle();
  int last = -1;
  for (int i = 0; i < controller->rows().size(); ++i)
    if (controller->rows()[i].toMap().value("groupId").toLongLong() == 307) last = i;
  ASSERT_GE(last, 0);
  shown.clear();
  controller->groupAction(last);
  ASSERT_EQ(shown.size(), 1);
  auto* choice = qobject_cast<PopupCallback*>(
      shown.last().contentProperties.value("choice").value<QObject*>());
  ASSERT_NE(choice, nullptr);
  choice->function()({QVariantMap{{"type", int(MenuItemType::remove)}}});
  EXPECT_EQ(list->property("contentY").toDouble(), 120.0) << "the list jumped to its top";
  EXPECT_TRUE(waitUntil([&] {
    return list->property("contentY").toDouble() == list->property("originY").toDouble();
  })) << "the list eases back to its top";
  ASSERT_TRUE(waitUntil([&] { return !requests("DELETE", "/groups/307/").isEmpty(); }));

  // Closed again, the groups leave and the line goes.
  ASSERT_TRUE(v.click(v.item("contactsSection_MY_NETWORKING")));
  ASSERT_FALSE(mineOpen());
  ASSERT_TRUE(waitUntil(
      [&] {
        v.settle();
        return groupRows().isEmpty();
      },
      10000))
      << "the groups leave";
  EXPECT_FALSE(below(v.item("contactsSection_MY_NETWORKING"), "contactsSectionLine")->isVisible());
}

// Pulled through its header, the contacts tab reads the contacts and groups again, and the header
// says "refreshing" until the groups are in, then closes.
TEST_F(ContactsScreens, TheContactsPullSaysRefreshingUntilTheGroupsAreIn) {
  auto* controller = openContactsTab();
  auto& v = *view;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(waitUntil([&] { return controller->groupsLoaded() && !controller->refreshing(); }));
  ASSERT_TRUE(skipTheTour());
  QQuickItem* list = v.item("contactsSections");
  ASSERT_NE(list, nullptr);
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  const auto held = world->fake->holdReads("/groups/");
  const auto& gate = held.gate;
  pullDown(v, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return gate->heldCount() > 0; })) << "the pull reads the groups";
  v.settle();
  EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
  EXPECT_GT(header->height(), 0) << "open while the groups load";
  v.snapshot("relationship_contacts_refreshing");
  gate->open();
  EXPECT_TRUE(waitUntil([&] {
    v.settle();
    return header->height() == 0;
  })) << "closed once the groups are in";
}

TEST_F(ContactsScreens, TheFirstVisibilityOnlyArmsTheReloadAndGroupsOpenInPlace) {
  auto* pages = openContactsTab();
  auto& v = *view;
  ContactsPageController own;
  own.start();
  auto* controller = &own;
  ASSERT_TRUE(waitUntil([&] { return controller->groupsLoaded(); }));
  // The page's own controller reads the groups as well: its answer must be in before counting.
  ASSERT_TRUE(pages);
  ASSERT_TRUE(waitUntil([&] { return pages->groupsLoaded(); }));
  // Every load of the main page's start is in first. A load's busy mark is set through the event
  // queue, so the queue is emptied before each look: a load started by another's answer counts.
  const auto busy = [](const char* id) {
    QCoreApplication::processEvents();
    return id ? rootPersistentController().hasPendingId(QLatin1String(id))
              : !rootPersistentController().pendingIds().isEmpty();
  };
  ASSERT_TRUE(waitUntil([&] { return !busy(nullptr); }));
  const auto groupFetches = [&] { return requests("GET", "/groups/").size(); };
  const qsizetype before = groupFetches();
  controller->visibilityGained();
  EXPECT_FALSE(busy("getContacts")) << "the first signal does not reload";
  EXPECT_EQ(groupFetches(), before) << "the first signal does not reload";
  controller->visibilityGained();
  EXPECT_TRUE(busy("getContacts")) << "the second reloads";
  EXPECT_TRUE(waitUntil([&] { return groupFetches() > before; }));

  // My networking opens to its groups; a group opens to its contacts and its load-more row.
  int mine = -1;
  const auto rows = controller->rows();
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].toMap().value("name") == "MY_NETWORKING ") mine = i;
  ASSERT_GE(mine, 0);
  controller->tapHeader(mine);
  int six = -1;
  for (int i = 0; i < controller->rows().size(); ++i)
    if (controller->rows()[i].toMap().value("name") == "Six") six = i;
  ASSERT_GE(six, 0) << "the groups show under my networking";
  controller->tapHeader(six);
  QStringList kinds;
  for (const auto& row : controller->rows().mid(six + 1))
    kinds << row.toMap().value("kind").toString();
  EXPECT_TRUE(kinds.contains("contact"));
  EXPECT_TRUE(kinds.contains("more")) << "six contacts end with a load-more row";
  v.settle();
  v.snapshot("relationship_contacts_groups_open");
}

// For a member who has not passed it, the contacts tour starts by itself after the first group
// load: all contacts, the CRM, my networking (opened, its first group folded) and the tip on that
// group. Skipping it sets no flag; tapping a top section header does, once.
TEST_F(ContactsScreens, TheContactsTourStartsByItselfAndOnlyUseMarksItPassed) {
  // The flags the previous test stored are read back as they were reset.
  nomenclatureController().getTutorialState();
  ASSERT_TRUE(waitUntil([] {
    return nomenclatureController().tutorialState().has_value() &&
           !nomenclatureController().tutorialPassed(TutorialStep::contacts);
  }));
  auto* controller = openContactsTab();
  auto& v = *view;
  ASSERT_NE(controller, nullptr);
  QObject* tour = v.find("contactsCoachMarks");
  ASSERT_NE(tour, nullptr);
  ASSERT_TRUE(waitUntil([&] { return tour->property("running").toBool(); }))
      << "the tour did not start by itself";
  ASSERT_TRUE(controller->hasFirstGroup());
  const auto steps = tour->property("steps").toList();
  ASSERT_EQ(steps.size(), 4);
  QStringList titles;
  for (const auto& step : steps) titles << step.toMap().value("titleKey").toString();
  EXPECT_EQ(titles, QStringList({"all_contacts_title", "crm_contacts_title", "my_networking_title",
                                 "my_networking_tip_title"}));
  const auto highlighted = [&] {
    return waitUntil([&] { return tour->property("hole").toRectF().width() > 0; });
  };
  EXPECT_TRUE(highlighted()) << "the all-contacts header is highlighted";
  v.snapshot("relationship_contacts_tour_all");

  QMetaObject::invokeMethod(tour, "next");
  QMetaObject::invokeMethod(tour, "next");
  ASSERT_EQ(tour->property("index").toInt(), 2);
  // My networking is open and its first group folded.
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& row : controller->rows())
      if (row.toMap().value("name") == "MY_NETWORKING ")
        return row.toMap().value("expanded").toBool();
    return false;
  }));
  int firstGroup = -1;
  for (int i = 0; i < controller->rows().size() && firstGroup < 0; ++i)
    if (controller->rows()[i].toMap().value("kind") == "group") firstGroup = i;
  ASSERT_GE(firstGroup, 0);
  EXPECT_FALSE(controller->rows()[firstGroup].toMap().value("expanded").toBool());
  EXPECT_TRUE(highlighted());
  v.snapshot("relationship_contacts_tour_networking");
  QMetaObject::invokeMethod(tour, "next");
  ASSERT_EQ(tour->property("index").toInt(), 3);
  EXPECT_TRUE(highlighted()) << "the first group is highlighted";
  v.snapshot("relationship_contacts_tour_tip");

  QMetaObject::invokeMethod(tour, "skip");
  EXPECT_FALSE(tour->property("running").toBool());
  EXPECT_TRUE(tour->property("steps").toList().isEmpty()) << "a fresh tour next time";
  QCoreApplication::processEvents();
  EXPECT_FALSE(nomenclatureController().tutorialPassed(TutorialStep::contacts))
      << "skipping sets no flag";

  int mine = -1;
  for (int i = 0; i < controller->rows().size(); ++i)
    if (controller->rows()[i].toMap().value("name") == "MY_NETWORKING ") mine = i;
  ASSERT_GE(mine, 0);
  controller->tapHeader(mine);
  EXPECT_TRUE(
      waitUntil([] { return nomenclatureController().tutorialPassed(TutorialStep::contacts); }));
  EXPECT_TRUE(v.warnings().isEmpty()) << v.warnings().join('\n').toStdString();
}

TEST_F(ContactsScreens, ANewContactIsCreatedThenBecomesARelationshipAndItsPageFollows) {
  auto* sheet = openSheet([] { NetworkingPopup().openAddContact(); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  EXPECT_EQ(sheet->title(), "Add a new contact");
  EXPECT_EQ(sheet->rightKey(), "next");
  form->setText("first_name", "Vera");
  form->setText("last_name", "Lungu");
  form->phone()->initData("+37369123456", true);
  view->settle();
  view->snapshot("relationship_add_contact_form");

  const qsizetype posts = requests("POST", "/contacts/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return sheet->pageIndex() == 1; }));
  ASSERT_EQ(requests("POST", "/contacts/").size(), posts + 1);
  const Json body = requests("POST", "/contacts/").last().json();
  EXPECT_EQ(body["first_name"], "Vera");
  EXPECT_EQ(body["last_name"], "Lungu");
  EXPECT_EQ(body["phone"], "+37369123456");
  EXPECT_EQ(body["email"], "") << "an empty e-mail is sent as empty text";
  ASSERT_TRUE(body.contains("groups"));
  EXPECT_EQ(body["groups"], Json::array());
  EXPECT_FALSE(body.contains("tags"));
  EXPECT_FALSE(body.contains("photo"));
  EXPECT_FALSE(body.contains("id"));
  for (const char* key : {"job_title", "organization", "website", "linkedin", "birthday"})
    EXPECT_TRUE(body[key].is_null()) << key;
  ASSERT_TRUE(body["addresses"].is_array());
  ASSERT_EQ(body["addresses"].size(), 1u);
  const Json& address = body["addresses"][0];
  EXPECT_EQ(address["address_type"], "work");
  EXPECT_FALSE(address.contains("id"));
  for (const char* key : {"street", "city", "state", "country"}) EXPECT_EQ(address[key], "") << key;

  // The sheet slides to the second step and stands there; back, it slides to the form.
  const auto standsOn = [&](const QString& shownPage, const QString& hiddenPage) {
    return waitUntil([&] {
      QQuickItem* shownItem = view->item(shownPage);
      QQuickItem* hiddenItem = view->item(hiddenPage);
      return shownItem && hiddenItem && shownItem->isVisible() && shownItem->x() == 0 &&
             !hiddenItem->isVisible();
    });
  };
  EXPECT_TRUE(standsOn("addRelationshipPage", "contactFormPage"));
  const qint64 id = sheet->newContactId().value_or(0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(sheet->title(), Translations::instance().plural("add_relationships", 1));
  EXPECT_EQ(sheet->leftKey(), "go_back");
  EXPECT_EQ(sheet->rightKey(), "save");

  // Back on the form the sheet edits what it created: the next save updates the same contact.
  sheet->previous();
  EXPECT_EQ(sheet->pageIndex(), 0);
  EXPECT_TRUE(standsOn("contactFormPage", "addRelationshipPage"));
  EXPECT_EQ(sheet->title(), "Update contact");
  ASSERT_TRUE(waitUntil([&] { return form->editMode(); }));
  const QString path = QStringLiteral("/contacts/%1/").arg(id);
  const qsizetype patches = requests("PATCH", path).size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return sheet->pageIndex() == 1; }));
  EXPECT_EQ(requests("POST", "/contacts/").size(), posts + 1) << "no second contact";
  EXPECT_EQ(requests("PATCH", path).size(), patches + 1);

  // Step two: repetition and groups are required.
  auto* step = sheet->relationship();
  ASSERT_TRUE(waitUntil([&] { return step->loaded(); }));
  // The empty group field asks in words, under no label of its own.
  const auto& words = Translations::instance();
  QQuickItem* groupsField = view->item("relationshipGroups");
  ASSERT_NE(groupsField, nullptr);
  QQuickItem* hint = groupsField->findChild<QQuickItem*>("groupSelectHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_NE(words.translate("add_group_subgroup"), "add_group_subgroup") << "no words for the hint";
  EXPECT_EQ(hint->property("text").toString(), words.translate("add_group_subgroup"));
  // A member who has not passed the step's tour sees it by itself once the contact is in; a skip
  // sets no flag.
  QObject* stepTour = view->find("relationshipStepCoachMarks");
  ASSERT_NE(stepTour, nullptr);
  ASSERT_TRUE(waitUntil([&] { return stepTour->property("running").toBool(); }));
  EXPECT_EQ(stepTour->property("steps").toList().size(), 4);
  view->snapshot("relationship_step_tour");
  QMetaObject::invokeMethod(stepTour, "skip");
  EXPECT_FALSE(stepTour->property("running").toBool());
  EXPECT_FALSE(nomenclatureController().tutorialPassed(TutorialStep::addReminder));
  const qsizetype before = requests("PATCH", path).size();
  sheet->next();
  EXPECT_EQ(step->recurrenceError(), "select_an_option");
  EXPECT_EQ(step->groupsError(), "field_required");
  EXPECT_EQ(requests("PATCH", path).size(), before) << "nothing is sent";

  // The repetition sheet stores a series; the step then reloads the contact.
  ASSERT_NO_FATAL_FAILURE(saveWeeklySeriesFromTheField(step, id, 960));
  EXPECT_TRUE(step->recurrenceSet());
  EXPECT_TRUE(step->recurrenceError().isEmpty());
  ASSERT_TRUE(waitUntil([&] { return !step->recurrenceText().isEmpty(); }));
  step->setGroups({GroupChipViewItem{"Six", 11, std::nullopt, {{"Inner", 13}, {"Outer", 14}}},
                   GroupChipViewItem{"Five", 10, std::nullopt, {}}});
  step->setNotes("Met at the fair");
  view->settle();
  // Filled, it names its chips.
  QQuickItem* caption = groupsField->findChild<QQuickItem*>("groupSelectCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isVisible());
  EXPECT_NE(words.translate("selected_groups"), "selected_groups") << "no words for the caption";
  EXPECT_EQ(caption->property("text").toString(), words.translate("selected_groups"));
  view->snapshot("relationship_add_contact_step_two");

  QSignalSpy closed(sheet, &AddContactController::closed);
  shown.clear();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
  const Json patch = requests("PATCH", path).last().json();
  EXPECT_EQ(patch["groups"], Json::array({13, 14, 10})) << "subgroups in place of their group";
  EXPECT_EQ(patch["general_notes"], "Met at the fair");
  EXPECT_TRUE(shown.isEmpty()) << "the relationship page waits until the sheet has gone";
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_TRUE(shown.last().contentUrl.endsWith("RelationshipPage.qml"));
  EXPECT_EQ(shown.last().contentProperties.value("contactId").toLongLong(), id);
}

// The member's CRM contacts come from the CRM service into the cache the CRM section, the picker
// and the home's suggestions read; a suggested person opens the add-contact sheet filled with them.
TEST_F(ContactsScreens, TheMembersCrmContactsFillTheCrmSectionAndASuggestionPrefillsTheSheet) {
  auto crmContact = [](qint64 id, const char* first, const char* last, const char* phone) {
    Json c{{"id", id}, {"first_name", first}, {"last_name", last}, {"job_title", "Buyer"}};
    if (*phone) c["phone_numbers"] = Json::array({Json{{"number", phone}, {"is_primary", true}}});
    return c;
  };
  auto& crm = *world->crm;
  crm.contacts[41] = crmContact(41, "Irina", "Pop", "+40721234567");
  crm.contacts[42] = crmContact(42, "Dan", "Rusu", "");  // no phone: never suggested
  // Already in the network under this number (the CRM leaves out the "+"): a details row.
  const QString networkPhone =
      QString::fromStdString(world->fake->contacts.first()["phone"].get<std::string>());
  crm.contacts[43] = crmContact(43, "Maria", "Again", networkPhone.mid(1).toUtf8().constData());
  const qsizetype crmReads = crm.requestsTo("contacts").size();

  appUserController().streamCurrentUser();
  runTask(appUserController().syncAppUser());
  ASSERT_TRUE(waitUntil([] { return appUserController().memberUserId() == 17; }));
  contactsController().getGroups({}, true);
  ASSERT_TRUE(waitUntil([] { return contactsController().crmContactsList().size() == 3; }));
  ASSERT_TRUE(waitUntil([] { return contactsController().myNetworkingContacts().size() >= 8; }));
  ASSERT_GT(crm.requestsTo("contacts").size(), crmReads);
  const RecordedRequest read = crm.requestsTo("contacts").last();
  EXPECT_EQ(read.queryValue("per_page"), "100");
  EXPECT_EQ(read.header("SAAS-APP-TOKEN"), "crm-token") << "the CRM is read with its own token";
  ASSERT_NE(contactsController().section(kCrmSection), nullptr);
  EXPECT_EQ(contactsController().section(kCrmSection)->count, 3) << "the CRM header counts them";

  HomeController home;
  ASSERT_TRUE(waitUntil([&] { return home.suggestions().size() == 1; }))
      << "only a CRM contact with a number outside the network is suggested";
  EXPECT_EQ(home.suggestions().first().toMap().value("firstName"), "Irina");

  // A CRM contact the CRM no longer lists leaves the cache.
  crm.contacts.remove(42);
  contactsController().syncCrmContacts();
  ASSERT_TRUE(waitUntil([] { return contactsController().crmContactsList().size() == 2; }));

  auto* sheet = openSheet([&] { home.openSuggestion(0); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  EXPECT_EQ(sheet->title(), "Add a new contact");
  view->settle();
  view->snapshot("relationship_suggestion_prefilled_form");
  const qsizetype posts = requests("POST", "/contacts/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return requests("POST", "/contacts/").size() == posts + 1; }));
  const Json body = requests("POST", "/contacts/").last().json();
  EXPECT_EQ(body["first_name"], "Irina");
  EXPECT_EQ(body["last_name"], "Pop");
  EXPECT_EQ(body["phone"], "+40721234567");
  EXPECT_EQ(body["job_title"], "Buyer");
  ASSERT_TRUE(waitUntil([&] { return sheet->pageIndex() == 1; }));
  crm.contacts.clear();
}

// The contact form's tags field starts from the contact's tags; what the tag picker hands back
// replaces them, and the save sends exactly those.
TEST_F(ContactsScreens, TheFormsTagsFieldSendsThePickedTags) {
  auto* sheet = openSheet(
      [] { AppPopup::openAddEditContactWidgetPopUp(std::nullopt, 101, true, false, {}); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready() && !form->tags().isEmpty(); }));
  EXPECT_EQ(form->tags().first().toMap().value("id").toLongLong(), 4) << "the contact's tag";
  EXPECT_EQ(form->tags().first().toMap().value("textKey"), "Friends");
  shown.clear();
  form->chooseTags();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().contentUrl.endsWith("TagsPopUpWidget.qml"));
  EXPECT_EQ(shown.last().contentProperties.value("chips").toList().size(), 1)
      << "the picker opens on the chosen tags";
  form->setTags({QVariantMap{{"id", 5}, {"textKey", "Mentor"}},
                 QVariantMap{{"id", 4}, {"textKey", "Friends"}}});
  view->settle();
  view->snapshot("relationship_form_tags_field");
  // Two chosen tags: two chips, each with a chosen-circle mark and no tag badge.
  for (const char* name : {"tagsFieldChip0", "tagsFieldChip1"}) {
    SCOPED_TRACE(name);
    QQuickItem* chip = view->item(name);
    ASSERT_NE(chip, nullptr);
    const auto shownParts = QmlView::shownItems(chip);
    const auto has = [&](const char* part) {
      return std::any_of(shownParts.begin(), shownParts.end(),
                         [&](QQuickItem* i) { return i->objectName() == part; });
    };
    EXPECT_TRUE(has("chipSelection"));
    EXPECT_FALSE(has("chipTag"));
  }
  form->setTags({QVariantMap{{"id", 5}, {"textKey", "Mentor"}}});
  view->settle();
  const qsizetype patches = requests("PATCH", "/contacts/101/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return requests("PATCH", "/contacts/101/").size() == patches + 1; }));
  EXPECT_EQ(requests("PATCH", "/contacts/101/").last().json()["tags"], Json::array({5}));
}

// A picked photo shows before its upload ends and the save sends the uploaded one; the details
// panel folds from its header; a contact's form has no company logo.
TEST_F(ContactsScreens, ThePickedPhotoShowsAtOnceAndTheDetailsPanelFolds) {
  auto* sheet = openSheet(
      [] { AppPopup::openAddEditContactWidgetPopUp(std::nullopt, 101, true, false, {}); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  view->settle();
  EXPECT_FALSE(view->property("contactCompanyLogo", "visible").toBool()) << "a contact has none";
  EXPECT_TRUE(form->detailsExpanded()) << "the panel starts open";
  EXPECT_TRUE(view->property("contactDetailsPanel", "visible").toBool());
  // The header is pressed as a screen reader presses it (it lies below the sheet's fold).
  QObject* toggle = view->find("contactDetailsToggle");
  ASSERT_NE(toggle, nullptr);
  QMetaObject::invokeMethod(toggle, "press");
  ASSERT_TRUE(waitUntil([&] { return !form->detailsExpanded(); }));
  view->settle();
  EXPECT_FALSE(view->property("contactDetailsPanel", "visible").toBool());
  view->snapshot("relationship_form_details_folded");

  const QString photo = grayPhoto("pfp_1.jpg");
  ASSERT_FALSE(photo.isEmpty());
  QSignalSpy changed(form, &ContactFormController::photoChanged);
  form->onImagePicked(photo);
  EXPECT_EQ(form->photoUrl(), photo) << "shown before the upload";
  EXPECT_EQ(changed.count(), 1);
  ASSERT_TRUE(waitUntil([&] { return changed.count() == 2; })) << "the upload never ended";
  const qsizetype patches = requests("PATCH", "/contacts/101/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return requests("PATCH", "/contacts/101/").size() == patches + 1; }));
  EXPECT_TRUE(requests("PATCH", "/contacts/101/").last().json()["photo"].is_number_integer())
      << requests("PATCH", "/contacts/101/").last().json().dump();
  EXPECT_EQ(form->photoUrl(), photo);
}

// A tap on the form's photo opens the file dialog at once while there is none; once a photo shows,
// it offers "update" (the file dialog) and "remove" (the initials at once, and no photo is sent).
TEST_F(ContactsScreens, ATapOnThePhotoPicksOneOrOffersToUpdateOrRemoveIt) {
  auto* sheet = openSheet([] { NetworkingPopup().openAddContact(); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  view->settle();
  ASSERT_TRUE(form->photoUrl().isEmpty());
  QSignalSpy pick(form, &ContactFormController::pickWanted);
  shown.clear();
  ASSERT_TRUE(view->clickWhenPressable("contactPhoto"));
  ASSERT_TRUE(waitUntil([&] { return pick.count() == 1; }));
  EXPECT_TRUE(shown.isEmpty()) << "no menu without a photo";
  // The file dialog is what opened; the member cancels it.
  QObject* files = view->find("photoFileDialog");
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(waitUntil([&] { return files->property("visible").toBool(); }));
  QMetaObject::invokeMethod(files, "reject");
  ASSERT_TRUE(waitUntil([&] { return !files->property("visible").toBool(); }));

  const QString photo = grayPhoto("pfp_2.jpg");
  ASSERT_FALSE(photo.isEmpty());
  QSignalSpy uploaded(form, &ContactFormController::photoChanged);
  form->onImagePicked(photo);
  // The picked photo is what the round picture shows.
  EXPECT_TRUE(
      waitUntil([&] { return view->property("contactPhotoPicture", "photoShown").toBool(); }));
  ASSERT_TRUE(waitUntil([&] { return uploaded.count() == 2; })) << "the upload never ended";
  view->settle();
  EXPECT_TRUE(view->property("contactPhotoPicture", "photoShown").toBool());
  view->snapshot("relationship_form_photo");

  struct Choice {
    int id;
    bool picks;
  };
  // What the menu runs when the member chooses, taken as it opens (its popup object goes with
  // the sheet).
  PopupCallback::Fn choose;
  AppPopup::setPresenter([&](const SheetRequest& r) {
    shown.append(r);
    if (auto* cb =
            qobject_cast<PopupCallback*>(r.contentProperties.value("choice").value<QObject*>()))
      choose = cb->function();
  });
  for (const Choice& c : {Choice{0, true}, Choice{1, false}}) {
    SCOPED_TRACE(c.id);
    shown.clear();
    choose = {};
    const int picks = pick.count();
    ASSERT_TRUE(view->clickWhenPressable("contactPhoto"));
    ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    const QVariantList rows = shown.last().contentProperties.value("rows").toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("titleKey"), "update");
    EXPECT_EQ(rows[1].toMap().value("titleKey"), "remove");
    EXPECT_TRUE(rows[1].toMap().value("danger").toBool());
    ASSERT_TRUE(choose);
    choose({rows[c.id]});
    EXPECT_EQ(pick.count(), picks + (c.picks ? 1 : 0));
    EXPECT_EQ(files->property("visible").toBool(), c.picks);
    EXPECT_EQ(form->photoUrl().isEmpty(), !c.picks);
    if (c.picks) {
      QMetaObject::invokeMethod(files, "reject");
      ASSERT_TRUE(waitUntil([&] { return !files->property("visible").toBool(); }));
    }
  }
  form->setText("first_name", "Vera");
  form->setText("last_name", "Lungu");
  form->phone()->initData("+37369123457", true);
  const qsizetype posts = requests("POST", "/contacts/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return requests("POST", "/contacts/").size() == posts + 1; }));
  const Json body = requests("POST", "/contacts/").last().json();
  EXPECT_TRUE(!body.contains("photo") || body["photo"].is_null()) << body.dump();
}

// A group's menu acts on the group it was opened for, even when the rows change under it before
// the member chooses (a reload, a store emission): "remove" deletes that group and no other.
TEST_F(ContactsScreens, TheGroupMenuActsOnTheGroupItWasOpenedFor) {
  ContactsPageController page;
  page.start();
  ASSERT_TRUE(waitUntil([&] { return page.groupsLoaded(); }));
  const auto rowOf = [&](const QString& kind, const QVariant& key, const char* field) {
    const auto rows = page.rows();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].toMap().value("kind") == kind && rows[i].toMap().value(field) == key) return i;
    return -1;
  };
  // My networking unfolds onto the member's groups.
  const int mine = rowOf("section", kMyNetworkingSection, "name");
  ASSERT_GE(mine, 0);
  if (!page.rows()[mine].toMap().value("expanded").toBool()) page.tapHeader(mine);
  ASSERT_TRUE(waitUntil([&] { return rowOf("group", 11, "groupId") >= 0; }));
  const int before = rowOf("group", 11, "groupId");
  shown.clear();
  page.groupAction(before);
  ASSERT_EQ(shown.size(), 1);
  auto* callback = qobject_cast<PopupCallback*>(
      shown.last().contentProperties.value("choice").value<QObject*>());
  ASSERT_NE(callback, nullptr);
  // What the menu runs when the member chooses (the popup object goes with its sheet).
  const PopupCallback::Fn choose = callback->function();

  // A new group comes first while the menu is open: the rows move down.
  world->fake->groups.prepend(Json{{"id", 9},
                                   {"title", "Aardvark"},
                                   {"parent", 0},
                                   {"user", "17"},
                                   {"is_public", true},
                                   {"contacts_count", 0},
                                   {"contacts", Json::array()},
                                   {"subgroups", Json::array()}});
  contactsController().getGroups({}, true);
  ASSERT_TRUE(waitUntil([&] { return rowOf("group", 9, "groupId") >= 0; }));
  ASSERT_NE(rowOf("group", 11, "groupId"), before) << "the rows did not move";

  const qsizetype sent = world->fake->requests().size();
  choose({QVariantMap{{"type", int(MenuItemType::remove)}}});
  ASSERT_TRUE(waitUntil([&] { return !requests("DELETE", "/groups/11/").isEmpty(); }));
  const auto all = world->fake->requests();
  for (qsizetype i = sent; i < all.size(); ++i) {
    if (all[i].method == "DELETE") {
      EXPECT_EQ(all[i].path, "/groups/11/") << "another group went";
    }
  }
}

// Step two loads the contact after each save of the form. An answer that comes late (a slow
// service) must neither take back the groups the member chose meanwhile nor replace a newer load.
TEST_F(ContactsScreens, StepTwoKeepsTheMembersGroupsAndTheNewestLoadWhenAnswersComeLate) {
  auto* sheet = openSheet([] { NetworkingPopup().openAddContact(); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  form->setText("first_name", "Ion");
  form->setText("last_name", "Rusu");
  form->phone()->initData("+37369123457", true);
  // The right-hand button is busy while the shown step's own save is on its way.
  QList<std::pair<int, bool>> busyButton;
  const QObject watching;  // ends the watch with this test
  QObject::connect(sheet, &AddContactController::loadingChanged, &watching, [&] {
    busyButton.append({sheet->pageIndex(), sheet->loading()});
  });
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return sheet->pageIndex() == 1; }));
  EXPECT_TRUE(busyButton.contains(std::pair{0, true})) << "the form's create";
  EXPECT_FALSE(sheet->loading());
  const qint64 id = sheet->newContactId().value_or(0);
  ASSERT_GT(id, 0);
  auto* step = sheet->relationship();
  ASSERT_TRUE(waitUntil([&] { return step->loaded(); }));

  auto gate = std::make_shared<StubGate>();
  world->fake->detailsGate = gate;
  const QString path = QStringLiteral("/contacts/%1/").arg(id);
  const qsizetype loads = requests("GET", path).size();
  step->getContactDetails(id);
  EXPECT_FALSE(step->loaded()) << "a fresh load shows nothing of the old answer";
  // The contact's load, run by the contacts' controller, covers the whole sheet; the button
  // shows only the step's own calls.
  QQuickItem* overlay = view->item("addContactBusy");
  QQuickItem* button = view->item("twoButtonsRight");
  ASSERT_TRUE(overlay && button);
  ASSERT_TRUE(waitUntil([&] { return overlay->property("busy").toBool(); }));
  EXPECT_FALSE(sheet->loading());
  EXPECT_FALSE(button->property("isLoading").toBool());
  step->setGroups({GroupChipViewItem{"Five", 10, std::nullopt, {}}});
  giveWeeklySeries(id, 961);
  step->getContactDetails(id, true);
  ASSERT_TRUE(waitUntil([&] { return requests("GET", path).size() == loads + 2; }));
  world->fake->detailsGate.reset();
  int answered = 0;
  const QMetaObject::Connection answers =
      QObject::connect(&contactsController(), &ContactsController::contactDetailsChanged,
                       [&answered] { ++answered; });
  gate->open();
  // Both answers are in: the older one must not have won.
  ASSERT_TRUE(waitUntil([&] { return answered == 2; })) << answered;
  QObject::disconnect(answers);
  settleQueuedCalls();
  EXPECT_FALSE(step->recurrenceText().isEmpty());
  ASSERT_EQ(step->groups().size(), 1);
  EXPECT_EQ(step->groups().first().toMap().value("id").toLongLong(), 10);

  ASSERT_NO_FATAL_FAILURE(saveWeeklySeriesFromTheField(step, id, 961));
  QSignalSpy closed(sheet, &AddContactController::closed);
  shown.clear();
  busyButton.clear();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
  EXPECT_TRUE(busyButton.contains(std::pair{1, true})) << "the step's update";
  EXPECT_EQ(requests("PATCH", path).last().json()["groups"], Json::array({10}));
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_TRUE(shown.last().contentUrl.endsWith("RelationshipPage.qml"));
}

TEST_F(ContactsScreens, TheServicesFieldErrorsLandUnderTheirFieldsAndOtherBodiesChangeNothing) {
  auto* sheet = openSheet([] { NetworkingPopup().openAddContact(); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));

  // The form's own checks first: names required, an e-mail of blanks is no address.
  form->setText("email", "   ");
  sheet->next();
  EXPECT_EQ(fieldError(form->mainFields(), "first_name"), "field_required");
  EXPECT_EQ(fieldError(form->mainFields(), "email"),
            Translations::instance().translate("invalid_email"));
  EXPECT_EQ(form->phone()->error(), "field_required");

  form->setText("first_name", "Vera");
  form->setText("last_name", "Lungu");
  form->setText("email", "");
  form->phone()->initData("+37369123456", true);
  world->fake->failStatus = 400;
  world->fake->failBody = Json{{"email", {"Enter a valid email address."}},
                               {"phone", {"This phone is taken.", "second"}}};
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return form->phone()->error() == "This phone is taken."; }));
  EXPECT_EQ(fieldError(form->mainFields(), "email"), "Enter a valid email address.");
  EXPECT_EQ(form->phone()->error(), "This phone is taken.");
  EXPECT_EQ(sheet->pageIndex(), 0) << "a failed save stays on the form";
  view->settle();
  view->snapshot("relationship_contact_form_errors");

  // A body that is no map of fields changes nothing on a fresh form, and is only logged.
  for (const Json& body : {Json::array({"wrong"}), Json("wrong")}) {
    auto* again = openSheet([] { NetworkingPopup().openAddContact(); });
    ASSERT_NE(again, nullptr);
    auto* fresh = again->form();
    ASSERT_TRUE(waitUntil([&] { return fresh->ready(); }));
    fresh->setText("first_name", "Vera");
    fresh->setText("last_name", "Lungu");
    fresh->phone()->initData("+37369123456", true);
    world->fake->failBody = body;
    const qsizetype posts = requests("POST", "/contacts/").size();
    again->next();
    ASSERT_TRUE(waitUntil([&] { return requests("POST", "/contacts/").size() > posts; }));
    ASSERT_TRUE(
        waitUntil([] { return !rootPersistentController().hasPendingId("createRelationship"); }));
    QCoreApplication::processEvents();
    for (const auto& f : fresh->mainFields() + fresh->detailFields() + fresh->addressFields())
      EXPECT_EQ(f.toMap().value("error").toString(), "") << body.dump();
    EXPECT_TRUE(fresh->phone()->error().isEmpty()) << body.dump();
    EXPECT_EQ(again->pageIndex(), 0);
  }
}

// What the member meets: a field typed into and then emptied, or filled wrongly, shows the error
// of the next save under it, and so does the service's own error for a field typed into. The
// form's rows are kept while errors come and go, so each error reaches the field through its row.
TEST_F(ContactsScreens, AFieldTypedIntoShowsTheErrorsOfEachLaterSaveUnderIt) {
  const auto drawnError = [&](const QString& key) -> QString {
    QQuickItem* field = view->item("contactField_" + key);
    QQuickItem* line = field ? field->findChild<QQuickItem*>("editTextError") : nullptr;
    if (!line) return QStringLiteral("<no field>");
    return line->property("shown").toBool() ? line->property("text").toString() : QString();
  };
  const auto typeInto = [&](const QString& key, const QString& text, int erased) {
    QQuickItem* field = view->item("contactField_" + key);
    QQuickItem* input = field ? field->findChild<QQuickItem*>("editTextInput") : nullptr;
    ASSERT_NE(input, nullptr) << key.toStdString();
    input->forceActiveFocus();
    view->typeText(text);
    for (int i = 0; i < erased; ++i) view->pressKey(Qt::Key_Backspace);
  };
  const auto t = [](const char* key) { return Translations::instance().translate(key); };
  struct Case {
    const char* name;
    const char* field;
    QString typed;
    int erased;        // keys of it taken back again
    bool validRest;    // the other required fields filled, so that the save goes out
    Json serviceBody;  // what the service answers the save with, if it goes out
    QString shown;
  };
  const std::vector<Case> cases{
      {"a name typed and emptied", "first_name", "Zed", 3, false, Json(), t("field_required")},
      {"an address without a domain", "email", "ana@", 0, false, Json(), t("invalid_email")},
      {"the service's own field error", "email", "vera@example.com", 0, true,
       Json{{"email", {"Enter a valid email address."}}}, "Enter a valid email address."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* sheet = openSheet([] { NetworkingPopup().openAddContact(); });
    ASSERT_NE(sheet, nullptr);
    auto* form = sheet->form();
    ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
    // The whole sheet in view, its buttons too.
    view->window()->resize(520, 1200);
    view->root()->setProperty("height", 1200);
    view->settle();
    // The sheet's own Next (the photo crop keeps a button pair of its own).
    QQuickItem* buttons = view->item("addContactButtons");
    ASSERT_NE(buttons, nullptr);
    QQuickItem* next = buttons->findChild<QQuickItem*>("twoButtonsRight");
    ASSERT_NE(next, nullptr);
    // A person presses again once the button takes presses again (its last press's burst shut).
    const auto pressNext = [&] {
      QList<QObject*> tappables{next};
      tappables += next->findChildren<QObject*>();
      EXPECT_TRUE(waitUntil([&] {
        return std::none_of(tappables.begin(), tappables.end(),
                            [](QObject* o) { return o->property("windowOpen").toBool(); });
      }));
      view->settle();
      return view->click(next);
    };
    // A save of the empty form first: the required names show their error.
    ASSERT_TRUE(pressNext());
    ASSERT_TRUE(waitUntil([&] { return drawnError("first_name") == t("field_required"); }));
    typeInto(c.field, c.typed.left(1), 0);
    if (QString(c.field) == "first_name") {
      EXPECT_EQ(drawnError(c.field), "") << "a change takes the field's error away";
    }
    typeInto(c.field, c.typed.mid(1), c.erased);
    if (c.validRest) {
      if (QString(c.field) != "first_name") typeInto("first_name", "Vera", 0);
      typeInto("last_name", "Lungu", 0);
      form->phone()->initData("+37369123456", true);
      world->fake->failStatus = 400;
      world->fake->failBody = c.serviceBody;
    }
    ASSERT_TRUE(pressNext());
    EXPECT_TRUE(waitUntil([&] { return drawnError(c.field) == c.shown; }))
        << "drawn: " << drawnError(c.field).toStdString();
    EXPECT_EQ(sheet->pageIndex(), 0) << "a refused save stays on the form";
    view->settle();
    view->snapshot(QStringLiteral("relationship_contact_form_typed_") + c.field);
    ASSERT_TRUE(
        waitUntil([] { return !rootPersistentController().hasPendingId("createRelationship"); }));
    world->fake->failStatus.reset();
  }
}

TEST_F(ContactsScreens, TheOwnProfileSendsOnlyItsFieldsAndAnnouncesTheChangeOnce) {
  world->fake->currentUser["job_title"] = "Account designer";
  world->fake->currentUser["organization"] = Json{{"name", "Tarvo"}};
  detachLogged(appUserController().syncAppUser(), "test");
  appUserController().streamCurrentUser();
  ASSERT_TRUE(waitUntil([] {
    const auto& user = appUserController().appUser();
    // Both fields: an earlier test may have left a member of the same organisation.
    return user && user->organization == QStringLiteral("Tarvo") &&
           user->jobTitle == QStringLiteral("Account designer");
  }));
  int announced = 0;
  auto listening =
      rootPersistentController().eventBus.stream().listen([&](const EventViewModel& e) {
        if (e.tag == "updateProfile") ++announced;
      });
  auto* sheet = openSheet([] { NetworkingPopup().openEditProfile(); });
  ASSERT_NE(sheet, nullptr);
  auto* form = sheet->form();
  ASSERT_TRUE(waitUntil([&] { return form->ready(); }));
  EXPECT_FALSE(sheet->twoPages());
  EXPECT_EQ(sheet->title(), "Update contact");
  EXPECT_EQ(sheet->rightKey(), "save");
  QStringList keys;
  for (const auto& f : form->mainFields() + form->detailFields())
    keys << f.toMap().value("keyId").toString();
  EXPECT_FALSE(keys.contains("job_title"));
  EXPECT_FALSE(keys.contains("organization"));
  form->setText("first_name", "Ann");
  form->setText("last_name", "Pop");
  form->phone()->initData("+37369123400", true);
  view->settle();
  EXPECT_TRUE(view->property("contactCompanyLogo", "visible").toBool()) << "beside the photo";
  EXPECT_TRUE(view->property("contactDetailsCaption", "visible").toBool());
  // The errors lie in the folded panel: it opens for them.
  form->setDetailsExpanded(false);
  sheet->next();
  EXPECT_TRUE(form->detailsExpanded());
  EXPECT_EQ(form->firstErrorSection(), 1);
  EXPECT_EQ(fieldError(form->detailFields(), "linkedin"), "field_required");
  EXPECT_EQ(fieldError(form->detailFields(), "birthday"), "field_required");
  form->setText("linkedin", "in/ann");
  form->setBirthday(QDate(1990, 3, 7));
  view->settle();
  view->snapshot("relationship_profile_form");

  QSignalSpy closed(sheet, &AddContactController::closed);
  const qsizetype patches = requests("PATCH", "/users/17/").size();
  sheet->next();
  ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
  ASSERT_EQ(requests("PATCH", "/users/17/").size(), patches + 1);
  const Json body = requests("PATCH", "/users/17/").last().json();
  EXPECT_EQ(body["birthday"], "1990-3-7");
  EXPECT_EQ(body["linkedin"], "in/ann");
  EXPECT_FALSE(body.contains("email")) << "the profile keeps its e-mail";
  EXPECT_EQ(body["job_title"], "Account designer") << "left as stored";
  EXPECT_EQ(body["organization"], "Tarvo");
  ASSERT_TRUE(waitUntil([&] { return announced == 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(announced, 1);
}

TEST_F(ContactsScreens, RelationshipLinksOpenTheRightPageAndSaveNothing) {
  using Kind = NetworkingLink::Kind;
  NetworkingDeepLinkRouting routing;
  // The list kinds load the listed contacts, skipping absent entries.
  const qsizetype asked = requests("GET", "/contacts/").size();
  routing.route({Kind::addContact, QList<std::optional<qint64>>{3, std::nullopt, 5}, {}});
  ASSERT_TRUE(waitUntil([&] { return requests("GET", "/contacts/").size() > asked; }));
  const auto ask = requests("GET", "/contacts/").last();
  EXPECT_EQ(ask.queryValue("ids"), "3,5");
  shown.clear();
  routing.route({Kind::addContact, QList<std::optional<qint64>>{}, {}});
  routing.route({Kind::remindContact, QList<std::optional<qint64>>{std::nullopt, 7}, {}});
  EXPECT_TRUE(shown.isEmpty()) << "an absent first id opens nothing";
  routing.route({Kind::remindContact, QList<std::optional<qint64>>{7}, {}});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().contentUrl.endsWith("RelationshipPage.qml"));

  // Cards: the member's own phone, a stored contact, a stranger (prefilled, nothing sent). The
  // member's core user has a phone here, so the own card is recognised by it.
  const QString ownPhone = QStringLiteral("+37369555444");
  AppCurrentUserController::setCoreUserLookup([ownPhone] {
    CurrentUserModel member = NetworkingWorld::coreMember();
    member.phone = ownPhone;
    return std::optional<CurrentUserModel>(member);
  });
  const auto lent = qScopeGuard([] {
    AppCurrentUserController::setCoreUserLookup(
        [] { return std::optional<CurrentUserModel>(NetworkingWorld::coreMember()); });
  });
  detachLogged(appUserController().syncAppUser(), "test");
  appUserController().streamCurrentUser();
  ASSERT_TRUE(waitUntil([&] {
    const auto& member = appUserController().appUser();
    return member && member->coreUser && member->coreUser->phone == ownPhone;
  }));
  // The contacts a card is matched against, started as the main page starts them.
  contactsController().syncContacts();
  contactsController().streamContacts();
  ASSERT_TRUE(waitUntil([] { return !contactsController().myNetworkingContacts().isEmpty(); }));
  const auto& user = appUserController().appUser();
  QStringList bars;
  AppRouter::setPresenter([&](const AppRouter::SnackBar& bar) { bars << bar.title; });
  shown.clear();
  routing.route({Kind::contactPayload, std::nullopt,
                 QVariantMap{{"first_name", "Me"}, {"last_name", "Again"}, {"phone", ownPhone}}});
  EXPECT_TRUE(shown.isEmpty()) << "the member's own card opens nothing";
  EXPECT_EQ(bars, QStringList{Translations::instance().translate("add_yourself")});
  EXPECT_NE(bars.value(0), "add_yourself") << "the refusal is said in words";
  EXPECT_EQ(user->coreUser->phone, ownPhone);
  const ContactViewItem stored = contactsController().myNetworkingContacts().first();
  ASSERT_TRUE(stored.phone && stored.id);
  shown.clear();
  routing.route(
      {Kind::contactPayload, std::nullopt,
       QVariantMap{{"first_name", "Any"}, {"last_name", "Name"}, {"phone", *stored.phone}}});
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().contentUrl.endsWith("RelationshipPage.qml"));
  EXPECT_EQ(shown.last().contentProperties.value("contactId").toLongLong(), *stored.id);

  shown.clear();
  const qsizetype posts = requests("POST", "/contacts/").size();
  routing.route({Kind::contactPayload, std::nullopt,
                 QVariantMap{{"first_name", QString(500, 'A')},
                             {"last_name", "Stranger"},
                             {"phone", "+37369000111"},
                             {"job_title", "Buyer"},
                             {"addresses", QVariantList{QVariantMap{{"city", 12}}}}}});
  ASSERT_EQ(shown.size(), 1);
  load(shown.last().contentUrl, shown.last().contentProperties);
  auto* sheet = qobject_cast<AddContactController*>(
      shown.last().contentProperties.value("controller").value<QObject*>());
  ASSERT_TRUE(waitUntil([&] { return sheet->form()->ready(); }));
  EXPECT_EQ(fieldError(sheet->form()->mainFields(), "first_name"), "");
  QString first;
  for (const auto& f : sheet->form()->mainFields())
    if (f.toMap().value("keyId") == "first_name") first = f.toMap().value("text").toString();
  EXPECT_EQ(first.size(), NetworkingDeepLinkRouting::kMaxText) << "card texts are capped";
  EXPECT_EQ(sheet->form()->phone()->e164(), "+37369000111");
  EXPECT_EQ(requests("POST", "/contacts/").size(), posts) << "nothing is saved before Save";
  AppRouter::setPresenter({});
}

// A picture stored sideways: left half red, right half blue, with an orientation tag that turns
// it a quarter clockwise (so upright it is red above, blue below).
QString sidewaysJpeg(const QString& dir, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
  painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
  painter.end();
  QString path = dir + "/sideways.jpeg";
  QImageWriter writer(path, "jpeg");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return path;
}

TEST(ContactPhoto, ComesOutUprightSquareSmallAndWithoutMetadata) {
  QTemporaryDir dir;
  const QString source = sidewaysJpeg(dir.path(), {4000, 3000});
  ASSERT_EQ(PicturePicker::uprightSize(source), QSize(3000, 4000));
  const auto prepared = PicturePicker::prepare(source);
  ASSERT_TRUE(prepared) << prepared.error().toStdString();
  const QFileInfo info(*prepared);
  EXPECT_TRUE(info.fileName().startsWith("pfp_"));
  EXPECT_EQ(info.suffix(), "jpg");
  EXPECT_NE(info.absolutePath(), QFileInfo(source).absolutePath()) << "never beside the source";
  EXPECT_EQ(QFile::permissions(info.absolutePath()) & 0x0077, 0) << "a private folder";
  QImageReader reader(*prepared);
  EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << "no EXIF kept";
  const QImage out = reader.read();
  EXPECT_EQ(out.size(), QSize(1920, 1920)) << "scaled down only to keep 1920 wide and 1080 high";
  EXPECT_GT(qRed(out.pixel(960, 20)), 200) << "red on top: upright";
  EXPECT_GT(qBlue(out.pixel(960, 1900)), 200);
  QFile file(*prepared);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("Exif"));
}

// A large photo is decoded already scaled down; the member's square must still be the part kept.
TEST(ContactPhoto, TheChosenSquareOfALargePhotoIsTheSamePartOnceScaledDown) {
  QTemporaryDir dir;
  const QString source = sidewaysJpeg(dir.path(), {4000, 3000});  // upright 3000 x 4000
  struct Case {
    QRect crop;
    bool topRed;
    bool bottomRed;
    int side;  // a square under 1920 is kept as it is
  };
  const Case cases[] = {
      {QRect(0, 2500, 1500, 1500), false, false, 1500},   // wholly in the blue half
      {QRect(500, 1000, 2000, 2000), true, false, 1920},  // across the middle
      {QRect(1000, 0, 2000, 2000), true, true, 1920}};    // wholly in the red half
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crop.y());
    const auto prepared = PicturePicker::prepare(source, c.crop);
    ASSERT_TRUE(prepared) << prepared.error().toStdString();
    const QImage out(*prepared);
    EXPECT_EQ(out.size(), QSize(c.side, c.side));
    EXPECT_EQ(qRed(out.pixel(c.side / 2, 8)) > 200, c.topRed);
    EXPECT_EQ(qRed(out.pixel(c.side / 2, c.side - 9)) > 200, c.bottomRed);
    EXPECT_EQ(qBlue(out.pixel(c.side / 2, c.side - 9)) > 200, !c.bottomRed);
  }
}

TEST(ContactPhoto, KeepsTheChosenSquareAndRefusesAResultOverTheCap) {
  QTemporaryDir dir;
  const QString source = sidewaysJpeg(dir.path(), {400, 300});
  struct Case {
    QRect crop;
    QSize size;
    bool topRed;
  };
  const Case cases[] = {{QRect(0, 0, 300, 300), {300, 300}, true},      // the top square
                        {QRect(50, 200, 200, 200), {200, 200}, false},  // the lower, blue part
                        {QRect(0, 0, 300, 200), {300, 300}, true},  // not a square: the centred one
                        {QRect(200, 200, 300, 300), {300, 300}, true}};  // outside: the centred one
  for (const auto& c : cases) {
    const auto prepared = PicturePicker::prepare(source, c.crop);
    ASSERT_TRUE(prepared);
    const QImage out(*prepared);
    EXPECT_EQ(out.size(), c.size);
    EXPECT_EQ(qRed(out.pixel(out.width() / 2, 4)) > 200, c.topRed);
  }
  const auto refused = PicturePicker::prepare(source, {}, 100);
  EXPECT_FALSE(refused) << "a result over the cap ends the pick";
}

}  // namespace
