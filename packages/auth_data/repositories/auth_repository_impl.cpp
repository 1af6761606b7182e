/*
 * Runs the sign-in flows: builds each request body, calls the API service, stores the received
 * tokens in the local source and returns either a value or a failure. Exceptions from the service,
 * the answer readers and the token store become failures inside each flow; organizationDomain
 * gives nothing instead, and clearTokens lets errors through. Two flows span several calls: a
 * social start leaves a state that socialSignIn must match, and a QR approval carries its tokens
 * in the result until completeQrLogin stores them.
 */
#include "auth_data/repositories/auth_repository_impl.h"

#include "common/api_url.h"

#include <QUrl>

namespace {

AccessTokenEntity toEntity(const AccessTokenApiDto& dto) {
  return AccessTokenEntity{dto.access, dto.refresh, QString(), dto.organizationId};
}

Json text(const QString& value) { return Json(toStd(value)); }

// Takes a part that the lenient reader may have left out. A missing key and a value of the wrong
// type both arrive as nullopt, hence the wording; the calling flow turns the throw into a failure.
QString required(const std::optional<QString>& text, const char* key) {
  if (!text)
    throw ApiReadError(std::string("the answer's \"") + key + "\" is missing or not a string");
  return *text;
}

// An address the browser is sent to must be an https address with a host.
bool isSafeBrowserAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  // Strict mode rejects malformed text instead of repairing it. User info is refused because text
  // before an @ can look like the host while the browser goes to the name after it.
  return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         !url.host().isEmpty() && url.userInfo().isEmpty();
}

enum Provider { Google, Apple, Entra };

}  // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthApiService> api,
                                       std::shared_ptr<AuthLocalSource> local)
    : api_(std::move(api)), local_(std::move(local)) {}

QCoro::Task<void> AuthRepositoryImpl::storeTokens(const AccessTokenApiDto& answer) {
  // A missing refresh token is stored as empty text and not as absent, because accessTokenAtHand
  // answers from memory only when both tokens are present.
  co_await local_->setTokens(answer.access, answer.refresh.value_or(QString()));
}

QCoro::Task<Either<void>> AuthRepositoryImpl::login(QString username, QString password,
                                                    QString domainName) {
  try {
    Json body{{"username", text(username)},
              {"password", text(password)},
              {"domain_name", text(domainName)}};
    const auto answer = co_await api_->login(std::move(body));
    // Awaited before success is returned, so the tokens are in place when the caller goes on.
    // AuthLocalSourceImpl refuses an empty access token by throwing, which ends in the catch
    // below.
    co_await storeTokens(answer);
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<OtpRequestEntity>> AuthRepositoryImpl::requestOtpCodeAuth(
    std::optional<QString> domainName, QString email) {
  try {
    // No domain is sent as an explicit null here, whereas startQrLogin leaves the key out.
    Json body{{"redirect_url", text(ApiUrl::hosts().emailOtpLinkPage)},
              {"username", text(email)},
              {"domain_name", domainName ? text(*domainName) : Json(nullptr)}};
    const auto answer = co_await api_->sendOtpRequest(std::move(body));
    // Nothing is stored yet: the caller keeps otpAccessToken and passes it to verifyOtpCodeAuth or
    // verifyOtpLinkAuth.
    co_return OtpRequestEntity{answer.sent, answer.maskedDestination, answer.waitingTime,
                               answer.otpAccessToken};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> AuthRepositoryImpl::verifyOtpCodeAuth(QString code,
                                                                QString otpAccessToken) {
  try {
    Json body{{"otp_code", text(code)}};
    // The token from requestOtpCodeAuth authorizes this call under the "Token" scheme, not
    // "Bearer": "abc" becomes "Token abc".
    QString authorization = QString(QLatin1String("Token ")) + otpAccessToken;
    const auto answer = co_await api_->verifyOtpRequest(std::move(body), std::move(authorization));
    co_await storeTokens(answer);
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<AccessTokenEntity>> AuthRepositoryImpl::verifyOtpLinkAuth(
    QString linkToken, QString otpAccessToken) {
  try {
    Json body{{"token", text(linkToken)}};
    QString authorization = QString(QLatin1String("Token ")) + otpAccessToken;
    const auto answer = co_await api_->verifyLinkRequest(std::move(body), std::move(authorization));
    co_await storeTokens(answer);
    // The link variant stores the tokens and also returns them with the organization id, where the
    // code variant reports success alone.
    co_return toEntity(answer);
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<QrLoginSessionEntity>> AuthRepositoryImpl::startQrLogin(
    std::optional<QString> domainName) {
  try {
    // Starts as an empty object, so that without a domain the body is {} and not null; an empty
    // domain text counts as none.
    Json body = Json::object();
    if (domainName && !domainName->isEmpty()) body["domain_name"] = text(*domainName);
    const Json answer = co_await api_->startQrLogin(std::move(body));
    const auto started = QrLoginSessionApiDto::fromJson(answer);
    QrLoginSessionEntity session;
    session.sessionId = required(started.sessionId, "session_id");
    session.webToken = required(started.webToken, "web_token");
    session.qrPayload = required(started.qrPayload, "qr_payload");
    // Unlike the three parts above, these two have defaults: "expires_in" of 90 with no
    // "poll_interval" gives 90 s and 2 s, and neither gives 120 s and 2 s. A 0 that was sent stays
    // 0.
    session.expiresIn = std::chrono::seconds(started.expiresIn.value_or(120));
    session.pollInterval = std::chrono::seconds(started.pollInterval.value_or(2));
    co_return session;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<QrLoginResultEntity>> AuthRepositoryImpl::waitQrLogin(QString sessionId,
                                                                         QString webToken) {
  try {
    Json body{{"session_id", text(sessionId)}, {"web_token", text(webToken)}};
    const Json answer = co_await api_->waitQrLogin(std::move(body));
    const auto waited = QrLoginWaitApiDto::fromJson(answer);
    const QrLoginStatus status = qrLoginStatusFrom(waited.status);
    const std::optional<QString> access = waited.access;
    // An approval without an access token comes back as approved but with no grant, which
    // completeQrLogin then refuses.
    if (status != QrLoginStatus::approved || !access)
      co_return QrLoginResultEntity{status, std::nullopt, std::nullopt, std::nullopt};
    // The tokens are stored only once the waiting side accepts the approval (completeQrLogin): a
    // pane closed meanwhile must not leave this computer signed in.
    QrLoginResultEntity approved{QrLoginStatus::approved, waited.organizationId, std::nullopt,
                                 std::nullopt};
    approved.grant = QrLoginGrant{*access, waited.refresh.value_or(QString())};
    co_return approved;
  } catch (const ApiRequestError& e) {
    // Running out of time while waiting for the answer only means that nothing was decided yet, so
    // it is reported as pending and the caller can ask again. Other HTTP errors are failures.
    if (e.error.kind == HttpErrorKind::receiveTimeout)
      co_return QrLoginResultEntity{QrLoginStatus::pending, std::nullopt, std::nullopt,
                                    std::nullopt};
    co_return left(failureFromHttpError(e.error));
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// Looks for the organization in three steps: the matching id, then the entry marked current, then
// a sole entry. With ids 3 (current) and 7 in the list, id 7 picks the second entry, while id 9
// matches none and falls back to 3. The access token is an argument because the QR flow asks
// before anything is stored.
QCoro::Task<std::optional<QString>> AuthRepositoryImpl::organizationDomain(
    QString accessToken, std::optional<qint64> organizationId) {
  try {
    QString authorization = QString(QLatin1String("Bearer ")) + accessToken;
    const Json list = co_await api_->myOrganizations(std::move(authorization));
    if (!list.is_array()) co_return std::nullopt;
    // The pointers lead into list, which is const and lives until the coroutine ends, so they stay
    // valid.
    std::vector<const Json*> objects;
    for (const Json& item : list)
      if (item.is_object()) objects.push_back(&item);
    const Json* picked = nullptr;
    for (const Json* o : objects) {
      auto id = o->find("id");
      const bool noId = id == o->end() || id->is_null();
      // With an id given, only an equal number matches, compared as double so that 7 and 7.0 both
      // do; without one, an entry whose id is missing or null is the match.
      const bool matches = organizationId ? (!noId && id->is_number() &&
                                             id->get<double>() == double(*organizationId))
                                          : noId;
      if (matches) {
        picked = o;
        break;
      }
    }
    if (!picked)
      for (const Json* o : objects) {
        auto current = o->find("current");
        if (current != o->end() && current->is_boolean() && current->get<bool>()) {
          picked = o;
          break;
        }
      }
    if (!picked && objects.size() == 1) picked = objects.front();
    if (!picked) co_return std::nullopt;
    co_return JsonFields(*picked).lenientString("domain_name");
  } catch (...) {
    // An error here only means no domain, so a failed lookup does not stop completeQrLogin from
    // finishing the sign-in.
    co_return std::nullopt;
  }
}

QCoro::Task<Either<void>> AuthRepositoryImpl::cancelQrLogin(QString sessionId, QString webToken) {
  try {
    Json body{{"session_id", text(sessionId)}, {"web_token", text(webToken)}};
    co_await api_->cancelQrLogin(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<QrLoginResultEntity>> AuthRepositoryImpl::completeQrLogin(
    QrLoginResultEntity approved, std::function<bool()> wanted) {
  if (approved.status != QrLoginStatus::approved || !approved.grant)
    co_return left(OtherFailure(QStringLiteral("the QR sign-in was not approved")));
  const QrLoginGrant grant = *approved.grant;
  // The tokens are taken out of the result, so the entity returned to the caller no longer carries
  // them.
  approved.grant.reset();
  try {
    approved.organizationDomain =
        co_await organizationDomain(grant.access, approved.organizationId);
    // Asked after the lookup, since the pane may close while that request runs, and directly
    // before the tokens are stored. An empty function counts as still wanted.
    if (wanted && !wanted())
      co_return left(OtherFailure(QStringLiteral("the QR sign-in was closed")));
    co_await local_->setTokens(grant.access, grant.refresh);
    co_return approved;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<QString>> AuthRepositoryImpl::resetPassword(QString email) {
  try {
    Json body{{"redirect_url", text(ApiUrl::hosts().resetPasswordConfirmPage)},
              {"username", text(email)}};
    QString answer = co_await api_->resetPassword(std::move(body));
    co_return answer;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> AuthRepositoryImpl::changePassword(QString password,
                                                             QString confirmPassword,
                                                             QString token) {
  try {
    Json body{{"password", text(password)},
              {"confirm_password", text(confirmPassword)},
              {"token", text(token)}};
    // No tokens are stored from this answer, so changing the password does not sign the person in
    // by itself.
    co_await api_->resetPasswordConfirm(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<SocialProviderEntity>> AuthRepositoryImpl::startSocial(int provider,
                                                                          QString domainName,
                                                                          QString redirectUri) {
  try {
    Json body{{"domain_name", text(domainName)}, {"redirect_uri", text(redirectUri)}};
    SocialProviderApiDto answer;
    if (provider == Google)
      answer = co_await api_->initGoogleAuth(std::move(body));
    else if (provider == Apple)
      answer = co_await api_->initAppleAuth(std::move(body));
    else
      answer = co_await api_->initEntraAuth(std::move(body));
    // Checked before the state is remembered, so a refused address leaves an earlier pending state
    // as it was. A missing address passes and reaches the caller as nullopt.
    if (answer.authUrl && !isSafeBrowserAddress(*answer.authUrl))
      co_return left(
          OtherFailure(QStringLiteral("the sign-in address is not a secure (https) address")));
    // One slot serves all three providers: a later start replaces the state of an earlier one, so
    // only the latest can be completed. An answer without a state empties the slot, and
    // socialSignIn then refuses.
    pendingSocialState_ = answer.state;
    co_return SocialProviderEntity{answer.provider, answer.authUrl, answer.state};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<SocialProviderEntity>> AuthRepositoryImpl::initGoogleAuth(QString domainName,
                                                                             QString redirectUri) {
  co_return co_await startSocial(Google, std::move(domainName), std::move(redirectUri));
}

QCoro::Task<Either<SocialProviderEntity>> AuthRepositoryImpl::initAppleAuth(QString domainName,
                                                                            QString redirectUri) {
  co_return co_await startSocial(Apple, std::move(domainName), std::move(redirectUri));
}

QCoro::Task<Either<SocialProviderEntity>> AuthRepositoryImpl::initEntraAuth(QString domainName,
                                                                            QString redirectUri) {
  co_return co_await startSocial(Entra, std::move(domainName), std::move(redirectUri));
}

QCoro::Task<Either<PasskeyResponseEntity>> AuthRepositoryImpl::initPassKeyAuth() {
  try {
    Json body{{"platform", "mobile"}};
    const auto answer = co_await api_->startPassKeyAuth(std::move(body));
    // The challenge is not kept here; the caller must hand challengeId back to verifyPassKeyAuth
    // with the credential.
    co_return PasskeyResponseEntity{answer.challenge, answer.challengeId, answer.allowCredentials,
                                    answer.relyingPartyId, answer.userVerification};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> AuthRepositoryImpl::socialSignIn(QString code, QString state,
                                                           QString redirectUri, QString provider) {
  // The state binds the answer to the start this application made; one use only.
  const std::optional<QString> expected = std::exchange(pendingSocialState_, std::nullopt);
  // The exchange has already emptied the slot: with "abc" pending, an answer with "xyz" is
  // refused, and "abc" after it is refused too. An empty pending state is refused so that two
  // empty texts do not count as a match.
  if (!expected || expected->isEmpty() || *expected != state)
    co_return left(OtherFailure(
        QStringLiteral("the sign-in answer does not belong to a sign-in started here")));
  try {
    Json body{{"provider", text(provider)},
              {"code", text(code)},
              {"state", text(state)},
              {"redirect_uri", text(redirectUri)}};
    const auto answer = co_await api_->socialSignIn(std::move(body));
    co_await storeTokens(answer);
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> AuthRepositoryImpl::verifyPassKeyAuth(std::optional<QString> challengeId,
                                                                QString credentialJson) {
  try {
    // Parsed here so that the credential goes into the body as nested JSON and not as quoted text,
    // and invalid input is reported before a request is sent.
    auto credential = parseJson(credentialJson.toUtf8());
    if (!credential)
      co_return left(OtherFailure(QStringLiteral("the passkey credential is not valid JSON: ") +
                                  credential.error()));
    Json body{{"platform", "mobile"}};
    if (challengeId) body["challenge_id"] = text(*challengeId);
    body["credential"] = std::move(*credential);
    const auto answer = co_await api_->verifyPassKeyAuth(std::move(body));
    co_await storeTokens(answer);
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// Returns a plain task, so an error from the keyring reaches the caller as an exception;
// AuthLocalSourceImpl has dropped the tokens from memory by then.
QCoro::Task<void> AuthRepositoryImpl::clearTokens() { co_await local_->removeTokens(); }
