/*
 * Keeps the member's stored groups as view rows and nests a contact's chips under them. A load
 * runs from `initItem` through `getGroups`, which swaps the one held subscription for a new one
 * from `watchGroups`; each changed list then lands in `groupList_` and is announced. Removing a
 * group ends in the same load. The chip nesting reads `groupList_`, so it depends on a first list
 * having arrived.
 */
#include "relationship/controllers/group_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

namespace networking {

void GroupController::onInit() {
  BaseGetXController::onInit();
  initItem();
}

// The key the group stream is opened with: member 42 gives "42", and no member id gives the text
// "null".
QString GroupController::ownerKey() const {
  const auto id = appUserController().memberUserId();
  return id ? QString::number(*id) : QStringLiteral("null");
}

Subscription GroupController::watchGroups(
    std::function<void(const QList<GroupViewItem>&)> callback) {
  auto useCase = getUseCase<StreamGroupsUseCase>();
  // Shared, so the remembered list lasts from one emission to the next. It starts as none, not as
  // an empty list, so a first list without groups still differs from it and reaches the callback.
  auto last = std::make_shared<std::optional<QList<GroupEntity>>>();
  return useCase->callStream(StreamGroupsParams{ownerKey()})
      .listen([last, callback = std::move(callback)](const QList<GroupEntity>& groups) {
        if (*last && **last == groups) return;
        *last = groups;
        QList<GroupViewItem> items;
        for (const auto& group : groups) items.append(viewModelToItem(entityToViewModel(group)));
        callback(items);
      });
}

void GroupController::getGroups(std::function<void(const QList<GroupViewItem>&)> callback,
                                bool reset) {
  if (reset) {
    auto sync = getUseCase<SyncGroupsUseCase>();
    // Not awaited: the subscription made below does not wait for the service, so the first list
    // may still be the one from before the synchronisation.
    detachLogged(sync->call(), "synchronising the groups");
    isLoaded_ = false;
  }
  groupsSubscription_.cancel();
  groupsSubscription_ = watchGroups(std::move(callback));
}

void GroupController::initItem(bool reset) {
  QPointer<GroupController> self(this);
  getGroups(
      [self](const QList<GroupViewItem>& groups) {
        if (!self) return;
        consoleLog(QStringLiteral("get items %1").arg(groups.size()));
        // An emptied store replaces the list too: the last removed group leaves the screen.
        self->groupList_ = groups;
        self->hasLoaded_ = true;
        emit self->groupListChanged();
        self->removePendingIds({QStringLiteral("loadGroups")});
      },
      reset);
  // Set as soon as the subscription stands, perhaps before any rows are there; `hasLoaded_` is the
  // flag that tells a list has arrived.
  isLoaded_ = true;
  groupsLoader_.onLoadComplete(false, false);
  emit isLoadedChanged();
}

void GroupController::removeGroup(qint64 groupId) {
  QPointer<GroupController> self(this);
  // The new subscription starts with nothing remembered, so its first list is applied even when it
  // equals the one on screen.
  launchUseCaseNoReturn<qint64>(getUseCase<RemoveGroupUseCase>(), groupId,
                                {QStringLiteral("removeGroup")}, [self](const Either<void>&) {
                                  if (self) self->initItem();
                                });
}

void GroupController::initGroupViewItem(
    const ContactViewItem& contact,
    const std::function<void(const QList<GroupChipViewItem>&)>& callback) const {
  // Before the first list the callback is not called at all, so a caller can't count on an answer.
  if (!hasLoaded_) return;
  QList<GroupChipViewItem> tops;
  QList<qint64> parentOrder;
  QHash<qint64, QList<SubGroupViewItem>> byParent;
  for (const auto& chip : contact.groups) {
    if (!chip.parentId || *chip.parentId == 0) {
      tops.append(chip);
      continue;
    }
    // A QHash has no dependable order, so the parents are noted here in the order their first
    // subgroup chip appears.
    if (!byParent.contains(*chip.parentId)) parentOrder.append(*chip.parentId);
    byParent[*chip.parentId].append({chip.title, chip.id});
  }
  if (parentOrder.isEmpty()) {
    callback(contact.groups);
    return;
  }
  QList<GroupChipViewItem> result = tops;
  for (qint64 parentId : parentOrder) {
    // With chips A (no parent), x and y (both parent 5), the result is A followed by group 5
    // holding x and y. A parent absent from `groupList_` is skipped along with its subgroups.
    const auto row = std::find_if(groupList_.begin(), groupList_.end(),
                                  [parentId](const GroupViewItem& g) { return g.id == parentId; });
    if (row == groupList_.end()) continue;
    result.append({row->title, row->id, row->parent, byParent.value(parentId)});
  }
  callback(result);
}

}  // namespace networking

#include "moc_group_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
