// The CRM's transfer objects read from rich answers (nested objects, lists, nulls, missing keys,
// fractional numbers where integers go) and, where the service takes them back, written again.
#include "crm_data/modules/activity.h"
#include "crm_data/modules/conversations.h"
#include "crm_data/modules/filters.h"
#include "crm_data/modules/lifecycle.h"
#include "crm_data/modules/meetings.h"
#include "crm_data/modules/opportunities.h"
#include "crm_data/modules/tasks.h"

#include <gtest/gtest.h>
#include <functional>

#include "support/printers.h"

namespace {

// Integers arrive with fractions and are cut, not rounded: 3.9 becomes 3 and 41.7 becomes 41. The
// creator's id comes once as a number and once as text, the photo once as an object and once as a
// link, and all of these are accepted. The empty Romanian text must stay distinct from the null
// Russian one and the absent Italian one, and "extra" is ignored.
const Json kActivityPage = Json::parse(R"({"next": 3.9, "results": [
  {"id": 41.7, "category": "deal", "type": "note", "action": "created", "channel": null,
   "description": "Called", "description_en": "Called", "description_ro": "", "description_ru": null,
   "comment": "ok", "is_system": false, "is_hidden": null, "created_at": "2024-03-05T14:07:09Z",
   "created_by": {"id": 9, "name": "Ana", "photo": {"file": "https://x/a.png"}},
   "record": {"kind": "opportunity", "id": 12.0, "name": "Deal"}, "extra": [1]},
  {"id": 42, "created_by": {"id": "u-7", "photo": "https://x/b.png"}, "deleted_at": "2024-01-01"}]})");

// The id is read from "conversation_id". The 2.5 unread messages are cut to 2, while " Bo " keeps
// its spaces and the time its +02:00, since transfer objects leave texts as they came. The second
// conversation shows that everything but the id may be missing.
const Json kConversationsPage = Json::parse(R"({"next": 2, "previous": null, "results": [
  {"conversation_id": "c1", "channel": "whatsapp", "presented_channel": "WhatsApp", "title": "Ana",
   "avatar_url": "", "is_read": false, "unread_count": 2.5, "lead_id": 4, "opportunity_id": null,
   "contact_id": 9.0, "last_message_at": "2024-03-05T14:07:09+02:00", "last_message_text": "hi",
   "last_message_attachments_count": 1, "last_message_is_deleted": false, "is_unassigned": false,
   "can_reply": true, "is_private": null, "state": "open",
   "assignee": {"id": "u1", "name": " Bo ", "email": "bo@x.test", "photo": {"file": "p.png"},
                "is_me": true}},
  {"conversation_id": "c2", "assignee": null}]})");

// Here "next" is a link, from which only the page parameter counts: page=4 gives 4 and x=1 is
// ignored. The preview's 640.0 becomes the integer 640, but the metadata is kept whole, so its
// _size stays 2048.0 and the unknown "other" survives with its nested null.
const Json kMessagesPage = Json::parse(R"({"next": "https://crm.test/m?page=4&x=1", "results": [
  {"id": 5.9, "direction": "OUTBOUND", "author": "u1", "author_name": "Bo", "sent_by_automation": false,
   "text": "see", "type": "image", "status": "read", "error_message": null, "is_deleted": false,
   "read_at": "2024-03-05T14:07:09Z", "edited_at": null, "created_at": "2024-03-05T14:00:00Z",
   "attachment": {"title": "pic", "type": "image", "file": "f.png", "download_url": null,
     "preview": {"width": 640.0, "height": 480, "thumb_url": "t.png", "display_url": "d.png",
                 "full_url": null},
     "metadata": {"_content_type": "image/png", "_size": 2048.0, "other": [1, {"a": null}]}}},
  {"id": 6, "attachment": {"file": "f.pdf"}}]})");

// An option's key may be a number, a text, an object or absent. Even the empty option at the end
// is accepted, as neither of its fields is required.
const Json kFilterOptionsPage = Json::parse(R"({"next": null, "results": [
  {"key": 5, "label": "Web"}, {"key": "7", "label": null}, {"key": {"a": 1}}, {}]})");

// Ids and platforms come in two shapes each, and both must be kept as they are. The last asset is
// empty, so not even the id is required, unlike that of a task.
const Json kSourceAssetsPage = Json::parse(R"({"results": [
  {"id": 11, "name": "Shop", "handle": "@shop", "platform": {"value": "IG", "key": "ig"}},
  {"id": "a-2", "platform": "FB", "extra": true}, {}]})");

// Position 1.5 and handoff pipeline 22.2 are cut to 1 and 22, but order and probability are texts
// and keep "1.0" and "10.00" to the last digit. Pipeline 22 has no stages key, which reads as null
// and not as an empty list. Another test picks the first stage and the first engagement type by
// index, so their places matter.
const Json kLifecycleDomain = Json::parse(R"({"id": 3.0, "key": "sales", "label": "Sales",
  "record_name": "Deal", "record_name_plural": "Deals", "enabled": true, "position": 1.5,
  "color": "#fff",
  "pipelines": [{"id": 21, "name": "Main", "code": "main", "color": null, "order": "1.0",
    "is_default": true, "is_lead_pipeline": false, "handoff_pipeline": 22.2, "handoff_stage": null,
    "requires_outcome_reason": true,
    "stages": [{"id": 1, "name": "New", "code": "new", "color": "#0f0", "kind": "OPEN",
                "probability": "10.00", "order": "1", "is_default": true}, {"id": 2.9}]},
    {"id": 22}],
  "engagement_types": [{"system_kind": "LEAD"}, {}]})");

// The attendee's contact 4.4 is cut to 4. A user's id may be the number 5 or the text "o", both
// going through the same person type. An attendee with no fields and a participant without a user
// are both accepted; a meeting itself needs little more than its id.
const Json kMeetingsPage = Json::parse(R"({"count": 2, "next": null, "previous": 1, "results": [
  {"id": 8, "title": "Demo", "body": "<p>x</p>", "location": "Room 1",
   "starts_at": "2024-03-05T14:00:00Z", "ends_at": "2024-03-05T15:00:00Z", "is_all_day": false,
   "status": "confirmed", "is_online_meeting": true, "online_meeting_url": "https://meet.test/a",
   "attendees": [{"name": "Ana", "email": "ana@x.test", "photo": null, "contact": 4.4,
                  "response": "yes"}, {}],
   "participants": [{"user": {"id": 5, "name": "Bo", "email": "bo@x.test"},
                     "response": "accepted"}, {"response": "x"}],
   "organizer": {"id": "o", "email": "o@x.test"}, "host": null, "cancel_comment": "",
   "can_edit": true, "can_cancel": false},
  {"id": 9.0}]})");

// The probability keeps its fraction, 25.5, whereas the id 101.5 is cut to 101. The value stays
// the text "1000.50". Lead and currency are each given once as an object and once as a plain
// value, and are kept in the shape they came in. A photo with a null file remains a photo, not
// null.
const Json kOpportunitiesPage = Json::parse(R"({"count": 1.0, "next": 2, "previous": null,
  "results": [
  {"id": 100, "name": "Big deal", "opportunity_number": "OP-1", "value": "1000.50",
   "currency": {"symbol": "€"}, "contact": {"name": "Ana"}, "company": null, "lead": 7,
   "status": {"id": 3, "pipeline": {"id": 21.0}},
   "owner": {"id": "u1", "name": "Bo", "first_name": "B", "last_name": "O",
             "photo": {"file": null}},
   "probability": 25.5, "state": "OPEN", "outcome_key": null,
   "stage_entered_at": "2024-03-05T14:07:09Z", "status_since": "2024-03-01T00:00:00Z",
   "close_date": "2024-04-01", "created_at": "2024-01-01T10:00:00Z", "modified_at": null},
  {"id": 101.5, "probability": 30, "lead": {"id": 8}, "currency": "USD"}]})");

// Fills nearly every field of a task, with each nested object either full, partial or null. The
// spaces in " done " must survive here, because trimming belongs to the later conversion into an
// entity. The same goes for the owner's empty name, which is not yet replaced by the first name.
const Json kTask = Json::parse(R"({"id": 4, "title": "Call", "description": "Ask",
  "comment": null, "completion_result": " done ", "start_date": "2024-03-05T09:00:00Z",
  "deadline": "2024-03-06T17:00:00Z", "completed_at": null,
  "type": {"id": 2, "name": "Call", "icon": {"name": "phone", "color": "#123"}},
  "status": {"id": 1, "name": "Open", "code": "open", "color": null},
  "priority": {"id": 3.0, "name": "High"},
  "owner": {"id": "u1", "name": "", "first_name": "Ana", "last_name": "Pop",
            "email": "ana@x.test", "photo": {"file": "a.png"}},
  "created_by": {"id": "u2"}, "modified_by": null,
  "lead": {"id": 7, "name": "Lead"},
  "opportunity": {"id": 100, "name": "Deal", "value": "10", "currency": {"symbol": "$"}},
  "contact": {"id": 9, "first_name": "Ana", "last_name": null, "email": "ana@x.test",
              "job_title": "CEO"},
  "company": {"id": 11.2},
  "pipeline_context": {"pipeline": {"id": 21, "name": "Main"}, "stage": null},
  "checklist_items": [{"id": 1, "name": "a", "is_completed": true}, {"id": 2}],
  "checklist_progress": {"completed": 1, "total": 3.0},
  "attachments_count": 2, "comments_count": null, "is_reminder": true,
  "created_at": "2024-03-01T00:00:00Z", "modified_at": "2024-03-02T00:00:00Z"})");

// Objects at namespace scope are initialised in the order they are defined within a file, so this
// has to stay below kTask; above it, it would copy a task not yet built.
const Json kTasksPage =
    Json{{"count", 1}, {"next", nullptr}, {"previous", 2.0}, {"results", Json::array({kTask})}};

// One column key is text and one a number, and both are accepted. The null cards stay null at this
// level; only the entity turns missing cards into an empty list.
const Json kTaskBoard = Json::parse(R"({"columns": [
  {"key": "todo", "label": "To do", "code": "todo", "color": "#eee",
   "cards": [{"id": 5, "title": "Card"}], "has_more": true},
  {"key": 5, "cards": null}]})");

// A row of the two tables below. The reading is wrapped in a function so that it runs in the
// test's loop and not while the table is being built; the name tells in a failure message which
// row it was.
struct Golden {
  const char* name;
  std::function<QString()> actual;
  const char* expected;
};

}  // namespace

// Every field as read: a change of any reading rule (strict, truncated, kept whole) shows here.
TEST(CrmWireTest, RichAnswersReadAsTheyAlwaysWere) {
  // Each expected text is one string: neighbouring literals are joined by the compiler, so the
  // breaks fall in the middle of words, as in "t" followed by "ype: note". Absent and null fields
  // both print as null, while an empty string prints as nothing after its colon, as in
  // "descriptionRo: ,".
  const std::vector<Golden> cases{
      {"activity page", [] { return CrmActivityPageApiDto::fromJson(kActivityPage).toString(); },
       R"(CrmActivityPageApiDto(next: 3, results: [CrmActivityApiDto(id: 41, category: deal, t)"
       R"(ype: note, action: created, channel: null, description: Called, descriptionEn: Calle)"
       R"(d, descriptionRo: , descriptionRu: null, descriptionIt: null, comment: ok, isSystem:)"
       R"( false, isHidden: null, deletedAt: null, createdAt: 2024-03-05T14:07:09Z, createdBy:)"
       R"( CrmActivityPersonApiDto(id: 9, name: Ana, photo: {file: https://x/a.png}), record: )"
       R"(CrmActivityRecordApiDto(kind: opportunity, id: 12, name: Deal)), CrmActivityApiDto(i)"
       R"(d: 42, category: null, type: null, action: null, channel: null, description: null, d)"
       R"(escriptionEn: null, descriptionRo: null, descriptionRu: null, descriptionIt: null, c)"
       R"(omment: null, isSystem: null, isHidden: null, deletedAt: 2024-01-01, createdAt: null)"
       R"(, createdBy: CrmActivityPersonApiDto(id: u-7, name: null, photo: https://x/b.png), r)"
       R"(ecord: null)]))"},
      {"conversations page",
       [] { return CrmConversationsPageApiDto::fromJson(kConversationsPage).toString(); },
       R"(CrmConversationsPageApiDto(next: 2, previous: null, results: [CrmConversationApiDto()"
       R"(id: c1, channel: whatsapp, presentedChannel: WhatsApp, title: Ana, avatarUrl: , isRe)"
       R"(ad: false, unreadCount: 2, leadId: 4, opportunityId: null, contactId: 9, lastMessage)"
       R"(At: 2024-03-05T14:07:09+02:00, lastMessageText: hi, lastMessageAttachmentsCount: 1, )"
       R"(lastMessageIsDeleted: false, isUnassigned: false, canReply: true, isPrivate: null, a)"
       R"(ssignee: CrmConversationPersonApiDto(id: u1, name:  Bo , email: bo@x.test, photo: Ta)"
       R"(skPhotoApiDto(file: p.png), isMe: true), state: open), CrmConversationApiDto(id: c2,)"
       R"( channel: null, presentedChannel: null, title: null, avatarUrl: null, isRead: null, )"
       R"(unreadCount: null, leadId: null, opportunityId: null, contactId: null, lastMessageAt)"
       R"(: null, lastMessageText: null, lastMessageAttachmentsCount: null, lastMessageIsDelet)"
       R"(ed: null, isUnassigned: null, canReply: null, isPrivate: null, assignee: null, state)"
       R"(: null)]))"},
      {"messages page", [] { return CrmMessagesPageApiDto::fromJson(kMessagesPage).toString(); },
       R"(CrmMessagesPageApiDto(next: 4, results: [CrmMessageApiDto(id: 5, direction: OUTBOUND)"
       R"(, author: u1, authorName: Bo, sentByAutomation: false, text: see, type: image, attac)"
       R"(hment: CrmMessageAttachmentApiDto(title: pic, type: image, file: f.png, downloadUrl:)"
       R"( null, preview: CrmAttachmentPreviewApiDto(width: 640, height: 480, thumbUrl: t.png,)"
       R"( displayUrl: d.png, fullUrl: null), metadata: {_content_type: image/png, _size: 2048)"
       R"(.0, other: [1, {a: null}]}), status: read, errorMessage: null, isDeleted: false, rea)"
       R"(dAt: 2024-03-05T14:07:09Z, editedAt: null, createdAt: 2024-03-05T14:00:00Z), CrmMess)"
       R"(ageApiDto(id: 6, direction: null, author: null, authorName: null, sentByAutomation: )"
       R"(null, text: null, type: null, attachment: CrmMessageAttachmentApiDto(title: null, ty)"
       R"(pe: null, file: f.pdf, downloadUrl: null, preview: null, metadata: null), status: nu)"
       R"(ll, errorMessage: null, isDeleted: null, readAt: null, editedAt: null, createdAt: nu)"
       R"(ll)]))"},
      {"filter options page",
       [] { return CrmFilterOptionsPageApiDto::fromJson(kFilterOptionsPage).toString(); },
       R"(CrmFilterOptionsPageApiDto(next: null, results: [CrmFilterOptionApiDto(key: 5, label)"
       R"(: Web), CrmFilterOptionApiDto(key: 7, label: null), CrmFilterOptionApiDto(key: {a: 1)"
       R"(}, label: null), CrmFilterOptionApiDto(key: null, label: null)]))"},
      {"source assets page",
       [] { return CrmSourceAssetsPageApiDto::fromJson(kSourceAssetsPage).toString(); },
       R"(CrmSourceAssetsPageApiDto(results: [CrmSourceAssetApiDto(id: 11, name: Shop, handle:)"
       R"( @shop, platform: {value: IG, key: ig}), CrmSourceAssetApiDto(id: a-2, name: null, h)"
       R"(andle: null, platform: FB), CrmSourceAssetApiDto(id: null, name: null, handle: null,)"
       R"( platform: null)]))"},
      {"lifecycle domain",
       [] { return CrmLifecycleDomainApiDto::fromJson(kLifecycleDomain).toString(); },
       R"(CrmLifecycleDomainApiDto(id: 3, key: sales, label: Sales, recordName: Deal, recordNa)"
       R"(mePlural: Deals, enabled: true, position: 1, color: #fff, pipelines: [CrmPipelineApi)"
       R"(Dto(id: 21, name: Main, code: main, color: null, order: 1.0, isDefault: true, isLead)"
       R"(Pipeline: false, handoffPipeline: 22, handoffStage: null, requiresOutcomeReason: tru)"
       R"(e, stages: [CrmStageApiDto(id: 1, name: New, code: new, color: #0f0, kind: OPEN, pro)"
       R"(bability: 10.00, order: 1, isDefault: true), CrmStageApiDto(id: 2, name: null, code:)"
       R"( null, color: null, kind: null, probability: null, order: null, isDefault: null)]), )"
       R"(CrmPipelineApiDto(id: 22, name: null, code: null, color: null, order: null, isDefaul)"
       R"(t: null, isLeadPipeline: null, handoffPipeline: null, handoffStage: null, requiresOu)"
       R"(tcomeReason: null, stages: null)], engagementTypes: [CrmEngagementTypeApiDto(systemK)"
       R"(ind: LEAD), CrmEngagementTypeApiDto(systemKind: null)]))"},
      {"meetings page", [] { return CrmMeetingsPageApiDto::fromJson(kMeetingsPage).toString(); },
       R"(CrmMeetingsPageApiDto(count: 2, next: null, previous: 1, results: [CrmMeetingApiDto()"
       R"(id: 8, title: Demo, body: <p>x</p>, location: Room 1, startsAt: 2024-03-05T14:00:00Z)"
       R"(, endsAt: 2024-03-05T15:00:00Z, isAllDay: false, status: confirmed, isOnlineMeeting:)"
       R"( true, onlineMeetingUrl: https://meet.test/a, attendees: [CrmMeetingAttendeeApiDto(n)"
       R"(ame: Ana, email: ana@x.test, photo: null, contact: 4, response: yes), CrmMeetingAtte)"
       R"(ndeeApiDto(name: null, email: null, photo: null, contact: null, response: null)], pa)"
       R"(rticipants: [CrmMeetingParticipantApiDto(user: CrmMeetingUserApiDto(id: 5, name: Bo,)"
       R"( email: bo@x.test), response: accepted), CrmMeetingParticipantApiDto(user: null, res)"
       R"(ponse: x)], organizer: CrmMeetingUserApiDto(id: o, name: null, email: o@x.test), hos)"
       R"(t: null, cancelComment: , canEdit: true, canCancel: false), CrmMeetingApiDto(id: 9, )"
       R"(title: null, body: null, location: null, startsAt: null, endsAt: null, isAllDay: nul)"
       R"(l, status: null, isOnlineMeeting: null, onlineMeetingUrl: null, attendees: null, par)"
       R"(ticipants: null, organizer: null, host: null, cancelComment: null, canEdit: null, ca)"
       R"(nCancel: null)]))"},
      {"opportunities page",
       [] { return CrmOpportunitiesPageApiDto::fromJson(kOpportunitiesPage).toString(); },
       R"(CrmOpportunitiesPageApiDto(count: 1, next: 2, previous: null, results: [CrmOpportuni)"
       R"(tyApiDto(id: 100, name: Big deal, number: OP-1, value: 1000.50, currency: {symbol: €)"
       R"(}, contact: {name: Ana}, company: null, lead: 7, status: CrmOpportunityStatusApiDto()"
       R"(id: 3, pipeline: CrmOpportunityPipelineApiDto(id: 21)), owner: CrmOpportunityPersonA)"
       R"(piDto(id: u1, name: Bo, firstName: B, lastName: O, photo: TaskPhotoApiDto(file: null)"
       R"()), probability: 25.5, state: OPEN, outcomeKey: null, stageEnteredAt: 2024-03-05T14:)"
       R"(07:09Z, statusSince: 2024-03-01T00:00:00Z, closeDate: 2024-04-01, createdAt: 2024-01)"
       R"(-01T10:00:00Z, modifiedAt: null), CrmOpportunityApiDto(id: 101, name: null, number: )"
       R"(null, value: null, currency: USD, contact: null, company: null, lead: {id: 8}, statu)"
       R"(s: null, owner: null, probability: 30, state: null, outcomeKey: null, stageEnteredAt)"
       R"(: null, statusSince: null, closeDate: null, createdAt: null, modifiedAt: null)]))"},
      {"tasks page", [] { return crm::TasksPageApiDto::fromJson(kTasksPage).toString(); },
       R"(TasksPageApiDto(count: 1, next: null, previous: 2, results: [TaskApiDto(id: 4, title)"
       R"(: Call, description: Ask, comment: null, completionResult:  done , startDate: 2024-0)"
       R"(3-05T09:00:00Z, deadline: 2024-03-06T17:00:00Z, completedAt: null, type: TaskTypeApi)"
       R"(Dto(id: 2, name: Call, icon: TaskTypeIconApiDto(name: phone, color: #123)), status: )"
       R"(TaskLabelApiDto(id: 1, name: Open, code: open, color: null), priority: TaskLabelApiD)"
       R"(to(id: 3, name: High, code: null, color: null), owner: TaskPersonApiDto(id: u1, name)"
       R"(: , firstName: Ana, lastName: Pop, email: ana@x.test, photo: TaskPhotoApiDto(file: a)"
       R"(.png)), createdBy: TaskPersonApiDto(id: u2, name: null, firstName: null, lastName: n)"
       R"(ull, email: null, photo: null), modifiedBy: null, lead: TaskLinkApiDto(id: 7, name: )"
       R"(Lead), opportunity: TaskOpportunityApiDto(id: 100, name: Deal, value: 10, currency: )"
       R"(TaskCurrencyApiDto(symbol: $)), contact: TaskContactApiDto(id: 9, firstName: Ana, la)"
       R"(stName: null, email: ana@x.test, jobTitle: CEO), company: TaskLinkApiDto(id: 11, nam)"
       R"(e: null), pipelineContext: TaskPipelineContextApiDto(pipeline: TaskLinkApiDto(id: 21)"
       R"(, name: Main), stage: null), checklistItems: [TaskChecklistItemApiDto(id: 1, name: a)"
       R"(, isCompleted: true), TaskChecklistItemApiDto(id: 2, name: null, isCompleted: null)])"
       R"(, checklistProgress: TaskChecklistProgressApiDto(completed: 1, total: 3), attachment)"
       R"(sCount: 2, commentsCount: null, isReminder: true, createdAt: 2024-03-01T00:00:00Z, m)"
       R"(odifiedAt: 2024-03-02T00:00:00Z)]))"},
      {"task board", [] { return crm::TaskBoardApiDto::fromJson(kTaskBoard).toString(); },
       R"(TaskBoardApiDto(columns: [TaskBoardColumnApiDto(key: todo, label: To do, code: todo,)"
       R"( color: #eee, cards: [TaskApiDto(id: 5, title: Card, description: null, comment: nul)"
       R"(l, completionResult: null, startDate: null, deadline: null, completedAt: null, type:)"
       R"( null, status: null, priority: null, owner: null, createdBy: null, modifiedBy: null,)"
       R"( lead: null, opportunity: null, contact: null, company: null, pipelineContext: null,)"
       R"( checklistItems: null, checklistProgress: null, attachmentsCount: null, commentsCoun)"
       R"(t: null, isReminder: null, createdAt: null, modifiedAt: null)], hasMore: true), Task)"
       R"(BoardColumnApiDto(key: 5, label: null, code: null, color: null, cards: null, hasMore)"
       R"(: null)]))"},
  };
  for (const auto& c : cases) {
    const QString actual = c.actual();
    // The expected texts hold a euro sign, so they have to be decoded as UTF-8. EXPECT_EQ lets the
    // loop go on, and one run shows every row that changed.
    EXPECT_EQ(actual, QString::fromUtf8(c.expected)) << c.name;
  }
}

// What goes back to the service and its fakes: every key, in the service's order, nulls included.
TEST(CrmWireTest, BodiesReadAndWrittenAgainKeepTheirKeysAndOrder) {
  // Compares the exact written text, so a moved key fails here even where the object would read
  // back equal. In the first row the id 11 is written as a number and "a-2" as a string, each
  // platform keeps its shape, and the unknown "extra" is not written. The joined literals break
  // inside a value there: "key":" and ig" together make "key":"ig".
  const std::vector<Golden> cases{
      {"source assets page",
       [] { return jsonText(CrmSourceAssetsPageApiDto::fromJson(kSourceAssetsPage).toJson()); },
       R"({"results":[{"id":11,"name":"Shop","handle":"@shop","platform":{"value":"IG","key":")"
       R"(ig"}},{"id":"a-2","name":null,"handle":null,"platform":"FB"},{"id":null,"name":null,)"
       R"("handle":null,"platform":null}]})"},
      // The pages' own keys, in the service's order: numbers cut to integers, nulls kept.
      {"activity page",
       [] {
         // The input has "results" before "next", but the written order is fixed by the transfer
         // object and not taken from the input.
         return jsonText(
             CrmActivityPageApiDto::fromJson(Json{{"results", Json::array()}, {"next", 2.9}})
                 .toJson());
       },
       R"({"next":2,"results":[]})"},
      {"filter options page",
       [] { return jsonText(CrmFilterOptionsPageApiDto::fromJson(Json::object()).toJson()); },
       R"({"next":null,"results":null})"},
      {"meetings page",
       [] {
         // The count 4.5 is cut to 4, and "next", absent from the input, is still written as null
         // between its neighbours.
         return jsonText(CrmMeetingsPageApiDto::fromJson(
                             Json{{"results", Json::array()}, {"previous", 1}, {"count", 4.5}})
                             .toJson());
       },
       R"({"count":4,"next":null,"previous":1,"results":[]})"},
      {"opportunities page",
       [] {
         // No results at all is written as null, while the empty array in the row above stays an
         // empty array. A count of 0 is a value and must not turn into null.
         return jsonText(
             CrmOpportunitiesPageApiDto::fromJson(Json{{"next", 3.0}, {"count", 0}}).toJson());
       },
       R"({"count":0,"next":3,"previous":null,"results":null})"},
      {"tasks page",
       [] {
         // Cuts 2.2 to 2 and fills both absent numbers in with null.
         return jsonText(
             crm::TasksPageApiDto::fromJson(Json{{"results", Json::array()}, {"previous", 2.2}})
                 .toJson());
       },
       R"({"count":null,"next":null,"previous":2,"results":[]})"},
      {"stage",
       [] {
         // Indexing a const Json cannot add a missing key, so this path has to exist in
         // kLifecycleDomain. Probability and order must be written as the strings they were, not
         // as numbers.
         return jsonText(
             CrmStageApiDto::fromJson(kLifecycleDomain["pipelines"][0]["stages"][0]).toJson());
       },
       R"({"id":1,"name":"New","code":"new","color":"#0f0","kind":"OPEN","probability":"10.00")"
       R"(,"order":"1","is_default":true})"},
      {"bare stage",
       [] {
         // With only an id given, the seven other keys are still written, each as null, and 2.9
         // has already been cut to 2.
         return jsonText(CrmStageApiDto::fromJson(Json{{"id", 2.9}}).toJson());
       },
       R"({"id":2,"name":null,"code":null,"color":null,"kind":null,"probability":null,"order":)"
       R"(null,"is_default":null})"},
      {"engagement type",
       [] {
         // The first engagement type is the one with a system_kind; the second would be written
         // with null.
         return jsonText(
             CrmEngagementTypeApiDto::fromJson(kLifecycleDomain["engagement_types"][0]).toJson());
       },
       R"({"system_kind":"LEAD"})"},
  };
  for (const auto& c : cases) {
    const QString actual = c.actual();
    EXPECT_EQ(actual, QString::fromUtf8(c.expected)) << c.name;
  }
}

// The first field that breaks its rule names itself and the object it stands in.
TEST(CrmWireTest, AWronglyShapedFieldRejectsTheAnswerNamingTheFirstOneMet) {
  // Each message is paired with a reading that must fail with it. The wording is fixed: the
  // object's name, the field as spelled in the JSON, what was found and what was wanted. Wrapping
  // the reading in a function delays the throw until the loop is ready to catch it.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"task: field \"id\" is missing",
       [] {
         // A required field that is absent has its own wording, apart from one of the wrong type.
         crm::TaskApiDto::fromJson(Json{{"title", "x"}});
       }},
      {"task: field \"id\" is a string, not a number",
       [] {
         // Both fields are wrong, but only the id is reported. It is read before the title, so
         // changing the reading order would change this message.
         crm::TaskApiDto::fromJson(Json{{"id", "x"}, {"title", 5}});
       }},
      {"task: field \"owner\" is a string, not an object",
       [] {
         // The owner is not an object, so the reading never gets inside it and the message names
         // the task.
         crm::TaskApiDto::fromJson(Json{{"id", 1}, {"owner", "ana"}});
       }},
      {"task person: field \"id\" is missing",
       [] {
         // Here the owner is an object and is entered, so the missing id is reported for the
         // person and not for the task.
         crm::TaskApiDto::fromJson(Json{{"id", 1}, {"owner", {{"name", "x"}}}});
       }},
      {"task: field \"checklist_items\" is an array holding an integer, not only objects",
       [] {
         // The braces around 1 make an array with one integer. The elements are checked before any
         // is read, which is why the message names the task and the list instead of a checklist
         // item.
         crm::TaskApiDto::fromJson(Json{{"id", 1}, {"checklist_items", {1}}});
       }},
      {"opportunity: field \"probability\" is a string, not a number",
       [] {
         // Text that looks like a number is not converted: "25" is refused where 25 would pass.
         CrmOpportunityApiDto::fromJson(Json{{"id", 1}, {"probability", "25"}});
       }},
      {"attachment metadata: field \"_size\" is a string, not a number",
       [] {
         // Although the metadata is kept whole, the fields known in it are still checked. A
         // message with such a _size is refused, while unknown keys like "other" may hold any
         // value.
         CrmMessageApiDto::fromJson(
             Json{{"id", 1}, {"attachment", {{"metadata", {{"_size", "big"}}}}}});
       }},
      {"message attachment: field \"metadata\" is an integer, not an object",
       [] {
         // One level up from the row before: the metadata itself has the wrong type, so the
         // attachment is named.
         CrmMessageApiDto::fromJson(Json{{"id", 1}, {"attachment", {{"metadata", 5}}}});
       }},
      {"lifecycle domain: field \"pipelines\" is an array holding an integer, not only objects",
       [] {
         // The same element check as for the checklist, this time in the list of pipelines.
         CrmLifecycleDomainApiDto::fromJson(Json{{"id", 1}, {"pipelines", {1}}});
       }},
      {"conversation: field \"conversation_id\" is an integer, not a string",
       [] {
         // A conversation's id must be text already; the number 5 is not turned into "5", although
         // the ids of people in activities may come as numbers.
         CrmConversationApiDto::fromJson(Json{{"conversation_id", 5}});
       }},
      {"activity page: field \"next\" is a string, not a number",
       [] {
         // This "next" takes numbers only. The messages page reads its own "next" by a looser rule
         // and would take "2" as page 2.
         CrmActivityPageApiDto::fromJson(Json{{"next", "2"}});
       }},
      {"meeting attendee: field \"contact\" is a string, not a number",
       [] {
         // Each further pair of braces matters: a list of key and value pairs becomes an object,
         // and braces around that make an array holding it. This is thus one meeting with one
         // attendee, and the error from that depth still names the attendee.
         CrmMeetingsPageApiDto::fromJson(
             Json{{"results", {{{"id", 1}, {"attendees", {{{"contact", "4"}}}}}}}});
       }},
      {"stage: field \"order\" is an integer, not a string",
       [] {
         // The reverse of the probability case: a stage's order is text, so the integer 1 is
         // refused and not converted to "1".
         CrmStageApiDto::fromJson(Json{{"id", 1}, {"order", 1}});
       }},
      {"source asset: field \"handle\" is a boolean, not a string",
       [] {
         // False is a value of the wrong type; only null or a missing key counts as no handle.
         CrmSourceAssetApiDto::fromJson(Json{{"id", 1}, {"handle", false}});
       }},
  };
  for (const auto& [expected, read] : cases) {
    try {
      read();
      // Reached only when the reading did not throw. It records the failure without leaving the
      // loop, so the remaining rows are still tried.
      ADD_FAILURE() << "read without error: " << expected;
    } catch (const JsonTypeError& error) {
      // Compares the characters, since what() returns a pointer and EXPECT_EQ would compare
      // addresses. An exception of another type is not caught here and fails the test as a whole.
      EXPECT_STREQ(error.what(), expected);
    }
  }
  // An answer that is no object at all is refused too.
  EXPECT_THROW(crm::TaskApiDto::fromJson(Json::array()), JsonTypeError);
  EXPECT_THROW(CrmMeetingsPageApiDto::fromJson(Json("page")), JsonTypeError);
}

// What is lenient stays lenient: a "next" that names no page reads as none, never an error.
TEST(CrmWireTest, AMessagesPageNextThatNamesNoPageReadsAsNone) {
  // A page is accepted as the integer 9, as the text "7" or as the page parameter of a link, 3
  // here. The fraction 2.5 gives none, whereas the other pages cut theirs, as with 2.9 read as 2.
  const std::vector<std::pair<Json, std::optional<qint64>>> cases{
      {Json("abc"), std::nullopt}, {Json(2.5), std::nullopt},  {Json("7"), 7}, {Json(9), 9},
      {Json("/m?page=3"), 3},      {Json(true), std::nullopt},
  };
  // Only "next" is given, so these rows also rely on the results being optional.
  for (const auto& [next, page] : cases)
    EXPECT_EQ(CrmMessagesPageApiDto::fromJson(Json{{"next", next}}).next, page) << next.dump();
}

// What a transfer object writes reads back as the same object, nested parts and kept values too.
TEST(CrmWireTest, EveryAnswerWrittenAgainReadsBackTheSame) {
  // Writes the object, reads it again and compares the two objects. The JSON texts could not be
  // compared, because the first reading already cuts numbers and drops unknown keys: 3.9 is
  // written as 3. The decay removes const and the reference, leaving the plain type on which the
  // static fromJson is called.
  const auto same = [](const auto& dto) {
    using Dto = std::decay_t<decltype(dto)>;
    return Dto::fromJson(dto.toJson()) == dto;
  };
  EXPECT_TRUE(same(CrmActivityPageApiDto::fromJson(kActivityPage)));
  EXPECT_TRUE(same(CrmConversationsPageApiDto::fromJson(kConversationsPage)));
  // The page number was taken from a link. What is written only has to read as 4 again; the link
  // itself is not restored.
  EXPECT_TRUE(same(CrmMessagesPageApiDto::fromJson(kMessagesPage)));
  EXPECT_TRUE(same(CrmFilterOptionsPageApiDto::fromJson(kFilterOptionsPage)));
  // Pipeline 22 must come back with no stage list. If the null were written as an empty array, the
  // second object would hold an empty list and differ.
  EXPECT_TRUE(same(CrmLifecycleDomainApiDto::fromJson(kLifecycleDomain)));
  EXPECT_TRUE(same(CrmMeetingsPageApiDto::fromJson(kMeetingsPage)));
  EXPECT_TRUE(same(CrmOpportunitiesPageApiDto::fromJson(kOpportunitiesPage)));
  EXPECT_TRUE(same(crm::TasksPageApiDto::fromJson(kTasksPage)));
  // The second column tests two things at once: its key was a number, and its null cards have to
  // stay null on the way back.
  EXPECT_TRUE(same(crm::TaskBoardApiDto::fromJson(kTaskBoard)));
  // A probability is written as the number it came as, an absent one as null.
  const auto opportunities = CrmOpportunitiesPageApiDto::fromJson(kOpportunitiesPage);
  // The first opportunity carries the fraction, which an integer field would have cut to 25.
  EXPECT_EQ(jsonText(opportunities.results->at(0).toJson()["probability"]), "25.5");
  EXPECT_EQ(jsonText(CrmOpportunityApiDto::fromJson(Json{{"id", 1}}).toJson()["probability"]),
            "null");
}
