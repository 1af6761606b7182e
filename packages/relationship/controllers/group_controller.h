#pragma once
// The member's contact groups: the rows the groups page, the group picker and the contacts page
// show, reloaded from the store (after a synchronisation when asked), group removal, and a
// contact's chips in their nested form.
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"
#include "ui_kit/util/infinite_page_loader.h"

namespace networking {

class GroupController : public BaseGetXController {
  Q_OBJECT
  Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
public:
  const QList<GroupViewItem>& groupList() const { return groupList_; }
  bool isLoaded() const { return isLoaded_; }
  bool hasLoaded() const { return hasLoaded_; }
  InfinitePageLoader& groupsLoader() { return groupsLoader_; }

  // Follows the member's stored top groups; with `reset` the service's groups are fetched into
  // the store first (not awaited). Each call replaces the previous subscription.
  void getGroups(std::function<void(const QList<GroupViewItem>&)> callback, bool reset = false);
  // The stored groups once more, on their own subscription (another caller's stays running).
  [[nodiscard]] Subscription watchGroups(std::function<void(const QList<GroupViewItem>&)> callback);
  void initItem(bool reset = false);
  void removeGroup(qint64 groupId);
  // The contact's chips with the subgroup chips gathered under their top group.
  void initGroupViewItem(
      const ContactViewItem& contact,
      const std::function<void(const QList<GroupChipViewItem>&)>& callback) const;

signals:
  void groupListChanged();
  void isLoadedChanged();

protected:
  void onInit() override;

private:
  QString ownerKey() const;

  InfinitePageLoader groupsLoader_;
  QList<GroupViewItem> groupList_;
  bool isLoaded_ = true;
  bool hasLoaded_ = false;
  Subscription groupsSubscription_;
};

}  // namespace networking
