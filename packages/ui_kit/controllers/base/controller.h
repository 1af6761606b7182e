#pragma once
// Screen controllers and the registry that holds them by type and tag. The registry starts a
// controller (onInit) when it is put and closes it (onClose) when it is deleted; permanent
// controllers stay until the process ends, and those kept for the member (`putForMember`) until
// the member ends (sign-out, session expiry, organisation switch).
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <typeindex>

class Controller : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  bool isClosed() const { return closed_; }

  // Called by the registry; subclasses extend onInit/onClose and call the base first.
  void start() { onInit(); }
  void close() {
    if (closed_) return;
    closed_ = true;
    onClose();
  }

protected:
  virtual void onInit() {}
  virtual void onClose() {}

private:
  bool closed_ = false;
};

class ControllerRegistry {
public:
  static ControllerRegistry& instance();

  template <class T>
  std::shared_ptr<T> put(std::shared_ptr<T> controller, const QString& tag = {},
                         bool permanent = false) {
    return add(std::move(controller), tag, permanent, false);
  }

  // A controller that outlives its pages but not the member: kept like a permanent one, closed
  // and dropped at the member's end, so the next member's pages make a fresh one.
  template <class T>
  std::shared_ptr<T> putForMember(std::shared_ptr<T> controller, const QString& tag = {}) {
    return add(std::move(controller), tag, true, true);
  }

  template <class T>
  std::shared_ptr<T> find(const QString& tag = {}) const {
    auto it = entries_.find(Key{std::type_index(typeid(T)), tag});
    return it == entries_.end() ? nullptr : std::static_pointer_cast<T>(it->second.controller);
  }

  template <class T>
  bool isRegistered(const QString& tag = {}) const {
    return entries_.contains(Key{std::type_index(typeid(T)), tag});
  }

  // Closes and drops the controller; a permanent one only when forced.
  template <class T>
  bool remove(const QString& tag = {}, bool force = false) {
    auto it = entries_.find(Key{std::type_index(typeid(T)), tag});
    if (it == entries_.end() || (it->second.permanent && !force)) return false;
    auto controller = it->second.controller;
    entries_.erase(it);
    controller->close();
    return true;
  }

  // Closes and drops every controller kept for the member; run at the member's end.
  void endMember();
  int memberControllers() const;

private:
  ControllerRegistry();
  template <class T>
  std::shared_ptr<T> add(std::shared_ptr<T> controller, const QString& tag, bool permanent,
                         bool perMember) {
    const Key k{std::type_index(typeid(T)), tag};
    if (auto it = entries_.find(k); it != entries_.end()) {
      // A second put under a taken key replaces the first controller, closing it.
      auto old = it->second.controller;
      entries_.erase(it);
      old->close();
    }
    entries_.emplace(k, Entry{controller, permanent, perMember});
    controller->start();
    return controller;
  }

  struct Key {
    std::type_index type;
    QString tag;
    bool operator<(const Key& o) const { return type != o.type ? type < o.type : tag < o.tag; }
  };
  struct Entry {
    std::shared_ptr<Controller> controller;
    bool permanent;
    bool perMember;
  };
  std::map<Key, Entry> entries_;
};
