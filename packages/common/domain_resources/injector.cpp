#include "common/domain_resources/injector.h"

#include "common/domain_resources/auth_session.h"

#include <cxxabi.h>

std::string ServiceLocator::describe(const Key& k) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(k.type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : k.type.name();
  std::free(demangled);
  if (!k.name.isEmpty()) name += " named \"" + k.name.toStdString() + "\"";
  return "type " + name;
}

void ServiceLocator::refuseTaken(const Key& k) const {
  if (entries_.contains(k)) throw LocatorArgumentError(describe(k) + " is already registered");
}

void ServiceLocator::add(const Key& k, Entry e) {
  refuseTaken(k);
  entries_.emplace(k, std::move(e));
}

ServiceLocator& getIt() {
  static ServiceLocator locator;
  return locator;
}

ServiceLocator& initCommonDi(ServiceLocator& locator) {
  locator.registerLazy<AuthSession>([] { return std::make_shared<AuthSession>(); });
  return locator;
}
