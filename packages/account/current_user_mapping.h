#pragma once
#include "account_domain/entities/current_user_entity.h"
#include "ui_kit/view/view_models/current_user_model.h"

// The signed-in member as a view model; a photo without identifier becomes 0, one without file the
// empty address.
CurrentUserModel toCurrentUserModel(const CurrentUserEntity& entity);
