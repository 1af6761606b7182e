// The relationship service's JSON: what reads, what is refused with which message, and the exact
// request bodies.
#include "relationship_data/remote/wire.h"

#include "relationship_data/remote/dtos.h"
#include "relationship_domain/dates.h"
#include "relationship_domain/usecases/usecases.h"

#include "support/local_zone.h"

#include <gtest/gtest.h>
#include <QTimeZone>

using namespace networking;

namespace {

// The result is dereferenced unchecked, so the text must be well-formed JSON. Inputs meant to be
// refused therefore break the expected shape, not the syntax: "[1,2]" parses, and the contact
// reader then rejects it.
Json parsed(const char* text) { return *parseJson(QByteArray(text)); }

// The message a reader refuses the object with; empty when it reads.
template <class F>
QString refusal(F read) {
  // Only JsonTypeError counts as a refusal; another exception type passes through and fails the
  // test. What the callable returns is dropped.
  try {
    read();
    return {};
  } catch (const JsonTypeError& e) {
    return QString::fromUtf8(e.what());
  }
}

// One row of the refusal table. The texts are plain pointers, so they must outlive the row; string
// literals do.
struct BadInput {
  const char* name;
  // std::function gives the differently typed reader lambdas one type, so that rows for contacts,
  // groups and the rest fit in one parameter list.
  std::function<void(const Json&)> read;
  const char* json;
  const char* message;  // a part of the refusal
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Failed rows are then printed by name instead of as raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

class WireBadInput : public ::testing::TestWithParam<BadInput> {};

// Runs once for each row. A reader that accepts its bad input leaves the message empty, and an
// empty message contains none of the expected texts, so wrongly accepted input fails here as well.
TEST_P(WireBadInput, IsRefusedNamingWhatWasWrong) {
  const auto& c = GetParam();
  const QString message = refusal([&] { c.read(parsed(c.json)); });
  // Compares a case-sensitive part of the message, so the wording around it may change, while the
  // quoted key must stay the JSON's own, such as "zip_code" style names and not the entity's field
  // names.
  EXPECT_TRUE(message.contains(QLatin1String(c.message))) << message.toStdString();
}

// These wrappers throw away the entity that was read: for the refusal table it matters only
// whether the reader throws.
const auto readContact = [](const Json& j) { contactFromJson(j); };
const auto readGroup = [](const Json& j) { groupFromJson(j); };
const auto readReminder = [](const Json& j) { reminderFromJson(j); };
const auto readInteraction = [](const Json& j) { interactionFromJson(j); };
const auto readNotification = [](const Json& j) { notificationFromJson(j); };
const auto readSummary = [](const Json& j) { summaryFromJson(j); };
const auto readUser = [](const Json& j) { appUserFromJson(j); };
const auto readTemplates = [](const Json& j) { defaultTemplatesFromJson(j); };

// The last argument turns a row's name into the test's suffix, as in
// Fixtures/WireBadInput.IsRefusedNamingWhatWasWrong/ContactIdAsText. Names must therefore be
// unique and consist of letters, digits or underscores. A row should hold a single defect and
// otherwise satisfy its reader, or an earlier refusal may hide the one being tested.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WireBadInput,
    ::testing::Values(
        BadInput{"ContactIdAsText", readContact, R"({"id":"12"})", "field \"id\" is a string"},
        BadInput{"ContactPhoneAsNumber", readContact, R"({"id":1,"phone":5})", "\"phone\""},
        BadInput{"AddressWithoutStreet", readContact,
                 R"({"id":1,"addresses":[{"country":"RO","state":"B","city":"B","zip_code":"1"}]})",
                 "\"street\""},
        BadInput{"UnreadableLastSync", readContact, R"({"id":1,"last_synced_at":"yesterday"})",
                 "\"last_synced_at\" is not a readable date-time"},
        BadInput{"LeadWithoutOpportunities", readContact, R"({"id":1,"leads":[{"id":2}]})",
                 "\"opportunities\" is missing"},
        BadInput{"LeadIdsNotNumbers", readContact, R"({"id":1,"lead_ids":["a"]})", "\"lead_ids\""},
        BadInput{"GroupWithoutTitle", readGroup, R"({"id":1})", "\"title\""},
        BadInput{"ReminderWithoutContact", readReminder, R"({"id":1})", "\"contact\""},
        BadInput{"InteractionWithUnreadableTime", readInteraction,
                 R"({"contact":1,"interaction_type":"call","datetime":"soon"})",
                 "\"datetime\" is not a readable date-time"},
        BadInput{"NotificationWithoutId", readNotification, R"({"title":"t","body":"b"})",
                 "\"id\" is missing"},
        BadInput{"NotificationUnreadableDate", readNotification,
                 R"({"id":1,"title":"t","body":"b","updated_at":"x"})", "\"updated_at\""},
        BadInput{"ActivityWithoutData", readSummary, R"({"reminders":{"maxY":3}})", "\"data\""},
        BadInput{"OptionWithoutValue", readSummary, R"({"reminders":{"data":[{"label":"mo"}]}})",
                 "\"value\""},
        BadInput{"UserIdAsNumber", readUser, R"({"id":17})", "\"id\""},
        BadInput{"TemplatesWithoutSupportList", readTemplates, R"({"default_templates":[]})",
                 "\"support_templates\" is missing"},
        BadInput{"NotAnObject", readContact, R"([1,2])", "contact"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireContact, MissingNamesAndPhoneBecomeEmptyTexts) {
  // A whole number written as 12.0 is accepted as an id, whereas the text "12" is refused in the
  // table above.
  const ContactEntity c = contactFromJson(parsed(R"({"id":12.0})"));
  EXPECT_EQ(c.id, 12);
  // QString compares a null string equal to "", so these checks do not tell null from empty.
  EXPECT_EQ(c.firstName, "");
  EXPECT_EQ(c.lastName, "");
  EXPECT_EQ(c.phone, "");
  // Unlike the three texts above, these two stay unset: the reader does not build a full name out
  // of the empty first and last names.
  EXPECT_FALSE(c.formattedPhoneNumber);
  EXPECT_FALSE(c.fullName);
  EXPECT_FALSE(c.localData);
}

TEST(WireContact, KeepsTheFirstAddressLeadPhonesAndNestedParts) {
  // One contact exercises the rules that differ between a nested object and the same object read
  // by itself. Of the two addresses only the first, street "A", survives, because the entity holds
  // a single address.
  const ContactEntity c = contactFromJson(parsed(R"({
    "id": 7, "crm_contact_id": 55, "created_at": "2024-05-01", "created": 1,
    "addresses": [{"street":"A","country":"RO","state":"B","city":"C","zip_code":"1"},
                  {"street":"Z","country":"RO","state":"B","city":"C","zip_code":"2"}],
    "leads": [{"id": 3, "phone": 12345, "opportunities": []}, {"id": 4, "opportunities": []}],
    "reminders": [{"contact": 7, "datetime_start": "2025-03-05T14:30:00Z"}],
    "interactions": [{"contact": 7, "interaction_type": "call", "datetime": "never"}],
    "tags": [{"id": 4, "name": "Family"}, {"id": 5}]})"));
  // Stops the test when there is no address, since the next lines dereference it.
  ASSERT_TRUE(c.address);
  EXPECT_EQ(c.address->street, "A");
  EXPECT_EQ(c.address->addressType, "home");
  // The service sends the lead's phone as a number; the entity gets it as text with a "+" in
  // front, so 12345 becomes "+12345". A lead without a phone gets an empty text and no lone "+".
  EXPECT_EQ(c.leads[0].phoneNumber, "+12345");
  EXPECT_EQ(c.leads[1].phoneNumber, "");
  // The reminder's own JSON knows only contact 7. The 55 is the surrounding contact's
  // "crm_contact_id", handed down while the nested list is read.
  EXPECT_EQ(c.reminders->at(0).contactCrmId, 55);
  // The reminder carries no "status", and the reader fills in "completed", not "active".
  EXPECT_EQ(c.reminders->at(0).statusType, "completed");
  // Read by itself, an interaction with an unreadable time is refused, as the row
  // InteractionWithUnreadableTime shows. Only presence is checked here, because the current time
  // cannot be compared exactly.
  EXPECT_TRUE(c.interactions->at(0).datetime);  // unreadable inside a contact: now
  // A tag without a name is kept with an empty title instead of being dropped.
  EXPECT_EQ(*c.tags, (QList<TagEntity>{{4, "Family"}, {5, ""}}));
  // "created_at" holds a date alone, which reads as midnight in local time. The numeric "created"
  // beside it does not disturb the result.
  EXPECT_EQ(c.dateAdded, QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
}

TEST(WireContact, PageSkipsRecordsWithoutIdAndReadsTheRest) {
  // A record without an id is left out instead of failing the whole page: three results give two
  // contacts, and id 3 moves up to index 1.
  const auto page = contactsPageFromJson(
      parsed(R"({"count": 3, "results": [{"id": 1}, {"first_name": "no id"}, {"id": 3}]})"));
  ASSERT_EQ(page.contacts.size(), 2);
  EXPECT_EQ(page.contacts[1].id, 3);
  // Neither "count" nor "results" is required; an empty object reads as an empty page.
  EXPECT_EQ(contactsPageFromJson(parsed("{}")).count, 0);
}

TEST(WireConnection, TypeIsMatchedExactly) {
  // Matching is case-sensitive, and whatever is not exactly "opportunity" or "lead" falls back to
  // contact: "Lead", an unknown word and a missing type all end there without a refusal.
  const std::vector<std::pair<const char*, ConnectionType>> table{
      {R"({"type":"opportunity"})", ConnectionType::opportunity},
      {R"({"type":"lead"})", ConnectionType::lead},
      {R"({"type":"Lead"})", ConnectionType::contact},
      {R"({"type":"other"})", ConnectionType::contact},
      {R"({})", ConnectionType::contact}};
  for (const auto& [json, type] : table) {
    const auto node = connectionFromJson(parsed(json));
    EXPECT_EQ(node.connectinType, type) << json;
    // None of the inputs has "links"; the missing key must read as an empty list.
    EXPECT_TRUE(node.linkIds.isEmpty());
  }
}

TEST(WireGroup, ParentPublicTitleAndMembersRules) {
  // A missing parent and the empty text both mean top level and become 0, and a missing
  // "is_public" reads as a definite false, not as an unset optional.
  const GroupEntity top = groupFromJson(parsed(R"({"title":"Family"})"));
  EXPECT_EQ(top.parent, 0);
  EXPECT_EQ(top.isPublic, false);
  EXPECT_EQ(groupFromJson(parsed(R"({"title":"A","parent":""})")).parent, 0);
  EXPECT_EQ(groupFromJson(parsed(R"({"title":"A","parent":4.0,"is_public":true})")).parent, 4);

  // "contacts" comes in two shapes. A list of numbers fills only contactIds and leaves contacts
  // empty.
  const GroupEntity byIds = groupFromJson(parsed(R"({"title":"A","contacts":[3,5]})"));
  EXPECT_EQ(byIds.contactIds, (QList<qint64>{3, 5}));
  EXPECT_TRUE(byIds.contacts.empty());
  // A list of objects fills both fields. The contact without an id stays in contacts but adds no
  // id, so the sizes are 2 and 1; a contacts page would have skipped that record.
  const GroupEntity whole =
      groupFromJson(parsed(R"({"title":"A","contacts":[{"id":3},{"first_name":"x"}]})"));
  EXPECT_EQ(whole.contacts.size(), 2);
  EXPECT_EQ(whole.contactIds, (QList<qint64>{3}));
  // One entry that is not a number discards the whole id list, including the valid 1, and the
  // group still reads.
  EXPECT_TRUE(groupFromJson(parsed(R"({"title":"A","contacts":[1,"x"]})")).contactIds.isEmpty());

  // Reading stops after one level: "B" is kept as a sub-group of "A", while "C" inside it is
  // dropped.
  const GroupEntity nested = groupFromJson(
      parsed(R"({"title":"A","subgroups":[{"title":"B","subgroups":[{"title":"C"}]}]})"));
  ASSERT_EQ(nested.subgroups.size(), 1);
  EXPECT_TRUE(nested.subgroups.items[0].subgroups.empty());
}

TEST(WireGroup, CreateBody) {
  // Parent 0 is sent as an empty text, the same form the reader turns back into 0. The comparison
  // is on text, so the order of the keys counts too.
  EXPECT_EQ(jsonText(createGroupBody("Family", 0, false)),
            R"({"title":"Family","description":null,"parent":"","is_public":false})");
  // A real parent is sent as a number, without quotes.
  EXPECT_EQ(jsonText(createGroupBody("Sub", 4, true)),
            R"({"title":"Sub","description":null,"parent":4,"is_public":true})");
}

TEST(WireSummary, EmptyObjectAndTruncatedNumbers) {
  // With no keys present the result equals a default-constructed summary. The leading :: names the
  // type in the global namespace, not one inside networking.
  EXPECT_EQ(summaryFromJson(parsed("{}")), ::SummaryEntity{});
  const auto s = summaryFromJson(
      parsed(R"({"all_relationships": 12.7, "reminders": {"data": [{"value": 3}]}})"));
  // The fraction is cut, not rounded: 12.7 gives 12, not 13.
  EXPECT_EQ(s.allRelationships, 12);
  // A missing label becomes an empty text, whereas a missing "value" is refused in the table
  // above.
  EXPECT_EQ(s.reminders->options[0].labelKey, "");
}

TEST(WireReminder, CreateBodyKeepsKeyOrderAndRepeatsSixYearsFromALeapDay) {
  // Fixes the local zone before dateStart is built as a local time; otherwise the UTC hours in the
  // expected body would depend on the machine running the test.
  LocalZone zone("Europe/Bucharest");
  ReminderEntity r;
  r.contact = 7;
  // UNTIL lies six years after the start. 29 February 2030 does not exist, so the end rolls over
  // to 1 March 2030, still 10:00 local time and still in winter, hence the same 08:00 in UTC. With
  // no interval set the rule says 1, unset days are written as null, and the unset message leaves
  // its key out altogether.
  r.dateStart = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
  r.name = QStringLiteral("Ann");
  r.repetitionFreq = QStringLiteral("YEARLY");
  // 10:00 in Bucharest is 08:00 in UTC in winter.
  EXPECT_EQ(jsonText(createReminderBody(r)),
            R"({"contact":7,"datetime_start":"2024-02-29T08:00:00.000Z","datetime_end":null,)"
            R"("name":"Ann","repetition_rule":{"FREQ":"YEARLY","UNTIL":"2030-03-01T08:00:00.000Z",)"
            R"("INTERVAL":1,"BYDAY":null}})");
}

TEST(WireReminder, MessageAndRuleRules) {
  // Without a repetition frequency the body has no "repetition_rule" key at all, not a null one.
  ReminderEntity once;
  once.contact = 1;
  once.dateStart = QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::UTC);
  // The optional is set but holds an empty text, which creating treats like no message: the key is
  // missing from the body below.
  once.message = QString();
  EXPECT_EQ(jsonText(createReminderBody(once)),
            R"({"contact":1,"datetime_start":"2025-03-05T14:30:00.000Z","datetime_end":null,)"
            R"("name":null})");
  // A single blank is not trimmed, so it counts as a message and the key appears.
  once.message = QStringLiteral(" ");
  EXPECT_TRUE(createReminderBody(once).contains("message"));
  // Changing a reminder differs from creating one: the empty text is sent as "message":"", so an
  // update can state that the message is now empty.
  EXPECT_EQ(jsonText(updateReminderBody(once.dateStart, QString())),
            R"({"datetime_start":"2025-03-05T14:30:00.000Z","message":""})");
  // The copy also takes over the " " message, which is why it is reset below.
  ReminderEntity weekly = once;
  weekly.repetitionFreq = QStringLiteral("WEEKLY");
  // A set but empty day list is written as [], while the unset one in the leap-day test gives
  // null.
  weekly.specificDays = QStringList();
  weekly.message.reset();
  EXPECT_EQ(jsonText(recurrenceBody(weekly)),
            R"({"datetime_start":"2025-03-05T14:30:00.000Z","repetition_rule":{"FREQ":"WEEKLY",)"
            R"("UNTIL":"2031-03-05T14:30:00.000Z","INTERVAL":1,"BYDAY":[]},"contact":1})");
}

TEST(WireInteraction, CreatedInUtcChangedInLocalTime) {
  LocalZone zone("UTC-1");  // POSIX: one hour ahead of UTC
  // 15:30 local time is 14:30 in UTC, so the two bodies below show different hours for the same
  // moment.
  const QDateTime at(QDate(2025, 3, 5), QTime(15, 30));
  AddInteractionParams p{.contactId = 7, .interactionType = "Call", .dateTime = at};
  // A new interaction is sent in UTC with "Z" and its type in lower case. The unset message is
  // written as null, but the unset date option leaves no key.
  EXPECT_EQ(jsonText(addInteractionBody(p)),
            R"({"contact":7,"interaction_type":"call","datetime":"2025-03-05 14:30:00.000Z",)"
            R"("message":null})");
  p.dateOption = QStringLiteral("Today");
  p.message = QStringLiteral("note");
  // Creating lowers the date option as well; "Today" is sent as "today".
  EXPECT_EQ(addInteractionBody(p)["date_option"], "today");
  InteractionEntity changed{.contactId = 7,
                            .interactionType = "call",
                            .datetime = at,
                            .dateOption = QStringLiteral("Today")};
  // A changed interaction is sent as the local 15:30 without a zone, its date option keeps the
  // capital letter, and the unset message is left out instead of being null.
  EXPECT_EQ(jsonText(updateInteractionBody(changed)),
            R"({"contact":7,"interaction_type":"call","datetime":"2025-03-05 15:30:00.000",)"
            R"("date_option":"Today"})");
}

TEST(WireContactBodies, CreateAndUpdate) {
  // Empty values are not treated alike: an empty tag list and photo id 0 leave their keys out, an
  // empty group list is sent as [], and unset texts are sent as null.
  CreateContactsParams create{.firstName = "Ann",
                              .lastName = "Lee",
                              .tagIds = QList<qint64>{},
                              .groupIds = {},
                              .photoId = 0};
  EXPECT_EQ(jsonText(createContactBody(create)),
            R"({"groups":[],"first_name":"Ann","last_name":"Lee","phone":null,"email":null,)"
            R"("job_title":null,"organization":null,"website":null,"linkedin":null,)"
            R"("birthday":null,"general_notes":null,"family_notes":null})");
  create.tagIds = QList<qint64>{4};
  create.photoId = 9;
  // Compares only the start of the body, where tags, groups and photo must stand in this order. 33
  // is the length of the expected text, so the two must be changed together.
  EXPECT_EQ(jsonText(createContactBody(create)).left(33), R"({"tags":[4],"groups":[],"photo":9)");

  // An update sends only what is set, so fields the member did not touch are absent and not null.
  PostContactEntity tagsOnly{.tagIds = QList<qint64>{4, 5}};
  EXPECT_EQ(jsonText(updateContactBody(tagsOnly, std::nullopt)), R"({"tags":[4,5]})");
  // Removal is the exception to leaving keys out: "photo" is sent as an explicit null.
  PostContactEntity removal{.firstName = "Ann", .removePhoto = true};
  EXPECT_EQ(jsonText(updateContactBody(removal, std::nullopt)),
            R"({"first_name":"Ann","photo":null})");
  PostContactEntity photo{.attachmentId = 12};
  // The single address is sent as a list of one, with the default type "home". Its owner, contact
  // 3, is not part of the body.
  AddressEntity address{
      .street = "S", .country = "RO", .state = "B", .city = "C", .zipCode = "1", .contact = 3};
  EXPECT_EQ(jsonText(updateContactBody(photo, address)),
            R"({"photo":12,"addresses":[{"address_type":"home","street":"S","country":"RO",)"
            R"("state":"B","city":"C","zip_code":"1"}]})");
}

TEST(WireAppUser, AddressOnlyWhenThereIsOneAndPhotoOnlyWhenChanged) {
  AppUserEntity stored{.id = 17, .firstName = QStringLiteral("Ann")};
  // Attachment id 0 with a file address stands for a photo that is already stored, so the body
  // below must not mention it.
  stored.photo = AttachmentEntity{0, "https://x/p.png", std::nullopt, ""};
  const Json body = appUserBody(stored);
  EXPECT_FALSE(body.contains("address"));
  EXPECT_FALSE(body.contains("photo"));
  stored.photo->id = 8;
  EXPECT_EQ(appUserBody(stored)["photo"], 8);
  // The removal flag wins over an attachment id: the photo still has id 8, yet null is sent.
  stored.removePhoto = true;
  EXPECT_TRUE(appUserBody(stored)["photo"].is_null());
  // The user id arrives as text. Text that is not a number gives 0 without a refusal, whereas a
  // JSON number is refused, as the row UserIdAsNumber shows.
  EXPECT_EQ(appUserFromJson(parsed(R"({"id":"abc"})")).id, 0);
}

TEST(WireTemplates, DefaultsInAssetOrder) {
  // The list keeps the order of the JSON and is not sorted by id: 2 stays ahead of 1.
  // "support_templates" has to be present even when it is empty.
  const auto list = defaultTemplatesFromJson(
      parsed(R"({"default_templates":[{"id":2,"title":"b"},{"id":1.0}],"support_templates":[]})"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1].id, 1);
  EXPECT_EQ(list[0].titleKey, "b");
}

// The service's objects read and written again: every key of the table, in its order, nulls
// included, numbers cut and defaults filled in; what the service sent in another order or beside
// the table is not kept.
TEST(WireObjects, ReadAndWrittenAgainKeepEveryKeyInTheTablesOrder) {
  // Each case pairs a read-and-write function with its input and the expected text. For a
  // reminder, contact 7.9 becomes 7, INTERVAL 2.5 becomes 2, "extra" disappears and the missing
  // status becomes "completed". Date-times pass through as the text that was sent, even the bare
  // "2025-03-05". A lead's phone 40.0 is still the number 40 here; the "+" belongs to the entity.
  // A group's empty parent is written back as 0, and a sub-group's own sub-groups become null.
  const std::pair<std::function<Json(const Json&)>, std::pair<const char*, const char*>> cases[] = {
      {[](const Json& j) { return ReminderApiDto::fromJson(j).toJson(); },
       {R"({"contact": 7.9, "extra": 1, "repetition_rule": {"BYDAY": ["MO"], "INTERVAL": 2.5,
            "FREQ": "WEEKLY"}, "id": 3, "datetime_start": "2025-03-05T14:30:00Z"})",
        R"({"id":3,"datetime_start":"2025-03-05T14:30:00Z","repetition_rule":{"FREQ":"WEEKLY",)"
        R"("UNTIL":null,"INTERVAL":2,"BYDAY":["MO"]},"name":null,"message":null,)"
        R"("status":"completed","contact":7,"parent_reminder":null})"}},
      {[](const Json& j) { return NotificationApiDto::fromJson(j).toJson(); },
       {R"({"body": "b", "title": "t", "id": 4.2, "data": {"contact_ids": [1, 2.7]},
            "updated_at": "2025-03-05T14:30:00Z"})",
        R"({"id":4,"title":"t","body":"b","data":{"type":null,"autosync":null,)"
        R"("contact_ids":[1,2]},"read":false,"user":"","updated_at":"2025-03-05T14:30:00Z"})"}},
      {[](const Json& j) { return LeadApiDto::fromJson(j).toJson(); },
       {R"({"phone": 40.0, "opportunities": [{"price": "9", "id": 1}], "owner": "o"})",
        R"({"id":null,"name":null,"owner":"o","phone":40,"opportunities":[{"id":1,"name":null,)"
        R"("owner":"","product":null,"price":"9"}]})"}},
      {[](const Json& j) { return AppUserApiDto::fromJson(j).toJson(); },
       {R"({"photo": {"upload_url": "u"}, "id": "17", "organization": {"name": "Acme"},
            "address": {"street": "S", "country": "RO", "state": "B", "city": "C",
            "zip_code": "1"}})",
        R"({"id":"17","email":null,"first_name":null,"last_name":null,"phone":null,)"
        R"("job_title":null,"organization":{"id":null,"name":"Acme"},"website":null,)"
        R"("linkedin":null,"birthday":null,"photo":{"id":null,"file":null,"upload_url":"u",)"
        R"("file_name":null},"is_active":null,"date_joined":null,"address":{"id":null,)"
        R"("address_type":"home","street":"S","country":"RO","state":"B","city":"C",)"
        R"("zip_code":"1","contact":null}})"}},
      {[](const Json& j) { return SummaryApiDto::fromJson(j).toJson(); },
       {R"({"losing_touch": 2.9, "relationships": {"every_day": 1},
            "interactions": {"data": [{"value": 3.5}], "maxY": 8}})",
        R"({"all_relationships":null,"relationships_last_week":null,"marked_as_contacted":null,)"
        R"("active_reminders":null,"reminders_done_last_week":null,"sum_reminders_week":null,)"
        R"("losing_touch":2,"relationships":{"all":null,"every_year":null,"every_month":null,)"
        R"("every_week":null,"every_day":1},"reminders":null,"interactions":)"
        R"({"completed_this_week":null,"week_objective":null,"maxY":8,)"
        R"("data":[{"label":"","value":3}]}})"}},
      {[](const Json& j) { return ConnectionApiDto::fromJson(j).toJson(); },
       {R"({"links": [5, 6.1], "type": "lead"})",
        R"({"id":null,"name":null,"phone":null,"type":"lead","links":[5,6]})"}},
      {[](const Json& j) { return SmallContactApiDto::fromJson(j).toJson(); },
       {R"({"first_name": "Ann", "id": 2})",
        R"({"id":2,"phone":"","first_name":"Ann","last_name":"","full_name":""})"}},
      {[](const Json& j) { return TemplatesAssetApiDto::fromJson(j).toJson(); },
       {R"({"support_templates": [], "default_templates": [{"type": "t", "id": 1.0}]})",
        R"({"default_templates":[{"id":1,"title":null,"type":"t","subject":null,"body":null}],)"
        R"("support_templates":[]})"}},
      {[](const Json& j) { return InteractionApiDto::fromJson(j).toJson(); },
       {R"({"datetime": "2025-03-05", "interaction_type": "call", "contact": 1, "id": 2})",
        R"({"id":2,"contact":1,"interaction_type":"call","interaction_type_display":null,)"
        R"("datetime":"2025-03-05","message":null,"date_option":null})"}},
      {[](const Json& j) { return TagApiDto::fromJson(j).toJson(); },
       {R"({"id": 4})", R"({"id":4,"name":""})"}},
      {[](const Json& j) { return GroupApiDto::fromJson(j).toJson(); },
       {R"({"contacts": [3], "parent": "", "title": "A",
            "subgroups": [{"title": "B", "parent": 2.5, "subgroups": [{"title": "C"}]}]})",
        R"({"id":null,"contacts_count":null,"subgroups":[{"id":null,"contacts_count":null,)"
        R"("subgroups":null,"contacts":null,"title":"B","description":null,"parent":2,)"
        R"("is_public":false,"user":null}],"contacts":[3],"title":"A","description":null,)"
        R"("parent":0,"is_public":false,"user":null})"}},
      {[](const Json& j) { return ContactApiDto::fromJson(j).toJson(); },
       {R"({"lead_ids": [2.2], "tags": [{"id": 1}], "first_name": "Ann", "id": 9.0,
            "last_synced_at": "2025-03-05T14:30:00Z", "photo": {"file": "f"}})",
        R"({"id":9,"user":null,"photo":{"id":null,"file":"f","upload_url":null,"file_name":null},)"
        R"("family_notes":null,"general_notes":null,"birthday":null,"linkedin":null,)"
        R"("website":null,"organization":null,"job_title":null,"email":null,"phone":null,)"
        R"("first_name":"Ann","last_name":"","full_name":null,"addresses":null,)"
        R"("crm_contact_id":null,"reminders":null,"interactions":null,"tags":[{"id":1,)"
        R"("name":""}],"groups":null,"created_at":null,"lead_ids":[2],"leads":null,)"
        R"("opportunity_ids":null,"last_synced_at":"2025-03-05T14:30:00Z","lead":null})"}},
  };
  for (const auto& [readAndWrite, body] : cases) {
    // Adds the input JSON to a failure's output, since the loop's cases have no names of their
    // own.
    SCOPED_TRACE(body.first);
    // Comparing the text instead of parsed objects is what checks the key order. A key added to
    // one of these objects must also be added to the expected text, in its place.
    EXPECT_EQ(jsonText(readAndWrite(parsed(body.first))), body.second);
  }
}

}  // namespace
