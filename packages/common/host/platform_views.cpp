/*
 * Keeps one factory per view type and numbers the views they make; registering a type again
 * replaces its factory.
 */
#include "common/host/platform_views.h"

HostPlatformViews& HostPlatformViews::instance() {
  static HostPlatformViews views;
  return views;
}

void HostPlatformViews::registerViewFactory(const QString& viewType, const Factory& factory) {
  factories_.insert(viewType, factory);
}

void HostPlatformViews::unregisterViewFactory(const QString& viewType) {
  factories_.remove(viewType);
}

HostPlatformViews::Created HostPlatformViews::create(const QString& viewType,
                                                     const QVariant& arguments) {
  const auto factory = factories_.constFind(viewType);
  if (factory == factories_.constEnd()) return {};
  // The number is taken before the factory runs, so a factory returning null uses it up: after 0,
  // a failed 1 is followed by 2.
  const qint64 id = next_++;
  QObject* view = (*factory)(id, arguments);
  if (!view) return {};
  return {id, view};
}
