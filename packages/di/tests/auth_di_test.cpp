/*
 * Checks the sign-in registrations without sending a request: which objects are shared, that the
 * client is built anew for each caller, that the refresher works on the container's own session
 * and token store, and how the container answers wrong names and repeated registration. The
 * fixture fills a fresh container for each test, common registrations before sign-in, because the
 * sign-in objects use the session.
 */
#include "auth_data/interceptors/interceptors.h"
#include "auth_data/local/secure_storage.h"
#include "auth_data/remote/auth_api_service.h"
#include "auth_domain/injector.h"
#include "auth_domain/usecases/auth_usecases.h"
#include "common/domain_resources/auth_session.h"
#include "di/auth.h"

#include <gtest/gtest.h>

namespace {

// Registers without opening a store or a server, so nothing here has to be awaited.
class AuthDiTest : public ::testing::Test {
protected:
  void SetUp() override {
    initCommonDi(locator);
    initAuthDi(locator);
  }
  ServiceLocator locator;
};

// Asks twice and compares the pointers; a factory registration would give two different objects.
// An unregistered type makes get throw, so this also proves that the type resolves.
template <class U>
void expectSingle(ServiceLocator& locator) {
  EXPECT_EQ(locator.get<U>(), locator.get<U>()) << typeid(U).name();
}

// Applies the check to each listed type in turn.
template <class... U>
void expectSingleInstances(ServiceLocator& locator) {
  (expectSingle<U>(locator), ...);
}

}  // namespace

TEST_F(AuthDiTest, EverythingButTheClientIsOneInstance) {
  expectSingleInstances<HeadersInterceptor, AuthLocalSource, AuthApiService, RefreshInterceptor,
                        AuthRepository, LoginUseCase, ResetPasswordConfirmUseCase,
                        ResetPasswordUseCase, RequestOtpCodeUseCase, VerifyOtpCodeUseCase,
                        VerifyOtpLinkUseCase, StartQrLoginUseCase, WaitQrLoginUseCase,
                        CompleteQrLoginUseCase, CancelQrLoginUseCase, SendOtpUseCase,
                        InitAppleAuthUseCase, InitEntraIdAuthUseCase, InitGoogleAuthUseCase,
                        InitPasskeyAuthUseCase, SocialLoginUseCase, VerifyPasskeyAuthUseCase>(
      locator);
  // Checked apart from the list because it is registered under a name, which the helper doesn't
  // pass.
  EXPECT_EQ(locator.get<SecureStorage>("secure_storage"),
            locator.get<SecureStorage>("secure_storage"));
}

TEST_F(AuthDiTest, TheSignInClientIsNewEachTimeAndCarriesTheSharedHeadersStep) {
  auto first = locator.get<HttpClient>("auth_dio");
  auto second = locator.get<HttpClient>("auth_dio");
  EXPECT_NE(first, second);
  // The sign-in chain has just two steps, the shared headers step and the log, so no token or
  // refresh step takes part in signing in.
  ASSERT_EQ(first->interceptors().size(), 2);
  EXPECT_EQ(first->interceptors().first(),
            std::static_pointer_cast<Interceptor>(locator.get<HeadersInterceptor>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<LogInterceptor>(first->interceptors().last()));
  // The container hands out the interface; the cast reaches the implementation, which exposes its
  // client.
  auto service = std::dynamic_pointer_cast<AuthApiServiceImpl>(locator.get<AuthApiService>());
  ASSERT_TRUE(service);
  // Together with the check above this makes three separate clients: the service keeps one, and
  // each get returned another.
  EXPECT_NE(service->client(), first);
  EXPECT_NE(service->client(), second);
}

TEST_F(AuthDiTest, TheRefresherUsesTheSessionAndTheTokenStoreOfTheContainer) {
  auto refresher = locator.get<RefreshInterceptor>();
  // Pointer equality matters here: a refresher with its own session or store would renew tokens
  // that the other objects never see.
  EXPECT_EQ(refresher->session(), locator.get<AuthSession>());
  EXPECT_EQ(refresher->localSource(), locator.get<AuthLocalSource>());
  // Both flags start false, as no refresh has been asked for yet.
  EXPECT_FALSE(refresher->isRefreshing());
  EXPECT_FALSE(refresher->lastRefreshSucceeded());
}

TEST_F(AuthDiTest, NamesMustMatchAndNothingRegistersTwice) {
  // Both types are registered under names only, "auth_dio" and "secure_storage", so asking without
  // a name finds nothing.
  EXPECT_THROW(locator.get<HttpClient>(), LocatorStateError);
  EXPECT_THROW(locator.get<SecureStorage>(), LocatorStateError);
  // Resolved before the repeated registration, to compare with afterwards.
  auto login = locator.get<LoginUseCase>();
  // Registering a type again throws instead of replacing it, and the instance already handed out
  // stays in place.
  EXPECT_THROW(initAuthDomain(locator), LocatorArgumentError);
  EXPECT_EQ(locator.get<LoginUseCase>(), login);
}
