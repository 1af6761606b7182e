// The candidate mapper's coercions and the task transfer objects' strict readers.
#include "hrm_data/candidate_mapper.h"
#include "hrm_data/dtos.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace {

using namespace hrm;

Json parsed(const char* text) { return Json::parse(text); }

// Each table pairs a raw JSON value with the expected result, and a mismatch prints the row's
// JSON, since the loop's line alone would not tell which row failed.
TEST(HrmCandidateMapper, CoercionsNeverFail) {
  struct StringRow {
    const char* json;
    std::optional<QString> out;
  };
  // Blank text counts as absent and outer spaces are cut; numbers and booleans become their JSON
  // spelling.
  const StringRow strings[] = {{"null", std::nullopt}, {"\"  \"", std::nullopt},
                               {"\" Ann \"", "Ann"},   {"7", "7"},
                               {"true", "true"},       {"2.5", "2.5"}};
  for (const auto& row : strings)
    EXPECT_EQ(CandidateMapper::string(parsed(row.json)), row.out) << row.json;

  struct IntRow {
    const char* json;
    std::optional<qint64> out;
  };
  // Numbers are cut toward zero, so -3.7 gives -3 and not -4. A text must hold a whole number once
  // trimmed: "1.5" is absent although the number 12.9 is accepted.
  const IntRow ints[] = {{"12", 12},
                         {"12.9", 12},
                         {"-3.7", -3},
                         {"\" 42 \"", 42},
                         {"\"4x\"", std::nullopt},
                         {"\"1.5\"", std::nullopt},
                         {"null", std::nullopt},
                         {"true", std::nullopt}};
  for (const auto& row : ints)
    EXPECT_EQ(CandidateMapper::integer(parsed(row.json)), row.out) << row.json;

  struct PhotoRow {
    const char* json;
    std::optional<QString> out;
  };
  // A blank photo is absent, but a usable one is kept untrimmed, so " a.png" retains its space. In
  // an object "file" is preferred, and a blank one gives way to "url".
  const PhotoRow photos[] = {{"\"  \"", std::nullopt},
                             {"\" a.png\"", " a.png"},
                             {R"({"file":" ","url":"u.png"})", "u.png"},
                             {R"({"file":"f.png","url":"u.png"})", "f.png"},
                             {"5", std::nullopt}};
  for (const auto& row : photos)
    EXPECT_EQ(CandidateMapper::photo(parsed(row.json)), row.out) << row.json;

  const auto instant = CandidateMapper::date(parsed("\"2024-03-05T10:00:00+02:00\""));
  ASSERT_TRUE(instant);
  // 10:00 at +02:00 is 08:00 UTC. Comparing in UTC keeps the test independent of the machine's
  // zone; the next check shows that the value itself is local.
  EXPECT_EQ(instant->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(8, 0), QTimeZone::utc()));
  EXPECT_EQ(instant->timeSpec(), Qt::LocalTime);
  EXPECT_FALSE(CandidateMapper::date(parsed("\"yesterday\"")));
  EXPECT_FALSE(CandidateMapper::date(parsed("1709632800")));
}

TEST(HrmCandidateMapper, NamesPeopleTagsAndDocuments) {
  struct NameRow {
    const char* json;
    QString fullName;
  };
  // A missing first name must leave no stray space: the result is "Doe", not " Doe".
  const NameRow names[] = {{R"({})", ""},
                           {R"({"last_name":"  Doe "})", "Doe"},
                           {R"({"first_name":"Ann","last_name":"Lee"})", "Ann Lee"}};
  for (const auto& row : names)
    EXPECT_EQ(CandidateMapper::fromJson(parsed(row.json)).fullName, row.fullName) << row.json;

  // Several malformed parts sit in one candidate, which also shows that a bad part does not spoil
  // its neighbours.
  const auto c = CandidateMapper::fromJson(parsed(R"({
    "id": "17",
    "owner": {"id": 7, "name": " ", "first_name": "Mia"},
    "hiring_manager": {"id": "h"},
    "tags": ["x", {"color": "#fff"}, {"id": "3", "name": "Senior", "color": "#aabbcc"}],
    "documents": [{"id": 1, "name": "CV", "signed_url": " ", "file": "cv.pdf"},
                  {"name": "Letter"}, {"file": "nameless.pdf"}],
    "source": "LinkedIn",
    "latest_job_application": []
  })"));
  EXPECT_EQ(c.id, 17);
  ASSERT_TRUE(c.owner);
  // The blank name gives way to first_name, and the numeric id 7 becomes a text.
  EXPECT_EQ(c.owner->name, "Mia");
  EXPECT_EQ(c.owner->id, "7");
  // An id without a name is not enough to make a person.
  EXPECT_FALSE(c.hiringManager);
  // The bare text and the tag holding just a color are dropped; the third stays, its id "3" read
  // as 3.
  ASSERT_EQ(c.tags.size(), 1);
  EXPECT_EQ(c.tags[0].id, 3);
  EXPECT_EQ(c.tags[0].color, QStringLiteral("#aabbcc"));
  // The name decides whether a document is kept: "Letter" stays without an address, the nameless
  // file goes. For the CV, a blank signed_url gives way to "file".
  ASSERT_EQ(c.documents.size(), 2);
  EXPECT_EQ(c.documents[0].url, QStringLiteral("cv.pdf"));
  EXPECT_FALSE(c.documents[1].url);
  // A source given as plain text and an application given as a list both count as absent.
  EXPECT_FALSE(c.sourceName);
  EXPECT_FALSE(c.application);
  EXPECT_TRUE(CandidateMapper::fromJson(parsed(R"({"tags": {"name": "x"}})")).tags.isEmpty());
  EXPECT_EQ(CandidateMapper::fromJson(parsed(R"({"id": "x"})")).id, 0);
}

TEST(HrmCandidateMapper, StagesSortByOrderAndTheCurrentStageIsFound) {
  const auto c = CandidateMapper::fromJson(parsed(R"({"latest_job_application": {
    "id": 5, "status": "active", "job": {"title": " Engineer "},
    "hiring_flow": {"stages": [
      {"order": 3, "application_stage": {"id": 30, "name": "Offer"}},
      {"order": 1, "application_stage": {"id": 10, "name": "Screen"}},
      {"application_stage": {"id": 0, "name": "Applied"}},
      {"order": "2", "application_stage": {"id": 20, "name": "Interview"}},
      {"order": 0, "application_stage": {"id": 99}},
      "not a stage"]},
    "hiring_flow_stage": {"id": 777, "application_stage": {"id": 20}}}})"));
  ASSERT_TRUE(c.application);
  QStringList order;
  for (const auto& stage : c.application->stages) order << stage.name;
  // The stage without an order comes first, and the text "2" sorts as a number between 1 and 3.
  // Stage 99, which has no name, and the bare text are dropped, while an id of 0 is accepted.
  EXPECT_EQ(order, QStringList({"Applied", "Screen", "Interview", "Offer"}));
  // The nested stage's id wins over the outer 777. It belongs to "Interview", third after sorting,
  // hence index 2 below.
  EXPECT_EQ(c.application->currentStageId, 20);
  EXPECT_EQ(c.application->currentIndex(), 2);
  EXPECT_EQ(c.application->jobTitle, "Engineer");

  struct CurrentRow {
    const char* json;
    std::optional<qint64> id;
  };
  // The outer id 4 serves when there is no nested stage, but a nested 9 replaces it. A bare number
  // in place of the object gives no current stage, yet the application is still read.
  const CurrentRow rows[] = {
      {R"({"hiring_flow_stage": {"id": 4}})", 4},
      {R"({"hiring_flow_stage": {"id": 4, "application_stage": {"id": 9}}})", 9},
      {R"({"hiring_flow_stage": 4})", std::nullopt},
      {R"({})", std::nullopt}};
  for (const auto& row : rows) {
    // The inner pair begins with a text, so the braces build an object with that one key, not an
    // array.
    Json candidate{{"latest_job_application", parsed(row.json)}};
    const auto read = CandidateMapper::fromJson(candidate);
    ASSERT_TRUE(read.application);
    EXPECT_EQ(read.application->currentStageId, row.id) << row.json;
    EXPECT_EQ(read.application->jobTitle, "");
  }
}

TEST(HrmTransferObjects, TasksReadStrictlyWithTheirDefaults) {
  // The id 4.0 is accepted as 4, and the deadline "soon" passes the strict reader because it is a
  // text; it becomes absent in toEntity. The two people carry the photo in its two forms.
  const auto task = TaskApiDto::fromJson(parsed(R"({"id": 4.0, "deadline": "soon",
    "owner": {"id": "u1", "photo": {"file": "p.png"}},
    "created_by": {"id": "u2", "photo": "q.png"}})"))
                        .toEntity();
  EXPECT_EQ(task.id, 4);
  EXPECT_FALSE(task.remind);
  EXPECT_EQ(task.title, "");
  EXPECT_EQ(task.status, "");
  EXPECT_FALSE(task.deadline);
  EXPECT_EQ(task.owner->photo, QStringLiteral("p.png"));
  EXPECT_EQ(task.createdBy->photo, QStringLiteral("q.png"));

  // Each object breaks one rule: no id, a text id, a numeric owner id, a text for a boolean, a
  // number for a nested object. An error inside the owner fails the whole task.
  const char* broken[] = {R"({})", R"({"id": "4"})", R"({"id": 4, "owner": {"id": 7}})",
                          R"({"id": 4, "remind": "yes"})", R"({"id": 4, "type": 3})"};
  for (const char* json : broken) EXPECT_ANY_THROW(TaskApiDto::fromJson(parsed(json))) << json;

  const auto empty = TasksPageApiDto::fromJson(parsed(R"({"next": 2.0})")).toEntity();
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.next, 2);
  EXPECT_TRUE(empty.tasks.isEmpty());

  const auto dto = TaskApiDto::fromJson(parsed(R"({"id": 1, "title": "T", "remind": true,
    "owner": {"id": "u", "photo": {"file": "f"}}})"));
  // The photo is read from an object but written as the plain "f", so the second read takes the
  // other form and must still give an equal value.
  EXPECT_EQ(TaskApiDto::fromJson(dto.toJson()), dto);
  EXPECT_EQ(dto.toJson()["owner"]["photo"], "f");
}

TEST(HrmTransferObjects, OptionListsSkipEntriesWithoutLabelOrKey) {
  // The first entry fails on its blank label and the second on its null key. Of the two left, 7
  // becomes "7" and still reads as an integer, while " s " does not.
  const auto options = DropdownPageApiDto::fromJson(parsed(R"({"results": [
    {"key": 1, "label": "  "}, {"key": null, "label": "No key"}, {"key": 7, "label": " Ann "},
    {"key": " s ", "label": "Text"}]})"))
                           .toEntity();
  ASSERT_EQ(options.size(), 2);
  EXPECT_EQ(options[0].key, "7");
  EXPECT_EQ(options[0].label, "Ann");
  EXPECT_EQ(options[0].intId(), 7);
  EXPECT_EQ(options[1].key, " s ");
  EXPECT_FALSE(options[1].intId());
  EXPECT_TRUE(DropdownPageApiDto::fromJson(parsed("{}")).toEntity().isEmpty());
}

}  // namespace
