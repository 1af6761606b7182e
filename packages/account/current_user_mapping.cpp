/*
 * Copies the signed-in member's fields one to one into the view model; only the photo is rebuilt,
 * as an attachment whose upload address and file name start out empty.
 */
#include "account/current_user_mapping.h"

#include "common/parser.h"

CurrentUserModel toCurrentUserModel(const CurrentUserEntity& entity) {
  return CurrentUserModel{
      .userId = entity.id,
      .ssoId = entity.ssoId,
      .firstName = entity.firstName,
      .lastName = entity.lastName,
      .email = entity.email,
      .phone = entity.phone,
      .photo =
          AttachmentModel{
              .photoId = entity.photo.id.value_or(0),
              .file = nullOrEmpty(entity.photo.file),
              .uploadUrl = QString(),
              .fileName = QString(),
          },
      .logoUrl = entity.logoUrl,
      .jobTitle = entity.jobTitle,
  };
}
