#include "mail_data/mail_repository_impl.h"

#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"
#include "mail_data/mail_folder_kinds.h"
#include "mail_data/mail_guard.h"
#include "mail_data/mail_jmap_json.h"

#include <algorithm>

using mail_guard::accessFailure;
using mail_guard::errorKind;
using mail_guard::guarded;
using mail_guard::guardedDone;
using mail_guard::logMail;
using mail_jmap::addressJson;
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
constexpr qint64 kMaxPictureBytes = 3145728;
// Enough of an HTML body to pass its head and styles and reach the first words.
constexpr qint64 kPreviewBodyBytes = 65536;
const char* const kMetadata = "urn:ietf:params:jmap:metadata";

}  // namespace

// ---- mailbox, folders and tags ----

MailFolderKind MailRepositoryImpl::kindOfMailbox(const Json& mailbox, const QList<Json>& all) {
  return mailboxKind(mailbox, all);
}

quint32 MailRepositoryImpl::tagColor(const Json& value, qsizetype position) {
  return mailTagColor(value, position);
}

QList<MailTagEntity> MailRepositoryImpl::tagsFromMetadata(const Json& metadata) {
  return mailTagsFromMetadata(metadata);
}

QCoro::Task<QList<Json>> MailRepositoryImpl::withArchive(QString account, QList<Json> mailboxes) {
  try {
    Json create{{"archive", {{"name", "Archive"}, {"role", "archive"}, {"parentId", nullptr}}}};
    Json calls = Json::array({call(
        "Mailbox/set", Json{{"accountId", toStd(account)}, {"create", std::move(create)}}, "c")});
    const JmapResponses answer = co_await jmap_->call(std::move(calls));
    const Json& created = at(at(reply(answer, "c"), "created"), "archive");
    if (created.is_object()) {
      mailboxes << Json{{"id", at(created, "id")},
                        {"name", "Archive"},
                        {"role", "archive"},
                        {"totalEmails", 0},
                        {"unreadEmails", 0}};
    }
  } catch (...) {
    logMail(QStringLiteral("an Archive could not be made: ") + errorKind(std::current_exception()));
  }
  co_return mailboxes;
}

QCoro::Task<qint64> MailRepositoryImpl::scheduledCount(QString account) {
  try {
    Json calls = Json::array({call("EmailSubmission/query",
                                   Json{{"accountId", toStd(account)},
                                        {"filter", {{"undoStatus", "pending"}}},
                                        {"limit", 0},
                                        {"calculateTotal", true}},
                                   "q")});
    const JmapResponses answer = co_await jmap_->call(std::move(calls));
    co_return count(at(reply(answer, "q"), "total"));
  } catch (...) {
    logMail(QStringLiteral("the scheduled messages could not be counted: ") +
            errorKind(std::current_exception()));
  }
  co_return 0;
}

QCoro::Task<QList<MailTagEntity>> MailRepositoryImpl::tags(QString account, QString inboxId) {
  try {
    Json calls = Json::array({call("Mailbox/get",
                                   Json{{"accountId", toStd(account)},
                                        {"ids", Json::array({toStd(inboxId)})},
                                        {"properties", Json::array({"metadata"})}},
                                   "t")});
    QStringList capabilities{QString::fromLatin1(kMetadata)};
    const JmapResponses answer = co_await jmap_->call(std::move(calls), std::move(capabilities));
    const QList<Json> list = objectsIn(at(reply(answer, "t"), "list"));
    if (list.isEmpty()) co_return QList<MailTagEntity>{};
    co_return tagsFromMetadata(at(list.first(), "metadata"));
  } catch (...) {
    logMail(QStringLiteral("the tags could not be read: ") + errorKind(std::current_exception()));
  }
  co_return QList<MailTagEntity>{};
}

MailRepositoryImpl::MailRepositoryImpl(std::shared_ptr<MailCoreSource> core,
                                       std::shared_ptr<JmapClient> jmap)
    : core_(std::move(core)),
      jmap_(std::move(jmap)),
      memberEnd_(MemberLifetime::instance().add(QStringLiteral("mailbox"), [this](MemberEnd) {
        ownMailbox_.reset();
        folderIndex_.clear();
        draftsId_.reset();
        sentId_.reset();
      })) {}

QCoro::Task<Either<MailboxEntity>> MailRepositoryImpl::getMailbox() {
  return guarded("getMailbox", readMailbox());
}

QCoro::Task<Either<MailboxEntity>> MailRepositoryImpl::readMailbox() {
  const QList<OwnMailboxDto> own = co_await core_->ownMailboxes();
  if (own.isEmpty()) co_return left(accessFailure(MailAccessError::noMailbox));
  const OwnMailboxDto& mailbox = own.first();
  if (mailbox.status == QLatin1String("suspended"))
    co_return left(accessFailure(MailAccessError::mailboxSuspended));
  if (mailbox.status != QLatin1String("active"))
    co_return left(accessFailure(MailAccessError::noMailbox));
  if (!ownMailbox_ || ownMailbox_->address != mailbox.address) {
    jmap_->setMailboxAddress(mailbox.address);
    jmap_->reset();
  }
  ownMailbox_ = mailbox;

  const JmapSession session = co_await jmap_->session();
  const QString account = session.accountId;
  Json calls =
      Json::array({call("Mailbox/get", Json{{"accountId", toStd(account)}, {"ids", nullptr}}, "m"),
                   call("Email/query",
                        Json{{"accountId", toStd(account)},
                             {"filter", {{"hasKeyword", "$flagged"}}},
                             {"limit", 0},
                             {"calculateTotal", true}},
                        "s")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  QList<Json> boxes = objectsIn(at(reply(answer, "m"), "list"));
  const qint64 starredCount = count(at(reply(answer, "s"), "total"));

  const bool hasArchive = std::any_of(boxes.cbegin(), boxes.cend(), [&boxes](const Json& b) {
    return kindOfMailbox(b, boxes) == MailFolderKind::archive;
  });
  if (!hasArchive) boxes = co_await withArchive(account, boxes);

  QMap<MailFolderKind, MailFolderEntity> kindSlots;
  struct Own {
    MailFolderEntity folder;
    qint64 sortOrder;
  };
  QList<Own> ownFolders;
  std::optional<QString> inboxId;
  for (const auto& box : boxes) {
    const Json& idValue = at(box, "id");
    if (!idValue.is_string()) throw JsonTypeError("a mailbox without a text id");
    MailFolderEntity folder;
    folder.id = text(idValue);
    folder.kind = kindOfMailbox(box, boxes);
    folder.unreadEmails = count(at(box, "unreadEmails"));
    folder.totalEmails = count(at(box, "totalEmails"));
    if (folder.kind == MailFolderKind::custom) {
      folder.name = text(at(box, "name"));
      ownFolders << Own{folder, count(at(box, "sortOrder"))};
      continue;
    }
    folder.name = mailFolderKindName(folder.kind);
    if (!kindSlots.contains(folder.kind)) kindSlots.insert(folder.kind, folder);
    if (folder.kind == MailFolderKind::inbox) inboxId = folder.id;
  }
  // Drafts and Sent are the folders shown in their kindSlots, so sent mail files where the member
  // sees it.
  if (kindSlots.contains(MailFolderKind::drafts)) draftsId_ = kindSlots[MailFolderKind::drafts].id;
  if (kindSlots.contains(MailFolderKind::sent)) sentId_ = kindSlots[MailFolderKind::sent].id;
  kindSlots.insert(MailFolderKind::starred,
                   MailFolderEntity{QStringLiteral("starred"), QStringLiteral("Starred"),
                                    MailFolderKind::starred, 0, starredCount});
  if (!kindSlots.contains(MailFolderKind::scheduled)) {
    const qint64 scheduled = co_await scheduledCount(account);
    kindSlots.insert(MailFolderKind::scheduled,
                     MailFolderEntity{QStringLiteral("scheduled"), QStringLiteral("Scheduled"),
                                      MailFolderKind::scheduled, 0, scheduled});
  }
  std::stable_sort(ownFolders.begin(), ownFolders.end(), [](const Own& a, const Own& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.folder.name < b.folder.name;  // UTF-16 code order: upper case first
  });

  MailboxEntity result;
  result.address = MailAddressEntity{mailbox.address, mailbox.displayName};
  for (auto it = kindSlots.cbegin(); it != kindSlots.cend(); ++it) result.folders << it.value();
  for (const auto& o : ownFolders) result.folders << o.folder;
  folderIndex_.clear();
  for (const auto& f : result.folders) folderIndex_.insert(f.id, f);
  if (inboxId) result.tags = co_await tags(account, *inboxId);
  co_return result;
}

// ---- lists, threads and single messages ----

QCoro::Task<Either<MailMessagesPage>> MailRepositoryImpl::getMessages(MailFilter filter,
                                                                      QString folderId,
                                                                      qint64 position,
                                                                      QString search) {
  return guarded("getMessages", listFolder(filter, folderId, position, search));
}

QCoro::Task<MailMessagesPage> MailRepositoryImpl::listFolder(MailFilter filter, QString folderId,
                                                             qint64 position, QString search) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  if (folderId == QLatin1String("scheduled"))
    co_return co_await scheduled(session.accountId, position);

  Json conditions = Json::array({inFolder(folderId)});
  const QString text = search.trimmed();
  if (!text.isEmpty()) conditions.push_back(Json{{"text", toStd(text)}});
  if (filter.unread) conditions.push_back(Json{{"notKeyword", "$seen"}});
  if (filter.withAttachments) conditions.push_back(Json{{"hasAttachment", true}});
  if (filter.starred) conditions.push_back(Json{{"hasKeyword", "$flagged"}});
  Json queryFilter = conditions.size() == 1 ? conditions[0]
                                            : Json{{"operator", "AND"}, {"conditions", conditions}};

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
    std::stable_sort(group.begin(), group.end(), [](const Json& a, const Json& b) {
      return ::text(at(a, "receivedAt")) < ::text(at(b, "receivedAt"));
    });
    QList<MailAddressEntity> senders;
    QSet<QString> seen;
    for (const auto& m : group) {
      for (const auto& a : mailAddressesFrom(at(m, "from"))) {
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
    out.queried = qint64(ids.size());
    for (const auto& id : ids) {
      const auto it = byId.constFind(::text(id));
      if (it == byId.cend()) continue;
      out.messages << mailMessageFrom(*it, options, folderIndex_);
      if (const auto p = previews.constFind(out.messages.last().id); p != previews.cend())
        out.messages.last().previewText = *p;
    }
  }
  co_return out;
}

QCoro::Task<QHash<QString, QString>> MailRepositoryImpl::htmlPreviews(std::string account,
                                                                      QList<Json> emails) {
  Json ids = Json::array();
  for (const auto& m : emails)
    if (mailTextIsHtml(m)) ids.push_back(at(m, "id"));
  if (ids.empty()) co_return {};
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
  QHash<QString, QDateTime> sendAt;
  for (const auto& s : objectsIn(at(reply(answer, "s"), "list")))
    sendAt.insert(text(at(s, "emailId")), parseSendAt(at(s, "sendAt")));
  MailMessagesPage out;
  const Json& ids = at(reply(answer, "q"), "ids");
  out.queried = ids.is_array() ? qint64(ids.size()) : 0;
  for (const auto& m : objectsIn(at(reply(answer, "g"), "list"))) {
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
  options.threadSizes.insert(threadId, ids.size());
  QList<MailMessageEntity> messages;
  QList<Json> kept;
  for (const auto& id : ids) {
    const auto it = byId.constFind(id);
    if (it == byId.cend()) continue;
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
  QList<MailMessageEntity> built{mailMessageFrom(list.first(), options, folderIndex_)};
  QList<Json> objects{list.first()};
  const QList<MailMessageEntity> withPictures =
      co_await inlinePictures(std::move(built), std::move(objects));
  co_return withPictures.first();
}

QCoro::Task<QList<MailMessageEntity>> MailRepositoryImpl::inlinePictures(
    QList<MailMessageEntity> messages, QList<Json> objects) {
  for (qsizetype i = 0; i < messages.size() && i < objects.size(); ++i) {
    if (!messages[i].html || !messages[i].html->contains(QLatin1String("cid:"))) continue;
    QString html = *messages[i].html;
    QList<Json> candidates;
    for (const char* list : {"htmlBody", "attachments"})
      for (const auto& part : objectsIn(at(objects[i], list)))
        if (at(part, "cid").is_string() && at(part, "blobId").is_string()) candidates << part;
    QSet<QString> tried;  // a part listed twice is fetched once, also when that failed
    for (const auto& part : candidates) {
      QString reference = text(at(part, "cid"));
      if (reference.startsWith(QLatin1Char('<'))) reference.remove(0, 1);
      if (reference.endsWith(QLatin1Char('>'))) reference.chop(1);
      const QString needle = QStringLiteral("cid:") + reference;
      if (!html.contains(needle) || tried.contains(reference)) continue;
      if (count(at(part, "size")) > kMaxPictureBytes) continue;
      tried.insert(reference);
      try {
        const QString type =
            at(part, "type").is_string() ? text(at(part, "type")) : QStringLiteral("image/png");
        // Only a picture's type goes into the data address: anything else could make the reader
        // run or fetch what the mail carried.
        if (!isEmbeddablePictureType(type)) continue;
        const QString name = at(part, "name").is_string() ? text(at(part, "name")) : reference;
        const QByteArray bytes = co_await jmap_->download(text(at(part, "blobId")), name, type);
        html.replace(needle, QStringLiteral("data:") + type + QStringLiteral(";base64,") +
                                 QString::fromLatin1(bytes.toBase64()));
      } catch (...) {
        logMail(QStringLiteral("an inline picture could not be fetched: ") +
                errorKind(std::current_exception()));
      }
    }
    messages[i] = messages[i].copyWith(html);
  }
  co_return messages;
}

// ---- changes ----

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::updateMessage(
    QString id, std::optional<QString> folderId, std::optional<bool> isRead,
    std::optional<bool> isStarred) {
  return guarded("updateMessage", change(id, folderId, isRead, isStarred));
}

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::change(QString id,
                                                                  std::optional<QString> folderId,
                                                                  std::optional<bool> isRead,
                                                                  std::optional<bool> isStarred) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  std::optional<QString> target = folderId;
  if (target == QStringLiteral("starred") || target == QStringLiteral("scheduled"))
    target.reset();  // virtual folders hold no messages of their own

  Json patches = Json::object();
  const std::string self = toStd(id);
  if (isStarred) patches[self]["keywords/$flagged"] = *isStarred ? Json(true) : Json(nullptr);

  if (isRead || target) {
    Json calls = Json::array(
        {call("Email/get",
              Json{{"accountId", account},
                   {"ids", Json::array({self})},
                   {"properties", Json::array({"threadId", "mailboxIds"})}},
              "e"),
         call("Thread/get",
              Json{{"accountId", account}, {"#ids", ref("e", "Email/get", "/list/*/threadId")}},
              "t"),
         call("Email/get",
              Json{{"accountId", account},
                   {"#ids", ref("t", "Thread/get", "/list/*/emailIds")},
                   {"properties", Json::array({"mailboxIds", "keywords"})}},
              "g")});
    const JmapResponses lookup = co_await jmap_->call(std::move(calls));
    const QList<Json> found = objectsIn(at(reply(lookup, "e"), "list"));
    if (found.isEmpty()) co_return left(OtherFailure(QStringLiteral("Message not found")));
    QStringList sources;
    for (const auto& [box, on] : at(found.first(), "mailboxIds").items()) {
      const QString b = fromStd(box);
      if (b != target) sources << b;
    }
    QList<Json> members = objectsIn(at(reply(lookup, "g"), "list"));
    if (members.isEmpty()) {
      Json alone = found.first();
      alone["id"] = self;
      members << alone;
    }
    for (const auto& member : members) {
      const QString memberId = text(at(member, "id"));
      QStringList boxes;
      if (at(member, "mailboxIds").is_object())
        for (const auto& [box, on] : at(member, "mailboxIds").items()) boxes << fromStd(box);
      const bool takesPart =
          memberId == id || std::any_of(boxes.cbegin(), boxes.cend(), [&sources](const QString& b) {
            return sources.contains(b);
          });
      if (!takesPart) continue;
      Json& patch = patches[toStd(memberId)];
      if (patch.is_null()) patch = Json::object();
      if (isRead) patch["keywords/$seen"] = *isRead ? Json(true) : Json(nullptr);
      if (target) {
        for (const auto& b : boxes)
          if (sources.contains(b)) patch[toStd(QStringLiteral("mailboxIds/") + b)] = nullptr;
        patch[toStd(QStringLiteral("mailboxIds/") + *target)] = true;
      }
    }
  }

  Json calls = Json::array();
  if (!patches.empty())
    calls.push_back(
        call("Email/set", Json{{"accountId", account}, {"update", std::move(patches)}}, "s"));
  calls.push_back(call("Email/get",
                       Json{{"accountId", account},
                            {"ids", Json::array({self})},
                            {"properties", listProperties()},
                            {"bodyProperties", bodyProperties()}},
                       "g"));
  calls.push_back(threadSizesCall(session.accountId));
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  const Json& refused = at(at(reply(answer, "s"), "notUpdated"), self.c_str());
  if (!refused.is_null()) {
    const QString type =
        at(refused, "type").is_string() ? text(at(refused, "type")) : QStringLiteral("notUpdated");
    throw JmapException(type);
  }
  const QList<Json> list = objectsIn(at(reply(answer, "g"), "list"));
  if (list.isEmpty()) co_return left(OtherFailure(QStringLiteral("Message not found")));
  MailBuildOptions options;
  options.preferredFolderId = folderId;
  options.threadSizes = sizesOf(reply(answer, "t"));
  co_return mailMessageFrom(list.first(), options, folderIndex_);
}

QCoro::Task<Either<void>> MailRepositoryImpl::markFolderRead(QString folderId) {
  return guardedDone("markFolderRead", markRead(folderId));
}

QCoro::Task<void> MailRepositoryImpl::markRead(QString folderId) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  constexpr int kPasses = 20;
  constexpr qint64 kBatch = 500;
  for (int pass = 0; pass < kPasses; ++pass) {
    Json query = Json::array({call(
        "Email/query",
        Json{{"accountId", account},
             {"filter",
              {{"operator", "AND"},
               {"conditions", Json::array({inFolder(folderId), Json{{"notKeyword", "$seen"}}})}}},
             {"limit", kBatch}},
        "q")});
    const JmapResponses found = co_await jmap_->call(std::move(query));
    const Json& ids = at(reply(found, "q"), "ids");
    if (!ids.is_array() || ids.empty()) co_return;
    Json update = Json::object();
    for (const auto& id : ids) update[toStd(text(id))] = Json{{"keywords/$seen", true}};
    Json set = Json::array(
        {call("Email/set", Json{{"accountId", account}, {"update", std::move(update)}}, "s")});
    const JmapResponses done = co_await jmap_->call(std::move(set));
    Q_UNUSED(done);
    if (qint64(ids.size()) < kBatch) co_return;
  }
}

// ---- sending and the directory ----

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::send(QString body,
                                                                QList<MailAddressEntity> cc,
                                                                QString subject,
                                                                QList<MailAddressEntity> to,
                                                                QList<MailAddressEntity> bcc) {
  return guarded("send", submit(body, cc, subject, to, bcc));
}

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::submit(QString body,
                                                                  QList<MailAddressEntity> cc,
                                                                  QString subject,
                                                                  QList<MailAddressEntity> to,
                                                                  QList<MailAddressEntity> bcc) {
  const JmapSession session = co_await jmap_->session();
  if (!draftsId_ || !sentId_) {
    const Either<MailboxEntity> read = co_await readMailbox();
    if (!read) co_return left(read.error());
  }
  if (!draftsId_ || !sentId_)
    co_return left(OtherFailure(QStringLiteral("The mailbox has no Drafts or Sent")));
  const JmapSession current = co_await jmap_->session();  // a mailbox read may have reset it
  const std::string account = toStd(current.accountId);
  Q_UNUSED(session);

  Json identityCall =
      Json::array({call("Identity/get", Json{{"accountId", account}, {"ids", nullptr}}, "i")});
  const JmapResponses identities = co_await jmap_->call(std::move(identityCall));
  const QList<Json> list = objectsIn(at(reply(identities, "i"), "list"));
  if (list.isEmpty())
    co_return left(OtherFailure(QStringLiteral("The mailbox has no identity to send from")));
  const QString ownAddress = ownMailbox_ ? ownMailbox_->address : QString();
  Json identity = list.first();
  for (const auto& candidate : list) {
    if (text(at(candidate, "email")).toLower() == ownAddress.toLower()) {
      identity = candidate;
      break;
    }
  }
  MailAddressEntity sender;
  sender.email = at(identity, "email").is_string() ? text(at(identity, "email")) : ownAddress;
  sender.name = at(identity, "name").is_string()
                    ? text(at(identity, "name"))
                    : (ownMailbox_ ? ownMailbox_->displayName : QString());

  Json message = Json::object();
  message["mailboxIds"] = Json{{toStd(*draftsId_), true}};
  message["keywords"] = Json{{"$draft", true}, {"$seen", true}};
  message["from"] = Json::array({addressJson(sender)});
  Json toJson = Json::array();
  for (const auto& a : to) toJson.push_back(addressJson(a));
  message["to"] = std::move(toJson);
  if (!cc.isEmpty()) {
    Json ccJson = Json::array();
    for (const auto& a : cc) ccJson.push_back(addressJson(a));
    message["cc"] = std::move(ccJson);
  }
  message["subject"] = toStd(subject);
  message["bodyValues"] = Json{{"text", {{"value", toStd(body)}}}};
  message["textBody"] = Json::array({Json{{"partId", "text"}, {"type", "text/plain"}}});

  Json onSuccess = Json::object();
  onSuccess[toStd(QStringLiteral("mailboxIds/") + *draftsId_)] = nullptr;
  onSuccess[toStd(QStringLiteral("mailboxIds/") + *sentId_)] = true;
  onSuccess["keywords/$draft"] = nullptr;
  Json submission = Json{{"identityId", at(identity, "id")}, {"emailId", "#draft"}};
  if (!bcc.isEmpty()) {
    // Blind copies travel in the envelope only: the server then delivers to exactly these
    // recipients, and no header of the message names the blind ones.
    Json rcptTo = Json::array();
    QSet<QString> named;
    for (const auto* list : {&to, &cc, &bcc})
      for (const auto& a : *list) {
        const QString key = a.email.trimmed().toLower();
        if (key.isEmpty() || named.contains(key)) continue;
        named.insert(key);
        rcptTo.push_back(Json{{"email", toStd(a.email.trimmed())}});
      }
    submission["envelope"] =
        Json{{"mailFrom", Json{{"email", toStd(sender.email)}}}, {"rcptTo", std::move(rcptTo)}};
  }
  Json calls = Json::array(
      {call("Email/set", Json{{"accountId", account}, {"create", {{"draft", std::move(message)}}}},
            "e"),
       call("EmailSubmission/set",
            Json{{"accountId", account},
                 {"create", {{"send", std::move(submission)}}},
                 {"onSuccessUpdateEmail", {{"#send", std::move(onSuccess)}}}},
            "s")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  for (const auto& [id, key] : {std::pair{"e", "draft"}, std::pair{"s", "send"}}) {
    const Json& refused = at(at(reply(answer, id), "notCreated"), key);
    if (refused.is_null()) continue;
    const QString type =
        at(refused, "type").is_string() ? text(at(refused, "type")) : QStringLiteral("notCreated");
    std::optional<QString> description;
    if (at(refused, "description").is_string()) description = text(at(refused, "description"));
    throw JmapException(type, description);
  }
  const Json& created = at(at(reply(answer, "e"), "created"), "draft");
  MailMessageEntity sent;
  sent.id = text(at(created, "id"));
  if (at(created, "threadId").is_string()) sent.threadId = text(at(created, "threadId"));
  sent.preferredFolderId = sentId_;
  sent.from = sender;
  sent.to = to;
  sent.cc = cc;
  sent.subject = subject;
  sent.body = body;
  sent.date = QDateTime::currentDateTime();
  sent.isRead = true;
  co_return sent;
}

QCoro::Task<Either<QList<MailAddressEntity>>> MailRepositoryImpl::searchDirectory(QString text) {
  try {
    const QList<MailDirectoryEntryDto> entries = co_await core_->directory(text.trimmed());
    QList<MailAddressEntity> out;
    for (const auto& e : entries)
      if (!e.address.isEmpty()) out << MailAddressEntity{e.address, e.name};
    co_return out;
  } catch (...) {
    co_return left(mailGuardFailure("searchDirectory", std::current_exception()));
  }
}
