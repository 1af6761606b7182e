/*
 * Holds the member operations that need more than plain forwarding or were kept out of the header.
 * Sign-out passes through the member, organisation and sign-in repositories in turn and reports
 * the server's answer at the end.
 */
#include "account_domain/usecases/current_user_usecases.h"

#include "common/logger.h"

QCoro::Task<Either<void>> SyncCurrentUserUseCase::call(SyncCurrentUserParams p) {
  auto result = co_await repository_->getProfileFromApi(p.domainName, std::move(p.beforeStore));
  // Only the failure is passed on; the domain that comes with a success is dropped.
  if (!result) co_return left(result.error());
  co_return Either<void>{};
}

QCoro::Task<Either<void>> LogoutCurrentUserUseCase::call() {
  auto result = co_await repository_->logout();
  co_await repository_->removeCurrentUser();
  if (organizationsRepository_) {
    // A keychain error arrives as an exception. It is logged and goes no further, so the tokens
    // below are still cleared.
    try {
      co_await organizationsRepository_->clearCurrentOrganization();
    } catch (const std::exception& e) {
      consoleLog(QStringLiteral("logout: forgetting the organisation failed ") +
                 QString::fromUtf8(e.what()));
    }
  }
  co_await authRepository_->clearTokens();
  co_return result;
}

Json updateProfileBody(const UpdateProfileParams& p) {
  auto text = [](const std::optional<QString>& v) -> Json {
    return v ? Json(v->toStdString()) : Json(nullptr);
  };
  Json body = Json::object();
  body["first_name"] = text(p.firstName);
  body["last_name"] = text(p.lastName);
  body["phone"] = text(p.phone);
  body["position"] = text(p.position);
  body["linkedin_url"] = text(p.linkedinUrl);
  body["birth_date"] = text(p.birthDate);
  // Unlike the text fields, a missing photo is left out and never sent as null.
  if (p.photoId && *p.photoId != 0) body["photo"] = *p.photoId;
  return body;
}

QCoro::Task<Either<void>> ChangePasswordUseCase::call(ChangePasswordParams p) {
  return repository_->changePassword(p.password, p.newPassword, p.confirmPassword);
}
