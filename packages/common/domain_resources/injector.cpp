#include "common/domain_resources/injector.h"

#include "common/domain_resources/auth_session.h"

#include <cxxabi.h>
#include <utility>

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
  registered_.push_back(k);
}

ServiceLocator::~ServiceLocator() {
  // An instance's destructor may still reach what was built before it (a client it was handed,
  // the store its source reads): end them the other way round from their making. Each is taken
  // out of its entry before it ends, so the container never holds a half-ended instance.
  while (!built_.empty()) {
    const Key k = built_.back();
    built_.pop_back();
    std::any instance = std::exchange(entries_.find(k)->second.instance, std::any());
  }
  while (!registered_.empty()) {
    const Key k = registered_.back();
    registered_.pop_back();
    std::function<std::any()> build = std::exchange(entries_.find(k)->second.build, nullptr);
  }
}

ServiceLocator& getIt() {
  static ServiceLocator locator;
  return locator;
}

ServiceLocator& initCommonDi(ServiceLocator& locator) {
  locator.registerLazy<AuthSession>([] { return std::make_shared<AuthSession>(); });
  return locator;
}
