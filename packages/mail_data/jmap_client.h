#pragma once
// The only way mail reaches the JMAP server (RFC 8620/8621). Keeps one JMAP token from the core
// service (until 60 s before it expires, one request for every caller that needs it), loads and
// keeps the session, lets at most three requests out at once (the rest wait in arrival order),
// repeats a request once after a token renewal and up to three times when the server reports too
// many concurrent requests, and turns method errors into JmapException.
//
// The token only ever goes to https addresses on the origin of the session document its answer
// named: a session, API or download address elsewhere fails the request instead.
#include "auth_data/completion.h"
#include "common/domain_resources/api_call.h"
#include "common/stream.h"
#include "mail_data/mail_core_source.h"

#include <QDateTime>
#include <QMap>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

struct JmapSession {
  QString apiUrl;  // absolute
  QString
      downloadUrl;    // absolute template with {accountId}, {blobId}, {name}, {type}; may be empty
  QString accountId;  // the mail account
};

// A method-level error of the JMAP server (or "noMailbox" for a session without a mail account).
class JmapException : public std::runtime_error {
public:
  JmapException(QString type, std::optional<QString> description = std::nullopt);
  QString type;
  std::optional<QString> description;
  // "JmapException(type)" or "JmapException(type: description)".
  QString text() const;
};

// Call id to the arguments object of that call's response.
using JmapResponses = QMap<QString, Json>;

class JmapClient {
public:
  using Delay = std::function<QCoro::Task<void>(Milliseconds)>;

  JmapClient(std::shared_ptr<HttpClient> http, std::shared_ptr<MailCoreSource> core);

  QCoro::Task<JmapSession> session();
  // `methodCalls`: a JSON array of [name, arguments, call id]; `using` adds capabilities to the
  // core, mail and submission ones every request declares.
  QCoro::Task<JmapResponses> call(Json methodCalls, QStringList using_ = {});
  QCoro::Task<QByteArray> download(QString blobId, QString name, QString type);
  // Forgets the token, its expiry, the pending token request and the session; a token asked for
  // before is never kept after.
  void reset();
  // The member's end (sign-out, session expiry, organisation switch; run by the member lifetime):
  // `reset` and the mailbox address too, and a request of the member that has not gone out yet
  // fails instead of going out with the next member's token or to the member's session.
  void forgetMember();

  const std::optional<QString>& mailboxAddress() const { return mailboxAddress_; }
  void setMailboxAddress(std::optional<QString> address) { mailboxAddress_ = std::move(address); }

  const std::shared_ptr<HttpClient>& httpClient() const { return http_; }
  // The back-off wait; tests replace it to see the waits without spending them.
  void setDelay(Delay delay) { delay_ = std::move(delay); }
  int inFlight() const { return inFlight_; }

private:
  struct TokenFlight {
    std::shared_ptr<Completion> done = std::make_shared<Completion>();
    std::optional<MailTokenDto> token;
    std::exception_ptr error;
    quint64 generation = 0;
  };
  using RequestBuilder = std::function<HttpRequestOptions(const MailTokenDto& token)>;

  QCoro::Task<MailTokenDto> validToken(bool renew = false);
  QCoro::Task<void> runTokenFlight(std::shared_ptr<TokenFlight> flight);
  QCoro::Task<JmapSession> loadSession();
  QCoro::Task<void> acquire();
  void release();
  QCoro::Task<HttpResponse> send(RequestBuilder request, quint64 member);
  void refuseEnded(quint64 member) const;
  HttpRequestOptions authorized(QByteArray method, const QString& url,
                                const MailTokenDto& token) const;

  std::shared_ptr<HttpClient> http_;
  std::shared_ptr<MailCoreSource> core_;
  std::optional<MailTokenDto> token_;
  std::optional<QDateTime> expiry_;
  std::shared_ptr<TokenFlight> pendingToken_;
  quint64 generation_ = 0;
  std::optional<JmapSession> session_;
  std::optional<QString> mailboxAddress_;
  int inFlight_ = 0;
  std::deque<std::shared_ptr<Completion>> waiters_;
  Delay delay_;
  // Moves on at each member end; a request compares the one it started under.
  quint64 member_ = 0;
  Subscription memberEnd_;
};

// Encodes a text as a URI component: everything but ASCII letters, digits and -_.!~*'() is
// percent-encoded from its UTF-8 bytes.
QString uriComponent(const QString& text);
