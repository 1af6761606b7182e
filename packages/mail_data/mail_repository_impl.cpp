// The repository's construction and its member's end, and the mailbox: the own mailbox from the
// core service, its folders (an Archive made when the server has none, the virtual Starred and
// Scheduled) and the inbox's tags. Lists, threads and messages (mail_repository_listing.cpp),
// changes and marking read (mail_repository_changes.cpp) and sending and the directory
// (mail_repository_sending.cpp) are files of their own.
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
using mail_guard::logMail;
using mail_jmap::at;
using mail_jmap::call;
using mail_jmap::count;
using mail_jmap::objectsIn;
using mail_jmap::reply;
using mail_jmap::text;

namespace {
const char* const kMetadata = "urn:ietf:params:jmap:metadata";

}  // namespace

MailFolderKind MailRepositoryImpl::kindOfMailbox(const Json& mailbox, const QList<Json>& all) {
  return mailboxKind(mailbox, all);
}

quint32 MailRepositoryImpl::tagColor(const Json& value, qsizetype position) {
  return mailTagColor(value, position);
}

QList<MailTagEntity> MailRepositoryImpl::tagsFromMetadata(const Json& metadata) {
  return mailTagsFromMetadata(metadata);
}

// Returns the list it was given, with the new mailbox at its end only when the server confirms it.
// A refusal or an error leaves the list as it was, and the mailbox opens without an Archive.
QCoro::Task<QList<Json>> MailRepositoryImpl::withArchive(QString account, QList<Json> mailboxes) {
  try {
    // The outer key archive is a creation id chosen for this request; the answer lists the new
    // mailbox under the same key.
    Json create{{"archive", {{"name", "Archive"}, {"role", "archive"}, {"parentId", nullptr}}}};
    Json calls = Json::array({call(
        "Mailbox/set", Json{{"accountId", toStd(account)}, {"create", std::move(create)}}, "c")});
    const JmapResponses answer = co_await jmap_->call(std::move(calls));
    const Json& created = at(at(reply(answer, "c"), "created"), "archive");
    if (created.is_object()) {
      // Put together from what was sent and the id the server gave, which spares a second
      // Mailbox/get. Name and role must be here, as readMailbox runs this entry through
      // kindOfMailbox like the others.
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
    // A limit of 0 with calculateTotal asks for the number alone. An error counts as 0, so it
    // costs the count and not the mailbox.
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
    // Metadata of the wrong type throws here and is caught below as well, so unreadable tags come
    // out as no tags.
    co_return tagsFromMetadata(at(list.first(), "metadata"));
  } catch (...) {
    logMail(QStringLiteral("the tags could not be read: ") + errorKind(std::current_exception()));
  }
  co_return QList<MailTagEntity>{};
}

// memberEnd_ is declared last in the class, so it is set up after the fields its callback resets
// and destroyed before them. A new field that holds the member's data needs its reset in the
// callback too.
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
  // The reference points into own, which lives as long as the coroutine. ownMailbox_ would not do
  // for the address and name at the end, as a member's end during one of the awaits empties it.
  const OwnMailboxDto& mailbox = own.first();
  if (mailbox.status == QLatin1String("suspended"))
    co_return left(accessFailure(MailAccessError::mailboxSuspended));
  // Any other status, also one this code does not know, counts as having no mailbox.
  if (mailbox.status != QLatin1String("active"))
    co_return left(accessFailure(MailAccessError::noMailbox));
  // The comparison has to come before the assignment below, which would make the addresses equal.
  // A new address must also reach the client before session() is asked, so that the session
  // belongs to it. With an unchanged address the client is not reset.
  if (!ownMailbox_ || ownMailbox_->address != mailbox.address) {
    jmap_->setMailboxAddress(mailbox.address);
    jmap_->reset();
  }
  ownMailbox_ = mailbox;

  const JmapSession session = co_await jmap_->session();
  const QString account = session.accountId;
  // In JMAP, ids null asks for all mailboxes. The starred total travels in the same request, again
  // with a limit of 0.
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

  // One slot per kind, where the first mailbox of a kind stays. A QMap sorts by key, so the
  // built-in folders come out in the order of the enum's values, whatever order the server sent.
  QMap<MailFolderKind, MailFolderEntity> kindSlots;
  struct Own {
    MailFolderEntity folder;
    qint64 sortOrder;
  };
  QList<Own> ownFolders;
  std::optional<QString> inboxId;
  for (const auto& box : boxes) {
    const Json& idValue = at(box, "id");
    // Thrown, this fails the whole getMailbox and not just the one folder.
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
  // insert replaces, so the virtual Starred wins over a mailbox that was given this kind, whereas
  // Scheduled below gives way to the server's own.
  kindSlots.insert(MailFolderKind::starred,
                   MailFolderEntity{QStringLiteral("starred"), QStringLiteral("Starred"),
                                    MailFolderKind::starred, 0, starredCount});
  // A server mailbox of this kind keeps its real id, and listFolder queries it like other folders.
  // Only the id scheduled leads there to the pending submissions, so only then is their count
  // asked for.
  if (!kindSlots.contains(MailFolderKind::scheduled)) {
    const qint64 scheduled = co_await scheduledCount(account);
    kindSlots.insert(MailFolderKind::scheduled,
                     MailFolderEntity{QStringLiteral("scheduled"), QStringLiteral("Scheduled"),
                                      MailFolderKind::scheduled, 0, scheduled});
  }
  // The pairs (2, a), (1, b) and (1, B) come out as B, b, a: the sort order decides first, then
  // the name. Folders equal in both keep the server's order.
  std::stable_sort(ownFolders.begin(), ownFolders.end(), [](const Own& a, const Own& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.folder.name < b.folder.name;  // UTF-16 code order: upper case first
  });

  MailboxEntity result;
  result.address = MailAddressEntity{mailbox.address, mailbox.displayName};
  for (auto it = kindSlots.cbegin(); it != kindSlots.cend(); ++it) result.folders << it.value();
  for (const auto& o : ownFolders) result.folders << o.folder;
  // Messages are built against this index when listed, read or changed, so it is refilled from
  // scratch and a folder gone from the server goes from it too. The virtual folders are in it
  // under the ids starred and scheduled.
  folderIndex_.clear();
  for (const auto& f : result.folders) folderIndex_.insert(f.id, f);
  if (inboxId) result.tags = co_await tags(account, *inboxId);
  co_return result;
}
