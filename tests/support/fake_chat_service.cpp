/*
 * Runs a chat service inside the test process: an HTTP server on the loopback address, with or
 * without TLS, that answers from JSON kept in memory. The listener hands each socket to a
 * connection, which parses requests and passes them to handle(); that records them, checks the
 * token, tries the overrides and falls back to route(). Uploads skip handle() and are answered by
 * the connection. Routes and the "...As" helpers share the functions that change a stored message
 * and then announce it over realtime, so a change by another member looks like one made through
 * the API.
 */
#include "support/fake_chat_service.h"

#include "support/centrifugo_server.h"

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <vector>

namespace {

// Applied to one path segment after the split at '/', so an encoded slash inside an id stays part
// of that id.
QString segment(const QString& raw) { return QUrl::fromPercentEncoding(raw.toUtf8()); }

StubResponse ok(const Json& body = Json::object()) { return StubResponse::json(body); }
StubResponse notFound() { return StubResponse::json(Json{{"detail", "Not found."}}, 404); }

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

QString text(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? fromStd(it->get<std::string>()) : QString();
}

// A missing or non-numeric seq counts as 0, which lies below the numbers addMessage hands out,
// since those start at 1.
qint64 seqOf(const Json& m) {
  auto it = m.find("seq");
  return it != m.end() && it->is_number() ? it->get<qint64>() : 0;
}

}  // namespace

// One client connection: HTTP/1.1 with keep-alive and Content-Length bodies. Upload bodies are
// counted and dropped as they arrive.
class FakeChatService::Connection : public QObject {
public:
  Connection(FakeChatService* service, QTcpSocket* socket)
      : QObject(service), service_(service), socket_(socket) {
    // The socket becomes a child of the connection, so the deleteLater on disconnect frees both.
    // The connection itself is a child of the service and goes with it at the latest.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  }

private:
  // Runs whenever bytes arrive, which may be part of a request or several at once. What has been
  // parsed so far is kept in the fields, so a return here simply waits for the next readyRead.
  void read() {
    buffer_ += socket_->readAll();
    while (true) {
      if (!inBody_) {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) return;
        startRequest(buffer_.left(end));
        buffer_.remove(0, end + 4);
        inBody_ = true;
      }
      // With 1000 bytes remaining and 600 in the buffer, 600 are counted and 400 remain. If 500
      // arrive next, 400 finish the body and the last 100 stay as the start of the next request.
      if (streaming_) {
        const qint64 take = std::min<qint64>(buffer_.size(), remaining_);
        counted_ += take;
        remaining_ -= take;
        if (take == buffer_.size())
          buffer_.clear();
        else
          buffer_.remove(0, take);
      } else {
        // An ordinary body is taken in one piece once all of it is here. Without a body
        // `remaining_` is 0 and the request finishes at once.
        if (buffer_.size() < remaining_) return;
        request_.body = buffer_.left(remaining_);
        buffer_.remove(0, remaining_);
        remaining_ = 0;
      }
      if (remaining_ > 0) return;
      finishRequest();
      inBody_ = false;
      // Bytes left over belong to a following request on the same connection. No further readyRead
      // need come for them, so the loop must go on.
      if (buffer_.isEmpty()) return;
    }
  }

  void startRequest(const QByteArray& head) {
    // Clears the previous request's headers, query and body, since the same object serves every
    // request of the connection.
    request_ = RecordedRequest{};
    const QList<QByteArray> lines = head.split('\n');
    // Splitting at '\n' leaves a '\r' on each line, which trimmed() takes off. `value()` gives an
    // empty array for a missing part, so a malformed first line does not read out of range.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request_.method = QString::fromLatin1(first.value(0));
    request_.target = first.value(1);
    const qsizetype q = request_.target.indexOf('?');
    // The path keeps its percent-encoding and is decoded later, segment by segment, while query
    // values are stored decoded.
    request_.path = QString::fromLatin1(q < 0 ? request_.target : request_.target.left(q));
    if (q >= 0) {
      const QUrlQuery query(QString::fromLatin1(request_.target.mid(q + 1)));
      for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded)) request_.query.append({k, v});
    }
    qint64 length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) continue;
      const QByteArray name = line.left(colon).trimmed();
      const QByteArray value = line.mid(colon + 1).trimmed();
      request_.headers.append({name, value});
      // Header names are compared without regard to case. Without this header, or with a value
      // that is not a number, the length is 0 and the request counts as having no body.
      if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    remaining_ = length;
    // Decided from the head alone, before any body byte is handled, so a large upload is not
    // gathered in memory first.
    streaming_ = request_.method == QLatin1String("PUT") &&
                 request_.path.startsWith(QLatin1String("/upload/"));
    counted_ = 0;
  }

  void finishRequest() {
    StubResponse response;
    if (streaming_) {
      // The 8 skipped characters are "/upload/", so "/upload/a7" is recorded under the key "a7". A
      // body cannot be looked up later: just its size and the headers are kept.
      Upload upload{segment(request_.path.mid(8)), counted_, request_.headers};
      // Recorded before the answer is chosen, so an upload that gets a 401 is in both lists too,
      // and a retry adds a second entry.
      service_->uploads.append(upload);
      service_->requests.append(request_);
      if (service_->onRequest) service_->onRequest(request_);
      // Each refusal uses up one: set to 2, the first two uploads get 401 and the third gets
      // `uploadStatus`, or 200 when none is set.
      if (service_->tokenRejectionsForUploads > 0) {
        --service_->tokenRejectionsForUploads;
        response = StubResponse::json(Json{{"code", "token_not_valid"}}, 401);
      } else {
        response = StubResponse::bytes({}, "text/plain", service_->uploadStatus.value_or(200));
      }
    } else {
      response = service_->handle(request_);
    }
    streaming_ = false;
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    bool hasType = false;
    for (const auto& [name, value] : response.headers) {
      out += name + ": " + value + "\r\n";
      hasType |= name.compare("content-type", Qt::CaseInsensitive) == 0;
    }
    // A content type set by the handler wins; JSON is filled in just when it named none.
    if (!hasType) out += "Content-Type: application/json\r\n";
    // The connection stays open after the answer, so the client needs the length to know where the
    // body ends.
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    out += response.body;
    // The request has already taken effect at this point; what waits is the finished answer. A
    // test can thus see the state and events change before the client hears back.
    if (service_->holdIf && service_->holdIf(request_)) {
      // The client may disconnect before releaseHeld() runs. The guarded pointer turns null then
      // and the answer is dropped.
      service_->held_.append([socket = QPointer<QTcpSocket>(socket_), out] {
        if (socket) socket->write(out);
      });
      return;
    }
    socket_->write(out);
  }

  FakeChatService* service_;
  QTcpSocket* socket_;
  // Received bytes not used yet: an unfinished head or body, or the start of the next request.
  QByteArray buffer_;
  RecordedRequest request_;
  // True from the end of a request's head until its answer is made, also for a request without a
  // body.
  bool inBody_ = false;
  bool streaming_ = false;
  // Body bytes still to come; the request finishes when this reaches 0.
  qint64 remaining_ = 0;
  qint64 counted_ = 0;
};

// Accepts each connection itself so that, with TLS, the socket is a QSslSocket that starts the
// server handshake at once; the connection then reads only decrypted bytes.
class FakeChatService::Listener : public QTcpServer {
public:
  Listener(FakeChatService* service, std::optional<QSslConfiguration> tls)
      : QTcpServer(service), service_(service), tls_(std::move(tls)) {}

protected:
  void incomingConnection(qintptr descriptor) override {
    if (!tls_) {
      // Created without a parent: the connection takes ownership of it in its constructor.
      auto* socket = new QTcpSocket;
      socket->setSocketDescriptor(descriptor);
      new Connection(service_, socket);
      return;
    }
    auto* socket = new QSslSocket;
    socket->setSslConfiguration(*tls_);
    // The descriptor must be set before startServerEncryption(), which works on a connected
    // socket. The connection is made in between, so its readyRead handler is in place when the
    // first decrypted bytes arrive.
    socket->setSocketDescriptor(descriptor);
    new Connection(service_, socket);
    socket->startServerEncryption();
  }

private:
  FakeChatService* service_;
  std::optional<QSslConfiguration> tls_;
};

FakeChatService::FakeChatService(QObject* parent) : QObject(parent) { listen(std::nullopt); }

FakeChatService::FakeChatService(const QSslConfiguration& tls, QObject* parent) : QObject(parent) {
  listen(tls);
}

void FakeChatService::listen(std::optional<QSslConfiguration> tls) {
  // Read before `tls` is moved from; baseUrl() later picks its scheme by this flag.
  tls_ = tls.has_value();
  server_ = new Listener(this, std::move(tls));
  // Port 0 lets the system choose a free port, so several fakes can run side by side. port(),
  // host() and baseUrl() report the chosen one.
  server_->listen(QHostAddress::LocalHost, 0);
}

FakeChatService::~FakeChatService() = default;

quint16 FakeChatService::port() const { return server_->serverPort(); }

// Ends in a slash, which the attachment routes count on when they append "upload/" and "files/".
QString FakeChatService::baseUrl() const {
  return (tls_ ? QStringLiteral("https://") : QStringLiteral("http://")) + host() + '/';
}

QString FakeChatService::host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

// Compares with the path as it was sent, still percent-encoded and without its query, and keeps
// the order of arrival.
QList<RecordedRequest> FakeChatService::requestsTo(const QString& method,
                                                   const QString& path) const {
  QList<RecordedRequest> out;
  for (const auto& r : requests)
    if (r.method == method && r.path == path) out << r;
  return out;
}

// Searches from the newest back. The pointer leads into `requests`, so use it before another
// request is recorded, as an append may move the entries.
const RecordedRequest* FakeChatService::last(const QString& method, const QString& path) const {
  for (auto it = requests.rbegin(); it != requests.rend(); ++it)
    if (it->method == method && it->path == path) return &*it;
  return nullptr;
}

void FakeChatService::override(const QString& method, const QRegularExpression& path,
                               const Handler& handler) {
  // Put in front, so of several overrides matching a request the one added last is used.
  overrides_.prepend({{method, path}, handler});
}

Json FakeChatService::addMessage(const QString& conversationId, Json message) {
  auto& list = messages[conversationId];
  // Numbers follow the last stored message: after seq 7 comes 8, and an empty conversation starts
  // at 1. The list must therefore stay in ascending seq order. A seq already in `message` is
  // replaced, whereas a given id is kept.
  const qint64 seq = list.isEmpty() ? 1 : seqOf(list.last()) + 1;
  if (!message.contains("id")) message["id"] = toStd(QStringLiteral("m%1").arg(nextId_++));
  message["seq"] = seq;
  if (!message.contains("conversation_id")) message["conversation_id"] = toStd(conversationId);
  // A reply updates its post's thread summary, as the service keeps it.
  const auto root = message.find("thread_seq");
  // Runs after the id and seq are set, because the reply itself is copied into the summary. With a
  // "reply_count" of 2 the post ends at 3, and "latest_replies" holds just this newest reply.
  if (root != message.end() && root->is_number())
    for (auto& post : list)
      if (seqOf(post) == root->get<qint64>()) {
        const Json thread = post.value("thread", Json::object());
        const qint64 count = thread.is_object() ? thread.value("reply_count", qint64(0)) : 0;
        post["thread"] = Json{{"reply_count", count + 1},
                              {"last_reply_seq", seq},
                              {"latest_replies", Json::array({message})}};
      }
  list.append(message);
  // The copy handed back has its id, seq and conversation id; callers announce or answer with this
  // one, not with what they passed in.
  return message;
}

void FakeChatService::publish(const QString& channel, const QString& event, const Json& data) {
  // With no realtime server attached, events are dropped silently and tests see changes through
  // HTTP alone.
  if (!realtime_) return;
  realtime_->publish(channel, Json{{"event", toStd(event)}, {"data", data}});
}

void FakeChatService::announce(const QString& conversationId, const QString& event,
                               const Json& data) {
  publish(QStringLiteral("chat:") + conversationId, event, data);
}

void FakeChatService::announceToMember(const QString& ssoId, const QString& event,
                                       const Json& data) {
  publish(QStringLiteral("user:") + ssoId, event, data);
}

void FakeChatService::announceToMe(const QString& event, const Json& data) {
  announceToMember(text(me, "sso_id"), event, data);
}

void FakeChatService::releaseHeld() {
  // The list is emptied before the answers run, so one held meanwhile waits for the next release.
  // They go out in the order they were held.
  const QList<std::function<void()>> answers = std::exchange(held_, {});
  for (const auto& answer : answers) answer();
}

// Searches all conversations, as the message routes carry no conversation id. The pointer leads
// into the stored list and lasts until that list changes; when nothing is found `conversationId`
// is left as it was.
Json* FakeChatService::storedMessage(const QString& id, QString* conversationId) {
  for (auto it = messages.begin(); it != messages.end(); ++it)
    for (auto& msg : *it)
      if (text(msg, "id") == id) {
        if (conversationId) *conversationId = it.key();
        return &msg;
      }
  return nullptr;
}

Json FakeChatService::postAs(const Json& sender, const QString& conversationId,
                             const QString& body) {
  return postIn(sender, conversationId, body, std::nullopt);
}

Json FakeChatService::replyAs(const Json& sender, const QString& conversationId, qint64 postSeq,
                              const QString& body) {
  return postIn(sender, conversationId, body, postSeq);
}

Json FakeChatService::postIn(const Json& sender, const QString& conversationId, const QString& body,
                             std::optional<qint64> threadSeq) {
  Json message{{"sender", sender},
               {"kind", "text"},
               {"body", toStd(body)},
               {"created_at", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))}};
  if (threadSeq) message["thread_seq"] = *threadSeq;
  // Stored first and announced second, so the event carries the id and seq the message was given.
  message = addMessage(conversationId, message);
  announce(conversationId, QStringLiteral("message.new"), message);
  return message;
}

void FakeChatService::applyEdit(Json& message, const QString& conversationId, const QString& body) {
  message["body"] = toStd(body);
  // The stamp is fixed, so a test can compare it exactly; editing twice leaves the same value.
  message["edited_at"] = "2025-03-05T11:00:00.000Z";
  announce(conversationId, QStringLiteral("message.edited"), message);
}

void FakeChatService::applyDelete(Json& message, const QString& conversationId) {
  // The message is marked and stays in the list with its body, so later pages still include it.
  // The event names just its id and conversation.
  message["deleted_at"] = "2025-03-05T11:00:00.000Z";
  announce(conversationId, QStringLiteral("message.deleted"),
           Json{{"id", message["id"]}, {"conversation_id", toStd(conversationId)}});
}

void FakeChatService::applyReaction(const Json& member, Json& message,
                                    const QString& conversationId, const QString& emoji, bool add) {
  const std::string e = toStd(emoji);
  const bool mine = member.value("sso_id", Json("")) == me.value("sso_id", Json(""));
  Json kept = Json::array();
  qint64 count = 0;
  bool meToo = false;
  // Copies the other emojis and picks out the old count for this one. Its entry is added again at
  // the end, so a changed emoji moves to the last place.
  for (const auto& x : message.value("reactions", Json::array())) {
    if (x.value("emoji", Json("")) != e) {
      kept.push_back(x);
      continue;
    }
    count = x.value("count", qint64(0));
    meToo = x.value("me", false);
  }
  // One reaction per member and emoji: the count moves by one.
  count = std::max<qint64>(0, count + (add ? 1 : -1));
  // Removing the last reaction drops the entry: 1 goes to 0 and nothing is added back, though the
  // event still reports count 0. The "me" flag changes just when `member` is `me`; otherwise the
  // old flag is carried over.
  if (count > 0) kept.push_back(Json{{"emoji", e}, {"count", count}, {"me", mine ? add : meToo}});
  message["reactions"] = kept;
  announce(conversationId, QStringLiteral("reaction.changed"),
           Json{{"conversation_id", toStd(conversationId)},
                {"message_id", message["id"]},
                {"emoji", e},
                {"count", count},
                {"added", add},
                {"user", member}});
}

void FakeChatService::applyPin(const Json& member, Json& message, const QString& conversationId,
                               bool pinned) {
  // The service stamps a pin with the moment it took it.
  const Json pin =
      pinned
          ? Json{{"pinned_by", member},
                 {"pinned_at", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))}}
          : Json(false);
  // Unpinning stores false instead of removing the field, and the pins route leaves such messages
  // out.
  message["pinned"] = pin;
  announce(conversationId,
           pinned ? QStringLiteral("message.pinned") : QStringLiteral("message.unpinned"),
           Json{{"conversation_id", toStd(conversationId)},
                {"message_id", message["id"]},
                {"seq", message.value("seq", Json(nullptr))},
                {"pinned", pin}});
}

void FakeChatService::editAs(const Json& member, const QString& messageId, const QString& body) {
  // No rights are checked: the edit is made whoever the member is, and the event does not name
  // them.
  Q_UNUSED(member);
  QString conversationId;
  if (Json* message = storedMessage(messageId, &conversationId))
    applyEdit(*message, conversationId, body);
}

void FakeChatService::deleteAs(const Json& member, const QString& messageId) {
  Q_UNUSED(member);
  QString conversationId;
  if (Json* message = storedMessage(messageId, &conversationId))
    applyDelete(*message, conversationId);
}

void FakeChatService::reactAs(const Json& member, const QString& messageId, const QString& emoji,
                              bool add) {
  QString conversationId;
  if (Json* message = storedMessage(messageId, &conversationId))
    applyReaction(member, *message, conversationId, emoji, add);
}

void FakeChatService::pinAs(const Json& member, const QString& messageId, bool pinned) {
  QString conversationId;
  if (Json* message = storedMessage(messageId, &conversationId))
    applyPin(member, *message, conversationId, pinned);
}

void FakeChatService::voteAs(const Json& member, const QString& messageId,
                             const QList<qint64>& optionIds) {
  QString conversationId;
  Json* message = storedMessage(messageId, &conversationId);
  // An unknown message, or one without a poll, is ignored and nothing is announced.
  if (!message || !message->contains("poll")) return;
  Json& poll = (*message)["poll"];
  // Votes are added, and earlier ones are not taken back. One call is one voter: naming two
  // options raises both "votes" but "total_voters" by one, while option ids the poll lacks are
  // skipped.
  for (auto& o : poll["options"]) {
    if (!optionIds.contains(o.value("id", Json(0)).get<qint64>())) continue;
    o["votes"] = o.value("votes", Json(0)).get<qint64>() + 1;
    if (!o.contains("voters") || !o["voters"].is_array()) o["voters"] = Json::array();
    o["voters"].push_back(member);
  }
  if (!optionIds.isEmpty())
    poll["total_voters"] = poll.value("total_voters", Json(0)).get<qint64>() + 1;
  // The announcement carries no "my_votes": they are the voter's own, not the receiver's.
  Json announced = poll;
  // Erased from the copy; the stored poll keeps the votes of `me`.
  announced.erase("my_votes");
  announce(conversationId, QStringLiteral("message.poll"),
           Json{{"conversation_id", toStd(conversationId)},
                {"message_id", (*message)["id"]},
                {"poll", announced}});
}

void FakeChatService::typingAs(const Json& member, const QString& conversationId, bool started) {
  // Typing leaves no trace in the state, so just listeners on the channel learn of it.
  announce(conversationId,
           started ? QStringLiteral("typing.started") : QStringLiteral("typing.stopped"),
           Json{{"conversation_id", toStd(conversationId)}, {"user", member}});
}

// Sends the event alone. The stored counters belong to `me`, and readByMe() is what changes them.
void FakeChatService::readAs(const Json& member, const QString& conversationId, qint64 seq) {
  announce(conversationId, QStringLiteral("member.read"),
           Json{{"conversation_id", toStd(conversationId)},
                {"sso_id", member.value("sso_id", Json(""))},
                {"last_read_seq", seq}});
}

Json FakeChatService::unreadSummaryNow() const {
  const auto counts = [] {
    return Json{{"unread_conversations", 0}, {"total_unread", 0}, {"total_unread_mentions", 0}};
  };
  // Adds one conversation to a tally. A dm with 3 unread and 1 mention plus a group meeting with 2
  // unread give a summary of 2, 5 and 1, a "dm" tally of 1, 3 and 1, and a "meetings" tally of 1,
  // 2 and 0.
  const auto add = [](Json& into, qint64 unread, qint64 mentions) {
    into["unread_conversations"] = into["unread_conversations"].get<qint64>() + 1;
    into["total_unread"] = into["total_unread"].get<qint64>() + unread;
    into["total_unread_mentions"] = into["total_unread_mentions"].get<qint64>() + mentions;
  };
  Json summary = counts();
  Json byKind = Json::object();
  Json meetings = counts();
  for (const Json& c : conversations) {
    const QString kind = text(c, "kind");
    if (kind == QLatin1String("agent")) continue;
    const qint64 unread = c.value("unread_count", qint64(0));
    if (unread <= 0) continue;
    const qint64 mentions = c.value("unread_mentions", qint64(0));
    add(summary, unread, mentions);
    // A kind gets its tally when its first unread conversation turns up, so kinds with nothing
    // unread are absent from "by_kind" instead of being listed with zeros.
    if (!byKind.contains(toStd(kind))) byKind[toStd(kind)] = counts();
    add(byKind[toStd(kind)], unread, mentions);
    if (c.value("is_meeting", false)) add(meetings, unread, mentions);
  }
  summary["by_kind"] = byKind;
  summary["meetings"] = meetings;
  return summary;
}

void FakeChatService::readByMe(const QString& conversationId, qint64 seq) {
  for (auto& c : conversations) {
    if (text(c, "id") != conversationId) continue;
    const QString mine = text(me, "sso_id");
    qint64 unread = 0;
    if (messages.contains(conversationId)) {
      // Read in place: a read mark comes with every page the member scrolls through, and a
      // copy of each message's sender per mark would cost the whole history each time.
      for (const Json& message : *messages.constFind(conversationId)) {
        // Counts what lies after the mark and was not sent by `me`. With messages 5 to 8, of which
        // 7 is the member's own, reading up to 6 leaves 1 unread.
        if (seqOf(message) <= seq) continue;
        const auto sender = message.find("sender");
        const QString from =
            sender != message.end() && sender->is_object() ? text(*sender, "sso_id") : QString();
        if (from != mine) ++unread;
      }
    } else if (seq < c.value("last_seq", qint64(0))) {
      // No stored messages to count: what was unread stays unread until the read reaches the end.
      unread = c.value("unread_count", qint64(0));
    }
    c["unread_count"] = unread;
    // Mentions are not recounted from the messages; they are cleared once nothing is unread and
    // otherwise keep their value.
    if (unread == 0) c["unread_mentions"] = 0;
    // The larger value is kept, so a late mark with a lower seq does not move the stored position
    // back.
    c["my_last_read_seq"] = std::max(seq, c.value("my_last_read_seq", qint64(0)));
  }
  readAs(me, conversationId, seq);
  // No "message_seq": a read is no new message for the member's alerts.
  announceToMe(QStringLiteral("unread.changed"), Json{{"conversation_id", toStd(conversationId)}});
}

StubResponse FakeChatService::handle(const RecordedRequest& request) {
  // Recorded before the token check, so refused requests can be counted too, and `onRequest` sees
  // them in the list already.
  requests.append(request);
  if (onRequest) onRequest(request);
  // An answer from the check ends the request here, so overrides do not apply to a request whose
  // token was refused.
  if (auto refused = tokens.check(request)) return *refused;
  for (const auto& [key, handler] : overrides_) {
    const auto& [method, path] = key;
    // An empty method stands for any. The pattern must match the whole path: "/api/me/" does not
    // catch "/api/me/status/".
    if ((method.isEmpty() || method == request.method) &&
        QRegularExpression(QRegularExpression::anchoredPattern(path.pattern()))
            .match(request.path)
            .hasMatch()) {
      if (!handler) break;  // an empty handler puts the state's answer back
      return handler(request);
    }
  }
  return route(request);
}

StubResponse FakeChatService::usersPage(const RecordedRequest& r) const {
  const qint64 pageNumber = r.queryValue("page").isNull() ? 1 : r.queryValue("page").toLongLong();
  QList<Json> matching;
  const QString search = r.queryValue("search");
  for (const auto& u : users)
    if (search.isEmpty() || text(u, "first_name").contains(search, Qt::CaseInsensitive) ||
        text(u, "last_name").contains(search, Qt::CaseInsensitive) ||
        text(u, "email").contains(search, Qt::CaseInsensitive))
      matching << u;
  Json results = Json::array();
  // Pages count from 1. With a page size of 2 and 5 matches, page 2 starts at index 2, holds two
  // users and names 3 as next and 1 as previous. A page past the end is empty.
  const qint64 start = (pageNumber - 1) * usersPageSize;
  for (qint64 i = start; i < matching.size() && i < start + usersPageSize; ++i)
    results.push_back(matching[i]);
  return ok(
      Json{{"count", matching.size()},
           {"next", start + usersPageSize < matching.size() ? Json(pageNumber + 1) : Json(nullptr)},
           {"previous", pageNumber > 1 ? Json(pageNumber - 1) : Json(nullptr)},
           {"results", results}});
}

StubResponse FakeChatService::route(const RecordedRequest& r) {
  const QStringList parts = r.path.split('/', Qt::SkipEmptyParts);
  const QString m = r.method;
  const int n = int(parts.size());
  // Decodes a segment, or gives an empty string past the end, so the comparisons below need no
  // length check. Where a longer path must not match, `n` is tested as well.
  auto at = [&](int i) { return i < n ? segment(parts[i]) : QString(); };
  // The pointer leads into `conversations` and must not be used after createConversation has added
  // to that list.
  auto findConversation = [&](const QString& id) -> Json* {
    for (auto& c : conversations)
      if (text(c, "id") == id) return &c;
    return nullptr;
  };
  // A member item of someone the directory knows (a bare sso id otherwise), as the service keeps
  // it.
  auto memberItem = [&](const Json& ssoId, const char* role) {
    Json user{{"sso_id", ssoId}};
    for (const auto& u : users)
      if (u.value("sso_id", Json("")) == ssoId) user = u;
    // Comes after the directory search so that `me` wins even if the directory has an entry with
    // the same sso id.
    if (ssoId == me.value("sso_id", Json(""))) user = me;
    return Json{{"user", user}, {"role", role}};
  };
  // A new conversation holds its creator (the owner) and those it was made with; like the service
  // it comes first in the list, and its count follows its members. It has no members preview, so
  // a row without a name shows the title its maker worked out.
  auto createConversation = [&](Json c, const Json& others) -> Json {
    const QString id = QStringLiteral("c%1").arg(nextId_++);
    c["id"] = toStd(id);
    c["my_role"] = "owner";
    auto& list = members[id];
    // The creator comes first as owner. With two others the list holds three items, and
    // "member_count" is taken from it once it is complete.
    list = {memberItem(me.value("sso_id", Json("")), "owner")};
    for (const auto& ssoId : others) list.append(memberItem(ssoId, "member"));
    c["member_count"] = list.size();
    // The list gets a copy, so every field must be set before this line.
    conversations.prepend(c);
    return c;
  };
  auto page = [&](const QList<Json>& all, qint64 limit) {
    // The cursor is a plain offset sent as text. Five items with a limit of 2 give the cursors "2"
    // and "4", then null. A missing limit reads as 0 and yields an empty page, so callers must
    // send one.
    const qint64 start = r.queryValue("cursor").isNull() ? 0 : r.queryValue("cursor").toLongLong();
    Json results = Json::array();
    for (qint64 i = start; i < all.size() && i < start + limit; ++i) results.push_back(all[i]);
    Json next = start + limit < all.size() ? Json(std::to_string(start + limit)) : Json(nullptr);
    return Json{{"results", results}, {"next_cursor", next}};
  };

  // The directory lies outside "api", so it is answered before that prefix is demanded.
  if (n >= 1 && parts[0] == QLatin1String("users") && m == "GET") return usersPage(r);
  if (n < 2 || parts[0] != QLatin1String("api")) return notFound();
  const QString area = parts[1];
  // The call and office routes get the request first and pass on what is not theirs. "api/me/"
  // alone is answered there, while "api/me/status/" comes back to the code below.
  if (auto answer = routeCalls(r)) return *answer;
  if (auto answer = routeOffice(r)) return *answer;

  if (area == QLatin1String("realtime") && at(2) == QLatin1String("token") && m == "POST") {
    if (realtimeToken.isEmpty())
      return StubResponse::json(Json{{"detail", "Authentication credentials were not provided."}},
                                401);
    return ok(Json{{"token", toStd(realtimeToken)}});
  }

  if (area == QLatin1String("conversations")) {
    if (n == 2 && m == "GET") {
      QList<Json> matching;
      // The "kind" parameter may be repeated; a conversation passes if its kind is among the
      // values, or if none was sent.
      const QStringList kinds = [&] {
        QStringList k;
        for (const auto& [key, value] : r.query)
          if (key == QLatin1String("kind")) k << value;
        return k;
      }();
      for (const auto& c : conversations) {
        if (!kinds.isEmpty() && !kinds.contains(text(c, "kind"))) continue;
        // "meeting=true" lists the meetings' own chats alone.
        if (r.queryValue("meeting") == QLatin1String("true") && !c.value("is_meeting", false))
          continue;
        if (r.hasQuery("q") && !text(c, "name").contains(r.queryValue("q"), Qt::CaseInsensitive))
          continue;
        matching << c;
      }
      return ok(page(matching, r.queryValue("limit").toLongLong()));
    }
    if (n == 2 && m == "POST") {
      Json body = r.json();
      return ok(createConversation(Json{{"kind", body.value("kind", Json(nullptr))},
                                        {"name", body.value("name", Json(nullptr))}},
                                   body.value("member_sso_ids", Json::array())));
    }
    // The fixed names after "conversations" are tested before the segment is read as an id, or
    // "agent" and "dm" would be looked up as conversations and answered with 404.
    if (n == 3 && parts[2] == QLatin1String("agent") && m == "GET") {
      QList<Json> agents;
      for (const auto& c : conversations)
        if (text(c, "kind") == QLatin1String("agent")) agents << c;
      return ok(page(agents, r.queryValue("limit").toLongLong()));
    }
    if (n == 3 && parts[2] == QLatin1String("dm") && m == "POST") {
      const Json other = r.json().value("sso_id", Json(""));
      return ok(createConversation(Json{{"kind", "dm"}, {"name", other}}, Json::array({other})));
    }
    if (n == 3 && parts[2] == QLatin1String("unread-summary") && m == "GET")
      return ok(unreadSummary.value_or(unreadSummaryNow()));
    if (n == 3 && parts[2] == QLatin1String("read-all") && m == "POST") {
      // No ids: every conversation is read.
      const Json body = r.body.isEmpty() ? Json::object() : r.json();
      const Json ids = body.value("conversation_ids", Json::array());
      Json read = Json::array();
      for (auto& c : conversations) {
        const bool named = std::find(ids.begin(), ids.end(), c.value("id", Json(""))) != ids.end();
        if (!ids.empty() && !named) continue;
        const qint64 last = c.value("last_seq", qint64(0));
        // The event lists just the conversations that had unread messages, while all the chosen
        // ones are marked read up to their last seq.
        if (c.value("unread_count", qint64(0)) > 0)
          read.push_back(
              Json{{"conversation_id", c.value("id", Json(""))}, {"last_read_seq", last}});
        c["unread_count"] = 0;
        c["unread_mentions"] = 0;
        c["my_last_read_seq"] = std::max(last, c.value("my_last_read_seq", qint64(0)));
      }
      // The member's devices learn which conversations are read now, and up to where.
      announceToMe(QStringLiteral("read.all"), Json{{"conversations", read}});
      return ok();
    }
    const QString id = at(2);
    Json* conversation = findConversation(id);
    if (n == 3) {
      if (!conversation) return notFound();
      if (m == "GET") return ok(*conversation);
      if (m == "PATCH") {
        const Json changes = r.json();
        for (const auto& [k, v] : changes.items()) {
          // "archived" comes in as a flag but is kept as a time: true sets a fixed "archived_at",
          // anything else clears it. Other fields are copied under their own names without a
          // check.
          if (k == "archived")
            (*conversation)["archived_at"] =
                v == Json(true) ? Json("2025-01-01T00:00:00Z") : Json(nullptr);
          else
            (*conversation)[k] = v;
        }
        return ok();
      }
    }
    const QString sub = at(3);
    if (sub == QLatin1String("typing") && m == "POST") typingAs(me, id);
    if (sub == QLatin1String("read") && m == "POST") readByMe(id, r.json().value("seq", qint64(0)));
    // PUT mutes, with an optional end time that is null when the body has none; any other method
    // unmutes and clears the time.
    if (sub == QLatin1String("mute") && conversation) {
      const Json body = m == "PUT" ? r.json() : Json();
      const Json until = body.is_object() ? body.value("until", Json(nullptr)) : Json(nullptr);
      (*conversation)["my_muted"] = m == "PUT";
      (*conversation)["my_muted_until"] = m == "PUT" ? until : Json(nullptr);
    }
    // Answered with success even when the conversation is unknown, unlike the bare conversation
    // path above.
    if (sub == QLatin1String("read") || sub == QLatin1String("mute") ||
        sub == QLatin1String("typing"))
      return ok();
    if (sub == QLatin1String("members")) {
      if (m == "GET") {
        const auto& all = members.value(id);
        Json answer = page(all, membersPageSize);
        // A next cursor is given even past the last member, so a client that follows cursors until
        // null gets empty pages without end.
        if (endlessMemberCursor) {
          const qint64 start =
              r.queryValue("cursor").isNull() ? 0 : r.queryValue("cursor").toLongLong();
          answer["next_cursor"] = std::to_string(start + membersPageSize);
        }
        return ok(answer);
      }
      auto& list = members[id];
      if (m == "POST") {
        for (const auto& ssoId : r.json().value("sso_ids", Json::array()))
          list.append(memberItem(ssoId, "member"));
      } else if (m == "DELETE") {
        const QString gone = at(4);
        list.removeIf([&](const Json& item) {
          // Stored items may wrap the person under "user" or be the person directly; both forms
          // are recognised.
          const Json& user = item.contains("user") ? item["user"] : item;
          return text(user, "sso_id") == gone;
        });
      }
      // Keeps the count in the conversation equal to the list after adding and removing.
      if (conversation) (*conversation)["member_count"] = list.size();
      return ok();
    }
    if (sub == QLatin1String("messages")) {
      if (m == "GET") {
        const bool before = r.hasQuery("before_seq");
        const qint64 beforeSeq = r.queryValue("before_seq").toLongLong();
        const qint64 limit = r.queryValue("limit").toLongLong();
        // From the newest back, only the page and whether one more lies before it: the stored
        // history is read in place and only the page's messages are copied, once, into the
        // answer, so serving a page costs the page whatever the history holds. Thread replies
        // live in their threads, not in the conversation's pages.
        static const QList<Json> none;
        const auto stored = messages.constFind(id);
        // Both branches are existing lists, so the reference is bound without copying the history.
        // A conversation with no messages uses the shared empty list.
        const QList<Json>& all = stored == messages.cend() ? none : *stored;
        std::vector<const Json*> newest;
        // The clamp bounds just the space set aside, so a negative or huge limit cannot ask for an
        // absurd amount; the page itself follows the limit as sent.
        newest.reserve(size_t(std::clamp<qint64>(limit, 0, 1000)));
        bool more = false;
        for (auto msg = all.crbegin(); msg != all.crend(); ++msg) {
          if (before && seqOf(*msg) >= beforeSeq) continue;
          const auto thread = msg->find("thread_seq");
          if (thread != msg->end() && thread->is_number()) continue;
          // Reached when one more fitting message exists beyond a full page. With messages 1 to 5,
          // where 3 is a thread reply, and a limit of 2, the page takes 5 and 4, skips 3, and 2
          // sets `more`. An exact fit leaves it false.
          if (qint64(newest.size()) >= limit) {
            more = true;
            break;
          }
          newest.push_back(&*msg);
        }
        // Collected newest first; turned round unless the test asks for that order, so 5, 4
        // becomes 4, 5.
        if (!messagesNewestFirst) std::reverse(newest.begin(), newest.end());
        // The last seq comes from the whole stored list, thread replies included, so it can be
        // higher than any seq on the page.
        Json answer{{"results", Json::array()},
                    {"has_more", more},
                    {"conversation_last_seq", all.isEmpty() ? 0 : seqOf(all.last())}};
        Json& results = answer["results"];
        results.get_ref<Json::array_t&>().reserve(newest.size());
        for (const Json* msg : newest) results.push_back(*msg);
        return ok(answer);
      }
      if (m == "POST") {
        Json body = r.json();
        Json message{
            {"sender", me},
            {"kind", body.value("kind", Json("text"))},
            {"body", body.value("body", Json(""))},
            {"client_msg_id", body.value("client_msg_id", Json(nullptr))},
            {"created_at", stampSendsNow
                               ? toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))
                               : std::string("2025-03-05T10:00:00.000Z")}};
        // Options are rebuilt with ids from 1 in the order sent and no votes: two options become 1
        // and 2. The vote route later finds them by these ids.
        if (body.contains("poll")) {
          Json poll = body["poll"];
          Json options = Json::array();
          qint64 optionId = 1;
          for (const auto& o : poll["options"])
            options.push_back(
                Json{{"id", optionId++}, {"text", o.value("text", Json(""))}, {"votes", 0}});
          poll["options"] = options;
          poll["total_voters"] = 0;
          poll["my_votes"] = Json::array();
          message["poll"] = poll;
        }
        if (body.contains("attachment_ids")) {
          Json attachments = Json::array();
          // Ids that were not announced through the attachments route are left out without an
          // error.
          for (const auto& attachmentId : body["attachment_ids"]) {
            const QString key = QString::fromStdString(attachmentId.get<std::string>());
            if (announcedAttachments.contains(key))
              attachments.push_back(announcedAttachments.value(key));
          }
          message["attachments"] = attachments;
        }
        if (body.contains("subject")) message["subject"] = body["subject"];
        // With a numeric value here, addMessage treats the message as a reply and updates the
        // post's summary.
        if (body.contains("thread_seq")) message["thread_seq"] = body["thread_seq"];
        if (body.contains("reply_to_seq")) message["reply_to_seq"] = body["reply_to_seq"];
        // As the service does, the members named by "<@sso>" tokens come back with the message.
        static const QRegularExpression token(QStringLiteral("<@([^>\\s]+)>"));
        const QString text = QString::fromStdString(message["body"].get<std::string>());
        // For "hi <@u7>" the captured part is "u7". It is added just if a member of this
        // conversation has that sso id, and "mentioned_users" exists only once one was found.
        for (auto it = token.globalMatch(text); it.hasNext();) {
          const std::string sso = toStd(it.next().captured(1));
          for (const Json& member : members.value(id))
            if (member.value("user", Json::object()).value("sso_id", "") == sso)
              message["mentioned_users"][sso] = member["user"];
        }
        // The sender's answer and the event carry the same stored message, so a client can match
        // the two by id, seq or "client_msg_id".
        const Json stored = addMessage(id, message);
        announce(id, QStringLiteral("message.new"), stored);
        return ok(stored);
      }
    }
    if (sub == QLatin1String("threads") && m == "GET") {
      const qint64 root = at(4).toLongLong();
      Json post = nullptr;
      QList<Json> replies;
      const bool before = r.hasQuery("before_seq");
      const qint64 beforeSeq = r.queryValue("before_seq").toLongLong();
      // One pass finds both the post, by its seq, and the replies that name it. "before_seq"
      // limits the replies and not the post.
      for (const auto& msg : messages.value(id)) {
        if (seqOf(msg) == root) post = msg;
        auto t = msg.find("thread_seq");
        if (t != msg.end() && t->is_number() && t->get<qint64>() == root &&
            (!before || seqOf(msg) < beforeSeq))
          replies << msg;
      }
      if (post.is_null()) return notFound();
      const qint64 limit = r.hasQuery("limit") ? r.queryValue("limit").toLongLong() : 50;
      // Keeps the newest replies in ascending order: of 7 with a limit of 5, the first 2 are
      // dropped and "has_more" is true. With fewer replies than the limit the start is held at 0.
      const QList<Json> newest = replies.mid(std::max<qsizetype>(0, replies.size() - limit));
      Json results = Json::array();
      for (const auto& msg : newest) results.push_back(msg);
      return ok(
          Json{{"post", post}, {"results", results}, {"has_more", replies.size() > newest.size()}});
    }
    if (sub == QLatin1String("pins") && m == "GET") {
      Json results = Json::array();
      // A message counts as pinned when the field is there and is neither null nor false, the
      // latter being what unpinning leaves.
      for (const auto& msg : messages.value(id))
        if (msg.contains("pinned") && !msg["pinned"].is_null() && msg["pinned"] != Json(false))
          results.push_back(msg);
      return ok(Json{{"results", results}});
    }
    if (sub == QLatin1String("shared") && m == "GET") {
      // Lists set up by the test take precedence and are chosen by tab. Without them the items are
      // drawn from the attachments of the stored messages, one item per attachment, whatever the
      // tab.
      if (sharedItems.contains(id)) {
        Json answer = page(sharedItems.value(id).value(r.queryValue("tab")),
                           r.queryValue("limit").toLongLong());
        if (answer["next_cursor"].is_null()) answer["next_cursor"] = "";
        return ok(answer);
      }
      QList<Json> items;
      for (const auto& msg : messages.value(id))
        if (msg.contains("attachments") && msg["attachments"].is_array())
          for (const auto& a : msg["attachments"])
            items << Json{{"message_id", msg["id"]},
                          {"seq", msg["seq"]},
                          {"sender", msg.value("sender", Json(nullptr))},
                          {"attachment", a}};
      return ok(page(items, r.queryValue("limit").toLongLong()));
    }
    return notFound();
  }

  if (area == QLatin1String("messages")) {
    QString conversationId;
    // Looked up before the action is examined, so an unknown message is a 404 for every path in
    // this area.
    Json* message = storedMessage(at(2), &conversationId);
    if (!message) return notFound();
    const QString sub = at(3);
    if (n == 3 && m == "PATCH") {
      applyEdit(*message, conversationId, QString::fromStdString(r.json().value("body", "")));
      return ok(*message);
    }
    if (n == 3 && m == "DELETE") {
      applyDelete(*message, conversationId);
      return ok();
    }
    if (sub == QLatin1String("pin")) {
      // PUT pins and any other method unpins; reactions follow the same rule for adding and
      // removing.
      applyPin(me, *message, conversationId, m == "PUT");
      return ok();
    }
    if (sub == QLatin1String("forward")) return ok();
    if (sub == QLatin1String("reactions")) {
      applyReaction(me, *message, conversationId, at(4), m == "PUT");
      return ok();
    }
    if (sub == QLatin1String("poll")) {
      if (!message->contains("poll")) return notFound();
      Json& poll = (*message)["poll"];
      // Polls placed in the state by a test may lack these fields. They are filled in first
      // because the arithmetic below needs numbers and arrays.
      if (!poll.contains("my_votes") || !poll["my_votes"].is_array())
        poll["my_votes"] = Json::array();
      if (!poll.contains("total_voters") || !poll["total_voters"].is_number())
        poll["total_voters"] = 0;
      if (!poll.contains("options") || !poll["options"].is_array()) poll["options"] = Json::array();
      for (auto& o : poll["options"])
        if (!o.contains("votes") || !o["votes"].is_number()) o["votes"] = 0;
      if (at(4) == QLatin1String("vote")) {
        const Json chosen = r.json().value("options", Json::array());
        for (auto& o : poll["options"]) {
          // The new choice replaces the old one. Going from option 1 to option 2 takes a vote from
          // 1 and gives one to 2; sending the same choice again changes no count.
          const bool had = std::find(poll["my_votes"].begin(), poll["my_votes"].end(), o["id"]) !=
                           poll["my_votes"].end();
          const bool has = std::find(chosen.begin(), chosen.end(), o["id"]) != chosen.end();
          o["votes"] = o["votes"].get<qint64>() + (has ? 1 : 0) - (had ? 1 : 0);
          // The member is listed among an option's voters while the vote stands.
          if (!o.contains("voters") || !o["voters"].is_array()) o["voters"] = Json::array();
          Json& voters = o["voters"];
          // The member is taken out before being added again, so a repeated vote does not list
          // them twice.
          voters.erase(std::remove_if(voters.begin(), voters.end(),
                                      [&](const Json& v) {
                                        return v.value("sso_id", Json("")) == me["sso_id"];
                                      }),
                       voters.end());
          if (has) voters.push_back(me);
        }
        // Must run before "my_votes" is overwritten: an empty old choice is what marks a first
        // vote. Changing a choice does not count the voter again.
        if (poll["my_votes"].empty() && !chosen.empty())
          poll["total_voters"] = poll["total_voters"].get<qint64>() + 1;
        poll["my_votes"] = chosen;
      } else {
        poll["closed_at"] = "2025-03-05T12:00:00.000Z";
      }
      announce(conversationId, QStringLiteral("message.poll"),
               Json{{"conversation_id", toStd(conversationId)},
                    {"message_id", (*message)["id"]},
                    {"poll", poll}});
      return ok(Json{{"poll", poll}});
    }
    return notFound();
  }

  if (area == QLatin1String("attachments")) {
    if (n == 2 && m == "POST") {
      const QString id = QStringLiteral("a%1").arg(nextId_++);
      const QString url =
          (uploadBase.isEmpty() ? baseUrl() + QStringLiteral("upload/") : uploadBase) + id;
      // Kept as the service keeps it, so a post naming it carries it back.
      const Json announced = r.json();
      Json attachment{{"id", toStd(id)},
                      {"filename", announced.value("filename", Json(""))},
                      {"content_type", announced.value("content_type", Json(""))},
                      {"size", announced.value("size", Json(0))},
                      {"url", toStd(baseUrl() + QStringLiteral("files/") + id)},
                      {"status", "ready"}};
      if (announced.contains("kind")) attachment["kind"] = announced["kind"];
      if (announced.contains("duration_ms")) attachment["duration_ms"] = announced["duration_ms"];
      announcedAttachments.insert(id, attachment);
      return ok(Json{{"attachment_id", toStd(id)},
                     {"upload_url", toStd(url)},
                     {"object_key", toStd("uploads/" + id)},
                     {"expires_in", 900}});
    }
    if (n == 4 && at(3) == QLatin1String("confirm") && m == "POST") {
      // Confirming is just noted for the test; neither the id nor the upload is checked.
      confirmedAttachments << at(2);
      return ok();
    }
    return notFound();
  }

  if (area == QLatin1String("me")) {
    const QString sub = at(2);
    if (sub == QLatin1String("status")) {
      if (m == "GET") return ok(Json{{"status", myStatus}});
      if (m == "PUT") myStatus = r.json();
      if (m == "DELETE") myStatus = nullptr;
      // Both setting and clearing are announced on the member's own channel, clearing with a null
      // status.
      if (m == "PUT" || m == "DELETE")
        announceToMe(QStringLiteral("user.status"),
                     Json{{"sso_id", me.value("sso_id", Json(""))}, {"status", myStatus}});
      return ok();
    }
    if (sub == QLatin1String("activity")) return ok();
    if (sub == QLatin1String("preferences")) {
      if (m == "PATCH") {
        const Json changes = r.json();
        // Merges by top-level key: keys not sent keep their value, while a nested object is
        // replaced as a whole.
        for (const auto& [k, v] : changes.items()) preferences[k] = v;
      }
      return ok(preferences);
    }
    return notFound();
  }

  if (area == QLatin1String("meetings")) {
    if (n == 2 && m == "GET") {
      // "unread" keeps the meetings whose chats hold unread messages, as the service does.
      const bool unreadOnly = r.queryValue(QStringLiteral("unread")) == QLatin1String("true");
      Json all = Json::array();
      for (const auto& x : meetings)
        if (!unreadOnly || x.value("unread_count", 0) > 0) all.push_back(x);
      return ok(all);
    }
    if (n == 2 && m == "POST") {
      // Kept mutable because operator[] is used for the fields below; a field the request left out
      // then becomes null in the meeting.
      Json body = r.json();
      Json meeting{{"id", toStd(QStringLiteral("mt%1").arg(nextId_++))},
                   {"code", "abc-defg"},
                   {"title", body["title"]},
                   {"starts_at", body["starts_at"]},
                   {"duration_minutes", body["duration_minutes"]},
                   {"repeat", body.value("repeat", Json("none"))},
                   {"reminder_minutes", body.value("reminder_minutes", Json(nullptr))},
                   {"conversation_id", body["conversation_id"]},
                   {"source", body["source"]}};
      meetings.append(meeting);
      return ok(meeting);
    }
    if (n == 5 && at(2) == QLatin1String("by-code") && at(4) == QLatin1String("enter") &&
        m == "POST") {
      for (const auto& x : meetings)
        if (text(x, "code") == at(3)) return ok(x);
      return notFound();
    }
    for (const auto& x : meetings)
      if (text(x, "id") == at(2)) {
        if (n == 3 && m == "GET") return ok(x);
        // The reply is accepted with an empty body and is not recorded in the meeting.
        if (n == 4 && at(3) == QLatin1String("rsvp") && m == "POST")
          return StubResponse::text(QString());
      }
    return notFound();
  }
  return notFound();
}
