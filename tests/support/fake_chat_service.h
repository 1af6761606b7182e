#pragma once
// The chat service's REST endpoints over an in-memory state, on 127.0.0.1 (plain HTTP, or HTTPS
// with a server configuration; a free port), so that tests and end-to-end runs exercise real HTTP:
// conversations, messages, threads, members, pins, shared items, reactions, polls, attachments with
// their raw upload, the member's status, activity and preferences, meetings, the realtime
// connection token, the core service's user directory, and calls (start, join, leave, decline,
// invite, transcription, the call list) with meetings' lobbies.
//
// Every request is recorded (method, raw target, decoded query, headers, body) before it is
// answered. Upload bodies ("PUT /upload/<id>") are counted and dropped as they arrive, never kept
// in memory, so a large upload measures the client alone. Tests seed the state, can answer any
// path with a scripted response instead, and can make uploads fail with a token error once.
#include "support/stub_http_server.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CentrifugoTestServer;
class QTcpServer;
class QTcpSocket;

class FakeChatService : public QObject {
public:
  explicit FakeChatService(QObject* parent = nullptr);
  // HTTPS with the given server configuration (TestCertificates::serverConfiguration()).
  explicit FakeChatService(const QSslConfiguration& tls, QObject* parent = nullptr);
  ~FakeChatService() override;

  quint16 port() const;
  // "http://127.0.0.1:<port>/" (https with TLS), the chat client's base address.
  QString baseUrl() const;
  // The address part "127.0.0.1:<port>" that deployment settings take as a host.
  QString host() const;

  // ---- State ----
  // Conversation objects as the service sends them, in list order.
  QList<Json> conversations;
  // Messages by conversation id, in ascending "seq"; thread replies (with "thread_seq") are
  // answered only in their thread, and each one keeps its post's "thread" summary.
  QHash<QString, QList<Json>> messages;
  // Member items by conversation id (either shape: with "user" or flat).
  QHash<QString, QList<Json>> members;
  int membersPageSize = 50;
  // The members' paging never ends: every page names a next cursor.
  bool endlessMemberCursor = false;
  // Pages of messages are answered newest first.
  bool messagesNewestFirst = false;
  // A's sends are stamped 2025-03-05 10:00 UTC (tests read that day); the sandbox stamps them now.
  bool stampSendsNow = false;
  // "GET api/conversations/unread-summary/" answers this when set; otherwise the summary is worked
  // out from the conversations' "unread_count", as the service does (`unreadSummaryNow`).
  std::optional<Json> unreadSummary;
  // The summary of the conversations as they stand: every conversation but agent chats, by kind,
  // meeting chats ("is_meeting") also apart; the totals and the group kind include meetings.
  Json unreadSummaryNow() const;
  // The member's status ("PUT api/me/status/" stores it, "DELETE" clears it and each change is
  // announced to the member as "user.status"); "GET" answers {"status": it}, null when the member
  // has none.
  Json myStatus = nullptr;
  Json preferences = Json{{"auto_notes", "never"}};
  QList<Json> meetings;
  QList<Json> users;  // the core service's directory
  // Shared items by conversation id, then by the "tab" query ("media", "files", "links",
  // "voice"); a conversation seeded here is paged by "limit" and "cursor" (the start index), the
  // last page naming the empty cursor. Unseeded conversations list their messages' attachments.
  QHash<QString, QHash<QString, QList<Json>>> sharedItems;
  // POST api/realtime/token/ answers {"token": realtimeToken}; 401 while it is empty.
  QString realtimeToken;
  int usersPageSize = 2;
  // "GET users/": a page ("page", from 1) of the directory, searched by "search" in names and
  // e-mail. Public, so that a core service of its own can answer with the same directory.
  StubResponse usersPage(const RecordedRequest& r) const;
  // Where announced uploads go: empty for this service's own "/upload/<id>" address, else the
  // base of another host's address (the id is appended).
  QString uploadBase;
  // How many of the next uploads are refused with a token error after their body was read.
  int tokenRejectionsForUploads = 0;
  // Uploads answered with this status instead of 200 when set.
  std::optional<int> uploadStatus;

  struct Upload {
    QString id;
    qint64 bytes = 0;  // body bytes received by the attempt
    HeaderList headers;
  };
  // Every upload attempt, in order.
  QList<Upload> uploads;
  QStringList confirmedAttachments;
  // Every announced attachment by id, as a message carries it ("filename", "content_type",
  // "size", "url", ...); a post's "attachment_ids" put them on the stored message.
  QHash<QString, Json> announcedAttachments;

  // ---- Calls ----
  // Call objects as the service sends them; started calls are added. "GET api/calls/" pages them
  // `callsPageSize` at a time (the "missed" query keeps calls whose "my_state" is "missed"), with
  // "next" an absolute address holding "cursor".
  QList<Json> calls;
  int callsPageSize = 20;
  // The media room every start and join hands out; `roomToken` is called for each answer (by
  // default "lk-<call id>-<n>") so a room server can mint real tokens.
  QString roomUrl = QStringLiteral("wss://127.0.0.1:1");
  QString roomKey = QStringLiteral("shared-room-key");
  std::function<QString(const QString& callId, const RecordedRequest& request)> roomToken;
  // People an invitation reports busy.
  QStringList busyPeople;
  // Transcription switched per call id.
  QHash<QString, bool> transcription;
  // Guests waiting per meeting id (objects with "id", "name", "knocked_at"). Once linked, each
  // change (a knock, a guest let in or turned away) is announced as "meeting.lobby"
  // ({"meeting_id", "call_id": the meeting's call, "waiting"}) on the personal channel of `me` and
  // of each participant of the meeting's call.
  QHash<QString, QList<Json>> lobbies;
  // A guest (an object with "id", "name", "knocked_at") knocks: they wait in the meeting's lobby.
  void knockOnMeetingAs(const Json& guest, const QString& meetingId);
  void announceLobby(const QString& meetingId);
  // The stored call, or null.
  Json* storedCall(const QString& id);
  // Once linked, every start, join, leave, decline and invitation changes the call's participants
  // (a call nobody is in any more ends, and so does a ring that everyone rung turned down) and is
  // announced as "call.updated" ({"call": the call}) on the personal channel of each member of its
  // conversation and each participant, with that member's own "my_state". Joining or inviting to
  // a call that is no longer ringing or active is refused with "call_not_live".
  void announceCall(const Json& call);

  // ---- Office ----
  // The workspace's offices ("GET api/offices/" lists them as "results"), each office's detail
  // with its floors and rooms ("GET api/offices/<id>/"), its presence ("members", "occupancy",
  // "stages", "call_started_at") and the knocks on its doors. A knock's "direction" is worked out
  // per answer: "incoming" on a private office owned by `me`. Knocks, joins and answers change the
  // state and are announced on "office:" + the office's id as the service does.
  QList<Json> offices;
  QHash<QString, Json> officeDetails;
  QHash<QString, Json> officePresence;
  QList<Json> knocks;
  // The office holding a room, or "".
  QString officeOfRoom(const QString& roomId) const;
  // Publishes {"event", "data"} on "office:" + the office's id (nothing unlinked).
  void announceOffice(const QString& officeId, const QString& event, const Json& data);
  // Another member (a user object with "sso_id") knocks on a room: stored waiting, announced as
  // "room.knock"; returns the knock.
  Json knockAs(const Json& knocker, const QString& roomId);
  // A stored knock changes state, announced as "room.knock.updated".
  void setKnockState(const QString& knockId, const QString& state);

  // ---- Requests ----
  QList<RecordedRequest> requests;
  // Answers before the state (see TokenRefusal).
  TokenRefusal tokens;
  // Called with each request as it arrives, before it is answered.
  std::function<void(const RecordedRequest&)> onRequest;
  // Requests whose path (as sent, percent-encoding kept) equals `path`.
  QList<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
  const RecordedRequest* last(const QString& method, const QString& path) const;

  // Answers to the requests this accepts are worked out on arrival but held back until
  // `releaseHeld` (a slow first page, a send that races a re-fetch).
  std::function<bool(const RecordedRequest&)> holdIf;
  int heldCount() const { return int(held_.size()); }
  void releaseHeld();

  using Handler = std::function<StubResponse(const RecordedRequest&)>;
  // Answers matching requests (method; whole path, as sent) with `handler` instead of the state.
  // An empty handler, given later, lets the state answer them again.
  void override(const QString& method, const QRegularExpression& path, const Handler& handler);

  // Adds a message to a conversation's state with the next sequence number; returns it.
  Json addMessage(const QString& conversationId, Json message);

  // ---- Realtime ----
  // The member requests come from: the sender of posted messages, the reactor, the typist and
  // the reader in the events below.
  Json me = Json{{"sso_id", "me"}, {"display_name", "Me"}};
  // Once linked, every write is followed by the event the service announces on "chat:" + the
  // conversation id: "message.new" (a post), "message.edited", "message.deleted",
  // "reaction.changed", "message.pinned"/"message.unpinned", "message.poll", "typing.started"
  // and "member.read". Null unlinks.
  void linkRealtime(CentrifugoTestServer* server) { realtime_ = server; }
  // Publishes {"event": event, "data": data} on the conversation's channel (nothing unlinked).
  void announce(const QString& conversationId, const QString& event, const Json& data);
  // Publishes on the member's personal channel ("user:" + sso id) as the service does for
  // "conversation.added", "unread.changed", "read.all", presence and "user.status".
  void announceToMember(const QString& ssoId, const QString& event, const Json& data);
  // The same on the signed-in member's (`me`) channel.
  void announceToMe(const QString& event, const Json& data);
  // Another member (a "sender" object: "sso_id", "display_name", ...) posts into the
  // conversation: stored with the next sequence number and announced; returns the message.
  Json postAs(const Json& sender, const QString& conversationId, const QString& text);
  // Another member replies in the thread of the post with `postSeq`: stored (the post's thread
  // summary counts it) and announced; returns the reply.
  Json replyAs(const Json& sender, const QString& conversationId, qint64 postSeq,
               const QString& text);
  // Another member's actions on a stored message, stored and announced as the service would.
  void editAs(const Json& member, const QString& messageId, const QString& text);
  void deleteAs(const Json& member, const QString& messageId);
  void reactAs(const Json& member, const QString& messageId, const QString& emoji, bool add);
  // A pin is stamped "pinned_at" now, in UTC, and "pinned_by" the member.
  void pinAs(const Json& member, const QString& messageId, bool pinned);
  // Another member's first vote on a stored poll (the options by id), announced as "message.poll".
  void voteAs(const Json& member, const QString& messageId, const QList<qint64>& optionIds);
  void typingAs(const Json& member, const QString& conversationId, bool started = true);
  void readAs(const Json& member, const QString& conversationId, qint64 seq);
  // The signed-in member (`me`) read the conversation up to `seq` (from the program or another of
  // the member's devices): its "unread_count" becomes the others' messages after `seq`, and the
  // member's devices are told ("member.read" on the chat, "unread.changed" to the member).
  void readByMe(const QString& conversationId, qint64 seq);

private:
  class Connection;
  class Listener;
  void listen(std::optional<QSslConfiguration> tls);
  StubResponse handle(const RecordedRequest& request);
  StubResponse route(const RecordedRequest& request);
  std::optional<StubResponse> routeCalls(const RecordedRequest& request);
  std::optional<StubResponse> routeOffice(const RecordedRequest& request);
  Json knockAnswer(const Json& knock) const;
  void publish(const QString& channel, const QString& event, const Json& data);
  // Another member's text, top level or in the thread of `threadSeq`, stored and announced.
  Json postIn(const Json& sender, const QString& conversationId, const QString& body,
              std::optional<qint64> threadSeq);
  Json callSession(const Json& call, const RecordedRequest& request);
  // The stored message and its conversation id, or null.
  Json* storedMessage(const QString& id, QString* conversationId = nullptr);
  // The stored state after a write on a message, announced for `member`.
  void applyEdit(Json& message, const QString& conversationId, const QString& text);
  void applyDelete(Json& message, const QString& conversationId);
  void applyReaction(const Json& member, Json& message, const QString& conversationId,
                     const QString& emoji, bool add);
  void applyPin(const Json& member, Json& message, const QString& conversationId, bool pinned);

  CentrifugoTestServer* realtime_ = nullptr;
  QList<std::function<void()>> held_;

  QTcpServer* server_ = nullptr;
  bool tls_ = false;
  QList<std::pair<std::pair<QString, QRegularExpression>, Handler>> overrides_;
  int nextId_ = 1;
};
