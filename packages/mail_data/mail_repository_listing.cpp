// Reading mail: a folder's page in one request (the query, its messages, their threads' sizes and
// senders) with the previews of HTML-only mail read from their bodies, the scheduled messages'
// page from the pending submissions, and a whole thread or message with its inline pictures
// fetched into its HTML.
#include "mail_data/mail_guard.h"
#include "mail_data/mail_jmap_json.h"
#include "mail_data/mail_repository_impl.h"

#include <algorithm>

using mail_guard::errorKind;
using mail_guard::guarded;
using mail_guard::logMail;
using mail_jmap::at;
using mail_jmap::bodyProperties;
using mail_jmap::call;
using mail_jmap::count;
using mail_jmap::inFolder;
using mail_jmap::listProperties;
using mail_jmap::objectsIn;
using mail_jmap::parseSendAt;
using mail_jmap::ref;
using mail_jmap::reply;
using mail_jmap::sizesOf;
using mail_jmap::text;
using mail_jmap::threadSizesCall;
using mail_jmap::wholeEmailGet;

namespace {
constexpr qint64 kPageSize = 30;
// Compared with the size the server states, before any download. Base64 adds a third, so the
// largest picture becomes about 4 MiB of HTML.
constexpr qint64 kMaxPictureBytes = 3145728;
// Enough of an HTML body to pass its head and styles and reach the first words.
constexpr qint64 kPreviewBodyBytes = 65536;

}  // namespace

QCoro::Task<Either<MailMessagesPage>> MailRepositoryImpl::getMessages(MailFilter filter,
                                                                      QString folderId,
                                                                      qint64 position,
                                                                      QString search) {
  return guarded("getMessages", listFolder(filter, folderId, position, search));
}

// One request brings the page and its thread data; the rows are then built in the query's order. A
// further request is made only when the page holds mail that needs a preview from its HTML.
QCoro::Task<MailMessagesPage> MailRepositoryImpl::listFolder(MailFilter filter, QString folderId,
                                                             qint64 position, QString search) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  // No mailbox stands behind this id, so the page comes from the submissions, by position alone.
  if (folderId == QLatin1String("scheduled"))
    co_return co_await scheduled(session.accountId, position);

  Json conditions = Json::array({inFolder(folderId)});
  // The name hides mail_jmap's text() inside this function, hence the ::text calls below.
  const QString text = search.trimmed();
  if (!text.isEmpty()) conditions.push_back(Json{{"text", toStd(text)}});
  if (filter.unread) conditions.push_back(Json{{"notKeyword", "$seen"}});
  if (filter.withAttachments) conditions.push_back(Json{{"hasAttachment", true}});
  if (filter.starred) conditions.push_back(Json{{"hasKeyword", "$flagged"}});
  // With nothing but the folder its condition goes out bare. A search together with the unread
  // filter makes three conditions under one AND, and a message must meet them all.
  Json queryFilter = conditions.size() == 1 ? conditions[0]
                                            : Json{{"operator", "AND"}, {"conditions", conditions}};

  // q picks the page, g loads its messages, t their threads, and f the senders of all messages in
  // those threads. g must follow q and f must follow t, as references reach back only. With
  // collapseThreads each thread gives one id, so a page of 30 is 30 conversations and position
  // counts conversations too.
  Json calls = Json::array(
      {call("Email/query",
            Json{{"accountId", account},
                 {"filter", std::move(queryFilter)},
                 {"sort", Json::array({Json{{"property", "receivedAt"}, {"isAscending", false}}})},
                 {"collapseThreads", true},
                 {"position", position},
                 {"limit", kPageSize}},
            "q"),
       call("Email/get",
            Json{{"accountId", account},
                 {"#ids", ref("q", "Email/query", "/ids")},
                 {"properties", listProperties()},
                 {"bodyProperties", bodyProperties()}},
            "g"),
       threadSizesCall(session.accountId),
       call("Email/get",
            Json{{"accountId", account},
                 {"#ids", ref("t", "Thread/get", "/list/*/emailIds")},
                 {"properties", Json::array({"threadId", "from", "receivedAt"})}},
            "f")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));

  MailBuildOptions options;
  options.preferredFolderId = folderId;
  options.threadSizes = sizesOf(reply(answer, "t"));

  QHash<QString, QList<Json>> byThread;
  QStringList threadOrder;
  for (const auto& m : objectsIn(at(reply(answer, "f"), "list"))) {
    const QString thread = ::text(at(m, "threadId"));
    if (!byThread.contains(thread)) threadOrder << thread;
    byThread[thread] << m;
  }
  for (const auto& thread : threadOrder) {
    QList<Json>& group = byThread[thread];
    // JMAP writes receivedAt in UTC in one fixed form, so comparing the text compares the times.
    // Oldest first puts whoever began the thread at the front of senders.
    std::stable_sort(group.begin(), group.end(), [](const Json& a, const Json& b) {
      return ::text(at(a, "receivedAt")) < ::text(at(b, "receivedAt"));
    });
    QList<MailAddressEntity> senders;
    QSet<QString> seen;
    for (const auto& m : group) {
      for (const auto& a : mailAddressesFrom(at(m, "from"))) {
        // Addresses that differ only in case count as one sender. If A writes, then B, then A
        // again, the list is A, B, with A spelled as the first time.
        const QString key = a.email.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        senders << a;
      }
    }
    options.senders.insert(thread, senders);
  }

  QHash<QString, Json> byId;
  const QList<Json> listed = objectsIn(at(reply(answer, "g"), "list"));
  // JMAP does not promise the messages of a get in the order of the ids, so they are looked up by
  // id and the rows follow the query.
  for (const auto& m : listed) byId.insert(::text(at(m, "id")), m);
  QHash<QString, QString> previews;
  try {
    previews = co_await htmlPreviews(account, listed);
  } catch (...) {
    // The server's previews stay: a row shows less, the page still shows.
  }
  MailMessagesPage out;
  const Json& ids = at(reply(answer, "q"), "ids");
  if (ids.is_array()) {
    // Counts the ids the query returned, not the rows built: with 30 ids of which 2 have no
    // message, queried is 30 and messages holds 28. A next position reckoned from the rows would
    // be 2 short.
    out.queried = qint64(ids.size());
    for (const auto& id : ids) {
      const auto it = byId.constFind(::text(id));
      if (it == byId.cend()) continue;
      out.messages << mailMessageFrom(*it, options, folderIndex_);
      // Rows without an entry in previews keep the text mailMessageFrom gave them.
      if (const auto p = previews.constFind(out.messages.last().id); p != previews.cend())
        out.messages.last().previewText = *p;
    }
  }
  co_return out;
}

QCoro::Task<QHash<QString, QString>> MailRepositoryImpl::htmlPreviews(std::string account,
                                                                      QList<Json> emails) {
  // Gathers just the messages whose text is HTML, and with none of them no request is made. Errors
  // are left to listFolder, which catches them and keeps its rows.
  Json ids = Json::array();
  for (const auto& m : emails)
    if (mailTextIsHtml(m)) ids.push_back(at(m, "id"));
  if (ids.empty()) co_return {};
  // The server cuts each body value at maxBodyValueBytes. With one body value per message, a page
  // of 30 stays just under 2 MB of text, 30 times 65536 bytes.
  Json calls = Json::array({call("Email/get",
                                 Json{{"accountId", account},
                                      {"ids", std::move(ids)},
                                      {"properties", Json::array({"id", "textBody", "bodyValues"})},
                                      {"bodyProperties", bodyProperties()},
                                      {"fetchTextBodyValues", true},
                                      {"maxBodyValueBytes", kPreviewBodyBytes}},
                                 "p")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  QHash<QString, QString> out;
  for (const auto& m : objectsIn(at(reply(answer, "p"), "list")))
    out.insert(text(at(m, "id")), mailPreviewFromBody(m));
  co_return out;
}

QCoro::Task<MailMessagesPage> MailRepositoryImpl::scheduled(QString accountId, qint64 position) {
  const std::string account = toStd(accountId);
  // q finds the pending submissions, soonest first, s their message ids and send times, g the
  // messages. A submission only points at its message, hence the step through s.
  Json calls = Json::array(
      {call("EmailSubmission/query",
            Json{{"accountId", account},
                 {"filter", {{"undoStatus", "pending"}}},
                 {"sort", Json::array({Json{{"property", "sendAt"}, {"isAscending", true}}})},
                 {"position", position},
                 {"limit", kPageSize}},
            "q"),
       call("EmailSubmission/get",
            Json{{"accountId", account},
                 {"#ids", ref("q", "EmailSubmission/query", "/ids")},
                 {"properties", Json::array({"emailId", "sendAt"})}},
            "s"),
       call("Email/get",
            Json{{"accountId", account},
                 {"#ids", ref("s", "EmailSubmission/get", "/list/*/emailId")},
                 {"properties", listProperties()},
                 {"bodyProperties", bodyProperties()}},
            "g")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  // The send time belongs to the submission and not to the message, so it is kept by message id
  // until the messages are built.
  QHash<QString, QDateTime> sendAt;
  for (const auto& s : objectsIn(at(reply(answer, "s"), "list")))
    sendAt.insert(text(at(s, "emailId")), parseSendAt(at(s, "sendAt")));
  MailMessagesPage out;
  const Json& ids = at(reply(answer, "q"), "ids");
  out.queried = ids.is_array() ? qint64(ids.size()) : 0;
  for (const auto& m : objectsIn(at(reply(answer, "g"), "list"))) {
    // Made anew for each message: options kept across the loop would carry one message's send time
    // over to a next one that has none. For an unknown id value() gives an invalid QDateTime, and
    // no date is set.
    MailBuildOptions options;
    options.preferredFolderId = QStringLiteral("scheduled");
    const QDateTime when = sendAt.value(text(at(m, "id")));
    if (when.isValid()) options.date = when;
    out.messages << mailMessageFrom(m, options, folderIndex_);
  }
  co_return out;
}

QCoro::Task<Either<QList<MailMessageEntity>>> MailRepositoryImpl::getThread(QString threadId) {
  return guarded("getThread", readThread(threadId));
}

QCoro::Task<QList<MailMessageEntity>> MailRepositoryImpl::readThread(QString threadId) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  Json calls =
      Json::array({call("Thread/get",
                        Json{{"accountId", account}, {"ids", Json::array({toStd(threadId)})}}, "t"),
                   wholeEmailGet(account, "#ids", ref("t", "Thread/get", "/list/*/emailIds"))});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  const QList<Json> threads = objectsIn(at(reply(answer, "t"), "list"));
  // The thread's own id list sets the order of the messages; JMAP sorts it by receivedAt, oldest
  // first. An unknown thread leaves it empty and gives an empty result, not a failure as in
  // readMessage.
  QStringList ids;
  if (!threads.isEmpty()) {
    const Json& emailIds = at(threads.first(), "emailIds");
    if (emailIds.is_array())
      for (const auto& id : emailIds) ids << text(id);
  }
  QHash<QString, Json> byId;
  for (const auto& m : objectsIn(at(reply(answer, "g"), "list"))) byId.insert(text(at(m, "id")), m);
  MailBuildOptions options;
  options.whole = true;
  // Counts the thread's ids, also one whose message did not come back.
  options.threadSizes.insert(threadId, ids.size());
  QList<MailMessageEntity> messages;
  QList<Json> kept;
  for (const auto& id : ids) {
    const auto it = byId.constFind(id);
    if (it == byId.cend()) continue;
    // kept and messages must grow together, as inlinePictures pairs them by index. An entry in
    // just one of them would match later messages with the wrong parts.
    kept << *it;
    messages << mailMessageFrom(*it, options, folderIndex_);
  }
  co_return co_await inlinePictures(std::move(messages), std::move(kept));
}

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::getMessage(QString id) {
  return guarded("getMessage", readMessage(id));
}

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::readMessage(QString id) {
  const JmapSession session = co_await jmap_->session();
  Json calls =
      Json::array({wholeEmailGet(toStd(session.accountId), "ids", Json::array({toStd(id)}))});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  const QList<Json> list = objectsIn(at(reply(answer, "g"), "list"));
  if (list.isEmpty()) co_return left(OtherFailure(QStringLiteral("Message not found")));
  MailBuildOptions options;
  options.whole = true;
  // The message and its object stand at the same index, as inlinePictures expects. It returns as
  // many messages as it was given, so first() below has an element.
  QList<MailMessageEntity> built{mailMessageFrom(list.first(), options, folderIndex_)};
  QList<Json> objects{list.first()};
  const QList<MailMessageEntity> withPictures =
      co_await inlinePictures(std::move(built), std::move(objects));
  co_return withPictures.first();
}

// Works on its own copies, which the coroutine holds across the downloads, and returns the
// messages in the same number and order.
QCoro::Task<QList<MailMessageEntity>> MailRepositoryImpl::inlinePictures(
    QList<MailMessageEntity> messages, QList<Json> objects) {
  for (qsizetype i = 0; i < messages.size() && i < objects.size(); ++i) {
    // Without a cid: reference there is nothing to fill in, so the message is passed on as it is,
    // with no download.
    if (!messages[i].html || !messages[i].html->contains(QLatin1String("cid:"))) continue;
    QString html = *messages[i].html;
    QList<Json> candidates;
    // An inline picture can be listed in either place. A part needs a cid to be matched with the
    // HTML and a blobId to be fetched by.
    for (const char* list : {"htmlBody", "attachments"})
      for (const auto& part : objectsIn(at(objects[i], list)))
        if (at(part, "cid").is_string() && at(part, "blobId").is_string()) candidates << part;
    QSet<QString> tried;  // a part listed twice is fetched once, also when that failed
    for (const auto& part : candidates) {
      QString reference = text(at(part, "cid"));
      // A Content-ID is written in angle brackets, but the HTML names it without them. With the
      // brackets off, logo matches cid:logo.
      if (reference.startsWith(QLatin1Char('<'))) reference.remove(0, 1);
      if (reference.endsWith(QLatin1Char('>'))) reference.chop(1);
      // A part the HTML does not name is an ordinary attachment here and is not downloaded.
      if (!htmlNamesCid(html, reference) || tried.contains(reference)) continue;
      // Stands before the entry in tried, so a part passed over for its size does not bar a
      // smaller one with the same cid.
      if (count(at(part, "size")) > kMaxPictureBytes) continue;
      tried.insert(reference);
      try {
        const QString type =
            at(part, "type").is_string() ? text(at(part, "type")) : QStringLiteral("image/png");
        // Only a picture's type goes into the data address: anything else could make the reader
        // run or fetch what the mail carried.
        if (!isEmbeddablePictureType(type)) continue;
        // Reached only with an accepted type, so a refused one costs no download.
        const QString name = at(part, "name").is_string() ? text(at(part, "name")) : reference;
        const QByteArray bytes = co_await jmap_->download(text(at(part, "blobId")), name, type);
        // Each replacement works on the result of the last, so several pictures gather in one
        // html. For a PNG the reference becomes data:image/png;base64, followed by the encoded
        // bytes.
        html = withCidReplaced(std::move(html), reference,
                               QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                                   QString::fromLatin1(bytes.toBase64()));
      } catch (...) {
        // A picture that fails keeps its cid: reference, and the loop goes on with the next part.
        logMail(QStringLiteral("an inline picture could not be fetched: ") +
                errorKind(std::current_exception()));
      }
    }
    messages[i] = messages[i].copyWith(html);
  }
  co_return messages;
}
