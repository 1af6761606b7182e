#pragma once
// The core service's mail endpoints: a JMAP token for the member's own mailbox, the member's own
// mailboxes and the organisation's address directory. Errors reach the caller as thrown:
// ApiRequestError for an HTTP error, JsonTypeError / std::runtime_error for an unreadable answer.
#include "common/domain_resources/api_call.h"
#include "mail_data/mail_dtos.h"

#include <memory>
#include <optional>

class MailCoreSource {
public:
  explicit MailCoreSource(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  virtual ~MailCoreSource() = default;
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

  // POST "mail/token/" with {"address": …}, or {} before the own mailbox is known.
  virtual QCoro::Task<MailTokenDto> token(std::optional<QString> address);
  // GET "mail/directory/?search=<text>".
  virtual QCoro::Task<QList<MailDirectoryEntryDto>> directory(QString search);
  // GET "mail/own-mailboxes/".
  virtual QCoro::Task<QList<OwnMailboxDto>> ownMailboxes();

private:
  ServiceCaller caller_;
};
