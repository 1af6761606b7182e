// Sending: the draft made in Drafts and submitted from the member's own identity in one request,
// filed in Sent once it went (blind copies only in the envelope); and the directory's addresses.
#include "mail_data/mail_guard.h"
#include "mail_data/mail_jmap_json.h"
#include "mail_data/mail_repository_impl.h"

using mail_guard::guarded;
using mail_jmap::addressJson;
using mail_jmap::at;
using mail_jmap::call;
using mail_jmap::objectsIn;
using mail_jmap::reply;
using mail_jmap::text;

// Hands the submit task to guarded under the name of this call. The failures submit returns as
// left and the JmapException it throws on a refusal both pass through here.
QCoro::Task<Either<MailMessageEntity>> MailRepositoryImpl::send(QString body,
                                                                QList<MailAddressEntity> cc,
                                                                QString subject,
                                                                QList<MailAddressEntity> to,
                                                                QList<MailAddressEntity> bcc) {
  return guarded("send", submit(body, cc, subject, to, bcc));
}

// Takes its arguments by value because the coroutine suspends at several server calls, and a
// reference to a caller's temporary could be gone by the time it resumes. Missing folders or a
// missing identity come back as left; a draft or submission the server refuses is thrown.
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
  // Checked again because a mailbox read can succeed without finding both folders, and the ids are
  // dereferenced below.
  if (!draftsId_ || !sentId_)
    co_return left(OtherFailure(QStringLiteral("The mailbox has no Drafts or Sent")));
  const JmapSession current = co_await jmap_->session();  // a mailbox read may have reset it
  const std::string account = toStd(current.accountId);
  Q_UNUSED(session);

  // Null ids ask for all identities of the account, so the choice is made here.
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
  // The message starts as a draft in Drafts, so a submission that fails leaves it there. It is
  // marked seen so that it does not count as unread.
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
  // The key "text" ties this value to the partId in textBody; the two must stay equal or the
  // message has no body.
  message["bodyValues"] = Json{{"text", {{"value", toStd(body)}}}};
  message["textBody"] = Json::array({Json{{"partId", "text"}, {"type", "text/plain"}}});

  // A patch the server applies to the message once the submission succeeds: null removes a key,
  // true sets it. With Drafts "d1" and Sent "s1" it holds mailboxIds/d1: null, mailboxIds/s1: true
  // and keywords/$draft: null.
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
  // The order matters: "#draft" refers to the creation id of the first call, and the server can
  // resolve it only after that call has run.
  Json calls = Json::array(
      {call("Email/set", Json{{"accountId", account}, {"create", {{"draft", std::move(message)}}}},
            "e"),
       call("EmailSubmission/set",
            Json{{"accountId", account},
                 {"create", {{"send", std::move(submission)}}},
                 {"onSuccessUpdateEmail", {{"#send", std::move(onSuccess)}}}},
            "s")});
  const JmapResponses answer = co_await jmap_->call(std::move(calls));
  // The draft is checked first, since a refused draft makes the submission fail as well and its
  // own error is the one that explains why.
  for (const auto& [id, key] : {std::pair{"e", "draft"}, std::pair{"s", "send"}}) {
    const Json& refused = at(at(reply(answer, id), "notCreated"), key);
    if (refused.is_null()) continue;
    const QString type =
        at(refused, "type").is_string() ? text(at(refused, "type")) : QStringLiteral("notCreated");
    std::optional<QString> description;
    if (at(refused, "description").is_string()) description = text(at(refused, "description"));
    throw JmapException(type, description);
  }
  // The result is put together from the arguments and the new ids, without reading the message
  // back; its date is this machine's clock.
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

// The words are trimmed here because the core source sends them as given. Entries without an
// address are dropped, as nothing could be sent to them.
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
