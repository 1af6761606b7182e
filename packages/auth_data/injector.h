#pragma once
// The sign-in data package's registrations, in order: HeadersInterceptor, the secure store
// "secure_storage", the sign-in client "auth_dio" (a new one per request), AuthLocalSource,
// AuthApiService, RefreshInterceptor, AuthRepository, and the biometric check (BiometricDevice).
#include "common/domain_resources/injector.h"

ServiceLocator& initAuthData(ServiceLocator& locator);
