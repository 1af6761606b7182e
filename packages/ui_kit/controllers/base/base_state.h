#pragma once
// The base of page states: creates or finds the page's controller under a tag in the controller
// registry and removes it when the page goes away (unless the page is permanent).
#include "ui_kit/controllers/base/controller.h"

#include <chrono>
#include <functional>

template <class C>
class BaseState {
public:
  explicit BaseState(std::function<std::shared_ptr<C>()> controllerFactory = {},
                     bool permanent = false)
      : controllerFactory_(std::move(controllerFactory)), permanent_(permanent) {}
  virtual ~BaseState() = default;

  void initState() {
    tag_ = getTag();
    auto& registry = ControllerRegistry::instance();
    if (permanent_) {
      if (auto existing = registry.find<C>(tag_)) {
        controller_ = existing;
        return;
      }
    }
    controller_ = registry.put<C>(createController(), tag_, permanent_);
  }

  void dispose() {
    if (!permanent_) ControllerRegistry::instance().remove<C>(tag_);
  }

  const QString& tag() const { return tag_; }
  const std::shared_ptr<C>& controller() const { return controller_; }
  bool permanent() const { return permanent_; }

protected:
  // By default a fresh tag per page instance: the current time in microseconds, moved on when
  // another page of the same kind took that tag within the same microsecond.
  virtual QString getTag() {
    qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    while (ControllerRegistry::instance().isRegistered<C>(QString::number(micros))) ++micros;
    return QString::number(micros);
  }

  virtual std::shared_ptr<C> createController() {
    if (!controllerFactory_) throw std::logic_error("no controller factory for this page");
    return controllerFactory_();
  }

private:
  std::function<std::shared_ptr<C>()> controllerFactory_;
  bool permanent_;
  QString tag_;
  std::shared_ptr<C> controller_;
};
