/*
 * Sends each request through the shared `caller_`, waits for the JSON and builds the DTOs with
 * their own `fromJson`. List answers pass through `objectsOf`, where an empty body means an empty
 * list, while the token answer must have a body.
 */
#include "mail_data/mail_core_source.h"

namespace {
// The objects of an array answer, in order; other elements are skipped, an empty body is none.
template <class T>
QList<T> objectsOf(const Json& answer, const char* what) {
  QList<T> out;
  if (answer.is_null()) return out;
  if (!answer.is_array())
    throw JsonTypeError(QStringLiteral("%1: expected an array, found %2")
                            .arg(QLatin1String(what), jsonTypeName(answer))
                            .toStdString());
  // Only elements that are not objects are skipped. An object that `fromJson` rejects throws out
  // of the loop, so one bad entry fails the whole list.
  for (const auto& item : answer)
    if (item.is_object()) out.append(T::fromJson(item));
  return out;
}
}  // namespace

QCoro::Task<MailTokenDto> MailCoreSource::token(std::optional<QString> address) {
  Json body = Json::object();
  if (address) body["address"] = toStd(*address);
  const Json answer = co_await caller_.call("POST", QStringLiteral("mail/token/"), {}, body);
  // Checked before `fromJson`, so that an empty answer is told apart from one that lacks a key.
  if (answer.is_null()) throw std::runtime_error("the mail token answer has no body");
  co_return MailTokenDto::fromJson(answer);
}

QCoro::Task<QList<MailDirectoryEntryDto>> MailCoreSource::directory(QString search) {
  const QueryList query{{QStringLiteral("search"), search}};
  const Json answer = co_await caller_.call("GET", QStringLiteral("mail/directory/"), query);
  co_return objectsOf<MailDirectoryEntryDto>(answer, "mail directory");
}

QCoro::Task<QList<OwnMailboxDto>> MailCoreSource::ownMailboxes() {
  const Json answer = co_await caller_.call("GET", QStringLiteral("mail/own-mailboxes/"));
  co_return objectsOf<OwnMailboxDto>(answer, "own mailboxes");
}
