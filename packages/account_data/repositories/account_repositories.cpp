/*
 * Joins the account services with local storage and presents the result to the domain. Most
 * operations send a request, change local state only after it has succeeded, and return an Either
 * whose left side is a Failure made from the caught exception. The streams work apart from the
 * requests: they follow the local source and convert its records, so a fetched profile or session
 * list reaches listeners through the store and not through the return value. The current
 * organisation is also kept in memory and mirrored into the shared AuthSession, so these must
 * change together.
 */
#include "account_data/repositories/account_repositories.h"

#include "common/detached_task.h"
#include "common/logger.h"

using namespace account_store;

namespace {

// What may be logged of an application list: everything but the tokens.
QString appsForLog(const QList<ApplicationApiDto>& apps) {
  // The masked token is set on a copy, so the list still has the real tokens when the boxes are
  // built after the log line.
  QStringList parts;
  for (const auto& app : apps)
    parts << app.copyWith(&ApplicationApiDto::token, QStringLiteral("***")).toString();
  return '[' + parts.join(QStringLiteral(", ")) + ']';
}

// Takes an exception_ptr so that a catch (...) block can pass on an error of unknown type. The
// text goes to the log, and the caller gets the matching Failure.
Failure logged(const QString& prefix, const std::exception_ptr& error) {
  consoleLog(prefix + exceptionText(error));
  return failureFromApiCall(error);
}

}  // namespace

// ---- current user ----

CurrentUserRepositoryImpl::CurrentUserRepositoryImpl(
    std::shared_ptr<CurrentUserApiService> api, std::shared_ptr<MainCurrentUserApiService> mainApi,
    std::shared_ptr<CurrentUserLocalSource> local,
    std::shared_ptr<SharedPreferencesSource> preferences,
    std::shared_ptr<AuthLocalSource> authLocal, std::shared_ptr<AuthSession> session)
    : api_(std::move(api)),
      mainApi_(std::move(mainApi)),
      local_(std::move(local)),
      preferences_(std::move(preferences)),
      authLocal_(std::move(authLocal)),
      session_(std::move(session)) {}

// Returns the domain name found in the answer, not the one asked for. An answer without an
// organisation is still a success, with an absent domain.
QCoro::Task<Either<std::optional<QString>>> CurrentUserRepositoryImpl::getProfileFromApi(
    QString domainName, BeforeStore beforeStore) {
  try {
    Json body{{"domain_name", toStd(domainName)}};
    const auto answer = co_await api_->getProfile(std::move(body));
    // Runs once the answer has been decoded and before the first write. A failed request therefore
    // never triggers it, and if it throws, nothing of the new profile is stored.
    if (beforeStore) co_await beforeStore();
    const auto& org = answer.organization;
    // The organisation's photo, not its logo, is what ends up in the member's logoUrl.
    const std::optional<QString> orgPhoto =
        org && org->photo ? std::optional<QString>(org->photo->file) : std::nullopt;
    co_await local_->setCurrentUser(answer.user.toBox(orgPhoto));
    consoleLog(QStringLiteral("get user apps ") + appsForLog(answer.apps));
    const std::optional<QString> domain =
        org ? std::optional<QString>(org->domainName) : std::nullopt;
    std::vector<ApplicationBox> boxes;
    // toBox blanks the token and sets the domain, so the token has to be put in after that call.
    for (const auto& app : answer.apps) {
      auto box = app.toBox(domain);
      box.token = app.token;  // handed to the source, which keeps it out of the store file
      boxes.push_back(std::move(box));
    }
    // Follows the member's own write and is a separate step. The domain is passed beside the boxes
    // because an empty list could not tell which organisation it belongs to.
    co_await local_->setUserApplications(std::move(boxes), domain);
    co_return domain;
  } catch (...) {
    co_return left(logged(QStringLiteral("get my profile error "), std::current_exception()));
  }
}

// The lambda captures the shared pointer and not this, so a listener keeps the source alive even
// after the repository is gone. A missing record is sent on as nullopt, which is how listeners
// learn that there is no member.
Stream<std::optional<CurrentUserEntity>> CurrentUserRepositoryImpl::streamCurrentUser() {
  auto local = local_;
  return Stream<std::optional<CurrentUserEntity>>::fromSource([local](auto sink) {
    return local->streamCurrentUser().listen([sink](const std::optional<CurrentUserBox>& box) {
      sink(box ? std::optional<CurrentUserEntity>(dbToEntity(*box)) : std::nullopt);
    });
  });
}

// Each change sends the complete list again, so a listener replaces what it has instead of
// merging.
Stream<QList<ApplicationEntity>> CurrentUserRepositoryImpl::streamApplications(QString domainName) {
  auto local = local_;
  return Stream<QList<ApplicationEntity>>::fromSource([local, domainName](auto sink) {
    return local->streamUserApplications(domainName)
        .listen([sink](const std::vector<ApplicationBox>& rows) {
          QList<ApplicationEntity> list;
          for (const auto& row : rows) list << applicationBoxToEntity(row, row.token);
          sink(list);
        });
  });
}

// One reading of the record, with the same conversion as the stream.
QCoro::Task<std::optional<CurrentUserEntity>> CurrentUserRepositoryImpl::getCurrentUser() {
  const auto box = co_await local_->getCurrentUser();
  if (!box) co_return std::nullopt;
  co_return dbToEntity(*box);
}

// The member's id comes from the stored record, not from the caller. The answer is not written to
// the store, so streamCurrentUser does not change through this call.
QCoro::Task<Either<void>> CurrentUserRepositoryImpl::updateProfile(Json body) {
  try {
    const auto user = co_await local_->getCurrentUser();
    co_await api_->updateProfile(user ? user->currentUserId : 0, std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("updateProfile "), std::current_exception()));
  }
}

// All three values go to the server, which gets the confirmation too; they are not compared here.
// A failure is returned without a log line.
QCoro::Task<Either<void>> CurrentUserRepositoryImpl::changePassword(QString password,
                                                                    QString newPassword,
                                                                    QString confirmPassword) {
  try {
    Json body{{"password", toStd(password)},
              {"new_password", toStd(newPassword)},
              {"confirm_password", toStd(confirmPassword)}};
    co_await api_->changePassword(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// Ends the session on the server only. The local record stays until removeCurrentUser is called.
QCoro::Task<Either<void>> CurrentUserRepositoryImpl::logout() {
  try {
    co_await api_->userLogout();
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("on logout error "), std::current_exception()));
  }
}

QCoro::Task<void> CurrentUserRepositoryImpl::removeCurrentUser() {
  // Comes before the first suspension, so the member's lifetime has already ended while the record
  // is still being removed. In the other order, work bound to it could go on during the removal.
  MemberLifetime::instance().end(MemberEnd::signOut);
  co_await local_->removeCurrentUser();
}

// Answers whether a complete pair is stored, not the tokens themselves: the AccessToken returned
// is empty, and its presence is the message. With only one of the two stored the result is
// nullopt.
QCoro::Task<std::optional<AccessToken>> CurrentUserRepositoryImpl::getAccessToken() {
  const auto access = co_await authLocal_->getAccessToken();
  const auto refresh = co_await authLocal_->getRefreshToken();
  if (access && refresh) co_return AccessToken{};
  co_return std::nullopt;
}

// Not a coroutine: the source's task is handed on as it is, so its errors reach the caller as
// exceptions and not as a Failure.
QCoro::Task<std::optional<QString>> CurrentUserRepositoryImpl::getUserTokenId() {
  return preferences_->getUserTokenId();
}

QCoro::Task<void> CurrentUserRepositoryImpl::setUserTokenId(QString userTokenId) {
  return preferences_->setUserTokenId(userTokenId);
}

// Answered from the stored applications without a request.
QCoro::Task<std::optional<QString>> CurrentUserRepositoryImpl::getCachedOrganizationDomain() {
  return local_->getOrganizationDomainFromApps();
}

// The options are returned as read, for the device to create a credential from;
// verifyRegisterPassKeyAuth finishes the registration.
QCoro::Task<Either<PasskeyRegisterEntity>> CurrentUserRepositoryImpl::initRegisterPassKeyAuth(
    QString name) {
  try {
    Json body{{"platform", "mobile"}, {"name", toStd(name)}};
    const auto answer = co_await mainApi_->startRegisterPassKeyAuth(std::move(body));
    const auto& rp = answer.options.rp;
    // Only the relying party's id is logged, not the challenge or the user. Both levels are
    // optional, hence the double test.
    consoleLog(QStringLiteral("initRegisterPassKeyAuth ") +
               (rp && rp->id ? *rp->id : QStringLiteral("null")));
    co_return answer.options;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> CurrentUserRepositoryImpl::verifyRegisterPassKeyAuth(
    QString credentialJson, QString name) {
  try {
    // Parsed so that the credential is nested in the body as JSON; putting the text in directly
    // would send it as one quoted string.
    const auto credential = parseJson(credentialJson.toUtf8());
    // Thrown inside the try on purpose of reaching the catch below: bad credential text becomes a
    // Failure like any other, and no request is sent.
    if (!credential) throw std::runtime_error("credential: " + credential.error().toStdString());
    Json body{{"platform", "mobile"}, {"credential", *credential}, {"name", toStd(name)}};
    co_await mainApi_->verifyRegisterPassKeyAuth(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// ---- organisations ----

OrganizationsRepositoryImpl::OrganizationsRepositoryImpl(
    std::shared_ptr<OrganizationsApiService> api,
    std::shared_ptr<OrganizationSettingsApiService> settingsApi,
    std::shared_ptr<SecureStorage> storage, std::shared_ptr<AuthSession> session)
    : api_(std::move(api)),
      settingsApi_(std::move(settingsApi)),
      storage_(std::move(storage)),
      session_(std::move(session)) {}

// Always a copy: QCoro's task takes a non-const lvalue handed to co_return by moving from it,
// which would empty the organisation kept here for every later read.
QCoro::Task<CurrentOrganization> OrganizationsRepositoryImpl::getCurrentOrganization() {
  // After the first load the answer comes from memory, and the storage is not read again.
  if (current_) co_return CurrentOrganization(*current_);
  const auto domain = co_await storage_->read(QString::fromLatin1(kOrganizationKey));
  const auto idText = co_await storage_->read(QString::fromLatin1(kOrganizationIdKey));
  std::optional<qint64> id;
  if (idText) {
    bool ok = false;
    // The stored id is text. "12" gives 12, while "12x" or an empty text sets ok to false and is
    // treated as no id, not as 0.
    const qint64 parsed = idText->toLongLong(&ok);
    if (ok) id = parsed;
  }
  // Tested again because the two reads above suspend: setCurrentOrganization may have run
  // meanwhile, and the older stored values must not replace what it set.
  if (!current_) {
    current_ = CurrentOrganization{domain, id};
    // The session carries the id as text, and it is set together with current_ so that requests
    // and memory agree.
    session_->organizationId = id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
  }
  co_return CurrentOrganization(*current_);
}

// Changes memory and session first, then the storage, and takes everything back if a write is
// refused. Unlike most methods here it reports failure by throwing.
QCoro::Task<void> OrganizationsRepositoryImpl::setCurrentOrganization(
    QString domainName, std::optional<qint64> organizationId) {
  consoleLog(QStringLiteral("setCurrentOrganization ") + domainName);
  // Loads the previous state before anything is changed; it supplies the fallback id and is what a
  // refused write returns to.
  const auto current = co_await getCurrentOrganization();
  // Without a new id the known one is kept: with id 7 current, a call that gives only a domain
  // leaves 7 in place.
  const auto id = organizationId ? organizationId : current.organizationId;
  const auto sessionId = [](std::optional<qint64> id) {
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
  };
  // Set before the writes suspend, so anyone who asks in between already gets the new
  // organisation.
  current_ = CurrentOrganization{domainName, id};
  session_->organizationId = sessionId(id);
  // Records how far the writes got. If the domain was refused, the storage still has the old one;
  // if only the id was refused, the domain has to be put back.
  bool domainWritten = false;
  std::exception_ptr refusal;
  try {
    co_await storage_->write(QString::fromLatin1(kOrganizationKey), domainName);
    domainWritten = true;
    if (organizationId)
      co_await storage_->write(QString::fromLatin1(kOrganizationIdKey),
                               QString::number(*organizationId));
  } catch (...) {
    // Kept for later because co_await is not allowed inside a catch handler, and restoring the
    // storage needs it.
    refusal = std::current_exception();
  }
  if (!refusal) co_return;
  // A refused write leaves the previous organisation current everywhere: in memory, in the
  // session the requests carry and, as far as the store lets, in the store, so the next start
  // opens what the member still sees. The refusal still reaches the caller.
  current_ = current;
  session_->organizationId = sessionId(current.organizationId);
  consoleLog(QStringLiteral("setCurrentOrganization refused, keeping ") +
             current.domainName.value_or(QStringLiteral("none")));
  // Skipped when the domain did not change, since the stored value is then already the right one.
  if (domainWritten && current.domainName != domainName) {
    const QString key = QString::fromLatin1(kOrganizationKey);
    // No earlier domain means that the key did not exist, so it is removed rather than written
    // empty.
    if (current.domainName)
      co_await awaitLogged(storage_->write(key, *current.domainName),
                           "restoring the current organization");
    else
      co_await awaitLogged(storage_->remove(key), "restoring the current organization");
  }
  // Last, so that the restoring is finished before the caller sees the error of the original
  // write.
  std::rethrow_exception(refusal);
}

// Forgets the id but keeps the domain, both in memory and in storage.
QCoro::Task<void> OrganizationsRepositoryImpl::clearCurrentOrganization() {
  // Needed even though only the id is dropped: on a first call it loads the stored domain, which
  // would otherwise be replaced by an absent one in memory.
  const auto current = co_await getCurrentOrganization();
  current_ = CurrentOrganization{current.domainName, std::nullopt};
  session_->organizationId.reset();
  co_await storage_->remove(QString::fromLatin1(kOrganizationIdKey));
}

// All pages or nothing: an error on a later page discards the ones already collected and gives a
// Failure.
QCoro::Task<Either<QList<OrganizationEntity>>> OrganizationsRepositoryImpl::getAllOrganizations(
    QString email) {
  try {
    QList<OrganizationApiDto> collected;
    for (qint64 page = 1;; ++page) {
      Json body{{"email", toStd(email)}};
      const auto answer = co_await api_->getOrganizationsByEmail(std::move(body), page);
      collected += answer.results;
      // An empty page ends the loop even if count promises more; without this test such an answer
      // would keep it asking for ever.
      if (answer.results.isEmpty()) break;
      // With a count of 25 and pages of 10, the sizes 10 and 20 go on and 25 stops after page 3.
      // Without a count the limit is 0, so the first page is also the last.
      if (collected.size() >= answer.count.value_or(0)) break;
    }
    QList<OrganizationEntity> out;
    for (const auto& dto : collected) out << dto.toEntity();
    co_return out;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<QList<AuthMethodEntity>>> OrganizationsRepositoryImpl::getAuthMethods(
    QString domainName) {
  try {
    const auto answer = co_await api_->getAuthMethods(domainName);
    QList<AuthMethodEntity> out;
    // Disabled methods are passed on too, with their flag; choosing among them is left to the
    // caller.
    for (const auto& m : answer.authMethods) out << AuthMethodEntity{m.method, m.enabled};
    co_return out;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<CrmIntegrationEntity>> OrganizationsRepositoryImpl::validateCrmIntegration(
    std::optional<QString> applicationToken) {
  try {
    // Says only that a request is being made; the token itself stays out of the log.
    consoleLog(QStringLiteral("send token"));
    const auto answer = co_await settingsApi_->validateCrmIntegration(std::move(applicationToken));
    co_return answer.toEntity();
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// ---- device sessions ----

Stream<QList<AccountSessionEntity>> DeviceManagerRepositoryImpl::streamAccountSessions() {
  auto local = local_;
  return Stream<QList<AccountSessionEntity>>::fromSource([local](auto sink) {
    // Each change of the stored sessions gives a complete new list, in the order of the rows.
    return local->streamUserSessions().listen([sink](const std::vector<AccountSessionBox>& rows) {
      QList<AccountSessionEntity> list;
      for (const auto& row : rows) list << sessionBoxToEntity(row);
      sink(list);
    });
  });
}

// Brings the server's sessions into the store. The caller learns only success or failure; the
// sessions themselves arrive through streamAccountSessions.
QCoro::Task<Either<void>> DeviceManagerRepositoryImpl::syncActiveSessions() {
  try {
    const auto answer = co_await api_->getSessions();
    // An answer without results leaves the stored sessions untouched and counts as success. An
    // empty list does not stop here and goes on to the store as an empty set.
    if (!answer.results) co_return Either<void>{};
    std::vector<AccountSessionBox> rows;
    for (const auto& dto : *answer.results) rows.push_back(dto.toBox());
    try {
      local_->syncUserSessions(std::move(rows));
    } catch (...) {
      // Marks the error as one of the local store and not of the request. It is thrown on to the
      // outer handler, which logs it again and makes the Failure.
      consoleLog(QStringLiteral("syncUserSessions ") + exceptionText(std::current_exception()));
      throw;
    }
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("syncActiveSessions error "), std::current_exception()));
  }
}

QCoro::Task<Either<void>> DeviceManagerRepositoryImpl::revokeSession(QString id) {
  try {
    co_await api_->revokeSession(id);
    // Reached only when the server has accepted, so a failed request leaves the session in the
    // local list.
    local_->revokeSession(id);
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("revokeSession error "), std::current_exception()));
  }
}

QCoro::Task<Either<void>> DeviceManagerRepositoryImpl::revokeAllSessions() {
  try {
    co_await api_->revokeAllSessions();
    // Same order as for a single session: the local list changes only after the server's answer.
    local_->revokeAllSessions();
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("revokeAllSessions error "), std::current_exception()));
  }
}

// The only one of the three QR steps that sends the nonce; accepting and denying use the session
// id alone.
QCoro::Task<Either<ScanQrAuthResultEntity>> DeviceManagerRepositoryImpl::scanQrAuth(
    QString nonce, QString sessionId) {
  try {
    Json body{{"session_id", toStd(sessionId)}, {"nonce", toStd(nonce)}};
    const auto answer = co_await api_->scanQrAuth(std::move(body));
    co_return answer.toEntity();
  } catch (...) {
    co_return left(logged(QStringLiteral("scanQrAuth error "), std::current_exception()));
  }
}

QCoro::Task<Either<void>> DeviceManagerRepositoryImpl::acceptQrAuth(
    std::optional<qint64> organizationId, QString sessionId) {
  try {
    Json body{{"session_id", toStd(sessionId)}};
    // Without an organisation the key is left out altogether rather than sent as null.
    if (organizationId) body["organization_id"] = *organizationId;
    co_await api_->approveQrAuth(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("acceptQrAuth error "), std::current_exception()));
  }
}

// Takes no organisation, since nothing is signed in.
QCoro::Task<Either<void>> DeviceManagerRepositoryImpl::denyQrAuth(QString sessionId) {
  try {
    Json body{{"session_id", toStd(sessionId)}};
    co_await api_->denyQrAuth(std::move(body));
    co_return Either<void>{};
  } catch (...) {
    co_return left(logged(QStringLiteral("denyQrAuth error "), std::current_exception()));
  }
}

// ---- templates ----

QCoro::Task<Either<QList<TemplateEntity>>> TemplatesRepositoryImpl::getSupportedTemplates() {
  // Only exceptions derived from std::exception become a Failure here; any other passes through to
  // the caller, unlike in the methods above that catch everything.
  try {
    const auto dtos = co_await service_->getDefaultTemplates();
    QList<TemplateEntity> out;
    for (const auto& d : dtos)
      out << TemplateEntity{d.idTemplate, d.titleKey, d.templateType, d.subject, d.body};
    co_return out;
  } catch (const AssetMissingError& e) {
    consoleLog(QStringLiteral("get error on getDefaultTemplates AssetMissingError ") +
               QString::fromUtf8(e.what()));
    // A missing asset has its own failure type without text, so the caller can tell it from the
    // errors below, which keep their message.
    co_return left(ResourcesFailure());
  } catch (const std::exception& e) {
    // typeid on the reference gives the type actually thrown, not std::exception; how the name is
    // spelled depends on the compiler.
    consoleLog(QStringLiteral("get error on getDefaultTemplates ") +
               QString::fromUtf8(typeid(e).name()) + ' ' + QString::fromUtf8(e.what()));
    co_return left(OtherFailure(QString::fromUtf8(e.what())));
  }
}
