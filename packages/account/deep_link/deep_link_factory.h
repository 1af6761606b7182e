#pragma once
// Reads links and push messages into DeeplinkViewItem values, and hands them to the routing.
#include "account/deep_link/deeplink_view_item.h"
#include "common/stream.h"

#include <QUrl>
#include <QVariantMap>
#include <functional>

// The application's links: the one that launched it and those handed over while it runs (a second
// launch forwards its link to the running instance).
class AppLinks {
public:
  static AppLinks& instance();
  std::optional<QUrl> initialLink;
  // Every link opened while the app runs.
  void receive(const QUrl& link) { links_.add(link); }
  Stream<QUrl> stream() const { return links_.stream(); }

private:
  StreamController<QUrl> links_;
};

class DeepLinkRoutingActions;

class DeepLinkFactory {
public:
  // The item of the link that launched the app; none without one or when it matches no form.
  std::optional<DeeplinkViewItem> getInitialDeepLink() const;
  // Every link opened while the app runs that reads as an item goes to the callback.
  [[nodiscard]] Subscription initAppLinks(
      const std::function<void(const DeeplinkViewItem&)>& callback) const;
  std::optional<DeeplinkViewItem> parseLink(const QUrl& link) const;
  DeeplinkViewItem deepLinkFromPush(const QVariantMap& data) const;
  // Routes the item when the app's navigation is up; drops it otherwise.
  void routeDeepLink(const DeeplinkViewItem& item, DeepLinkRoutingActions* actions = nullptr) const;
};
