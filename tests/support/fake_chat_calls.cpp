// The calls part of FakeChatService: what the chat service answers under "api/calls/",
// "api/conversations/<id>/calls/" and "api/meetings/<id>/lobby/".
#include "support/fake_chat_service.h"

#include <QDateTime>
#include <QUrl>

namespace {
// Applied to one segment after the path was split, so an encoded slash stays inside its id.
QString segmentText(const QString& raw) { return QUrl::fromPercentEncoding(raw.toUtf8()); }
// A missing or non-string field reads as empty, so callers can compare without checking types
// first.
QString textOf(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? fromStd(it->get<std::string>()) : QString();
}
StubResponse okJson(const Json& body = Json::object()) { return StubResponse::json(body); }
StubResponse missing() { return StubResponse::json(Json{{"detail", "Not found."}}, 404); }
QString ssoOf(const Json& user) { return user.is_object() ? textOf(user, "sso_id") : QString(); }
// A member item of either shape: with "user", or the user's fields flat.
QString memberSso(const Json& item) {
  const auto user = item.find("user");
  return ssoOf(user != item.end() ? *user : item);
}
// Sets the participant's state, listing them when they were not.
void setParticipantState(Json& call, const Json& user, const char* state) {
  // The index operator adds a null "participants" when the call has none, which the next step
  // turns into an array.
  Json& participants = call["participants"];
  if (!participants.is_array()) participants = Json::array();
  const QString sso = ssoOf(user);
  for (auto& p : participants)
    if (ssoOf(p.value("user", Json())) == sso) {
      p["state"] = state;
      return;
    }
  participants.push_back(Json{{"user", user}, {"state", state}});
}
// What the service works out after each change: the count of those in the call, and its end once
// nobody is in it any more or a ring was turned down by everyone it rang.
void settle(Json& call) {
  // Counts come from the participants alone, so their states must be set before this runs. With
  // one joined and one ringing, a ringing call goes on; if the second declines, ringing is 0 and
  // joined is 1, so it ends. An active call with one joined stays live until that one leaves.
  int joined = 0;
  int ringing = 0;
  for (const auto& p : call.value("participants", Json::array())) {
    const std::string state = p.value("state", std::string());
    joined += state == "joined" ? 1 : 0;
    ringing += state == "ringing" ? 1 : 0;
  }
  call["participant_count"] = joined;
  const bool unanswered = call.value("status", std::string()) == "ringing";
  if (joined == 0 || (unanswered && ringing == 0 && joined < 2)) {
    call["status"] = "ended";
    call["ended_at"] = toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
  }
}
}  // namespace

// Tells the signed-in user, the participants and the conversation's members, each once by sso_id
// even when they appear in several of these lists.
void FakeChatService::announceCall(const Json& call) {
  QStringList told;
  auto tell = [&](const QString& sso) {
    if (sso.isEmpty() || told.contains(sso)) return;
    told << sso;
    // Each member's copy carries that member's own state.
    Json copy = call;
    // The stored my_state belongs to `me`. It is removed first so that a member who is not a
    // participant gets a copy without one, not someone else's state.
    copy.erase("my_state");
    for (const auto& p : call.value("participants", Json::array()))
      if (ssoOf(p.value("user", Json())) == sso) copy["my_state"] = p.value("state", Json());
    announceToMember(sso, QStringLiteral("call.updated"), Json{{"call", copy}});
  };
  tell(ssoOf(me));
  for (const auto& p : call.value("participants", Json::array()))
    tell(ssoOf(p.value("user", Json())));
  for (const auto& item : members.value(textOf(call, "conversation_id"))) tell(memberSso(item));
}

void FakeChatService::knockOnMeetingAs(const Json& guest, const QString& meetingId) {
  lobbies[meetingId].append(guest);
  announceLobby(meetingId);
}

void FakeChatService::announceLobby(const QString& meetingId) {
  // Stays null when no call belongs to the meeting; then call_id is null and only `me` is told. If
  // several calls match, the last one counts.
  const Json* call = nullptr;
  for (const auto& c : calls)
    if (textOf(c.value("meeting", Json::object()), "id") == meetingId) call = &c;
  Json waiting = Json::array();
  for (const auto& g : lobbies.value(meetingId)) waiting.push_back(g);
  // The notice carries the whole waiting list, not the change, so a receiver can replace what it
  // had.
  const Json data{{"meeting_id", meetingId.toStdString()},
                  {"call_id", call ? call->value("id", Json()) : Json()},
                  {"waiting", waiting}};
  QStringList told;
  auto tell = [&](const QString& sso) {
    if (sso.isEmpty() || told.contains(sso)) return;
    told << sso;
    announceToMember(sso, QStringLiteral("meeting.lobby"), data);
  };
  tell(ssoOf(me));
  if (call)
    for (const auto& p : call->value("participants", Json::array()))
      tell(ssoOf(p.value("user", Json())));
}

// The pointer leads into `calls` itself, so edits through it change the stored call. Adding or
// removing calls can invalidate it; do not keep it across such a change.
Json* FakeChatService::storedCall(const QString& id) {
  for (auto& c : calls)
    if (textOf(c, "id") == id) return &c;
  return nullptr;
}

Json FakeChatService::callSession(const Json& call, const RecordedRequest& request) {
  const QString callId = textOf(call, "id");
  // Without a roomToken function the token is built from the call and the shared id counter:
  // call-5 with nextId_ at 6 gives lk-call-5-6, so each session of a call gets a different one.
  const QString token = roomToken ? roomToken(callId, request)
                                  : QStringLiteral("lk-%1-%2").arg(callId).arg(nextId_++);
  return Json{{"call", call},
              {"livekit",
               {{"url", toStd(roomUrl)}, {"token", toStd(token)}, {"e2ee_key", toStd(roomKey)}}}};
}

// An empty optional means the path is not one of these routes, while a 404 response means it
// belongs here but nothing matches. For "/api/calls/c1/join/" the parts are api, calls, c1 and
// join, so n is 4, at(2) the call and at(3) the action.
std::optional<StubResponse> FakeChatService::routeCalls(const RecordedRequest& r) {
  const QStringList parts = r.path.split('/', Qt::SkipEmptyParts);
  const int n = int(parts.size());
  // An index past the end gives an empty string, so short paths simply fail the comparisons.
  auto at = [&](int i) { return i < n ? segmentText(parts[i]) : QString(); };
  const QString m = r.method;

  // Starting a call in a conversation; a live call there is refused with that call.
  if (n == 4 && at(1) == QLatin1String("conversations") && at(3) == QLatin1String("calls") &&
      m == "POST") {
    const QString conversationId = at(2);
    for (const auto& c : calls) {
      const QString status = textOf(c, "status");
      if (textOf(c, "conversation_id") == conversationId &&
          (status == QLatin1String("ringing") || status == QLatin1String("active")))
        return StubResponse::json(
            Json{{"code", "call_already_active"}, {"detail", "A call is active."}, {"call", c}},
            409);
    }
    const Json body = r.json();
    // The new call lists only the caller, as joined, and its count is written by hand. Do not run
    // settle on it: a ringing call with one joined and nobody ringing would end at once.
    Json call{{"id", toStd(QStringLiteral("call-%1").arg(nextId_++))},
              {"conversation_id", toStd(conversationId)},
              {"mode", "ring"},
              {"status", "ringing"},
              {"started_by", me},
              {"started_with_video", body.value("video", false)},
              {"participant_count", 1},
              {"created_at", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))},
              {"participants", Json::array({Json{{"user", me}, {"state", "joined"}}})},
              {"my_state", "joined"}};
    calls.append(call);
    announceCall(call);
    return okJson(callSession(call, r));
  }

  if (n >= 2 && at(1) == QLatin1String("calls")) {
    if (n == 2 && m == "GET") {
      QList<Json> matching;
      // Only the presence of "missed" matters, not its value.
      for (const auto& c : calls)
        if (!r.hasQuery("missed") || textOf(c, "my_state") == QLatin1String("missed"))
          matching << c;
      // The cursor is a position in the filtered list, which is why the next link repeats
      // "missed". With five matches and a page size of 2, the pages start at 0, 2 and 4, and the
      // last has a null next.
      const qint64 start = r.hasQuery("cursor") ? r.queryValue("cursor").toLongLong() : 0;
      Json results = Json::array();
      for (qint64 i = start; i < matching.size() && i < start + callsPageSize; ++i)
        results.push_back(matching[i]);
      Json next = nullptr;
      if (start + callsPageSize < matching.size())
        next = toStd(baseUrl() + QStringLiteral("api/calls/?") +
                     (r.hasQuery("missed") ? QStringLiteral("missed=true&") : QString()) +
                     QStringLiteral("cursor=%1").arg(start + callsPageSize));
      return okJson(Json{{"next", next}, {"results", results}});
    }
    if (n != 4 || m != "POST") return missing();
    Json* call = storedCall(at(2));
    if (!call) return missing();
    const QString action = at(3);
    // An ended call takes no one in and rings no one any more.
    const QString status = textOf(*call, "status");
    const bool live = status == QLatin1String("ringing") || status == QLatin1String("active");
    // Leaving and declining are not refused here, so a late hang-up on an ended call still gets
    // its normal answer.
    if (!live && (action == QLatin1String("join") || action == QLatin1String("invite")))
      return StubResponse::json(Json{{"code", "call_not_live"}}, 409);
    // The order below matters: answered_at is set only while the status still reads "ringing", so
    // that must come before the switch to "active". Later joins keep the first time.
    if (action == QLatin1String("join")) {
      // A second device joins only beside the member's own device in the call.
      if (r.json().value("companion", false) &&
          textOf(*call, "my_state") != QLatin1String("joined"))
        return StubResponse::json(Json{{"code", "not_in_call"}}, 403);
      // The first answer starts the call's clock, as the service does.
      if (call->value("answered_at", Json()).is_null() &&
          textOf(*call, "status") == QLatin1String("ringing"))
        (*call)["answered_at"] = toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
      (*call)["status"] = "active";
      (*call)["my_state"] = "joined";
      // The status is already "active", so settle's rule for unanswered rings does not apply, and
      // a lone joiner with nobody ringing keeps the call live.
      setParticipantState(*call, me, "joined");
      settle(*call);
      announceCall(*call);
      return okJson(callSession(*call, r));
    }
    if (action == QLatin1String("leave") || action == QLatin1String("decline")) {
      // Neither state counts as joined or ringing, so settle treats both alike. If the only one
      // joined leaves while two are still ringing, joined is 0 and the call ends.
      const char* state = action == QLatin1String("leave") ? "left" : "declined";
      (*call)["my_state"] = state;
      setParticipantState(*call, me, state);
      settle(*call);
      announceCall(*call);
      return okJson();
    }
    if (action == QLatin1String("invite")) {
      const Json body = r.json();
      Json rung = Json::array();
      Json busy = Json::array();
      // Busy people are only reported back; they are not added to the participants.
      for (const auto& id : body.value("sso_ids", Json::array()))
        (busyPeople.contains(fromStd(id.get<std::string>())) ? busy : rung).push_back(id);
      // Those rung join the call's participants as ringing, as the service lists them afterwards.
      Json& participants = (*call)["participants"];
      for (const auto& id : rung) {
        bool listed = false;
        // Someone already listed, for instance as "declined", goes back to "ringing" instead of
        // being listed twice.
        for (auto& p : participants)
          if (p["user"].value("sso_id", Json("")) == id) {
            p["state"] = "ringing";
            listed = true;
          }
        if (listed) continue;
        // An id not found in `users` is still rung, with a user object holding nothing but that
        // id.
        Json user{{"sso_id", id}};
        for (const auto& u : users)
          if (u.value("sso_id", Json("")) == id) user = u;
        participants.push_back(Json{{"user", user}, {"state", "ringing"}});
      }
      // Announced after the list is updated, so the people just rung are told even when they are
      // not members of the conversation.
      announceCall(*call);
      return okJson(Json{{"call", *call},
                         {"rung", rung},
                         {"busy", busy},
                         {"added", Json::array()},
                         {"converted_to_group", false}});
    }
    if (action == QLatin1String("transcription")) {
      // Kept per call id, the latest request winning; a body without "enabled" counts as off.
      transcription[at(2)] = r.json().value("enabled", false);
      return okJson();
    }
    return missing();
  }

  // A meeting's lobby: who waits, and letting one guest in or turning them away.
  if (n >= 4 && at(1) == QLatin1String("meetings") && at(3) == QLatin1String("lobby")) {
    // Indexing creates an empty lobby for a meeting not seen before, so asking for it answers an
    // empty list, not 404.
    QList<Json>& waiting = lobbies[at(2)];
    // Reads `waiting` by reference when called, so after a removal it lists only those still
    // there.
    auto answer = [&] {
      Json list = Json::array();
      for (const auto& g : waiting) list.push_back(g);
      return okJson(Json{{"waiting", list}});
    };
    if (n == 4 && m == "GET") return answer();
    if (n == 6 && m == "POST" &&
        (at(5) == QLatin1String("admit") || at(5) == QLatin1String("decline"))) {
      // For ".../lobby/g7/admit/" at(4) is the guest g7 and at(5) the decision. Both decisions
      // only take the guest off the list; admitting adds no participant to the call. Returning
      // right after the removal keeps the index loop valid.
      for (qsizetype i = 0; i < waiting.size(); ++i)
        if (textOf(waiting[i], "id") == at(4)) {
          waiting.removeAt(i);
          auto answered = answer();
          announceLobby(at(2));
          return answered;
        }
      // Also the answer when the same guest is admitted or declined a second time.
      return StubResponse::json(Json{{"code", "guest_not_in_lobby"}}, 400);
    }
    return missing();
  }
  return std::nullopt;
}
