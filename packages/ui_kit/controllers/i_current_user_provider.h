#pragma once
// How other packages read the signed-in member without knowing the account controllers.
#include "ui_kit/view/view_models/current_user_model.h"

#include <optional>

class ICurrentUserProvider {
public:
  virtual ~ICurrentUserProvider() = default;
  // The member as screens show it; none when nobody is signed in.
  virtual std::optional<CurrentUserModel> coreUserModel() const = 0;
};
