// The chat's transfer objects read and written again keep every key, its order, and the reading
// rule of each field: truncated numbers, photos as text or object, free-form parts kept as they
// came, odd page items and mentioned users left out.
#include "chat_fixture.h"

namespace {

// Reads a body as `Dto` and writes it back to text. `Dto` needs a static `fromJson` and a
// `toJson`. The argument says nothing about the type, so a call has to name it.
template <class Dto>
QString again(const char* body) {
  // The result is compared as text, so a renamed, missing or moved key shows up, as does a number
  // written in another form. Nothing is caught here: a body that breaks a strict rule throws out
  // of the test instead of returning text.
  return jsonText(Dto::fromJson(Json::parse(body)).toJson());
}

}  // namespace

// Four conversations go in and three come out: the one whose id is the number 7 is dropped without
// harming its neighbours. Keys absent from the input are written as null and not skipped, so a
// field added to a transfer object changes the expected text wherever that object appears, nested
// places included.
TEST(ChatWire, ConversationsPageReadAndWrittenAgainKeepsKeysAndOrder) {
  // Numbers lose their fraction and are not rounded: `last_seq` 41.9 becomes 41 and the presence
  // version 4.8 becomes 4. The photo comes in three forms. In c1 the object gives "small.png" and
  // its `large_url` fills `photo_large_url`. In c2 the plain text is the photo, and the empty
  // `photo_large_url` turns into null. In c3 the object has no `url`, so the photo is null while
  // "big.png" still fills the large one.
  const char* body = R"({"next_cursor": "n2", "results": [
    {"id": "c1", "kind": "group", "name": "Team", "is_private": true, "last_seq": 41.9,
     "unread_count": 3.0, "my_muted": true, "my_muted_until": null,
     "last_message": {"id": "m9", "seq": 41.5, "body": "hi", "sender_sso_id": "u1",
       "system_event": {"type": "joined", "extra": [1, 2]},
       "attachments": [{"id": "a1", "size": 10.7, "link": {"url": "l", "expires_at": "t"}}],
       "attachment_kind": "image",
       "mentioned_users": {"u2": {"sso_id": "u2", "photo": "p2.png"}}, "mentions_all": false},
     "members_preview": [{"user": {"sso_id": "u1", "photo": {"url": "p.png"}, "is_online": true},
       "role": "member", "last_read_seq": 40.2, "status": {"emoji": "x", "text": "Away"}},
       {"role": "guest"}],
     "member_count": 5, "presence": {"online": false, "level": "idle", "version": 4.8},
     "photo": {"url": "small.png", "large_url": "large.png"},
     "agent": {"id": "ag1", "name": "Helper"}, "thread_mode": "per_deal", "line": "line-7",
     "provider": {"display_name": "Acme"}},
    {"id": "c2", "photo": "only.png", "photo_large_url": "", "line": {"id": "l1", "key": "k"}},
    {"id": 7},
    {"id": "c3", "photo": {"large_url": "big.png"}, "photo_large_url": null, "line": 5}]})";
  // Output order belongs to the transfer objects, not to the input: `next_cursor` came first and
  // is written last, and `text` now precedes `emoji` in the status. A `line` given as the text
  // "line-7" becomes an object with that id and null for the rest, while the number 5 gives null.
  // The pieces are joined with nothing between them and are cut in the middle of words, so an edit
  // must be checked across the joints.
  EXPECT_EQ(
      again<ConversationsPageApiDto>(body),
      QStringLiteral(
          R"({"results":[{"id":"c1","kind":"group","name":"Team","topic":null,"is_private":true,"crea)"
          R"(ted_at":null,"archived_at":null,"last_message_at":null,"last_seq":41,"last_message":{"id)"
          R"(":"m9","seq":41,"kind":null,"body":"hi","sender_sso_id":"u1","sender_name":null,"created)"
          R"(_at":null,"deleted_at":null,"system_event":{"type":"joined","extra":[1,2]},"attachments")"
          R"(:[{"id":"a1","filename":null,"url":null,"link":{"url":"l","expires_at":"t"},"content_typ)"
          R"(e":null,"size":10,"status":null,"created_at":null,"kind":null,"thumbnail":null,"width":n)"
          R"(ull,"height":null,"duration_ms":null,"waveform":null}],"attachment_kind":"image","mentio)"
          R"(ned_users":{"u2":{"sso_id":"u2","email":null,"first_name":null,"last_name":null,"display)"
          R"(_name":null,"is_active":null,"photo":"p2.png"}},"mentions_all":false},"unread_count":3,")"
          R"(unread_mentions":null,"my_last_read_seq":null,"my_role":null,"my_muted":true,"my_muted_u)"
          R"(ntil":null,"members_preview":[{"user":{"sso_id":"u1","email":null,"first_name":null,"las)"
          R"(t_name":null,"display_name":null,"is_active":null,"photo":"p.png","is_online":true,"last)"
          R"(_seen_at":null},"role":"member","joined_at":null,"last_read_seq":40,"muted_at":null,"sta)"
          R"(tus":{"text":"Away","emoji":"x","expires_at":null}},{"user":null,"role":"guest","joined_)"
          R"(at":null,"last_read_seq":null,"muted_at":null,"status":null}],"member_count":5,"presence)"
          R"(":{"online":false,"level":"idle","in_call":null,"version":4,"last_seen_at":null},"is_mee)"
          R"(ting":null,"photo":"small.png","photo_large_url":"large.png","agent_id":null,"agent":{"i)"
          R"(d":"ag1","name":"Helper","avatar_url":null},"thread_mode":"per_deal","line":{"id":"line-)"
          R"(7","key":null,"name":null},"provider":{"id":null,"display_name":"Acme","avatar_url":null)"
          R"(}},{"id":"c2","kind":null,"name":null,"topic":null,"is_private":null,"created_at":null,")"
          R"(archived_at":null,"last_message_at":null,"last_seq":null,"last_message":null,"unread_cou)"
          R"(nt":null,"unread_mentions":null,"my_last_read_seq":null,"my_role":null,"my_muted":null,")"
          R"(my_muted_until":null,"members_preview":null,"member_count":null,"presence":null,"is_meet)"
          R"(ing":null,"photo":"only.png","photo_large_url":null,"agent_id":null,"agent":null,"thread)"
          R"(_mode":null,"line":{"id":"l1","key":"k","name":null},"provider":null},{"id":"c3","kind":)"
          R"(null,"name":null,"topic":null,"is_private":null,"created_at":null,"archived_at":null,"la)"
          R"(st_message_at":null,"last_seq":null,"last_message":null,"unread_count":null,"unread_ment)"
          R"(ions":null,"my_last_read_seq":null,"my_role":null,"my_muted":null,"my_muted_until":null,)"
          R"("members_preview":null,"member_count":null,"presence":null,"is_meeting":null,"photo":nul)"
          R"(l,"photo_large_url":"big.png","agent_id":null,"agent":null,"thread_mode":null,"line":nul)"
          R"(l,"provider":null}],"next_cursor":"n2"})"));
}

// Five messages go in and four come out, the one with the number 5 as its id being dropped. The
// first is filled almost completely, the second holds a forwarded message and a meeting, and the
// last two show how little a message needs besides its id.
TEST(ChatWire, MessagesPageReadAndWrittenAgainKeepsKeysAndOrder) {
  // The waveform is truncated item by item, so [1, 2.7, 3] becomes [1,2,3], and a reaction count
  // of 2.9 becomes 2. The sender's photo object shrinks to its address "bob.png" and loses its
  // size, while the empty photo text in the quoted message becomes null. Of the three users
  // mentioned in the forwarded message only "x" survives: "bad" is not an object, and "worse" has
  // a number for its `sso_id`.
  const char* body = R"({"has_more": true, "conversation_last_seq": 99.9, "results": [
    {"id": "m1", "conversation_id": "c1", "seq": 10.4, "kind": "text", "body": "hello",
     "sender": {"sso_id": "u1", "display_name": "Bob", "is_active": true,
                "photo": {"url": "bob.png", "size": 3}},
     "attachments": [{"id": "a1", "filename": "v.ogg", "url": "u", "content_type": "audio/ogg",
       "size": 1024.9, "status": "ready", "kind": "voice", "thumbnail": {"url": "th"},
       "width": 10.5, "height": 20, "duration_ms": 1500.2, "waveform": [1, 2.7, 3]}],
     "client_msg_id": "cm1", "created_at": "2025-03-05T10:00:00Z", "edited_at": null,
     "mentioned_users": {"u2": {"sso_id": "u2", "first_name": "Ann"}}, "mentions_all": true,
     "thread_seq": 3.3,
     "thread": {"reply_count": 2.0, "last_reply_seq": 12, "latest_replies": [{"id": "m3", "seq": 12}]},
     "reply_to": {"id": "m0", "seq": 9, "sender": {"sso_id": "u3", "photo": ""}, "body": "q",
       "attachments": [{"id": "a0"}], "attachment_kind": "file", "deleted_at": null,
       "mentioned_users": {}},
     "reactions": [{"emoji": "+1", "count": 2.9, "me": true,
       "users": [{"sso_id": "u1"}, {"sso_id": "u2", "display_name": "Ann"}]}, {"emoji": ""}],
     "payload": {"card": {"a": 1}}, "pinned": {"by": "u1", "at": "2025-03-05T11:00:00Z"},
     "poll": {"question": "Lunch?", "options": [{"id": "o1", "text": "Pizza", "votes": 2}],
              "multiple": "yes"}},
    {"id": "m2", "kind": "forward", "pinned": false,
     "forwarded": {"message_id": "m7", "conversation_id": "c9", "conversation_name": "Other",
       "conversation_kind": "direct", "sender": {"sso_id": "u4", "last_name": "Kay"},
       "created_at": "2025-01-01T00:00:00Z", "body": "fwd @x",
       "mentioned_users": {"x": {"sso_id": "x", "display_name": "X"}, "bad": 3,
                           "worse": {"sso_id": 4}}},
     "meeting_notes": {"summary": "done", "items": ["a"]},
     "meeting": {"id": "mt1", "title": "Sync", "starts_at": "2025-03-06T09:00:00Z",
       "duration_minutes": 30.6, "reminder_minutes": 10, "remind_guests": false,
       "created_by": {"sso_id": "u1", "position": "Lead", "photo": {"url": "c.png"}},
       "invitations": [{"id": "i1", "user": {"sso_id": "u2"}, "email": "a@b", "response": "yes"}],
       "occurrences": [{"starts_at": "2025-03-06T09:00:00Z", "ends_at": null}],
       "unread_count": 1}},
    {"id": "m4", "kind": "system", "system_event": {"type": "renamed", "to": "New"}},
    {"id": 5},
    {"id": "m6", "pinned": null}]})";
  // Empty and absent stay apart: the quoted message keeps `mentioned_users` as {}, while messages
  // without that key get null. `pinned` comes back as given, whether an object, false or null, and
  // the poll keeps "multiple" as the text "yes" with its keys in the order they came. A reply
  // under `latest_replies` is written as a complete message with all its null keys. The meeting's
  // people have a `position` and put `is_active` last, unlike a message sender.
  EXPECT_EQ(
      again<MessagesPageApiDto>(body),
      QStringLiteral(
          R"({"results":[{"id":"m1","conversation_id":"c1","seq":10,"sender":{"sso_id":"u1","email":n)"
          R"(ull,"first_name":null,"last_name":null,"display_name":"Bob","is_active":true,"photo":"bo)"
          R"(b.png"},"kind":"text","body":"hello","subject":null,"system_event":null,"attachments":[{)"
          R"("id":"a1","filename":"v.ogg","url":"u","link":null,"content_type":"audio/ogg","size":102)"
          R"(4,"status":"ready","created_at":null,"kind":"voice","thumbnail":{"url":"th","expires_at")"
          R"(:null},"width":10,"height":20,"duration_ms":1500,"waveform":[1,2,3]}],"client_msg_id":"c)"
          R"(m1","created_at":"2025-03-05T10:00:00Z","deleted_at":null,"edited_at":null,"mentioned_us)"
          R"(ers":{"u2":{"sso_id":"u2","email":null,"first_name":"Ann","last_name":null,"display_name)"
          R"(":null,"is_active":null,"photo":null}},"mentions_all":true,"thread_seq":3,"thread":{"rep)"
          R"(ly_count":2,"last_reply_seq":12,"latest_replies":[{"id":"m3","conversation_id":null,"seq)"
          R"(":12,"sender":null,"kind":null,"body":null,"subject":null,"system_event":null,"attachmen)"
          R"(ts":null,"client_msg_id":null,"created_at":null,"deleted_at":null,"edited_at":null,"ment)"
          R"(ioned_users":null,"mentions_all":null,"thread_seq":null,"thread":null,"reply_to":null,"r)"
          R"(eactions":null,"payload":null,"forwarded":null,"meeting_notes":null,"meeting":null,"pinn)"
          R"(ed":null,"poll":null}]},"reply_to":{"id":"m0","seq":9,"sender":{"sso_id":"u3","email":nu)"
          R"(ll,"first_name":null,"last_name":null,"display_name":null,"is_active":null,"photo":null})"
          R"(,"kind":null,"body":"q","attachments":[{"id":"a0","filename":null,"url":null,"link":null)"
          R"(,"content_type":null,"size":null,"status":null,"created_at":null,"kind":null,"thumbnail")"
          R"(:null,"width":null,"height":null,"duration_ms":null,"waveform":null}],"attachment_kind":)"
          R"("file","deleted_at":null,"mentioned_users":{}},"reactions":[{"emoji":"+1","count":2,"me")"
          R"(:true,"users":[{"sso_id":"u1","email":null,"first_name":null,"last_name":null,"display_n)"
          R"(ame":null,"is_active":null,"photo":null},{"sso_id":"u2","email":null,"first_name":null,")"
          R"(last_name":null,"display_name":"Ann","is_active":null,"photo":null}]},{"emoji":"","count)"
          R"(":null,"me":null,"users":null}],"payload":{"card":{"a":1}},"forwarded":null,"meeting_not)"
          R"(es":null,"meeting":null,"pinned":{"by":"u1","at":"2025-03-05T11:00:00Z"},"poll":{"questi)"
          R"(on":"Lunch?","options":[{"id":"o1","text":"Pizza","votes":2}],"multiple":"yes"}},{"id":")"
          R"(m2","conversation_id":null,"seq":null,"sender":null,"kind":"forward","body":null,"subjec)"
          R"(t":null,"system_event":null,"attachments":null,"client_msg_id":null,"created_at":null,"d)"
          R"(eleted_at":null,"edited_at":null,"mentioned_users":null,"mentions_all":null,"thread_seq")"
          R"(:null,"thread":null,"reply_to":null,"reactions":null,"payload":null,"forwarded":{"messag)"
          R"(e_id":"m7","conversation_id":"c9","conversation_name":"Other","conversation_kind":"direc)"
          R"(t","sender":{"sso_id":"u4","email":null,"first_name":null,"last_name":"Kay","display_nam)"
          R"(e":null,"is_active":null,"photo":null},"created_at":"2025-01-01T00:00:00Z","body":"fwd @)"
          R"(x","mentioned_users":{"x":{"sso_id":"x","email":null,"first_name":null,"last_name":null,)"
          R"("display_name":"X","is_active":null,"photo":null}}},"meeting_notes":{"summary":"done","i)"
          R"(tems":["a"]},"meeting":{"id":"mt1","conversation_id":null,"code":null,"path":null,"title)"
          R"(":"Sync","starts_at":"2025-03-06T09:00:00Z","next_starts_at":null,"duration_minutes":30,)"
          R"("timezone":null,"repeat":null,"reminder_minutes":10,"remind_guests":false,"source":null,)"
          R"("calendar_provider":null,"guests_allowed":null,"created_by":{"sso_id":"u1","email":null,)"
          R"("first_name":null,"last_name":null,"display_name":null,"position":"Lead","photo":"c.png")"
          R"(,"is_active":null},"created_at":null,"invitations":[{"id":"i1","user":{"sso_id":"u2","em)"
          R"(ail":null,"first_name":null,"last_name":null,"display_name":null,"position":null,"photo")"
          R"(:null,"is_active":null},"email":"a@b","channel":null,"delivery":null,"response":"yes","r)"
          R"(esponded_at":null}],"occurrences":[{"starts_at":"2025-03-06T09:00:00Z","ends_at":null}],)"
          R"("unread_count":1},"pinned":false,"poll":null},{"id":"m4","conversation_id":null,"seq":nu)"
          R"(ll,"sender":null,"kind":"system","body":null,"subject":null,"system_event":{"type":"rena)"
          R"(med","to":"New"},"attachments":null,"client_msg_id":null,"created_at":null,"deleted_at":)"
          R"(null,"edited_at":null,"mentioned_users":null,"mentions_all":null,"thread_seq":null,"thre)"
          R"(ad":null,"reply_to":null,"reactions":null,"payload":null,"forwarded":null,"meeting_notes)"
          R"(":null,"meeting":null,"pinned":null,"poll":null},{"id":"m6","conversation_id":null,"seq")"
          R"(:null,"sender":null,"kind":null,"body":null,"subject":null,"system_event":null,"attachme)"
          R"(nts":null,"client_msg_id":null,"created_at":null,"deleted_at":null,"edited_at":null,"men)"
          R"(tioned_users":null,"mentions_all":null,"thread_seq":null,"thread":null,"reply_to":null,")"
          R"(reactions":null,"payload":null,"forwarded":null,"meeting_notes":null,"meeting":null,"pin)"
          R"(ned":null,"poll":null}],"has_more":true,"conversation_last_seq":99})"));
}

// The smaller pages share the message, sender and attachment forms checked above, so a key added
// to one of those must be added to the expected texts here as well.
TEST(ChatWire, ThreadSharedUnreadAndUsersReadAndWrittenAgainKeepKeysAndOrder) {
  // The post is a single message beside the list, and its `seq` of 1.5 is cut to 1. Of the two
  // replies the second has no id and is left out, so one remains. `has_more` is written after the
  // results here, as on the messages page, though the input had it before them.
  EXPECT_EQ(
      again<ThreadPageApiDto>(R"({"post": {"id": "p1", "seq": 1.5}, "has_more": false,
      "results": [{"id": "r1", "seq": 2}, {"seq": 3}]})"),
      QStringLiteral(
          R"({"post":{"id":"p1","conversation_id":null,"seq":1,"sender":null,"kind":null,"body":null,)"
          R"("subject":null,"system_event":null,"attachments":null,"client_msg_id":null,"created_at":)"
          R"(null,"deleted_at":null,"edited_at":null,"mentioned_users":null,"mentions_all":null,"thre)"
          R"(ad_seq":null,"thread":null,"reply_to":null,"reactions":null,"payload":null,"forwarded":n)"
          R"(ull,"meeting_notes":null,"meeting":null,"pinned":null,"poll":null},"results":[{"id":"r1")"
          R"(,"conversation_id":null,"seq":2,"sender":null,"kind":null,"body":null,"subject":null,"sy)"
          R"(stem_event":null,"attachments":null,"client_msg_id":null,"created_at":null,"deleted_at":)"
          R"(null,"edited_at":null,"mentioned_users":null,"mentions_all":null,"thread_seq":null,"thre)"
          R"(ad":null,"reply_to":null,"reactions":null,"payload":null,"forwarded":null,"meeting_notes)"
          R"(":null,"meeting":null,"pinned":null,"poll":null}],"has_more":false})"));
  // An item without a `message_id` is dropped, even though it has a `seq`. The sender's photo
  // holds a number where its address should be, and that gives a null photo instead of an error.
  // `created_at` keeps the text "t", which is no date: times pass through these objects as plain
  // text.
  EXPECT_EQ(
      again<SharedItemsPageApiDto>(R"({"next_cursor": null, "results": [
      {"message_id": "m1", "seq": 4.2, "sender": {"sso_id": "u1", "photo": {"url": 3}},
       "created_at": "t", "attachment": {"id": "a1", "size": 5.5}, "url": "https://x"},
      {"seq": 1}]})"),
      QStringLiteral(
          R"({"results":[{"message_id":"m1","seq":4,"sender":{"sso_id":"u1","email":null,"first_name")"
          R"(:null,"last_name":null,"display_name":null,"is_active":null,"photo":null},"created_at":")"
          R"(t","attachment":{"id":"a1","filename":null,"url":null,"link":null,"content_type":null,"s)"
          R"(ize":5,"status":null,"created_at":null,"kind":null,"thumbnail":null,"width":null,"height)"
          R"(":null,"duration_ms":null,"waveform":null},"url":"https://x"}],"next_cursor":null})"));
  // The three keys come in reverse of the order in which they are written. The missing
  // `object_key` appears as null, and 60.9 seconds become 60.
  EXPECT_EQ(again<CreateAttachmentApiDto>(
                R"({"expires_in": 60.9, "upload_url": "up", "attachment_id": "a9"})"),
            QStringLiteral(
                R"({"attachment_id":"a9","upload_url":"up","object_key":null,"expires_in":60})"));
  // The same three counters appear at the top, under each kind and under `meetings`. A counter
  // that was not sent is null, not 0, so a reader can tell unknown from none. The kinds keep the
  // order in which they arrived, "group" before "direct", and 3.7 and 4.2 are cut to 3 and 4.
  EXPECT_EQ(
      again<UnreadSummaryApiDto>(R"({"unread_conversations": 3.7, "total_unread": 9,
      "by_kind": {"group": {"total_unread": 4.2}, "direct": {"unread_conversations": 1}},
      "meetings": {"total_unread_mentions": 2}})"),
      QStringLiteral(
          R"({"unread_conversations":3,"total_unread":9,"total_unread_mentions":null,"by_kind":{"grou)"
          R"(p":{"unread_conversations":null,"total_unread":4,"total_unread_mentions":null},"direct":)"
          R"({"unread_conversations":1,"total_unread":null,"total_unread_mentions":null}},"meetings":)"
          R"({"unread_conversations":null,"total_unread":null,"total_unread_mentions":2}})"));
  // Here `next` is a page number and not a cursor text. The user's photo is kept as an object with
  // its own fields, unlike the sender photos above, so the text "not-an-object" gives null and the
  // user still stays in the list. The user id is a number, with 1.9 cut to 1. `settings` is
  // free-form: its keys stay in the order "theme", "n" and nothing is added to it.
  EXPECT_EQ(
      again<UsersPageApiDto>(R"({"count": 2.0, "next": 2, "previous": null, "results": [
      {"id": 1.9, "first_name": "Ann", "sso_id": "u1", "is_active": true, "archived": false,
       "photo": {"id": 3.3, "file": "f.png", "size": 10, "type": "image"},
       "settings": {"theme": "dark", "n": [1]}, "birth_date": "1990-01-02"},
      {"id": 2, "photo": "not-an-object"}]})"),
      QStringLiteral(
          R"({"count":2,"next":2,"previous":null,"results":[{"id":1,"last_login":null,"is_active":tru)"
          R"(e,"date_joined":null,"first_name":"Ann","last_name":null,"email":null,"phone":null,"posi)"
          R"(tion":null,"sso_id":"u1","language":null,"archived":false,"photo":{"id":3,"title":null,")"
          R"(file":"f.png","size":10,"status":null,"type":"image"},"about_me":null,"linkedin_url":nul)"
          R"(l,"birth_date":"1990-01-02","settings":{"theme":"dark","n":[1]}},{"id":2,"last_login":nu)"
          R"(ll,"is_active":null,"date_joined":null,"first_name":null,"last_name":null,"email":null,")"
          R"(phone":null,"position":null,"sso_id":null,"language":null,"archived":null,"photo":null,")"
          R"(about_me":null,"linkedin_url":null,"birth_date":null,"settings":null}]})"));
}

namespace {

// Returns the message of the `JsonTypeError` that reading the body raises; the object read is
// thrown away. An exception of another type is not caught and fails the test, so the error's type
// is checked along with its words.
template <class Dto>
QString errorOf(const char* body) {
  try {
    Dto::fromJson(Json::parse(body));
  } catch (const JsonTypeError& e) {
    return QString::fromUtf8(e.what());
  }
  // A body that is read without complaint gives this marker, so a rule that has become too lenient
  // shows up as "(read)" beside the message that was expected.
  return QStringLiteral("(read)");
}

}  // namespace

// Leaving out odd entries has limits. A page drops a bad item, but a list or object of the wrong
// type, or a bad entry in a strict list, makes the whole read fail with a message that should
// point to the place.
TEST(ChatWire, FieldsThatBreakTheirRuleNameTheObjectAndTheField) {
  // The prefix names the innermost object: a bad id inside `agent` is reported as "agent", not
  // "conversation". With `latest_replies` holding {}, the outer message has its id "m", so the
  // missing one is the reply's. Numbers written as text are not converted, as the size "9" and the
  // next page "2" show. A page whose `results` is an object fails outright, and so does a
  // conversation whose `members_preview` holds the number 1. In the last case two fields are odd,
  // and the sender's is the one reported.
  const std::pair<QString, QString> cases[] = {
      {errorOf<MessageSenderApiDto>(R"({"email": 5})"),
       R"(sender: field "email" is an integer, not a string)"},
      {errorOf<AttachmentLinkApiDto>(R"({"url": 1})"),
       R"(field "url" is an integer, not a string)"},
      {errorOf<AttachmentApiDto>(R"({"id": "a", "waveform": [1, "x"]})"),
       R"("waveform" should hold numbers)"},
      {errorOf<AttachmentApiDto>(R"({"id": "a", "size": "9"})"),
       R"(attachment: field "size" is a string, not a number)"},
      {errorOf<MessageApiDto>(R"({"id": "m", "mentioned_users": {"u": 3}})"),
       R"("mentioned_users" should be an object, found an integer)"},
      {errorOf<MessageApiDto>(R"({"id": "m", "poll": [1]})"),
       R"(message: field "poll" is an array, not an object)"},
      {errorOf<MessageApiDto>(R"({"id": "m", "thread": {"latest_replies": [{}]}})"),
       R"(message: field "id" is missing)"},
      {errorOf<MessageReplyToApiDto>(R"({"mentioned_users": []})"),
       R"(reply_to: field "mentioned_users" is an array, not an object)"},
      {errorOf<MessagesPageApiDto>(R"({"results": {}})"),
       R"(messages page: field "results" is an object, not an array)"},
      {errorOf<ThreadPageApiDto>(R"({"results": []})"), R"("post" should be an object)"},
      {errorOf<ConversationApiDto>(R"({"id": "c", "members_preview": [1]})"),
       R"(conversation: field "members_preview" is an array holding an integer, not only objects)"},
      {errorOf<ConversationApiDto>(R"({"id": "c", "agent": {"id": 2}})"),
       R"(agent: field "id" is an integer, not a string)"},
      {errorOf<UnreadSummaryApiDto>(R"({"by_kind": {"group": []}})"),
       R"("by_kind" should be an object, found an array)"},
      {errorOf<UserApiDto>(R"({"first_name": "x"})"), R"("id" is required and should be a number)"},
      {errorOf<UsersPageApiDto>(R"({"next": "2"})"),
       R"(users page: field "next" is a string, not a number)"},
      {errorOf<MessageForwardedApiDto>(R"({"mentioned_users": [], "sender": {"sso_id": 1}})"),
       R"(sender: field "sso_id" is an integer, not a string)"},
  };
  // The messages were all collected while the table was built, so this loop only compares.
  // `EXPECT_EQ` lets it go on after a mismatch, and one run then lists all the messages that
  // changed.
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}
