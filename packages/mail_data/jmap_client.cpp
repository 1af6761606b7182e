/*
 * Carries JMAP calls and downloads from a token to a parsed answer. A public method notes the
 * current member, gets the session, then passes send a builder that makes the request afresh for
 * each attempt; send takes a slot, gets a token and handles repeats. Two counters guard the shared
 * state across suspensions: generation_ keeps a token asked for before a reset from being stored,
 * and member_ stops requests begun under an ended member. Code that awaits must therefore note the
 * counter first and compare it afterwards.
 */
#include "mail_data/jmap_client.h"

#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"

#include <qcoro/qcorotimer.h>
#include <QTimer>

namespace {
constexpr int kMaxInFlight = 3;
// Indexed by the number of repeats already made, so it needs an entry for each value below the
// limit of 3 in send.
constexpr Milliseconds kBackOff[] = {Milliseconds(250), Milliseconds(750), Milliseconds(2000)};

QCoro::Task<void> timerDelay(Milliseconds wait) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(wait);
  co_await timer;
}

// A JMAP address resolved against the session document's address (Cyrus names them relative).
// Works on text so that the download template's braces survive.
QString resolveAgainst(const QString& sessionUrl, const QString& address) {
  // An empty address stays empty, which lets a missing download template pass through unchanged.
  if (address.isEmpty()) return address;
  if (address.contains(QLatin1String("://"))) return address;
  const QUrl base(sessionUrl);
  // User info is dropped as well, so credentials written into the session address are not copied
  // into the addresses built from it.
  const QString origin = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                       QUrl::RemoveUserInfo)
                             .toString(QUrl::FullyEncoded);
  if (address.startsWith(QLatin1Char('/'))) return origin + address;
  const QString path = base.path(QUrl::FullyEncoded);
  // Keeps the session path up to its last slash: with a session at /jmap/session, the address
  // "api/" becomes /jmap/api/ on the same origin.
  return origin + path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + address;
}

bool isHttps(const QUrl& url) { return url.scheme() == QLatin1String("https") && url.isValid(); }

// Prefers the raw bytes; otherwise a JSON text is returned without its quotes and other JSON is
// written out, so the caller can search an error body in whichever form it came.
QString bodyText(const HttpResponse& response) {
  if (!response.rawBody.isEmpty()) return QString::fromUtf8(response.rawBody);
  return response.data.is_string() ? fromStd(response.data.get<std::string>())
                                   : jsonText(response.data);
}
}  // namespace

// The base class is initialised before the members, so the message is built from t and d before
// they are moved from.
JmapException::JmapException(QString t, std::optional<QString> d)
    : std::runtime_error((d ? QStringLiteral("JmapException(%1: %2)").arg(t, *d)
                            : QStringLiteral("JmapException(%1)").arg(t))
                             .toStdString()),
      type(std::move(t)),
      description(std::move(d)) {}

QString JmapException::text() const { return QString::fromStdString(what()); }

QString uriComponent(const QString& text) {
  // Letters, digits and -._~ are left alone by Qt itself; the second argument adds the other five.
  // "a b/c" becomes "a%20b%2Fc".
  return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

// The member-end callback captures this, and memberEnd_ is declared last so that it is registered
// after the state forgetMember touches has been initialised.
JmapClient::JmapClient(std::shared_ptr<HttpClient> http, std::shared_ptr<MailCoreSource> core)
    : http_(std::move(http)),
      core_(std::move(core)),
      delay_(&timerDelay),
      memberEnd_(MemberLifetime::instance().add(QStringLiteral("mail session"),
                                                [this](MemberEnd) { forgetMember(); })) {}

void JmapClient::forgetMember() {
  // Requests that noted the old number now fail at their next refuseEnded, even if the next member
  // already has a token.
  ++member_;
  mailboxAddress_.reset();
  reset();
}

void JmapClient::refuseEnded(quint64 member) const {
  if (member != member_)
    throw std::runtime_error("the mail request's member ended before it went out");
}

void JmapClient::reset() {
  token_.reset();
  expiry_.reset();
  pendingToken_.reset();
  session_.reset();
  // A token request already running cannot be recalled; the new number makes runTokenFlight leave
  // its answer out of token_ and validToken ask again.
  ++generation_;
}

// Returns the kept token while it is fresh, otherwise joins the pending request or starts one.
// With renew set the kept token is passed over even if unexpired, because the server has just
// refused it.
QCoro::Task<MailTokenDto> JmapClient::validToken(bool renew) {
  while (true) {
    if (!renew && token_ && expiry_ && QDateTime::currentDateTime() < *expiry_)
      co_return MailTokenDto(*token_);
    if (!pendingToken_) {
      auto flight = std::make_shared<TokenFlight>();
      flight->generation = generation_;
      pendingToken_ = flight;
      runTokenFlight(flight);  // completes `flight->done` whatever happens
    }
    // Holds its own reference, since pendingToken_ is cleared before the waiters are woken.
    const std::shared_ptr<TokenFlight> flight = pendingToken_;
    Completion::Awaiter wait{flight->done};
    co_await wait;
    if (flight->error) std::rethrow_exception(flight->error);
    // Asked for before a reset: it may be for another mailbox, so ask again.
    if (flight->generation != generation_) {
      // The reset dropped the refused token, so one stored since then is good enough and no forced
      // renewal is needed.
      renew = false;
      continue;
    }
    co_return MailTokenDto(*flight->token);
  }
}

QCoro::Task<void> JmapClient::runTokenFlight(std::shared_ptr<TokenFlight> flight) {
  try {
    // Copied before the wait, as the mailbox address can be changed while the request is out.
    const std::optional<QString> address = mailboxAddress_;
    MailTokenDto token = co_await core_->token(address);
    if (!isHttps(QUrl(token.sessionUrl)))
      throw std::runtime_error("the mail token names a session that is not an https address");
    if (flight->generation == generation_) {
      token_ = token;
      // Expires a minute early so that a token does not run out on the way: 3600 s counts as 3540
      // s. With 60 s or less the token still serves the callers waiting for it, but the next
      // caller asks anew.
      expiry_ = QDateTime::currentDateTime().addSecs(token.expiresIn.count() - 60);
    }
    flight->token = std::move(token);
  } catch (...) {
    flight->error = std::current_exception();
  }
  // After a reset another flight may be pending here, and that one must stay.
  if (pendingToken_ == flight) pendingToken_.reset();
  // Comes last because the waiters read token or error as soon as they wake.
  flight->done->complete();
}

QCoro::Task<void> JmapClient::acquire() {
  if (inFlight_ < kMaxInFlight) {
    ++inFlight_;
    co_return;
  }
  auto slot = std::make_shared<Completion>();
  // inFlight_ is not raised here or after the wait: the slot arrives already counted from release.
  waiters_.push_back(slot);
  Completion::Awaiter wait{slot};
  co_await wait;
}

void JmapClient::release() {
  // With three requests out and one waiting, the count stays at 3 and the slot passes straight on.
  // Lowering it first would let a newcomer in acquire overtake the queue.
  if (!waiters_.empty()) {
    auto next = waiters_.front();
    waiters_.pop_front();
    next->complete();  // takes over this slot
    return;
  }
  --inFlight_;
}

HttpRequestOptions JmapClient::authorized(QByteArray method, const QString& url,
                                          const MailTokenDto& token) const {
  const QUrl target = QUrl::fromEncoded(url.toUtf8());
  // Checked before the header is set, so the token is never attached to a request for another
  // origin. An empty address fails here too, having no https scheme.
  if (!isHttps(target) || !sameOrigin(target, QUrl(token.sessionUrl)))
    throw std::runtime_error("a JMAP address is not on the mail session's https origin");
  HttpRequestOptions options = http_->request(std::move(method), url);
  options.headers.set("Authorization", "Bearer " + token.accessToken.toUtf8());
  // Extends the same origin rule to redirects, which the check above cannot see.
  options.sameOriginRedirectsOnly = true;
  return options;
}

QCoro::Task<HttpResponse> JmapClient::send(RequestBuilder request, quint64 member) {
  // The slot is held through token renewals and back-off waits until the guard is destroyed, on
  // return or on a throw.
  co_await acquire();
  struct SlotGuard {
    JmapClient* client;
    ~SlotGuard() { client->release(); }
  } guard{this};
  bool renewed = false;
  int retries = 0;
  while (true) {
    refuseEnded(member);
    const MailTokenDto token = co_await validToken();
    // Checked again because the member may have ended during the wait for the token, which could
    // then belong to the next one.
    refuseEnded(member);
    HttpRequestOptions options = request(token);
    HttpResult result = co_await http_->fetch(std::move(options));
    if (result) co_return std::move(*result);
    const HttpError& error = result.error();
    // A failure without a response gives 0, matches neither repeat below and is thrown. This also
    // guarantees a response where the 400 branch dereferences it.
    const int status = error.response ? error.response->statusCode : 0;
    if (status == 401 && !renewed) {
      co_await validToken(true);
      renewed = true;
      // A renewal uses up one step of the shared count: a 401 followed by a
      // "maxConcurrentRequests" 400 waits 750 ms, not 250, and leaves two back-offs instead of
      // three.
      ++retries;
      continue;
    }
    if (status == 400 && retries < 3 &&
        bodyText(*error.response).contains(QLatin1String("maxConcurrentRequests"))) {
      consoleLog(QStringLiteral("JMAP: too many requests at once, retrying"));
      const Milliseconds wait = kBackOff[retries];
      co_await delay_(wait);
      ++retries;
      continue;
    }
    throw ApiRequestError(error);
  }
}

QCoro::Task<JmapSession> JmapClient::session() {
  if (session_) co_return JmapSession(*session_);
  const quint64 member = member_;
  JmapSession loaded = co_await loadSession();
  // Must stand before the assignment, or an ended member's session would be kept for the next one.
  refuseEnded(member);
  session_ = loaded;
  co_return loaded;
}

QCoro::Task<JmapSession> JmapClient::loadSession() {
  const quint64 member = member_;
  const MailTokenDto first = co_await validToken();
  Q_UNUSED(first);
  QString sessionUrl;
  HttpResponse answer = co_await send(
      [this, &sessionUrl](const MailTokenDto& token) {
        // Set on each attempt, because a renewed token may name another session address and
        // relative addresses must be resolved against the one that answered.
        sessionUrl = token.sessionUrl;
        return authorized("GET", token.sessionUrl, token);
      },
      member);
  const Json document = answer.data.is_object() ? answer.data : Json::object();
  const auto accounts = document.find("primaryAccounts");
  // Points into document, which has to stay alive and unchanged until the id is copied below.
  const Json* account = nullptr;
  if (accounts != document.end() && accounts->is_object()) {
    const auto it = accounts->find("urn:ietf:params:jmap:mail");
    if (it != accounts->end() && it->is_string()) account = &*it;
  }
  if (!account)
    throw JmapException(QStringLiteral("noMailbox"),
                        QStringLiteral("The session has no mail account"));
  const auto api = document.find("apiUrl");
  if (api == document.end() || !api->is_string())
    throw JsonTypeError("the JMAP session's apiUrl is not a text");
  JmapSession s;
  s.accountId = fromStd(account->get<std::string>());
  s.apiUrl = resolveAgainst(sessionUrl, fromStd(api->get<std::string>()));
  const auto download = document.find("downloadUrl");
  if (download != document.end() && download->is_string())
    s.downloadUrl = resolveAgainst(sessionUrl, fromStd(download->get<std::string>()));
  co_return s;
}

QCoro::Task<JmapResponses> JmapClient::call(Json methodCalls, QStringList using_) {
  // Noted before the session is awaited, so a member ending during that wait is caught in send.
  const quint64 member = member_;
  const JmapSession s = co_await session();
  Json capabilities = Json::array({"urn:ietf:params:jmap:core", "urn:ietf:params:jmap:mail",
                                   "urn:ietf:params:jmap:submission"});
  QStringList listed{QStringLiteral("urn:ietf:params:jmap:core"),
                     QStringLiteral("urn:ietf:params:jmap:mail"),
                     QStringLiteral("urn:ietf:params:jmap:submission")};
  for (const auto& c : using_) {
    // Keeps each capability once, even if the caller repeats one or names a default.
    if (listed.contains(c)) continue;
    listed << c;
    capabilities.push_back(toStd(c));
  }
  Json body = Json::object();
  body["using"] = capabilities;
  body["methodCalls"] = std::move(methodCalls);
  HttpResponse answer = co_await send(
      [this, &s, &body](const MailTokenDto& token) {
        HttpRequestOptions options = authorized("POST", s.apiUrl, token);
        // Copied, not moved, because the builder runs again on a repeat and needs the body whole.
        options.body = body;
        return options;
      },
      member);
  JmapResponses out;
  // An answer without a list of method responses yields an empty map, so callers must allow for a
  // missing call id.
  if (!answer.data.is_object()) co_return out;
  const auto responses = answer.data.find("methodResponses");
  if (responses == answer.data.end() || !responses->is_array()) co_return out;
  for (const auto& entry : *responses) {
    if (!entry.is_array() || entry.size() < 3) continue;
    if (entry.size() > 3) throw JsonTypeError("a JMAP method response has more than three items");
    if (!entry[0].is_string() || !entry[1].is_object() || !entry[2].is_string())
      throw JsonTypeError("a JMAP method response is not [name, arguments, call id]");
    const QString name = fromStd(entry[0].get<std::string>());
    const Json& args = entry[1];
    if (name == QLatin1String("error")) {
      JsonFields f(args);
      // One method error fails the whole call, and results already collected from earlier entries
      // are dropped.
      throw JmapException(f.lenientString("type").value_or(QStringLiteral("serverFail")),
                          f.lenientString("description"));
    }
    // A later response with the same call id replaces the earlier one.
    out.insert(fromStd(entry[2].get<std::string>()), args);
  }
  co_return out;
}

QCoro::Task<QByteArray> JmapClient::download(QString blobId, QString name, QString type) {
  const quint64 member = member_;
  const JmapSession s = co_await session();
  QString address = s.downloadUrl;
  // Encoding turns braces into %7B and %7D, so a file name containing "{type}" is not taken for a
  // placeholder by the later replacements.
  address.replace(QLatin1String("{accountId}"), uriComponent(s.accountId));
  address.replace(QLatin1String("{blobId}"), uriComponent(blobId));
  address.replace(QLatin1String("{name}"), uriComponent(name));
  address.replace(QLatin1String("{type}"), uriComponent(type));
  HttpResponse answer = co_await send(
      [this, &address](const MailTokenDto& token) {
        HttpRequestOptions options = authorized("GET", address, token);
        options.responseType = ResponseType::Bytes;
        return options;
      },
      member);
  co_return std::move(answer.rawBody);
}
