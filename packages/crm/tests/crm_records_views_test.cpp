// The records' pages and sheets offscreen over the fake CRM service: the three lists, a contact
// page with its banners and phones card, a company and a lead page, the phone, picker and new task
// sheets, and the message bubbles. Snapshots go to TARVO_SNAPSHOT_DIR.
#include "crm/avatars/crm_avatars.h"
#include "crm/crm_qml.h"
#include "crm/records/crm_pickers.h"
#include "crm/records/crm_records_qml.h"
#include "crm_view_fixture.h"
#include "localization/translations.h"
#include "ui_kit/constants/resources/app_icons.h"

#include "support/photo_server.h"
#include "support/photo_shape.h"
#include "support/printers.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// Tests call seedRecords() themselves instead of having it run at set-up, because some fill the
// service with lists of their own. Whatever a page should show has to be in crm before loadPage,
// or before a refresh of the model.
class CrmRecordViews : public CrmViewFixture {
protected:
  // The ids are used as literals throughout the tests: contacts 41 to 43, company 31 and lead 61.
  // The three contacts get thinner on purpose, from a full record to a bare id, so that the
  // fallbacks of a row can be seen beside a complete one.
  void seedRecords() {
    // Several expected texts are worked out from these values. Two undocumented_fields give "2
    // fields have no data origin", one won deal gives the singular "1 won opportunity", and four
    // companies are one more than the page lists before "Show all 4". Changing a count here
    // changes those texts.
    crm.contacts[41] = Json{
        {"id", 41},
        {"first_name", "Irina"},
        {"last_name", "Pop"},
        {"job_title", "Buyer"},
        {"email", "irina@acme.test"},
        {"is_client", true},
        {"won_deals_count", 1},
        {"gdpr_blocked", true},
        {"undocumented_fields", Json::array({"email", "phone"})},
        {"tags", Json::array({Json{{"id", 1}, {"name", "Hot"}, {"color", "#C9372C"}}})},
        {"phone_numbers",
         Json::array({Json{{"id", 1}, {"number", "+40721234567"}, {"is_primary", true}},
                      Json{{"id", 2}, {"number", "+40264000111"}}})},
        {"company", Json{{"id", 31}, {"name", "Acme"}}},
        {"companies",
         Json::array({Json{{"id", 31}, {"name", "Acme"}, {"is_client", true}},
                      Json{{"id", 32}, {"name", "Globex"}}, Json{{"id", 33}, {"name", "Initech"}},
                      Json{{"id", 34}, {"name", "Umbrella"}}})}};
    // No phone number here, which is what greys both actions of this contact's row in the people
    // list.
    crm.contacts[42] = Json{{"id", 42}, {"first_name", "Bogdan"}, {"email", "b@x.test"}};
    // With neither a name nor an e-mail the list can only title this row by its id, as "#43".
    crm.contacts[43] = Json{{"id", 43}};
    // City and country name are joined into "Cluj-Napoca, Romania" on the company's list row. A
    // company has its number as one plain string, not as the array a contact has, and its page
    // still shows it as the first row of the phones card.
    crm.companies[31] = Json{{"id", 31},
                             {"name", "Acme"},
                             {"is_client", true},
                             {"city", "Cluj-Napoca"},
                             {"country", Json{{"id", 642}, {"name", "Romania"}}},
                             {"phone", "+40264123456"},
                             {"won_deals_count", 1}};
    // The contact is embedded with its names, which is where the lead page gets "Irina Pop". The
    // phone number is again a single string, and emptying it later sends a null for that one
    // field.
    crm.leads[61] =
        Json{{"id", 61},
             {"name", "Website enquiry"},
             {"status", Json{{"id", 51}, {"name", "New"}, {"color", "#1D4FB8"}, {"lead_type", 5}}},
             {"contact", Json{{"id", 41}, {"first_name", "Irina"}, {"last_name", "Pop"}}},
             {"phone_number", "+40733111222"}};
  }
};
}  // namespace

// One page is walked through its three lists by switching the type on its model. Each switch is
// followed by a wait for a text that only the new list's records contain, so a snapshot can't
// catch the list before it.
TEST_F(CrmRecordViews, TheListsShowLettersTotalsAndChips) {
  Translations::instance().changeLanguage(QStringLiteral("en"));
  seedRecords();
  loadPage("CrmContactsPage", {{"recordType", 0}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Irina Pop")); }));
  EXPECT_TRUE(showsText(QStringLiteral("#43")));
  EXPECT_TRUE(showsText(QStringLiteral("I")));
  auto* model = view->root()->property("cm").value<QObject*>();
  ASSERT_TRUE(model);
  // The people tab is the first entry of tabs and its count is text, so the seeded contacts give
  // "3".
  EXPECT_EQ(model->property("tabs").toList().value(0).toMap().value("count").toString(),
            QString::number(crm.contacts.size()))
      << "the people total on its tab";
  // Bogdan has no number: both his actions are drawn grey, as the icons come out of the
  // catalogue in the colour asked for (an icon of a fixed colour would stay green).
  QQuickItem* bogdan = shown(QStringLiteral("crmRecordRow_person_42"));
  ASSERT_TRUE(bogdan);
  int icons = 0;
  // Icons are recognised by the image provider their source names. Other items in the row, such as
  // its texts, have no such source and are passed over.
  for (QQuickItem* item : QmlView::shownItems(bogdan)) {
    if (!item->property("source").toString().startsWith(QStringLiteral("image://icons/"))) continue;
    ++icons;
    // The colour is checked in two steps: the icon is rendered again from its name with the colour
    // the item asks for, and the ink found in that picture has to match. Comparing the property
    // alone would miss an icon whose drawing ignores the colour.
    const QColor asked = item->property("color").value<QColor>();
    const QImage drawn =
        AppIcons::renderIcon(item->property("name").toString(), QSize(32, 32), asked.rgba());
    // The search stops at the first fully opaque pixel, since the pixels along a smoothed edge are
    // partly transparent and are no fair sample of the ink. An invalid colour means nothing has
    // been found yet, and both loops test for it.
    QColor inked;
    for (int y = 0; y < drawn.height() && !inked.isValid(); ++y)
      for (int x = 0; x < drawn.width() && !inked.isValid(); ++x)
        if (qAlpha(drawn.pixel(x, y)) == 255) inked = drawn.pixelColor(x, y);
    EXPECT_EQ(inked.rgb(), asked.rgb()) << item->property("name").toString().toStdString();
    EXPECT_EQ(asked, CrmColors().fallback()) << "a disabled action";
  }
  // Without this count the loop above would also pass on a row where no icon was recognised at
  // all.
  EXPECT_EQ(icons, 2);
  view->snapshot("crm_records_people");
  QMetaObject::invokeMethod(model, "selectType", Q_ARG(int, 1));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Cluj-Napoca, Romania")); }));
  view->snapshot("crm_records_companies");
  QMetaObject::invokeMethod(model, "selectType", Q_ARG(int, 2));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Website enquiry")); }));
  EXPECT_TRUE(showsText(QStringLiteral("New")));
  view->snapshot("crm_records_leads");
}

TEST_F(CrmRecordViews, TheEndOfTheListAsksForTheNextPageAndTheFooterSaysWhenThereIsNoMore) {
  Translations::instance().changeLanguage(QStringLiteral("en"));
  // Sixty contacts make one full page of 50 and a last page of 10, so a single further request has
  // to complete the list.
  for (qint64 id = 1; id <= 60; ++id)
    crm.contacts[id] = Json{{"id", id}, {"first_name", "Ana"}, {"last_name", std::to_string(id)}};
  loadPage("CrmContactsPage", {{"recordType", 0}}, 420, 860);
  // The cast is to the model's own class, not to QObject, because the test reads the controller
  // behind it, which is not reached through a property.
  auto* model = view->root()->property("cm").value<CrmContactsModel*>();
  ASSERT_TRUE(model);
  // Held by reference, so the waits below see the list grow from 50 to 60 instead of a copy taken
  // now.
  auto& people = model->controller()->people();
  ASSERT_TRUE(waitUntil([&] { return people.items().size() == 50; }));
  EXPECT_EQ(crm.requestsTo("contacts").size(), 1) << "the first page alone, before the end";
  const QString noMore = tr(QStringLiteral("no_more"));
  EXPECT_FALSE(showsText(noMore));

  auto* body = view->item(QStringLiteral("crmContactsBody"));
  ASSERT_TRUE(body);
  // Jumping to the end stands in for the user's scrolling and is what sets off the request for
  // page 2. Nothing in the test asks the controller for it.
  QMetaObject::invokeMethod(body, "positionViewAtEnd");
  ASSERT_TRUE(waitUntil([&] { return people.items().size() == 60; }));
  EXPECT_EQ(crm.requestsTo("contacts").last().queryValue("page"), QStringLiteral("2"));
  // The last page had no next one: reaching the end again asks for nothing and says so.
  QMetaObject::invokeMethod(body, "positionViewAtEnd");
  ASSERT_TRUE(waitUntil([&] { return showsText(noMore); }));
  EXPECT_EQ(crm.requestsTo("contacts").size(), 2);
  view->snapshot("crm_records_people_end");
}

// The list gives the rows scrolled away the next records to show: whatever row a record lands on
// (one that was a letter header, one that had a chip), it shows that record's name and chip alone.
TEST_F(CrmRecordViews, RowsScrolledAwayAndBackShowTheirOwnRecords) {
  // Each name covers twelve ids through (id - 1) / 12: ids 1 to 12 give index 0, "Ana", id 13
  // gives 1, "Bogdan", and id 60 gives 59 / 12 = 4, "Radu". Every name starts with another letter,
  // so the list has five letter headers among its records.
  static const char* first[] = {"Ana", "Bogdan", "Elena", "Ioana", "Radu"};
  // The id is part of the name because twelve rows share each first name. Id 13 is "Bogdan P13",
  // and a row left with its neighbour's text can't pass for the right one.
  auto title = [](qint64 id) {
    return QString::fromUtf8(first[(id - 1) / 12]) + QStringLiteral(" P") + QString::number(id);
  };
  // One contact in three has the chip, so a delegate moved on by one or two records has to gain or
  // lose it in many cases.
  auto isClient = [](qint64 id) { return id % 3 == 0; };
  for (qint64 id = 1; id <= 60; ++id)
    crm.contacts[id] = Json{{"id", id},
                            {"first_name", first[(id - 1) / 12]},
                            {"last_name", "P" + std::to_string(id)},
                            {"is_client", isClient(id)}};
  loadPage("CrmContactsPage", {{"recordType", 0}}, 420, 860);
  auto* model = view->root()->property("cm").value<CrmContactsModel*>();
  ASSERT_TRUE(model);
  ASSERT_TRUE(waitUntil([&] { return model->controller()->people().items().size() == 50; }));
  auto* body = qobject_cast<QQuickItem*>(view->item(QStringLiteral("crmContactsBody")));
  ASSERT_TRUE(body);
  // The delegates are children of the list's contentItem, not of the list itself, and it is their
  // real state that is compared with the data.
  auto* rows = qvariant_cast<QQuickItem*>(body->property("contentItem"));
  ASSERT_TRUE(rows);
  // Each delegate on screen against the row the list gives it now: a record shows its own name
  // and its chip when it has one, a letter header its own letter.
  auto checkShownRows = [&](const char* where) {
    // A delegate given another record may still have bindings and layout to catch up with, so the
    // view settles before anything is read.
    view->settle();
    int records = 0;
    for (auto* slice : rows->childItems()) {
      const QVariantMap row = slice->property("row").toMap();
      // Not every child is a row in use. One without a row map, or a hidden one, has no record to
      // be compared with.
      if (row.isEmpty() || !slice->isVisible()) continue;
      // The list can keep delegates built beyond its edges. Each is mapped into the list's own
      // coordinates, and one that ends at or above 0, or starts at or below the height, is out of
      // sight and skipped.
      const QRectF onScreen = slice->mapRectToItem(body, slice->boundingRect());
      if (onScreen.bottom() <= 0 || onScreen.top() >= body->height()) continue;
      const QStringList shownTexts = QmlView::shownTexts(slice);
      if (row.value("kind").toString() == QStringLiteral("header")) {
        EXPECT_TRUE(shownTexts.contains(row.value("title").toString()))
            << where << ": header " << row.value("title").toString().toStdString() << " shows "
            << shownTexts.join(", ").toStdString();
        continue;
      }
      ++records;
      const qint64 id = row.value("id").toLongLong();
      EXPECT_TRUE(shownTexts.contains(title(id)))
          << where << ": row of " << id << " shows " << shownTexts.join(", ").toStdString();
      // Comparing for equality catches both mistakes: a client's row without its chip, and a chip
      // left over from the record the row showed before.
      EXPECT_EQ(shownTexts.contains(QStringLiteral("Client")), isClient(id))
          << where << ": row of " << id;
    }
    // A floor under the number of records looked at, so that the skips above can't turn the whole
    // check into one that compares nothing.
    EXPECT_GT(records, 8) << where;
  };
  checkShownRows("at the top");
  QMetaObject::invokeMethod(body, "positionViewAtEnd");
  ASSERT_TRUE(waitUntil([&] { return model->controller()->people().items().size() == 60; }));
  // The ten records that have just come in lie below the old end, so the view is moved again to
  // reach the new one.
  QMetaObject::invokeMethod(body, "positionViewAtEnd");
  checkShownRows("at the end");
  // The scroll position is halved directly, which lands in the middle of the list and brings back
  // rows that left the screen on the way down.
  body->setProperty("contentY", body->property("contentY").toReal() / 2);
  checkShownRows("half way back");
  QMetaObject::invokeMethod(body, "positionViewAtBeginning");
  checkShownRows("back at the top");
}

TEST_F(CrmRecordViews, AContactPageShowsBannersPhonesAndThreeOfFourCompanies) {
  seedRecords();
  loadPage("CrmRecordPage", {{"recordKind", "contact"}, {"recordId", 41}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Irina Pop")); }));
  EXPECT_TRUE(showsText(QStringLiteral("2 fields have no data origin")));
  EXPECT_TRUE(
      showsText(QStringLiteral("Not informed under GDPR in time: they can't be contacted.")));
  EXPECT_TRUE(showsText(QStringLiteral("+40721234567")));
  EXPECT_TRUE(showsText(QStringLiteral("Yes · 1 won opportunity")));
  // The list stops after Acme, Globex and Initech. The number in "Show all 4" is the total, not
  // the one company held back.
  EXPECT_TRUE(showsText(QStringLiteral("Initech")));
  EXPECT_FALSE(showsText(QStringLiteral("Umbrella")));
  EXPECT_TRUE(showsText(QStringLiteral("Show all 4")));
  view->snapshot("crm_record_contact");
}

// The record read again with its second phone made primary and one company renamed: the primary
// number moves to the top, and every phone and company row stays the item it was, the changed ones
// showing what changed.
TEST_F(CrmRecordViews, ARecordReadAgainKeepsItsPhoneAndCompanyRows) {
  seedRecords();
  loadPage("CrmRecordPage", {{"recordKind", "contact"}, {"recordId", 41}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Globex")); }));
  // A phone's row by its number: the row in its place, and the number it shows.
  const auto phoneAt = [&](int place) {
    return view->item(QStringLiteral("crmPhoneRow_%1").arg(place));
  };
  const QString first = QStringLiteral("+40721234567"), second = QStringLiteral("+40264000111");
  // A QPointer becomes null when its item is destroyed. The test can therefore tell a row that was
  // kept from one built again, without touching a dead pointer.
  const QPointer<QQuickItem> firstPhone = phoneAt(0), secondPhone = phoneAt(1);
  ASSERT_TRUE(firstPhone && secondPhone);
  ASSERT_TRUE(QmlView::shownTexts(firstPhone).contains(first));
  QMap<qint64, QPointer<QQuickItem>> companies;
  // Company 34 is left out, as only the first three have a row on the page.
  for (qint64 id : {31, 32, 33}) {
    companies[id] = view->item(QStringLiteral("crmCompanyRow_%1").arg(id));
    ASSERT_TRUE(companies[id]) << id;
  }
  // The phones keep their ids and their order in the answer and only the primary flag changes
  // hands. Any new order on the page then comes from the flag and not from the data's order.
  crm.contacts[41]["phone_numbers"] =
      Json::array({Json{{"id", 1}, {"number", first.toStdString()}},
                   Json{{"id", 2}, {"number", second.toStdString()}, {"is_primary", true}}});
  // Index 1 is the company with id 32. Its id stays, so the renamed company is still the same
  // record to its row.
  crm.contacts[41]["companies"][1]["name"] = "Globex Corp";
  auto* model = view->root()->property("rm").value<QObject*>();
  ASSERT_TRUE(model);
  QMetaObject::invokeMethod(model, "refresh");
  // The new name exists only in the second answer, so seeing it proves the refresh has come
  // through and the kept rows can be examined.
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Globex Corp")); }));
  // This relies on showsText matching a text as a whole, since "Globex Corp" contains the old
  // name.
  EXPECT_FALSE(showsText(QStringLiteral("Globex")));
  for (qint64 id : {31, 32, 33}) {
    EXPECT_TRUE(companies[id]) << id << " kept";
    EXPECT_EQ(companies[id], view->item(QStringLiteral("crmCompanyRow_%1").arg(id))) << id;
  }
  ASSERT_TRUE(firstPhone && secondPhone) << "a phone row was built again";
  // The object name goes with the place, not with the number: what was crmPhoneRow_1 has to be
  // found as crmPhoneRow_0 now. Comparing the items shows that the rows changed places and did not
  // just swap their texts.
  EXPECT_EQ(phoneAt(0), secondPhone.data()) << "the primary number comes first";
  EXPECT_EQ(phoneAt(1), firstPhone.data());
  EXPECT_TRUE(QmlView::shownTexts(secondPhone).contains(QStringLiteral("Primary")));
  EXPECT_FALSE(QmlView::shownTexts(firstPhone).contains(QStringLiteral("Primary")));
}

// A field typed into in place while another field of its card is saved: the editor stays the one
// item it was, keeps the keyboard and every character typed, and sends nothing until it is left.
TEST_F(CrmRecordViews, AFieldBeingTypedKeepsItsEditorWhileAnotherIsSaved) {
  seedRecords();
  loadPage("CrmRecordPage", {{"recordKind", "contact"}, {"recordId", 41}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Irina Pop")); }));
  // The seeded contact has no landline, so the editor starts empty and its text at the end
  // consists of the typed characters alone.
  const QPointer<QQuickItem> landline = view->item(QStringLiteral("crmInlineText_landline"));
  ASSERT_TRUE(landline);
  ASSERT_TRUE(view->click(landline));
  // Typed keys go to the item with the focus, so typing before the click has given it to the
  // editor would lose characters.
  ASSERT_TRUE(waitUntil([&] { return landline->hasActiveFocus(); }));
  view->typeText(QStringLiteral("0264"));
  auto* model = view->root()->property("rm").value<QObject*>();
  ASSERT_TRUE(model);
  // The same path also serves the reads of the record, so only PATCH requests are counted as
  // saves.
  const auto patches = [&] {
    int n = 0;
    for (const auto& r : crm.requestsTo("contacts/41")) n += r.method == QLatin1String("PATCH");
    return n;
  };
  // The other field is saved straight through the model. Clicking into its own editor would take
  // the focus from the landline, which counts as leaving it and would send its half-typed text.
  QMetaObject::invokeMethod(model, "submitText", Q_ARG(QString, QStringLiteral("linkedin")),
                            Q_ARG(QString, QStringLiteral("https://in.test/irina")));
  // Saved and the record shown again with it.
  const auto linkedinShown = [&] {
    // Looks through the rows of every card for the one with this key. The new value alone is not
    // enough: the row must also have stopped being busy, so that the save is over. A missing row
    // counts as not yet shown and the wait goes on.
    for (const QVariant& card : model->property("cards").toList())
      for (const QVariant& row : card.toMap().value("rows").toList())
        if (row.toMap().value("key") == QStringLiteral("linkedin"))
          return row.toMap().value("value") == QStringLiteral("https://in.test/irina") &&
                 !row.toMap().value("busy").toBool();
    return false;
  };
  ASSERT_TRUE(waitUntil(linkedinShown));
  EXPECT_EQ(patches(), 1);
  // Any rebuilding the save sets off gets its turn before the typing goes on. The last three
  // digits then reach whatever editor is left, and "0264" plus "111" is complete only if it is the
  // first one.
  view->settle();
  view->typeText(QStringLiteral("111"));
  ASSERT_TRUE(landline) << "the editor was built again";
  EXPECT_EQ(landline, view->item(QStringLiteral("crmInlineText_landline")));
  EXPECT_TRUE(landline->hasActiveFocus());
  EXPECT_EQ(landline->property("text").toString(), QStringLiteral("0264111"));
  EXPECT_EQ(patches(), 1) << "the field being typed sent nothing yet";
}

TEST_F(CrmRecordViews, CompanyAndLeadPagesShowTheirOwnRows) {
  seedRecords();
  loadPage("CrmRecordPage", {{"recordKind", "company"}, {"recordId", 31}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Acme")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Yes · 1 won opportunity")));
  EXPECT_TRUE(showsText(QStringLiteral("Main")));
  view->snapshot("crm_record_company");
  // The lead page takes the place of the company page in the same view, so what is checked from
  // here on belongs to the lead.
  loadPage("CrmRecordPage", {{"recordKind", "lead"}, {"recordId", 61}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Website enquiry")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Irina Pop")));
  EXPECT_TRUE(showsText(QStringLiteral("+40733111222")));
  EXPECT_FALSE(showsText(QStringLiteral("+ Add phone"))) << "a lead keeps one number";
  view->snapshot("crm_record_lead");
}

// The responsible of a company, a contact and a lead stands on its page with the photo the record
// carries, cut to its 26-unit circle; one whose photo cannot be had shows the initials.
TEST_F(CrmRecordViews, TheResponsibleRowShowsTheResponsiblesPhoto) {
  PhotoServer photos;
  seedRecords();
  // The same person serves every page and only the photo's path differs. The name gives the
  // initials "AP", which the last part looks for when the photo fails.
  const auto person = [&](const char* photo) {
    return Json{{"id", 7},
                {"first_name", "Ana"},
                {"last_name", "Pop"},
                {"photo", Json{{"file", photos.url(photo).toStdString()}}}};
  };
  crm.companies[31]["responsible"] = person("/photo.png");
  crm.contacts[41]["responsible"] = person("/photo.png");
  // A lead has its responsible under "owner", not "responsible", and its avatar is named after
  // that key. That is why the page table below has a column for the row.
  crm.leads[61]["owner"] = person("/photo.png");
  struct Page {
    const char* kind;
    int id;
    const char* row;
  };
  for (const Page& page : {Page{"company", 31, "responsible"}, Page{"contact", 41, "responsible"},
                           Page{"lead", 61, "owner"}}) {
    SCOPED_TRACE(page.kind);
    loadPage("CrmRecordPage", {{"recordKind", page.kind}, {"recordId", page.id}}, 420, 1400);
    const QString avatar = QStringLiteral("crmFieldAvatar_") + QLatin1String(page.row);
    // The fields are drawn again as the page's other parts arrive: the photo is looked at once
    // the page has settled with it.
    const auto photo = [&]() -> QQuickItem* {
      // Row and photo are looked up anew at each call, because the fields can be drawn again
      // between two of them. The result is null until the record is on the page and its avatar has
      // made a photo item.
      QQuickItem* row = shown(avatar);
      return row ? row->findChild<QQuickItem*>(QStringLiteral("crmAvatarPhoto")) : nullptr;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
          // Settling inside the condition lets the page finish redrawing before each look, so a
          // photo isn't reported ready on a row about to be replaced.
          view->settle();
          return photo() && photo()->property("ready").toBool();
        },
        5000))
        << "the row's avatar makes the photo the record carries";
    // Half the width on all four corners makes a full circle, which is a radius of 13 for the
    // 26-unit avatar. Red is the colour expected from the served photo.
    const qreal r = photo()->width() / 2;
    EXPECT_TRUE(isCutToItsCorners(*view, photo(), {r, r, r, r}, Qt::red));
    view->snapshot(QStringLiteral("crm_responsible_photo_%1").arg(QLatin1String(page.kind)));
  }
  // Only the contact's photo changes to a path that can't be had, and the page is loaded again to
  // read it.
  crm.contacts[41]["responsible"] = person("/gone.png");
  loadPage("CrmRecordPage", {{"recordKind", "contact"}, {"recordId", 41}}, 420, 1400);
  const auto failed = [&]() -> QQuickItem* {
    QQuickItem* row = shown(QStringLiteral("crmFieldAvatar_responsible"));
    QQuickItem* photo =
        row ? row->findChild<QQuickItem*>(QStringLiteral("crmAvatarPhoto")) : nullptr;
    // The wait is for the failure itself, because a photo that isn't ready may simply still be
    // loading. The avatar's row is returned, as that is where the initials are looked for.
    return photo && photo->property("failed").toBool() ? row : nullptr;
  };
  ASSERT_TRUE(waitUntil(
      [&] {
        view->settle();
        return failed() != nullptr;
      },
      5000));
  // Fetched once more after the wait, which passed on no item of its own.
  QQuickItem* avatar = failed();
  EXPECT_TRUE(QmlView::shownTexts(avatar).contains(QStringLiteral("AP"))) << "the initials instead";
}

TEST_F(CrmRecordViews, EveryTabOfTheThreePagesDraws) {
  seedRecords();
  const std::pair<const char*, qint64> pages[] = {{"contact", 41}, {"company", 31}, {"lead", 61}};
  for (const auto& [kind, id] : pages) {
    loadPage("CrmRecordPage", {{"recordKind", kind}, {"recordId", id}}, 420, 1400);
    auto* model = view->root()->property("rm").value<QObject*>();
    ASSERT_TRUE(model);
    // The tabs are read only after the record is ready, so the loop runs over the tabs of a loaded
    // page.
    ASSERT_TRUE(waitUntil([&] { return model->property("state") == QStringLiteral("ready"); }))
        << kind;
    // The tabs come from the model and not from a list written here, so each kind of page is
    // tested with the tabs it really offers.
    for (const QVariant& entry : model->property("tabs").toList()) {
      const QString key = entry.toMap().value("key").toString();
      QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, key));
      ASSERT_EQ(model->property("tab").toString(), key);
      // The tasks and meetings tabs read their lists on first showing: wait for the answer.
      for (const char* section : {"tasks", "meetings"}) {
        // At most one of the two sections matches the selected tab. For the other tabs nothing is
        // waited for.
        if (key != QLatin1String(section)) continue;
        ASSERT_TRUE(waitUntil([&] {
          return model->property(section).toMap().value("state") != QStringLiteral("loading");
        })) << kind
            << " " << section;
      }
      // The other tabs have nothing for these records and name what is missing.
      const bool listed = key == QLatin1String("details") || key == QLatin1String("tasks") ||
                          key == QLatin1String("meetings");
      if (!listed) {
        EXPECT_TRUE(showsText(model->property("emptyText").toString()))
            << kind << " " << key.toStdString();
      }
      // The tab strip glides to the tab picked, once its layout has had its turn.
      settleQueuedCalls();
      // The glide is also not running before it has begun, so this condition means something only
      // after the queued calls above. Waiting for its end keeps the tab strip from being caught
      // halfway in the snapshot.
      ASSERT_TRUE(waitUntil([&] {
        QObject* glide = view->find(QStringLiteral("miniAppTabGlide"));
        return glide && !glide->property("running").toBool();
      })) << kind
          << " " << key.toStdString();
      view->snapshot(QStringLiteral("crm_record_%1_tab_%2").arg(QLatin1String(kind), key));
    }
  }
}

TEST_F(CrmRecordViews, ACompanyListsThreeOfFourContactsAndAllOfThemOnItsTab) {
  seedRecords();
  // Builds a contact from what all four share and lays the extra fields over it. A key given in
  // extra replaces the one already there.
  auto contact = [](qint64 id, const char* first, Json extra = Json::object()) {
    Json j{{"id", id}, {"first_name", first}, {"last_name", "Pop"}};
    for (const auto& [k, v] : extra.items()) j[k] = v;
    return j;
  };
  // Each contact tries another second line: a job title with a phone, an e-mail alone, and nothing
  // at all. Dan is the fourth and stays hidden until all contacts are shown.
  crm.companies[31]["contacts"] = Json::array(
      {contact(41, "Irina",
               {{"job_title", "Buyer"},
                {"phone_numbers", Json::array({Json{{"number", "+40721234567"}}})},
                {"is_primary", true}}),
       contact(42, "Bogdan", {{"email", "b@x.test"}}), contact(43, "Carmen"), contact(44, "Dan")});
  loadPage("CrmRecordPage", {{"recordKind", "company"}, {"recordId", 31}}, 420, 1800);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Show all 4")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Contacts  4")));
  EXPECT_TRUE(showsText(QStringLiteral("Buyer · +40721234567")));
  EXPECT_TRUE(showsText(QStringLiteral("b@x.test"))) << "the e-mail stands in for a phone";
  EXPECT_TRUE(showsText(QStringLiteral("Primary")));
  EXPECT_TRUE(showsText(QStringLiteral("Carmen Pop")));
  EXPECT_FALSE(showsText(QStringLiteral("Dan Pop")));
  auto* model = view->root()->property("rm").value<QObject*>();
  ASSERT_TRUE(model);
  QStringList labels;
  for (const auto& tab : model->property("tabs").toList())
    labels << tab.toMap()["label"].toString();
  EXPECT_EQ(labels, (QStringList{"Details", "Activity", "Contacts", "Opportunities", "Leads",
                                 "Meetings", "Tasks", "Documents"}));
  view->snapshot("crm_record_company_contacts_card");
  // "Show all" has to lead to the contacts tab of the same page, which the tab property confirms
  // once the fourth contact is visible.
  ASSERT_TRUE(view->click(QStringLiteral("crmContactsShowAll")));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Dan Pop")); }));
  EXPECT_EQ(model->property("tab").toString(), QStringLiteral("contacts"));
  view->snapshot("crm_record_company_contacts_tab");
  // The empty tabs name what is missing; a company without contacts says so on both.
  QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("leads")));
  EXPECT_TRUE(showsText(QStringLiteral("No open leads for this company.")));
  // The contacts are emptied in the service and read again. The wait is on the card's count, which
  // is the text "0", because the leads tab is in front at this moment and shows nothing of the
  // contacts.
  crm.companies[31]["contacts"] = Json::array();
  QMetaObject::invokeMethod(model, "refresh");
  ASSERT_TRUE(waitUntil(
      [&] { return model->property("contactsCard").toMap()["count"] == QStringLiteral("0"); }));
  QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("contacts")));
  EXPECT_TRUE(showsText(QStringLiteral("No contacts at this company.")));
  QMetaObject::invokeMethod(model, "selectTab", Q_ARG(QString, QStringLiteral("details")));
  // The card words this without a full stop while the tab above has one, so the two checks can't
  // be satisfied by the same text.
  EXPECT_TRUE(showsText(QStringLiteral("No contacts at this company")));
  // A lead has its details and its tasks only.
  loadPage("CrmRecordPage", {{"recordKind", "lead"}, {"recordId", 61}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Website enquiry")); }));
  // Loading the lead page has replaced the root item, so the model has to be fetched again. The
  // earlier pointer belongs to the company page.
  model = view->root()->property("rm").value<QObject*>();
  labels.clear();
  for (const auto& tab : model->property("tabs").toList())
    labels << tab.toMap()["label"].toString();
  EXPECT_EQ(labels, (QStringList{"Details", "Tasks"}));
}

TEST_F(CrmRecordViews, TheSheetsDrawTheirFields) {
  seedRecords();
  loadPage("CrmPhoneSheet", {{"adding", true}, {"wasMain", true}}, 420, 400);
  view->snapshot("crm_phone_sheet");
  EXPECT_TRUE(showsText(QStringLiteral("Add phone")));
  loadPage("CrmRecordPickerSheet", {{"recordType", 0}, {"currentId", 41}}, 420, 700);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Bogdan")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Remove")));
  EXPECT_TRUE(showsText(QStringLiteral("Contact")));
  // The linked contact's row alone carries the check mark.
  for (const char* row : {"crmPickerRow_41", "crmPickerRow_42"}) {
    QQuickItem* item = shown(QLatin1String(row));
    ASSERT_TRUE(item) << row;
    bool marked = false;
    // The mark counts only when it is visible, and one visible mark anywhere in the row is enough.
    for (QQuickItem* child : QmlView::shownItems(item))
      marked |= child->objectName() == QLatin1String("crmPickerCurrentMark") && child->isVisible();
    EXPECT_EQ(marked, std::string_view(row) == "crmPickerRow_41") << row;
  }
  view->snapshot("crm_record_picker");
  loadPage("CrmNewTaskSheet", {}, 420, 500);
  EXPECT_TRUE(showsText(QStringLiteral("New task")));
  EXPECT_TRUE(showsText(QStringLiteral("Description (optional)")));
  EXPECT_TRUE(showsText(QStringLiteral("Due")));
  view->snapshot("crm_new_task_sheet");
  // The typing ends before the day picker opens over the sheet.
  SheetDesk desk;
  CrmNewTaskForm form;
  // The form is handed over as a plain QObject pointer, the type QML takes from a QVariant for an
  // object property.
  loadPage("CrmNewTaskSheet", {{"form", QVariant::fromValue(static_cast<QObject*>(&form))}}, 420,
           500);
  QQuickItem* title = shown(QStringLiteral("crmTaskTitle"));
  ASSERT_TRUE(title);
  title->forceActiveFocus();
  ASSERT_TRUE(title->hasActiveFocus());
  ASSERT_TRUE(view->click(QStringLiteral("crmTaskRow_deadline")));
  ASSERT_TRUE(desk.waitForSheet(1));
  // The title had the focus just before the click on the due row, so losing it is the work of
  // opening the day picker.
  EXPECT_FALSE(title->hasActiveFocus());
  desk.answer(QVariant());
}

TEST_F(CrmRecordViews, TheResponsibleSheetTheNextMeetingAndTheTagsEditorDraw) {
  Translations::instance().changeLanguage(QStringLiteral("en"));
  seedRecords();
  // The responsible sheet's people come from this option list, and each row is named after its
  // key, as crmResponsible_7. "Unassigned" is not among them and is the sheet's own row.
  crm.options["users/list"] = {Json{{"key", 7}, {"label", "Ana Pop"}},
                               Json{{"key", 9}, {"label", "bogdan Ilie"}}};
  loadPage("CrmResponsibleSheet", {{"currentName", "ana pop"}}, 420, 700);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("bogdan Ilie")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Unassigned")));
  EXPECT_TRUE(shown(QStringLiteral("crmResponsible_7")));
  view->snapshot("crm_responsible_sheet");

  loadPage("CrmRecordPage", {{"recordKind", "company"}, {"recordId", 31}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Nothing scheduled")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Next meeting")));
  EXPECT_TRUE(showsText(QStringLiteral("+ Tag")));
  view->snapshot("crm_record_company_next_meeting");

  loadPage("CrmRecordPage", {{"recordKind", "lead"}, {"recordId", 61}}, 420, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Website enquiry")); }));
  // An absent text proves something only once the page is there, hence the wait for the lead's
  // name before it.
  EXPECT_FALSE(showsText(QStringLiteral("Next meeting"))) << "a lead has no meetings";
}

// An inbox picture is rounded as its bubble is, with the sharper corner at the top of the sender's
// side: the top right when it is ours, the top left when it came in.
TEST_F(CrmRecordViews, AnInboxPictureIsRoundedWithItsSendersCornerSharper) {
  PhotoServer photos;
  for (const bool outgoing : {true, false}) {
    SCOPED_TRACE(outgoing ? "outgoing" : "incoming");
    CrmMessageEntity picture;
    picture.isOutbound = outgoing;
    CrmMessageAttachmentEntity image;
    image.title = QStringLiteral("brochure.png");
    image.type = QStringLiteral("image");
    image.url = photos.url("/photo.png");
    image.width = 480;
    image.height = 320;
    picture.attachment = image;
    loadPart("avatars/CrmMessageBubble.qml",
             {{"message", crmBubbleMap(picture)}, {"maxWidth", 300}}, 360, 260);
    // This local variable hides the fixture's shown() for the rest of the loop body, so items are
    // looked up through view here.
    QQuickItem* shown = view->item(QStringLiteral("crmBubblePicture"));
    ASSERT_TRUE(shown);
    // The corners run from the top left to the top right and on. An outgoing picture is expected
    // with 11, 2, 11, 11 and an incoming one with 2, 11, 11, 11.
    const qreal sharp = 2, round = 11;
    EXPECT_TRUE(isCutToItsCorners(
        *view, shown, {outgoing ? round : sharp, outgoing ? sharp : round, round, round}, Qt::red));
    view->snapshot(QStringLiteral("crm_bubble_picture_%1").arg(outgoing ? "out" : "in"));
  }
}

TEST_F(CrmRecordViews, BubblesOfEveryKindDraw) {
  Translations::instance().changeLanguage(QStringLiteral("en"));
  CrmMessageEntity text;
  text.text = QStringLiteral("**Hello** there");
  text.isOutbound = true;
  text.authorName = QStringLiteral("Ana");
  text.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
  // Nothing but the flag is set: a deleted message has to draw without text, author or time.
  CrmMessageEntity deleted;
  deleted.isDeleted = true;
  CrmMessageEntity file;
  // The size is in bytes: 1536 / 1024 is 1.5, which the bubble writes as "1.5 KB".
  file.attachment = CrmMessageAttachmentEntity{QStringLiteral("offer.pdf"), QStringLiteral("file"),
                                               QStringLiteral("application/pdf"), 1536};
  QVariantList bubbles{crmBubbleMap(text), crmBubbleMap(deleted), crmBubbleMap(file)};
  for (int i = 0; i < bubbles.size(); ++i) {
    loadPart("avatars/CrmMessageBubble.qml", {{"message", bubbles[i]}, {"maxWidth", 300}}, 360,
             120);
    view->snapshot(QStringLiteral("crm_bubble_%1").arg(i));
  }
  // Each turn of the loop replaces the bubble before it, so these checks see the last one, the
  // file.
  EXPECT_TRUE(showsText(QStringLiteral("offer.pdf")));
  EXPECT_TRUE(showsText(QStringLiteral("PDF · 1.5 KB")));
}

// The phone sheet as the record pages open it, typed into: what the number field keeps, which
// digit counts it refuses (the sheet stays open and says why until the number is edited), the
// switch of a number that is main already, and "Remove".
TEST_F(CrmRecordViews, ThePhoneSheetKeepsSevenToFifteenDigitsAndLocksAMainNumbersSwitch) {
  const CrmContactPhoneEntity landline{2, QStringLiteral("+40264000111"), false};
  // One row of the table is one opening of the sheet: the arguments it is opened with, what is
  // typed and tapped, and what the caller gets. An empty result stands for a sheet that was
  // dismissed, which is how the refused cases end.
  struct Case {
    const char* name;
    bool firstOrOnly;
    std::optional<CrmContactPhoneEntity> edited;
    bool switchShown;
    const char* typed;  // over the field's text; "" keeps it
    const char* tap;    // "crmPhoneMain" flips the switch first, "Remove" removes
    bool refused;       // the error is shown and the sheet stays open
    std::optional<CrmPhoneSheetResult> result;
  };
  // In the first case the field keeps "(+40) 72-12 3" and the saved number is "+4072123". That has
  // exactly seven digits, the smallest count accepted, as the plus is not counted. Fifteen digits
  // typed without a plus get one when saved, and the cases with six and sixteen lie just outside
  // the range.
  const Case cases[] = {
      {"letters do nothing, brackets, blanks and hyphens are dropped", false, std::nullopt, true,
       "(+40) 7a2-12 3", "", false, CrmPhoneSheetResult{false, QStringLiteral("+4072123")}},
      {"six digits are refused", false, std::nullopt, true, "123456", "", true, std::nullopt},
      {"sixteen digits are refused", false, std::nullopt, true, "1234567890123456", "", true,
       std::nullopt},
      {"fifteen digits are kept", false, std::nullopt, true, "123456789012345", "", false,
       CrmPhoneSheetResult{false, QStringLiteral("+123456789012345")}},
      {"the first number is main and stays so", true, std::nullopt, true, "+40722000111",
       "crmPhoneMain", false, CrmPhoneSheetResult{true, QStringLiteral("+40722000111")}},
      {"another number can be made main", false, landline, true, "", "crmPhoneMain", false,
       CrmPhoneSheetResult{true, QStringLiteral("+40264000111")}},
      {"a lead's only number has no switch and stays main", true, landline, false, "", "", false,
       CrmPhoneSheetResult{true, QStringLiteral("+40264000111")}},
      {"Remove gives no number", false, landline, true, "", "Remove", false,
       CrmPhoneSheetResult{false, std::nullopt}},
  };
  for (const Case& c : cases) {
    SheetDesk desk;
    // Three kinds of empty are kept apart. The outer optional is empty while the sheet is open,
    // the inner one when it was dismissed, and the number inside the result when "Remove" was
    // tapped.
    auto answer = std::make_shared<std::optional<std::optional<CrmPhoneSheetResult>>>();
    QCoro::Task<void> run = keepAnswer(
        crmPhoneSheet(c.firstOrOnly, QStringLiteral("Primary"), c.edited, c.switchShown), answer);
    ASSERT_TRUE(desk.waitForSheet(1)) << c.name;
    // The desk only records which sheet was asked for. It is drawn here from that address and
    // those properties, so the test works on what the caller really passed.
    showUrl(QUrl(desk.sheets[0].url), desk.sheets[0].properties, 420, 420);
    EXPECT_TRUE(showsText(c.edited ? QStringLiteral("Edit phone") : QStringLiteral("Add phone")))
        << c.name;
    QQuickItem* input = shown(QStringLiteral("crmPhoneNumber"));
    ASSERT_TRUE(input) << c.name;
    EXPECT_EQ(input->property("text").toString(), c.edited ? c.edited->number : QStringLiteral("+"))
        << c.name;
    // Everything is selected first, so the typed text replaces the "+" or the number being edited
    // instead of being added to it.
    if (*c.typed) {
      QMetaObject::invokeMethod(input, "selectAll");
      view->typeText(QLatin1String(c.typed));
      // Only letters are refused while typing. Brackets, blanks and hyphens stay in the field and
      // are dropped when the number is saved.
      EXPECT_EQ(input->property("text").toString(),
                QString::fromLatin1(c.typed).remove(QRegularExpression(QStringLiteral("[a-z]"))))
          << c.name << ": a letter typed is not taken";
    }
    QQuickItem* main = shown(QStringLiteral("crmPhoneMain"));
    EXPECT_EQ(main != nullptr, c.switchShown) << c.name;
    if (main) {
      // The switch starts on exactly when the number must stay main: it is the first or only one,
      // or it is primary already.
      const bool locked = c.firstOrOnly || (c.edited && c.edited->isPrimary);
      EXPECT_EQ(main->property("checked").toBool(), locked) << c.name;
      if (std::string_view(c.tap) == "crmPhoneMain") {
        ASSERT_TRUE(view->click(main)) << c.name;
        view->settle();
        // Both kinds of switch have to end up on. A free one is turned on by the click, and a
        // locked one must not be turned off by it.
        EXPECT_TRUE(main->property("checked").toBool()) << c.name << ": the switch shows on";
      }
    }
    if (std::string_view(c.tap) == "Remove") {
      ASSERT_TRUE(view->click(view->item(QStringLiteral("crmPhoneRemove")))) << c.name;
    } else {
      ASSERT_TRUE(view->click(QStringLiteral("crmPhoneSave"))) << c.name;
    }
    if (c.refused) {
      ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("crmPhoneError")) != nullptr; }))
          << c.name;
      EXPECT_EQ(view->text(QStringLiteral("crmPhoneError")), CrmPhoneEdit::kError) << c.name;
      // Lets queued work run first, since an answer on its way would otherwise be missed and the
      // sheet taken for open.
      settleQueuedCalls();
      EXPECT_FALSE(answer->has_value()) << c.name << ": the sheet stays open";
      view->typeText(QStringLiteral("7"));
      view->settle();
      EXPECT_FALSE(shown(QStringLiteral("crmPhoneError"))) << c.name << ": an edit clears it";
      // A refused sheet is still waiting, so it is dismissed here. The wait below then ends with
      // an answer that holds no result.
      desk.answer(QVariant());
    }
    ASSERT_TRUE(waitUntil([&] { return answer->has_value(); })) << c.name;
    const std::optional<CrmPhoneSheetResult>& result = answer->value();
    ASSERT_EQ(result.has_value(), c.result.has_value()) << c.name;
    if (!c.result) continue;
    EXPECT_EQ(result->isMain, c.result->isMain) << c.name;
    EXPECT_EQ(result->number, c.result->number) << c.name;
  }
}

// The phones card on the three record pages: the word for the main number, whether more numbers
// can be added, and the lead's one number removed through its sheet bringing "+ Add phone" back.
TEST_F(CrmRecordViews, ThePhonesCardNamesTheMainNumberAsItsPageDoes) {
  seedRecords();
  struct Case {
    const char* kind;
    qint64 id;
    const char* number;
    const char* chip;  // "" none
    bool canAdd;
  };
  const Case cases[] = {
      {"contact", 41, "+40721234567", "Primary", true},
      {"company", 31, "+40264123456", "Main", true},
      {"lead", 61, "+40733111222", "", false},
  };
  for (const Case& c : cases) {
    loadPage("CrmRecordPage", {{"recordKind", c.kind}, {"recordId", c.id}}, 420, 1400);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("crmPhoneRow_0")) != nullptr; }))
        << c.kind;
    const QStringList row = QmlView::shownTexts(shown(QStringLiteral("crmPhoneRow_0")));
    EXPECT_TRUE(row.contains(QLatin1String(c.number))) << c.kind;
    // Both words are tested on every page, one as present and the other as absent. The lead's
    // empty chip equals neither, so neither may appear.
    for (const char* chip : {"Primary", "Main"})
      EXPECT_EQ(row.contains(QLatin1String(chip)), std::string_view(chip) == c.chip)
          << c.kind << " " << chip;
    EXPECT_EQ(showsText(QStringLiteral("+ Add phone")), c.canAdd) << c.kind;
  }

  // The desk is set up after the loop, whose last page is the lead's. The click below therefore
  // opens the sheet for the lead's only number.
  SheetDesk desk;
  ASSERT_TRUE(view->click(QStringLiteral("crmPhoneRow_0")));
  ASSERT_TRUE(desk.waitForSheet(1));
  EXPECT_FALSE(desk.sheets[0].properties.value("switchShown").toBool());
  EXPECT_TRUE(desk.sheets[0].properties.value("wasMain").toBool()) << "its only number";
  // This is the answer "Remove" gives, with an empty number. The page has to turn it into a null
  // for the service.
  desk.answer(QVariantMap{{"isMain", false}, {"number", ""}});
  auto* model = view->root()->property("rm").value<QObject*>();
  ASSERT_TRUE(model);
  const auto patches = [&] {
    QList<Json> out;
    for (const auto& r : crm.requestsTo("leads/61"))
      if (r.method == QLatin1String("PATCH")) out << r.json();
    return out;
  };
  // The request alone is not the end of it. The card is read only once it has also stopped saving.
  ASSERT_TRUE(waitUntil([&] {
    return !patches().isEmpty() && !model->property("phones").toMap().value("saving").toBool();
  }));
  EXPECT_TRUE(showsText(QStringLiteral("+ Add phone")));
  EXPECT_TRUE(showsText(QStringLiteral("No phone numbers")));
  ASSERT_EQ(patches().size(), 1);
  EXPECT_EQ(patches()[0].dump(), R"({"phone_number":null})") << "a number without digits";
  view->snapshot("crm_record_lead_no_phone");
}

// The new task sheet as a lead page opens it: "Create" without a title says so and sends
// nothing, typing takes the message away, and a created task closes the sheet with true; a
// dismissed sheet answers false.
TEST_F(CrmRecordViews, TheNewTaskSheetClosesWithTrueOnceTheTaskIsCreated) {
  // The run that creates comes first, so the requests counted in it can't come from another run.
  // The second run types a long description and then dismisses the sheet.
  for (const bool create : {true, false}) {
    SheetDesk desk;
    CrmNewTask task;
    task.lead = 61;
    // The sheet needs a way to load the people to choose from. This one finishes at once with
    // none.
    auto noUsers = []() -> QCoro::Task<QList<CrmFilterOptionEntity>> { co_return {}; };
    auto answer = std::make_shared<std::optional<bool>>();
    QCoro::Task<void> run = keepAnswer(crmNewTaskSheet(task, noUsers), answer);
    ASSERT_TRUE(desk.waitForSheet(1));
    showUrl(QUrl(desk.sheets[0].url), desk.sheets[0].properties, 420, 600);
    QQuickItem* title = shown(QStringLiteral("crmTaskTitle"));
    ASSERT_TRUE(title);
    ASSERT_TRUE(waitUntil([&] { return title->hasActiveFocus(); })) << "the title takes the keys";
    if (!create) {
      // Past five lines the description scrolls in its box, its last line in sight.
      QQuickItem* description = shown(QStringLiteral("crmTaskDescription"));
      QQuickItem* box = shown(QStringLiteral("crmTaskDescriptionScroll"));
      ASSERT_TRUE(description && box);
      ASSERT_TRUE(view->click(description));
      ASSERT_TRUE(waitUntil([&] { return description->hasActiveFocus(); }));
      for (int line = 1; line <= 8; ++line) {
        view->typeText(QStringLiteral("line %1").arg(line));
        // No Return after the eighth line, so the cursor ends on a line with text and not on an
        // empty ninth.
        if (line < 8) view->pressKey(Qt::Key_Return);
      }
      view->settle();
      EXPECT_LT(box->height(), description->height()) << "the box stops growing";
      const QRectF cursor = description->property("cursorRectangle").toRectF();
      // The cursor's rectangle is measured from the top of the whole description and contentY is
      // how far that is scrolled. The visible part therefore runs from top to top plus the box's
      // height, with half a unit allowed for rounding.
      const qreal top = box->property("contentY").toReal();
      EXPECT_GE(cursor.top(), top);
      EXPECT_LE(cursor.bottom(), top + box->height() + 0.5) << "the cursor is in sight";
      view->snapshot("crm_new_task_long_description");
      desk.answer(QVariant());
      ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
      EXPECT_FALSE(**answer);
      continue;
    }
    // Blanks alone must count as no title, so the field is not left empty but filled with three of
    // them.
    view->typeText(QStringLiteral("   "));
    ASSERT_TRUE(view->click(QStringLiteral("crmTaskCreate")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("crmTaskError")) != nullptr; }));
    EXPECT_EQ(view->text(QStringLiteral("crmTaskError")), CrmNewTaskForm::kNoTitle);
    // A request sent by mistake gets the chance to arrive before the check that there is none.
    settleQueuedCalls();
    EXPECT_TRUE(crm.requestsTo("tasks").isEmpty());
    EXPECT_FALSE(answer->has_value());
    // Typed after the three blanks, this makes "   Call back ". The service must receive "Call
    // back", trimmed at both ends.
    view->typeText(QStringLiteral("Call back "));
    view->settle();
    EXPECT_FALSE(shown(QStringLiteral("crmTaskError"))) << "typing takes the message away";
    ASSERT_TRUE(view->click(QStringLiteral("crmTaskCreate")));
    ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
    EXPECT_TRUE(**answer);
    ASSERT_EQ(crm.requestsTo("tasks").size(), 1);
    // The whole body is compared, so fields left untouched, such as the description and the due
    // day, have to be absent and not sent as empty values.
    EXPECT_EQ(crm.requestsTo("tasks")[0].body, R"({"title":"Call back","lead":61})");
  }
}

// A list that could not be read with nothing on screen says so on its card, and "Try again" reads
// it again.
TEST_F(CrmRecordViews, AListThatCouldNotBeReadTriesAgainFromItsCard) {
  seedRecords();
  // The failure is scripted for one request only. The first read gets the 500 and the one after
  // "Try again" reaches the seeded contacts.
  crm.script("GET", "contacts", StubResponse::json(Json{{"detail", "down"}}, 500), 1);
  loadPage("CrmContactsPage", {{"recordType", 0}}, 420, 860);
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Couldn't load the contacts")); }));
  EXPECT_TRUE(showsText(QStringLiteral("Check the connection and try again.")));
  EXPECT_FALSE(shown(QStringLiteral("crmRecordsMore"))) << "an empty list has no end to reach";
  view->snapshot("crm_records_failed");
  ASSERT_TRUE(view->click(QStringLiteral("crmRecordsTryAgain")));
  ASSERT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Irina Pop")); }));
  EXPECT_FALSE(shown(QStringLiteral("crmRecordsFailed")));
}
