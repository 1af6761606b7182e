// What the hiring service's task bodies read as and write back: every key, in the service's
// order, nulls included, the numbers as they were read.
#include "hrm_data/dtos.h"

#include <gtest/gtest.h>

#include "support/json_refusal.h"

namespace {

using namespace hrm;

// Reads a page into its DTO and writes it out again. Keys the DTO does not know, such as "extra",
// "icon" and "size", are dropped, and missing ones come back as null. The second and third tasks
// are sparse to show this for nearly every field.
TEST(HrmWire, TaskBodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  const Json page = Json::parse(R"({"count": 3.9, "next": 2, "previous": null, "extra": 1,
    "results": [
      {"id": 7.8, "account": "acme", "title": "Call Ann", "repeated": 2.5,
       "description": "About the offer", "comment": null, "status": "open",
       "type": {"id": 3.2, "name": "Call", "icon": "phone"},
       "owner": {"id": "u1", "name": "Owner", "photo": {"file": "p.png", "size": 4}},
       "candidate": {"id": 11, "name": null},
       "priority": {"id": 2, "name": "High", "color": "#f00"},
       "deadline": "2024-03-05T10:00:00Z", "completed_at": null,
       "email_recipient": "ann@example.com", "waiting_count": 4.9, "remind": false,
       "calendar_task_id": 77, "created_by": {"id": "u2", "photo": "q.png"},
       "created_at": "2024-03-01T08:00:00Z", "modified_at": "2024-03-02T08:00:00Z"},
      {"id": 8, "owner": {"id": "u3", "photo": {"file": null}}, "remind": true},
      {"id": -1.5, "created_by": {"id": "u4", "photo": null}}]})");
  // Fractions are cut toward zero: 3.9 becomes 3, and -1.5 becomes -1 where rounding down would
  // give -2. An owner's photo object shrinks to its file name, while a photo that is already a
  // string stays as it is. "type" is written before "status" although the input has them the other
  // way round.
  EXPECT_EQ(
      jsonText(TasksPageApiDto::fromJson(page).toJson()),
      R"({"count":3,"next":2,"previous":null,"results":[{"id":7,"account":"acme","title":"Cal)"
      R"(l Ann","repeated":2,"description":"About the offer","comment":null,"type":{"id":3,"n)"
      R"(ame":"Call"},"status":"open","owner":{"id":"u1","name":"Owner","photo":"p.png"},"can)"
      R"(didate":{"id":11,"name":null},"priority":{"id":2,"name":"High","color":"#f00"},"dead)"
      R"(line":"2024-03-05T10:00:00Z","completed_at":null,"email_recipient":"ann@example.com")"
      R"(,"waiting_count":4,"remind":false,"calendar_task_id":77,"created_by":{"id":"u2","nam)"
      R"(e":null,"photo":"q.png"},"created_at":"2024-03-01T08:00:00Z","modified_at":"2024-03-)"
      R"(02T08:00:00Z"},{"id":8,"account":null,"title":null,"repeated":null,"description":nul)"
      R"(l,"comment":null,"type":null,"status":null,"owner":{"id":"u3","name":null,"photo":nu)"
      R"(ll},"candidate":null,"priority":null,"deadline":null,"completed_at":null,"email_reci)"
      R"(pient":null,"waiting_count":null,"remind":true,"calendar_task_id":null,"created_by":)"
      R"(null,"created_at":null,"modified_at":null},{"id":-1,"account":null,"title":null,"rep)"
      R"(eated":null,"description":null,"comment":null,"type":null,"status":null,"owner":null)"
      R"(,"candidate":null,"priority":null,"deadline":null,"completed_at":null,"email_recipie)"
      R"(nt":null,"waiting_count":null,"remind":null,"calendar_task_id":null,"created_by":{"i)"
      R"(d":"u4","name":null,"photo":null},"created_at":null,"modified_at":null}]})");
  // Missing results are written as null, not as an empty list, so the two stay distinguishable.
  EXPECT_EQ(jsonText(TasksPageApiDto::fromJson(Json::object()).toJson()),
            R"({"count":null,"next":null,"previous":null,"results":null})");

  // An option's key may be any JSON value and is kept unchanged: 1.25 is not cut to 1 as the task
  // numbers are, and an object survives whole. The label keeps its blanks at this level, and a
  // missing key is written just like a null one.
  const Json options = Json::parse(R"({"results": [{"key": 7, "label": " Ann "},
    {"key": "s", "label": null}, {"key": {"a": [1, 2.5]}}, {"label": "no key"},
    {"key": null, "label": "null key"}, {"key": 1.25, "label": "real"}]})");
  EXPECT_EQ(
      jsonText(DropdownPageApiDto::fromJson(options).toJson()),
      R"({"results":[{"key":7,"label":" Ann "},{"key":"s","label":null},{"key":{"a":[1,2.5]},)"
      R"("label":null},{"key":null,"label":"no key"},{"key":null,"label":"null key"},{"key":1)"
      R"(.25,"label":"real"}]})");
  EXPECT_EQ(jsonText(DropdownPageApiDto::fromJson(Json::object()).toJson()), R"({"results":null})");
}

TEST(HrmWire, WronglyTypedFieldsNameTheirObjectAndKey) {
  // A refusal names the nested object that holds the bad field, not the task around it. The
  // candidate needs its id, while its missing name is not what gets reported. A number sent as the
  // text "4" is refused, not converted.
  const std::pair<const char*, QString> cases[] = {
      {R"({"id": 1, "owner": {"id": "u", "photo": {"file": 5}}})",
       R"(TaskOwnerApiDto.photo: field "file" is an integer, not a string)"},
      {R"({"id": 1, "priority": {"id": 2, "color": 3}})",
       R"(TaskPriorityApiDto: field "color" is an integer, not a string)"},
      {R"({"id": 1, "candidate": {"name": "no id"}})",
       R"(TaskCandidateApiDto: field "id" is missing)"},
      {R"({"id": 1, "waiting_count": "4"})",
       R"(TaskApiDto: field "waiting_count" is a string, not a number)"},
  };
  // The refusal text is compared in full, and the body is printed on a mismatch to show which case
  // failed.
  for (const auto& [body, refusal] : cases)
    EXPECT_EQ(jsonRefusal([&] { TaskApiDto::fromJson(Json::parse(body)); }), refusal) << body;
}

}  // namespace
