// The relationship view models' value rules and the pure rules the controllers apply: reminder
// dates and labels, this week's range, search de-duplication.
#include "localization/translations.h"
#include "relationship/controllers/search_contacts_controller.h"
#include "relationship/util/mappings.h"
#include "relationship/util/reminder_rules.h"

#include <gtest/gtest.h>

#include "support/printers.h"

using namespace networking;

namespace {

// Each call builds an equal value from scratch, so tests can compare two separately made contacts
// or change one detail of a copy. Groups, interactions and the full name are left unset, which the
// tests on absent values depend on.
ContactEntity fullContact() {
  ContactEntity c;
  c.id = 7;
  c.userId = QStringLiteral("17");
  c.firstName = QStringLiteral("Maria");
  c.lastName = QStringLiteral("Popescu");
  c.phone = QStringLiteral("+40711111111");
  // A fixed date is needed here: entityToModel puts the current time in place of an absent
  // dateAdded, and two conversions made milliseconds apart would then be unequal.
  c.dateAdded = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
  c.tags = QList<TagEntity>{{1, QStringLiteral("Friends")}, {2, QStringLiteral("Mentor")}};
  c.reminders = QList<ReminderEntity>{
      ReminderEntity{.id = 3,
                     .dateStart = QDateTime(QDate(2030, 1, 1), QTime(8, 0), Qt::UTC),
                     .repetitionFreq = QStringLiteral("WEEKLY"),
                     .contact = 7}};
  c.address = AddressEntity{.id = 4, .street = QStringLiteral("Main 1"), .zipCode = "2001"};
  return c;
}

// Both models come from separate entities, so equality has to rest on field values, down through
// the nested lists, and equal models have to hash alike.
TEST(ViewModels, EqualEntitiesGiveEqualAndEquallyHashedModels) {
  const ContactViewModel a = entityToModel(fullContact());
  const ContactViewModel b = entityToModel(fullContact());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.reminders.first().repetitionFreq, RecurrenceType::week);
  // The reminder entity carries only the contact's id; entityToModel joins first and last name
  // with a space and hands the result to each reminder.
  EXPECT_EQ(a.reminders.first().contactName, "Maria Popescu");
  // ASSERT stops the test here, because the next line dereferences the optional address.
  ASSERT_TRUE(a.address);
  EXPECT_EQ(a.address->postalCode, "2001");
}

// Each variant differs from the base in one respect that a looser comparison would miss. Unequal
// hashes are not guaranteed for unequal values in general; the test demands them for these three
// pairs.
TEST(ViewModels, DifferencesThatMatter) {
  const ContactViewModel base = entityToModel(fullContact());
  ContactEntity reordered = fullContact();
  std::reverse(reordered.tags->begin(), reordered.tags->end());
  ContactEntity emptyGroups = fullContact();
  // An engaged but empty list. entityToModel fills the model's groups only when the entity has
  // them, so "not given" and "none" remain two different values.
  emptyGroups.groups = QList<GroupEntity>{};
  ContactEntity otherDate = fullContact();
  // QDateTime's own == compares instants and would call these two dates equal, so the models'
  // comparison has to look beyond it.
  otherDate.dateAdded = otherDate.dateAdded->toLocalTime();  // the same instant, not in UTC

  struct Case {
    const char* what;
    ContactViewModel other;
  };
  const Case cases[] = {{"tag order", entityToModel(reordered)},
                        {"absent and empty groups", entityToModel(emptyGroups)},
                        {"UTC flag of a date", entityToModel(otherDate)}};
  for (const auto& c : cases) {
    EXPECT_NE(base, c.other) << c.what;
    EXPECT_NE(base.hash(), c.other.hash()) << c.what;
  }
  EXPECT_FALSE(base.groups.has_value());
  EXPECT_TRUE(entityToModel(emptyGroups).groups.has_value());
}

// The text form is checked at its start, around the tags and at its end. Strings appear without
// quotes, an absent value as null and an empty list as []. Renaming or reordering a field in those
// stretches changes the text and fails the test.
TEST(ViewModels, TextFormNamesTheClassAndFieldsInOrder) {
  const QString text = entityToModel(fullContact()).toString();
  EXPECT_TRUE(text.startsWith("ContactViewModel(id: 7, userId: 17, crmId: null, leadIds: [], "))
      << text.toStdString();
  EXPECT_TRUE(text.contains("tags: [TagViewModel(id: 1, title: Friends), TagViewModel(id: 2, "))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith("groups: null, localData: false)")) << text.toStdString();
  // The subgroup has to appear as a full GroupViewModel inside its parent's text, which covers the
  // recursion of both entityToViewModel and toString.
  GroupEntity group{.id = 1, .title = QStringLiteral("Work"), .parent = 0};
  group.subgroups.append(GroupEntity{.id = 2, .title = QStringLiteral("Design"), .parent = 1});
  EXPECT_TRUE(entityToViewModel(group).toString().startsWith(
      "GroupViewModel(id: 1, contactsCount: null, title: Work, subgroups: [GroupViewModel(id: 2"));
}

// copyWith takes a pointer to the member and its new value. Chaining two copies shows that the
// second keeps what the first set, and an empty optional clears the field instead of meaning
// "leave as is".
TEST(ViewModels, CopyWithReplacesOnlyTheNamedField) {
  const ContactViewModel base = entityToModel(fullContact());
  const auto withReminder = base.copyWith(&ContactViewModel::reminderId, std::optional<qint64>(9));
  const auto withStatus =
      withReminder.copyWith(&ContactViewModel::reminderStatus,
                            std::optional<ReminderStatusType>(ReminderStatusType::missed));
  EXPECT_EQ(withStatus.reminderId, 9);
  EXPECT_EQ(
      withStatus.copyWith(&ContactViewModel::reminderId, std::optional<qint64>(10)).reminderStatus,
      ReminderStatusType::missed);
  EXPECT_FALSE(
      withStatus.copyWith(&ContactViewModel::reminderStatus, std::optional<ReminderStatusType>())
          .reminderStatus);
  // entityToModel leaves reminderId unset, so clearing it again has to give back an equal model.
  EXPECT_EQ(base.copyWith(&ContactViewModel::reminderId, std::optional<qint64>()), base);
}

// The newer interaction is listed first, so code that took the last list element would pick the
// older one and fail.
TEST(ViewItems, TheLastInteractionIsTheLatestByDateInLocalTime) {
  ContactEntity c = fullContact();
  const QDateTime older(QDate(2024, 3, 1), QTime(22, 30), Qt::UTC);
  const QDateTime newer(QDate(2024, 6, 30), QTime(23, 30), Qt::UTC);
  c.interactions = QList<InteractionEntity>{
      InteractionEntity{.id = 1, .contactId = 7, .interactionType = "call", .datetime = newer},
      InteractionEntity{.id = 2, .contactId = 7, .interactionType = "call", .datetime = older}};
  const ContactViewItem item = modelToViewItem(entityToModel(c));
  EXPECT_EQ(item.lastInteractionDate, newer.toLocalTime());
  EXPECT_EQ(item.lastInteractionDate.timeSpec(), Qt::LocalTime);
  // The expected text is derived from the local date, not written out: 23:30 UTC on 30 June is
  // already 1 July in a zone two hours ahead, and the test has to pass in any zone.
  EXPECT_EQ(item.lastInteractionText,
            QLocale("en_US").toString(newer.toLocalTime().date(), "MMM d"));
  // Without interactions the date falls back to dateAdded, unconverted, and the text stays absent,
  // so a caller can tell a real interaction from the fallback.
  c.interactions = QList<InteractionEntity>{};
  const ContactViewItem none = modelToViewItem(entityToModel(c));
  EXPECT_FALSE(none.lastInteractionText);
  EXPECT_EQ(none.lastInteractionDate, c.dateAdded);
  EXPECT_EQ(none.reminderStatus, ReminderStatusType::missed) << "no reminder id, no status";
}

// All times are offsets from one fixed now, which keeps the 59 and 60 second limits exact however
// slowly the test runs.
TEST(ReminderRules, TheNextReminderIsAtLeastOneWholeMinuteAhead) {
  const QDateTime now(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
  // Builds a reminder starting the given seconds from now; the offset doubles as the id, so a
  // result can be recognised by it. A frequency without a parent makes a series head, a frequency
  // with a parent makes one occurrence of a series.
  auto at = [&](int seconds, std::optional<RecurrenceType> freq = std::nullopt,
                std::optional<qint64> parent = std::nullopt) {
    ReminderViewModel r;
    r.id = seconds;
    r.dateStart = now.addSecs(seconds);
    r.repetitionFreq = freq;
    r.parentReminder = parent;
    return r;
  };
  struct Case {
    const char* what;
    QList<ReminderViewModel> reminders;
    std::optional<int> expectedSeconds;
  };
  // The limit is one whole minute: in {59, 60} the first entry is passed over and the second is
  // taken. In {600, 120} the earlier start wins although it is listed second.
  const Case cases[] = {
      {"59 s ahead is too soon", {at(59)}, std::nullopt},
      {"60 s ahead counts", {at(59), at(60)}, 60},
      {"sorted by start", {at(600), at(120)}, 120},
      {"a series head never counts", {at(120, RecurrenceType::day)}, std::nullopt},
      {"an occurrence of a series counts", {at(120, RecurrenceType::day, 5)}, 120},
      {"past reminders never count", {at(-3600)}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto next = getNextReminderDateTime(c.reminders, now);
    if (c.expectedSeconds)
      EXPECT_EQ(next, now.addSecs(*c.expectedSeconds)) << c.what;
    else
      EXPECT_FALSE(next) << c.what;
  }
  // Unlike getNextReminderDateTime, which gives 120 for these same two reminders, this function
  // goes by list position and returns the one at 600.
  EXPECT_EQ(getDefaultParentReminder({at(600), at(120)}, now)->id, 600) << "list order";
  EXPECT_FALSE(getParentReminder({at(600), at(120)})) << "one-off reminders only";
  // Day and month both start at 120, before week at 600. Month stands later in the list than day
  // and wins the tie.
  EXPECT_EQ(getParentReminder({at(600, RecurrenceType::week), at(120, RecurrenceType::day),
                               at(120, RecurrenceType::month)})
                ->repetitionFreq,
            RecurrenceType::month)
      << "the earliest start; of equal starts the later one";
}

// The expected labels are English, so the language is switched first. Translations is one shared
// instance, so the saved table has to be put back or later tests would run with this one. The
// checks are EXPECT and not ASSERT, so a failed one doesn't skip the restore at the end.
TEST(ReminderRules, RepetitionLabels) {
  const Json saved = Translations::instance().table();
  Translations::instance().changeLanguage("en");
  struct Case {
    RecurrenceType type;
    qint64 interval;
    QString expected;
  };
  // A daily frequency ignores its interval, so 3 still gives "daily". For weeks, 0 and 1 read the
  // same and the number shows from 2 on.
  const Case cases[] = {
      {RecurrenceType::day, 3, "daily"},
      {RecurrenceType::week, 0, "Every week"},
      {RecurrenceType::week, 1, "Every week"},
      {RecurrenceType::week, 2, "Every 2 weeks"},
      {RecurrenceType::month, 1, "Every month"},
      {RecurrenceType::year, 5, Translations::instance().plural("every_years", 5)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(getRecurrenceFreq(c.type, c.interval), c.expected)
        << enumText(c.type).toStdString() << " " << c.interval;
  EXPECT_EQ(getRecurrenceFreq(RecurrenceType::week, 0),
            Translations::instance().plural("every_weeks", 0));
  Translations::instance().setTable(saved);
}

// The range runs from today to the same weekday a week later, both as yyyy-MM-dd text.
TEST(ReminderRules, ThisWeeksRangeAcrossTheEndOfFebruary) {
  struct Case {
    QDate today;
    const char* after;
    const char* before;
  };
  // From 28 February the end is 7 March in 2023 but 6 March in 2024, because 29 February takes one
  // of the seven days. The other rows cross the end of a month and of a year.
  const Case cases[] = {{QDate(2023, 2, 28), "2023-02-28", "2023-03-07"},
                        {QDate(2024, 2, 28), "2024-02-28", "2024-03-06"},
                        {QDate(2025, 3, 28), "2025-03-28", "2025-04-04"},
                        {QDate(2025, 12, 30), "2025-12-30", "2026-01-06"}};
  for (const auto& c : cases) {
    const auto [after, before] = thisWeekRange(c.today);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(before, c.before) << c.after;
  }
}

// Sets only the name and the phone. The ids keep their default, so the de-duplication cases are
// told apart by phone alone.
ContactViewItem row(const QString& name, std::optional<QString> phone) {
  ContactViewItem item;
  item.firstName = name;
  item.phone = std::move(phone);
  return item;
}

// Reduces rows to their first names in list order, so one comparison checks both which rows remain
// and where they stand.
QStringList names(const QList<ContactViewItem>& items) {
  QStringList out;
  for (const auto& i : items) out << i.firstName;
  return out;
}

// The phone is the key. Its first appearance fixes the position and its last one supplies the row,
// so server results appended after the local ones refresh them without moving them.
TEST(Search, DuplicatesCollapseByPhoneKeepingTheLocalPosition) {
  struct Case {
    const char* what;
    QList<ContactViewItem> input;
    QStringList expected;
  };
  // In the first case "+1" holds position 0 through "local", "+2" takes position 1, then "server"
  // replaces the row at position 0. An absent phone drops the row, while an empty one is a key
  // like any other.
  const Case cases[] = {
      {"the server's copy takes the local place",
       {row("local", "+1"), row("other", "+2"), row("server", "+1")},
       {"server", "other"}},
      {"no phone is dropped", {row("nophone", std::nullopt), row("a", "+3")}, {"a"}},
      {"empty phones collapse into one", {row("e1", ""), row("e2", "")}, {"e2"}},
      {"distinct phones stay in order", {row("a", "+1"), row("b", "+2")}, {"a", "b"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names(SearchContactsController::removeDuplicates(c.input)), c.expected) << c.what;
}

// The text is looked for anywhere in a name or a phone. Ana has no phone, so a search by digits
// has to pass her over without failing.
TEST(Search, LocalMatchesFoldNameCaseButNotPhones) {
  ContactViewItem maria = row("Maria", "+40711111111");
  maria.lastName = QStringLiteral("Popescu");
  const QList<ContactViewItem> all{maria, row("Ion", "+40722222222"), row("Ana", std::nullopt)};
  struct Case {
    const char* text;
    QStringList expected;
  };
  // "0711" is found inside +40711111111 even though it spans the country code. "407" is in two
  // numbers and gives both rows in list order. "+40 7" finds nothing, because its space is
  // compared literally.
  const Case cases[] = {{"mar", {"Maria"}},        {"POP", {"Maria"}}, {"0711", {"Maria"}},
                        {"407", {"Maria", "Ion"}}, {"+40 7", {}},      {"an", {"Ana"}}};
  for (const auto& c : cases)
    EXPECT_EQ(names(SearchContactsController::localMatches(all, c.text)), c.expected) << c.text;
}

}  // namespace

// The expected lines are built from the same translation table as the result, so the test isn't
// tied to one language. What it fixes is the order of the parts, which of them are left out and
// the line break between them.
TEST(ViewItems, TheRelationshipAddressIsOneLabelledLinePerFilledPart) {
  const auto& tr = Translations::instance();
  const auto line = [&tr](const char* key, const QString& value) {
    return tr.translate(QString::fromLatin1(key), {value});
  };
  struct Case {
    AddressViewItem address;
    QStringList lines;
  };
  // Absent and empty parts are skipped alike, so the first address gives only its zip line. In the
  // second, the type "work" is itself translated before it goes into its label. With no filled
  // part the result is empty text, without stray line breaks.
  const Case cases[] = {
      {{std::nullopt, std::nullopt, "", std::nullopt, "", "MD-2001", ""},
       {line("zip_code_label", "MD-2001")}},
      {{4, "work", "1 Main St", "Iasi", "Iasi County", "700001", "Romania"},
       {line("address_type_label", tr.translate("work")), line("street_label", "1 Main St"),
        line("city_label", "Iasi"), line("state_country_label", "Iasi County"),
        line("zip_code_label", "700001"), line("country_label", "Romania")}},
      {{std::nullopt, std::nullopt, "", "", "", "", ""}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fullAddressRelationships(c.address), c.lines.join('\n'));
    for (const auto& l : c.lines) EXPECT_NE(l, QString()) << "every label is translated";
  }
  // If a label were missing from the table, both sides above could agree on the same wrong text;
  // this check compares a line with the bare key.
  EXPECT_NE(line("street_label", "X"), QStringLiteral("street_label")) << "the key has a text";
}

// The member's own card: id 0 whatever the account's id, the account's and the profile's fields,
// and an address item even when the profile has none.
TEST(ViewItems, TheOwnCardCarriesTheProfileAndAlwaysAnAddress) {
  AppUserViewModel user;
  CurrentUserModel account;
  // A value other than 0, so that the card's id of 0 shows the account's id is not copied.
  account.userId = 17;
  account.firstName = "Ana";
  account.lastName = "Pop";
  account.email = "ana@example.com";
  account.phone = "+40711111111";
  account.logoUrl = "https://example.com/logo.png";
  account.photo.file = "https://example.com/ana.png";
  // A non-zero photo id is carried over as the attachment id; 0 would leave it unset.
  account.photo.photoId = 88;
  user.coreUser = account;
  user.jobTitle = "Buyer";
  user.organization = "Acme";
  user.website = "https://acme.example";
  AddressViewModel address;
  address.street = "1 Main St";
  address.postalCode = "700001";
  user.address = address;

  const ContactViewItem card = entityToItem(user);
  EXPECT_EQ(card.id, 0);
  EXPECT_FALSE(card.localData);
  EXPECT_FALSE(card.actionType.has_value());
  EXPECT_EQ(card.contactFullName, "Ana Pop");
  EXPECT_EQ(card.phone, "+40711111111");
  EXPECT_EQ(card.formattedPhoneNumber, "+40711111111");
  EXPECT_EQ(card.email, "ana@example.com");
  EXPECT_EQ(card.jobTitle, "Buyer");
  EXPECT_EQ(card.companyName, "Acme");
  EXPECT_EQ(card.website, "https://acme.example");
  ASSERT_TRUE(card.companyPhoto.has_value());
  EXPECT_EQ(card.companyPhoto->url, "https://example.com/logo.png");
  ASSERT_TRUE(card.photo.has_value());
  EXPECT_EQ(card.photo->url, "https://example.com/ana.png");
  EXPECT_EQ(card.photo->attachmentId, 88);
  ASSERT_TRUE(card.address.has_value());
  // The item's id is a constant set by entityToItem and isn't taken from the profile's address.
  EXPECT_EQ(card.address->id, 1);
  EXPECT_EQ(card.address->street, "1 Main St");
  EXPECT_EQ(card.address->zipCode, "700001");
  EXPECT_FALSE(card.address->addressType.has_value());

  // Without an address or names: still an address item, and empty names.
  user.address.reset();
  // coreUser is an optional that still holds the account here; only its first name and photo are
  // emptied.
  user.coreUser->firstName.reset();
  user.coreUser->photo = {};
  const ContactViewItem bare = entityToItem(user);
  ASSERT_TRUE(bare.address.has_value());
  EXPECT_EQ(bare.address->id, 1);
  EXPECT_FALSE(bare.address->street.has_value());
  EXPECT_EQ(bare.firstName, "");
  // The space between the names is added unconditionally, so an absent first name leaves it at the
  // front.
  EXPECT_EQ(bare.contactFullName, " Pop");
  EXPECT_FALSE(bare.photo->attachmentId.has_value()) << "no stored photo";
}

// A device contact becomes a local row from its first phone: the normalised number when it is
// not empty, else the number as typed; the add action only when the phone was normalised.
TEST(ViewItems, ADeviceContactIsALocalRowOfItsFirstPhone) {
  using Action = std::optional<ContactActionType>;
  // One device contact's phones and the three item fields derived from them: the number to use,
  // the normalised form as given, and the action offered.
  struct Row {
    const char* name;
    QList<DeviceContactPhone> phones;
    std::optional<QString> phone;
    std::optional<QString> formatted;
    Action action;
  };
  const std::optional<QString> none;
  // The normalised number has three states: filled, present but empty, and absent. The second row
  // separates them: phone falls back to the typed number, yet the formatted number stays present
  // and empty and the add action remains, because only presence counts for those two. The first
  // row's second phone shows that later phones are ignored.
  const QList<Row> rows = {
      {"normalised",
       {{"0711 111 111", QStringLiteral("+40711111111")},
        {"0722 222 222", QStringLiteral("+40722222222")}},
       QStringLiteral("+40711111111"),
       QStringLiteral("+40711111111"),
       ContactActionType::addContact},
      {"empty normalised number",
       {{"0711 111 111", QString()}},
       QStringLiteral("0711 111 111"),
       QString(),
       ContactActionType::addContact},
      {"no normalised number",
       {{"0711 111 111", none}},
       QStringLiteral("0711 111 111"),
       none,
       ContactActionType::none},
      {"no phone", {}, none, none, ContactActionType::none},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DeviceContact contact{QStringLiteral("Ana"), QStringLiteral("Maria"), QStringLiteral("Pop"),
                          row.phones};
    const ContactViewItem item = localToViewItem(contact);
    // Every device row gets the same id, so the id can't be used to tell such rows apart.
    EXPECT_EQ(item.id, 1);
    EXPECT_TRUE(item.localData);
    EXPECT_FALSE(item.address.has_value());
    EXPECT_EQ(item.phone, row.phone);
    EXPECT_EQ(item.formattedPhoneNumber, row.formatted);
    EXPECT_EQ(item.actionType, row.action);
  }
  // Names: the parts, an absent one as empty text; the full name is first and last only.
  const ContactViewItem named = localToViewItem(
      DeviceContact{QStringLiteral("Ana"), QStringLiteral("Maria"), QStringLiteral("Pop"), {}});
  EXPECT_EQ(named.firstName, "Ana");
  EXPECT_EQ(named.middleName, "Maria");
  EXPECT_EQ(named.lastName, "Pop");
  EXPECT_EQ(named.contactFullName, "Ana Pop");
  // The middle name stays absent, while an absent first name becomes empty text.
  const ContactViewItem unnamed =
      localToViewItem(DeviceContact{none, none, QStringLiteral("Pop"), {}});
  EXPECT_EQ(unnamed.firstName, "");
  EXPECT_FALSE(unnamed.middleName.has_value());
  EXPECT_EQ(unnamed.contactFullName, " Pop");
  EXPECT_TRUE(unnamed.dateAdded.isValid());
}

// Takes one contact along both routes to an item. The direct one skips an opportunity without an
// id; the one through the model keeps it with id 0. The same two opportunities therefore give one
// item, then two.
TEST(ViewItems, LeadsComeWithTheirOpportunitiesThatTheServiceNamed) {
  ContactEntity c = fullContact();
  // These values are positional: the owner, "Ana", comes before the lead's name, "Deal".
  // LeadViewItem has the two in the opposite order, so a swap in toItem would show in the checks
  // below.
  c.leads = {LeadEntity{9,
                        QStringLiteral("Ana"),
                        QStringLiteral("Deal"),
                        QStringLiteral("+373"),
                        {OpportunityEntity{31, QStringLiteral("Big"), "10", "Desk", "Ana"},
                         OpportunityEntity{std::nullopt, QStringLiteral("Draft"), {}, {}, ""}}}};
  const ContactViewItem direct = entityToViewItem(c, ContactActionType::crm);
  // ASSERT guards the indexing that follows, which would be out of range on an empty list.
  ASSERT_EQ(direct.leadViewItems.size(), 1);
  EXPECT_EQ(direct.leadViewItems[0].id, 9);
  EXPECT_EQ(direct.leadViewItems[0].leadName, QStringLiteral("Deal"));
  EXPECT_EQ(direct.leadViewItems[0].ownerName, QStringLiteral("Ana"));
  ASSERT_EQ(direct.leadViewItems[0].opportunities.size(), 1) << "an opportunity without id drops";
  EXPECT_EQ(direct.leadViewItems[0].opportunities[0].id, 31);
  const ContactViewItem stored = modelToViewItem(entityToModel(c));
  ASSERT_EQ(stored.leadViewItems.size(), 1);
  EXPECT_EQ(stored.leadViewItems[0].opportunities.size(), 2);
  EXPECT_EQ(stored.leadViewItems[0].opportunities[0].id, 31);
  EXPECT_EQ(stored.leadViewItems[0].opportunities[1].id, 0);
}
