#pragma once
// The signed-in member as screens read it, for test programs that link ui_kit: whoever the test
// sets, or nobody; `SignedInAsMe` is "me" (Mia), the member the chat fakes answer for.
#include "ui_kit/controllers/i_current_user_provider.h"

class SignedInMember : public ICurrentUserProvider {
public:
  std::optional<CurrentUserModel> coreUserModel() const override { return user; }
  std::optional<CurrentUserModel> user;
};

class SignedInAsMe : public SignedInMember {
public:
  SignedInAsMe() {
    CurrentUserModel me;
    me.ssoId = QStringLiteral("me");
    me.firstName = QStringLiteral("Mia");
    user = me;
  }
};
