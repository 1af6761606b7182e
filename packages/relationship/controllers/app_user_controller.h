#pragma once
// The member's relationship profile: the account's member joined with what the relationship
// service keeps about them, and the image of their share link.
#include "relationship/view_models/view_models.h"
#include "relationship_domain/entities/member_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace networking {

class AppCurrentUserController : public BaseGetXController {
  Q_OBJECT
  Q_PROPERTY(bool isCurrentUserLoggedIn READ isCurrentUserLoggedIn NOTIFY appUserChanged)
public:
  using CoreUserLookup = std::function<std::optional<CurrentUserModel>()>;
  // Start-up tells the mini-app where the account's signed-in member is read.
  static void setCoreUserLookup(CoreUserLookup lookup);

  const std::optional<AppUserViewModel>& appUser() const { return appUser_; }
  std::optional<CurrentUserModel> coreUserModel() const;
  bool isCurrentUserLoggedIn() const { return appUser_.has_value(); }
  // The member's user id as the relationship lists compare it (none without a member).
  std::optional<qint64> memberUserId() const;

  // Fetches and stores the service's member, then the share-link image; failures are silent.
  QCoro::Task<void> syncAppUser();
  QCoro::Task<void> getUserShareLink();
  // Follows the stored member; each new value rebuilds the profile (keeping an image fetched).
  void streamCurrentUser();
  void updateProfile(std::function<void(const Failure&)> onError, std::function<void()> onSuccess,
                     AppUserEntity entity);

  // The profile built from a stored member and the account's member.
  static AppUserViewModel buildAppUser(const std::optional<AppUserEntity>& entity,
                                       const std::optional<CurrentUserModel>& core);

signals:
  void appUserChanged();

private:
  std::optional<AppUserViewModel> appUser_;
  std::optional<std::optional<AppUserEntity>> lastStored_;
  Subscription userSubscription_;
};

}  // namespace networking
