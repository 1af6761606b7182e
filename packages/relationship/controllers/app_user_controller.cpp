/*
 * Joins the account's member, read through a lookup that is set once for the whole class, with the
 * member streamed from the relationship store, and announces the joined profile with
 * appUserChanged. syncAppUser refreshes the store and then the share-link image; streamCurrentUser
 * rebuilds the profile from what the store delivers. The lookup has to be set before that stream
 * delivers: a profile built without it has no coreUser, and an equal stored value does not rebuild
 * it.
 */
#include "relationship/controllers/app_user_controller.h"

#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

namespace {
// One lookup serves every controller instance. As a function-local static it is made on first use,
// so setting it does not depend on the order in which static objects are built.
AppCurrentUserController::CoreUserLookup& coreLookup() {
  static AppCurrentUserController::CoreUserLookup lookup;
  return lookup;
}
}  // namespace

void AppCurrentUserController::setCoreUserLookup(CoreUserLookup lookup) {
  coreLookup() = std::move(lookup);
}

std::optional<CurrentUserModel> AppCurrentUserController::coreUserModel() const {
  // An unset std::function tests false; calling it anyway would throw std::bad_function_call.
  return coreLookup() ? coreLookup()() : std::nullopt;
}

std::optional<qint64> AppCurrentUserController::memberUserId() const {
  if (appUser_ && appUser_->coreUser) return appUser_->coreUser->userId;
  // Before the stored member's first value: the account's member, so contacts that arrive first
  // are still matched to the member's network.
  const auto core = coreUserModel();
  return core ? std::optional<qint64>(core->userId) : std::nullopt;
}

QCoro::Task<void> AppCurrentUserController::syncAppUser() {
  QPointer<AppCurrentUserController> self(this);
  auto sync = getUseCase<SyncAppUserUseCase>();
  try {
    co_await sync->call();
  } catch (...) {
    // The store keeps the member it had; nothing is shown.
  }
  // The exception was swallowed above, so the share link is asked for after a failed sync too. The
  // controller may have been destroyed while the coroutine waited, hence the QPointer test.
  if (self) co_await self->getUserShareLink();
}

QCoro::Task<void> AppCurrentUserController::getUserShareLink() {
  QPointer<AppCurrentUserController> self(this);
  auto useCase = getUseCase<GetShareLinkUseCase>();
  Either<ShareCodeImage> result = co_await useCase->call();
  if (!self || !result) co_return;
  if (self->appUser_)
    self->appUser_ = self->appUser_->copyWith(&AppUserViewModel::shareLink,
                                              std::optional<ImageBytes>(ImageBytes{result->bytes}));
  emit self->appUserChanged();
}

AppUserViewModel AppCurrentUserController::buildAppUser(
    const std::optional<AppUserEntity>& entity, const std::optional<CurrentUserModel>& core) {
  AppUserViewModel model;
  if (core) {
    CurrentUserModel user = *core;
    const std::optional<AttachmentEntity> photo = entity ? entity->photo : std::nullopt;
    // The service's photo replaces the account's one even when the service has none: the id is
    // then 0 and the file empty.
    user.photo = AttachmentModel{photo ? photo->id.value_or(0) : 0, photo ? photo->file : QString(),
                                 photo ? photo->uploadUrl : std::nullopt,
                                 photo ? photo->fileName : QStringLiteral("file name")};
    model.coreUser = user;
  }
  // A stored title wins over the account's as soon as it is present, even if its text is empty;
  // the account's is used when the stored one is absent.
  model.jobTitle = entity && entity->jobTitle ? entity->jobTitle
                   : core                     ? core->jobTitle
                                              : std::nullopt;
  if (entity) {
    model.organization = entity->organization;
    model.website = entity->website;
    model.linkedin = entity->linkedin;
    model.birthday = entity->birthday;
    model.isActive = entity->isActive.value_or(false);
    if (entity->address) model.address = entityToModel(*entity->address);
  }
  return model;
}

void AppCurrentUserController::streamCurrentUser() {
  userSubscription_.cancel();
  // Forgetting the last value makes the new subscription's first one rebuild the profile even if
  // it is unchanged, so a different account member is picked up.
  lastStored_.reset();
  auto useCase = getUseCase<StreamAppUserUseCase>();
  QPointer<AppCurrentUserController> self(this);
  userSubscription_ = useCase->callStream([](bool, bool, bool) {})
                          .listen([self](const std::optional<AppUserEntity>& entity) {
                            if (!self) return;
                            // Two optionals are nested: the outer one is empty until something
                            // arrives, the inner one when the store holds no member. A first "no
                            // member" value therefore still counts as new.
                            if (self->lastStored_ && *self->lastStored_ == entity) return;
                            self->lastStored_ = entity;
                            AppUserViewModel model = buildAppUser(entity, self->coreUserModel());
                            // The share-link image outlives a new stored value: the visit card
                            // and the contacts' share action read it after each sync.
                            if (self->appUser_) model.shareLink = self->appUser_->shareLink;
                            self->appUser_ = model;
                            emit self->appUserChanged();
                          });
}

void AppCurrentUserController::updateProfile(std::function<void(const Failure&)> onError,
                                             std::function<void()> onSuccess,
                                             AppUserEntity entity) {
  // The profile held here is not touched; it changes when the stored member's stream delivers the
  // new value.
  launchUseCaseNoReturn<UpdateAppUserParams>(
      getUseCase<UpdateAppUserUseCase>(), UpdateAppUserParams{std::move(entity)},
      {QStringLiteral("updateProfile")},
      [onError = std::move(onError), onSuccess = std::move(onSuccess)](const Either<void>& result) {
        if (result) {
          if (onSuccess) onSuccess();
        } else if (onError) {
          onError(result.error());
        }
      });
}

}  // namespace networking

#include "moc_app_user_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
