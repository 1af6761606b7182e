// The member's changes to a message: moved, read or starred, the move and the reading taking
// along the thread's messages in the folders it leaves; and a folder marked read in batches.
#include "mail_data/mail_guard.h"
#include "mail_data/mail_jmap_json.h"
#include "mail_data/mail_repository_impl.h"

#include <algorithm>

using mail_guard::guarded;
using mail_guard::guardedDone;
using mail_jmap::at;
using mail_jmap::bodyProperties;
using mail_jmap::call;
using mail_jmap::inFolder;
using mail_jmap::listProperties;
using mail_jmap::objectsIn;
using mail_jmap::ref;
using mail_jmap::reply;
using mail_jmap::sizesOf;
using mail_jmap::text;
using mail_jmap::threadSizesCall;

QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::updateMessage(
    QString id, std::optional<QString> folderId, std::optional<bool> isRead,
    std::optional<bool> isStarred) {
  return guarded("updateMessage", change(id, folderId, isRead, isStarred));
}

// Works in up to two requests: the first finds the thread's messages that go along, the second
// sends one patch per message and reads the changed message back. When there is only a star to
// set, the first is skipped, since a star concerns the one message.
QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::change(QString id,
                                                                  std::optional<QString> folderId,
                                                                  std::optional<bool> isRead,
                                                                  std::optional<bool> isStarred) {
  const JmapSession session = co_await jmap_->session();
  const std::string account = toStd(session.accountId);
  // The reset below drops only the move. Reading and starring still go ahead, and folderId itself
  // keeps its value for preferredFolderId.
  std::optional<QString> target = folderId;
  if (target == QStringLiteral("starred") || target == QStringLiteral("scheduled"))
    target.reset();  // virtual folders hold no messages of their own

  Json patches = Json::object();
  const std::string self = toStd(id);
  if (isStarred) patches[self]["keywords/$flagged"] = *isStarred ? Json(true) : Json(nullptr);

  if (isRead || target) {
    // Each call feeds on the one before: e finds the message's thread and folders, t the thread's
    // message ids, g the folders of those messages. The order must stay, as a result reference can
    // point only at an earlier call.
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
    // The folders the change works in: the message's own, without the target. For a message in A
    // and B that moves to B, sources is A alone. Without a move target is empty, no folder equals
    // it, and both count.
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
      // Moving an inbox message to the archive takes its siblings in the inbox along, while a
      // sibling that is only in Sent stays there. The message itself takes part even when sources
      // is empty, as when it already lies in the target alone.
      const bool takesPart =
          memberId == id || std::any_of(boxes.cbegin(), boxes.cend(), [&sources](const QString& b) {
            return sources.contains(b);
          });
      if (!takesPart) continue;
      // For the message itself the entry may already hold the star set above, so the patch is
      // extended and not replaced.
      Json& patch = patches[toStd(memberId)];
      if (patch.is_null()) patch = Json::object();
      if (isRead) patch["keywords/$seen"] = *isRead ? Json(true) : Json(nullptr);
      if (target) {
        // Patching single paths leaves other memberships alone: a sibling in A and C that goes
        // along from A to B gets mailboxIds/A null and mailboxIds/B true, and stays in C.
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
  // JMAP runs the calls of a request in order, so this get sees the patches applied.
  calls.push_back(call("Email/get",
                       Json{{"accountId", account},
                            {"ids", Json::array({self})},
                            {"properties", listProperties()},
                            {"bodyProperties", bodyProperties()}},
                       "g"));
  calls.push_back(threadSizesCall(session.accountId));
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  const Json& refused = at(at(reply(answer, "s"), "notUpdated"), self.c_str());
  // Email/set reports a refused update inside an otherwise normal answer, so it has to be looked
  // up by the message's id.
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
  // Each pass asks for the first unread messages anew, without a position, as those marked by the
  // pass before no longer match. 1200 unread take three passes of 500, 500 and 200, the short one
  // ending the loop; with exactly 1000 the third query comes back empty. The cap ends the loop
  // after 20 passes, or 10,000 messages, even if the server keeps returning the same ids.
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
    // The path sets one keyword and leaves the others, such as a star, as they are.
    for (const auto& id : ids) update[toStd(text(id))] = Json{{"keywords/$seen", true}};
    Json set = Json::array(
        {call("Email/set", Json{{"accountId", account}, {"update", std::move(update)}}, "s")});
    const JmapResponses done = co_await jmap_->call(std::move(set));
    Q_UNUSED(done);
    if (qint64(ids.size()) < kBatch) co_return;
  }
}
