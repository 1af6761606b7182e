/*
 * Converts group chips between their struct and the maps QML carries, and keeps the picker's
 * ticked rows and its chip bar in agreement. open() stores the caller's chips and waits on the
 * shared group controller; initItems() then joins groups and chips into item_, which the toggles
 * edit from there on. Tick changes from the toggles are turned into chips by
 * updateSelectedGroups(), and changed() tells the page to read the rows and chips again.
 */
#include "relationship/pages/select_groups_controller.h"

#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"

#include "relationship/controllers/controller_imports.h"
#include "relationship/controllers/group_controller.h"

#include <QSet>

namespace networking {

// Subgroups "Work" and "Gym" give the subgroupsText "Work, Gym", and no subgroups give an empty
// text. groupChipFrom() does not read that text back; it rebuilds the chip from the subgroups
// list.
QVariantMap groupChipMap(const GroupChipViewItem& chip) {
  QVariantList subgroups;
  QStringList titles;
  for (const auto& sub : chip.subgroups) {
    subgroups.append(QVariantMap{{"id", sub.id}, {"title", sub.title}});
    titles.append(sub.title);
  }
  return {{"id", chip.id},
          {"title", chip.title},
          {"parentId", chip.parentId ? QVariant(*chip.parentId) : QVariant()},
          {"subgroups", subgroups},
          {"subgroupsText", titles.join(QStringLiteral(", "))}};
}

GroupChipViewItem groupChipFrom(const QVariantMap& map) {
  GroupChipViewItem chip;
  chip.id = map.value(QStringLiteral("id")).toLongLong();
  chip.title = map.value(QStringLiteral("title")).toString();
  const QVariant parent = map.value(QStringLiteral("parentId"));
  // toLongLong() would turn a missing value into 0, so the check keeps "no parent" apart from a
  // parent id.
  if (parent.isValid() && !parent.isNull()) chip.parentId = parent.toLongLong();
  for (const auto& value : map.value(QStringLiteral("subgroups")).toList()) {
    // A subgroup is a map, or just its id.
    if (value.typeId() == QMetaType::QVariantMap) {
      const QVariantMap sub = value.toMap();
      chip.subgroups.append({sub.value(QStringLiteral("title")).toString(),
                             sub.value(QStringLiteral("id")).toLongLong()});
    } else {
      // The list [5, {id: 7, title: "Gym"}] becomes ("", 5) and ("Gym", 7). The id is enough for
      // ticking, since initItems() compares ids alone.
      chip.subgroups.append({QString(), value.toLongLong()});
    }
  }
  return chip;
}

QVariantList groupChipList(const QList<GroupChipViewItem>& chips) {
  QVariantList out;
  for (const auto& chip : chips) out.append(groupChipMap(chip));
  return out;
}

QList<GroupChipViewItem> groupChipsFrom(const QVariantList& list) {
  QList<GroupChipViewItem> out;
  for (const auto& value : list) out.append(groupChipFrom(value.toMap()));
  return out;
}

SelectGroupsController::SelectGroupsController(QObject* parent) { setParent(parent); }

QVariantList SelectGroupsController::rows() const {
  QVariantList out;
  if (!item_) return out;
  for (const auto& row : item_->groupRows) {
    QVariantList subgroups;
    for (const auto& sub : row.subgroups)
      subgroups.append(QVariantMap{{"id", sub.id},
                                   {"title", sub.title},
                                   {"isPublic", sub.isPublic},
                                   {"selected", sub.selected}});
    out.append(QVariantMap{{"id", row.id},
                           {"title", row.title},
                           {"isPublic", row.isPublic},
                           {"selected", row.selected},
                           {"expanded", row.expanded},
                           {"subgroups", subgroups}});
  }
  return out;
}

QVariantList SelectGroupsController::chips() const {
  return item_ ? groupChipList(item_->chosenChips) : QVariantList();
}

// With a chip for group 3 holding subgroup 8, row 3 and its subgroup 8 are ticked and a sibling 9
// is not. Ticks already on the incoming rows are overwritten. A chip whose group has no row stays
// among the chosen ones, and only removeChip() can take it out.
void SelectGroupsController::initItems(const QList<GroupViewItem>& rows,
                                       const QList<GroupChipViewItem>& chips) {
  QSet<qint64> groupIds;
  QSet<qint64> subgroupIds;
  for (const auto& chip : chips) {
    groupIds.insert(chip.id);
    for (const auto& sub : chip.subgroups) subgroupIds.insert(sub.id);
  }
  GroupsViewItem item{rows, chips};
  for (auto& row : item.groupRows) {
    row.selected = groupIds.contains(row.id);
    for (auto& sub : row.subgroups) sub.selected = subgroupIds.contains(sub.id);
  }
  item_ = std::move(item);
  loaded_ = true;
  emit changed();
}

void SelectGroupsController::open(const QVariantList& chips) {
  callerChips_ = groupChipsFrom(chips);
  auto& groups = groupController();
  const auto fill = [this, &groups] {
    if (!groups.hasLoaded()) return;
    loaded_ = true;
    // Once item_ is set, a later change of the group list must not refill the picker, or the ticks
    // made so far would be lost. A loaded but empty list only announces itself and keeps the
    // connection for a later one.
    if (!item_ && !groups.groupList().isEmpty()) {
      initItems(groups.groupList(), callerChips_);
      disconnect(groupsConnection_);
      return;
    }
    emit changed();
  };
  // Connected before the first fill(), because fill() drops this very connection when the groups
  // are already there.
  groupsConnection_ = connect(&groups, &GroupController::groupListChanged, this, fill);
  fill();
  // Nothing to pick from yet: fetch the member's groups from the service.
  if (!item_) groups.initItem(true);
}

void SelectGroupsController::toggleGroup(int index) {
  if (!item_ || index < 0 || index >= item_->groupRows.size()) return;
  auto& row = item_->groupRows[index];
  row.selected = !row.selected;
  // Left ticked, the subgroups would come back into the chip as soon as the group is ticked again.
  if (!row.selected)
    for (auto& sub : row.subgroups) sub.selected = false;
  updateSelectedGroups(index);
}

void SelectGroupsController::toggleSubgroup(int index, int subIndex) {
  if (!item_ || index < 0 || index >= item_->groupRows.size()) return;
  auto& row = item_->groupRows[index];
  if (subIndex < 0 || subIndex >= row.subgroups.size()) return;
  auto& sub = row.subgroups[subIndex];
  sub.selected = !sub.selected;
  // There is no reverse rule: unticking the last subgroup leaves the group ticked, and its chip
  // then stands for the whole group.
  if (sub.selected) row.selected = true;
  updateSelectedGroups(index);
}

void SelectGroupsController::toggleExpanded(int index) {
  if (!item_ || index < 0 || index >= item_->groupRows.size()) return;
  item_->groupRows[index].expanded = !item_->groupRows[index].expanded;
  emit changed();
}

// The index must be in range and item_ set; the toggles check both first. With subgroups 8 and 9
// ticked, row 3 has the chip 3:[8, 9]; unticking 8 replaces it in place with 3:[9], so the chip
// keeps its position in the bar. A newly ticked group goes to the end.
void SelectGroupsController::updateSelectedGroups(int index) {
  const auto& row = item_->groupRows[index];
  auto& chips = item_->chosenChips;
  const auto found = std::find_if(chips.begin(), chips.end(),
                                  [&](const GroupChipViewItem& c) { return c.id == row.id; });
  GroupChipViewItem chip{row.title, row.id, std::nullopt, {}};
  for (const auto& sub : row.subgroups)
    if (sub.selected) chip.subgroups.append({sub.title, sub.id});
  if (row.selected) {
    if (found == chips.end())
      chips.append(chip);
    else
      *found = chip;
  } else if (found != chips.end()) {
    chips.erase(found);
  }
  emit changed();
}

// Works by id rather than by row position, so a chip without a matching row can be removed too.
void SelectGroupsController::removeChip(qint64 groupId) {
  if (!item_) return;
  for (auto& row : item_->groupRows)
    if (row.id == groupId) {
      row.selected = false;
      for (auto& sub : row.subgroups) sub.selected = false;
      break;
    }
  item_->chosenChips.removeIf([groupId](const GroupChipViewItem& c) { return c.id == groupId; });
  emit changed();
}

// The caller's chips come back through the struct, so a subgroup given as a bare id returns as a
// map with an empty title.
QVariantList SelectGroupsController::chosen() const {
  return groupChipList(item_ ? item_->chosenChips : callerChips_);
}

void SelectGroupsController::addGroup(const GroupViewItem& row) {
  if (item_) item_->groupRows.append(row);
  emit changed();
}

// The first callback refreshes the shared group list, which a filled picker no longer follows; the
// second therefore adds the new row to this picker directly. The QPointer covers a picker that is
// gone before the group is created.
void SelectGroupsController::openAddGroup() {
  QPointer<SelectGroupsController> self(this);
  AppPopup::openAddGroupWidgetPopUp(
      std::nullopt, [](const QString&, const QStringList&) { groupController().initItem(true); },
      QStringLiteral("add_group"), false,
      [self](const GroupEntity& created) {
        if (self) self->addGroup(viewModelToItem(entityToViewModel(created)));
      });
}

}  // namespace networking

#include "moc_select_groups_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
