#pragma once
// The process-wide dependency container. A registration is keyed by the requested type and an
// optional instance name; a request must give the same name (an unnamed request never finds a
// named registration and the other way round). Three kinds:
//   lazy     built at the first request, the same instance for the life of the process;
//   factory  built at every request, the container keeps none;
//   async    built while the registration runs (awaited), then served like lazy.
// Nothing is ever removed. Registering a key twice and requesting an unknown key are errors.
// The container ends in the reverse order of its making: first the instances, the last built
// first (so an instance outlives every one built with it in hand), then the builders, the last
// registered first (so a builder's captures, such as a data module, outlive every instance).
#include <qcoro/qcorotask.h>

#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

// Adding a registration whose key is taken.
class LocatorArgumentError : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

// Requesting a key that has no registration.
class LocatorStateError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

class ServiceLocator {
public:
  template <class T>
  using Builder = std::function<std::shared_ptr<T>()>;

  ServiceLocator() = default;
  ServiceLocator(const ServiceLocator&) = delete;
  ServiceLocator& operator=(const ServiceLocator&) = delete;
  ~ServiceLocator();

  template <class T>
  void registerLazy(Builder<T> builder, const QString& instanceName = {}) {
    add(key<T>(instanceName), Entry{Kind::Lazy, wrap<T>(std::move(builder)), {}});
  }

  template <class T>
  void registerFactory(Builder<T> builder, const QString& instanceName = {}) {
    add(key<T>(instanceName), Entry{Kind::Factory, wrap<T>(std::move(builder)), {}});
  }

  // Awaits the builder, then serves its instance like a lazy registration.
  template <class T>
  QCoro::Task<void> registerAsync(std::function<QCoro::Task<std::shared_ptr<T>>()> builder,
                                  const QString& instanceName = {}) {
    const Key k = key<T>(instanceName);
    refuseTaken(k);
    std::shared_ptr<T> instance = co_await builder();
    add(k, Entry{Kind::Lazy, {}, std::any(instance)});
    built_.push_back(k);
  }

  template <class T>
  std::shared_ptr<T> get(const QString& instanceName = {}) {
    const Key k = key<T>(instanceName);
    auto it = entries_.find(k);
    if (it == entries_.end()) throw LocatorStateError(describe(k) + " is not registered");
    Entry& e = it->second;
    if (e.kind == Kind::Factory) return std::any_cast<std::shared_ptr<T>>(e.build());
    if (!e.instance.has_value()) {
      // A builder that throws leaves the registration unbuilt; the next request tries again.
      std::any built = e.build();
      entries_.find(k)->second.instance = std::move(built);
      built_.push_back(k);
    }
    return std::any_cast<std::shared_ptr<T>>(entries_.find(k)->second.instance);
  }

  template <class T>
  bool isRegistered(const QString& instanceName = {}) const {
    return entries_.contains(key<T>(instanceName));
  }

private:
  enum class Kind { Lazy, Factory };
  struct Key {
    std::type_index type;
    QString name;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : name < o.name; }
  };
  struct Entry {
    Kind kind;
    std::function<std::any()> build;
    std::any instance;
  };

  template <class T>
  static Key key(const QString& name) {
    return Key{std::type_index(typeid(T)), name};
  }
  template <class T>
  static std::function<std::any()> wrap(Builder<T> builder) {
    return [b = std::move(builder)]() -> std::any { return std::any(b()); };
  }
  static std::string describe(const Key& k);
  void refuseTaken(const Key& k) const;
  void add(const Key& k, Entry e);

  std::map<Key, Entry> entries_;
  std::vector<Key> registered_;  // in the order of registration
  std::vector<Key> built_;       // the lazy instances, in the order they were made
};

// The one container of the process.
ServiceLocator& getIt();

// The common package's registrations: the session object.
ServiceLocator& initCommonDi(ServiceLocator& locator);
