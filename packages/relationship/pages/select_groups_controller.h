#pragma once
// The group picker: the member's groups as tickable rows with their tickable subgroups, and the
// chosen groups as chips above them. A chip stands for its group, or for its chosen subgroups when
// it has any. The picker works on its own copy of the caller's chips, so leaving it without saving
// changes nothing; chips are matched to rows by id (two groups may share a title).
#include "relationship/view_models/view_items.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

struct GroupsViewItem {
  QList<GroupViewItem> groupRows;
  QList<GroupChipViewItem> chosenChips;
};

// Chips as the QML pages carry them: { id, title, parentId, subgroups: [{ id, title }] }.
QVariantMap groupChipMap(const GroupChipViewItem& chip);
GroupChipViewItem groupChipFrom(const QVariantMap& map);
QVariantList groupChipList(const QList<GroupChipViewItem>& chips);
QList<GroupChipViewItem> groupChipsFrom(const QVariantList& list);

class SelectGroupsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
  Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
public:
  explicit SelectGroupsController(QObject* parent = nullptr);

  QVariantList rows() const;
  QVariantList chips() const;
  bool hasGroups() const { return item_ && !item_->groupRows.isEmpty(); }
  bool loaded() const { return loaded_; }
  const std::optional<GroupsViewItem>& item() const { return item_; }

  // Fills the picker once: rows whose id is among the chips' ids are ticked, and so are subgroup
  // rows whose id is among the chips' subgroups.
  void initItems(const QList<GroupViewItem>& rows, const QList<GroupChipViewItem>& chips);
  // Starts from the caller's chips and follows the member's groups until the picker is filled.
  Q_INVOKABLE void open(const QVariantList& chips);
  // Ticks or unticks a group; unticking also unticks its subgroups.
  Q_INVOKABLE void toggleGroup(int row);
  // Ticks or unticks a subgroup; ticking one under an unticked group ticks the group too.
  Q_INVOKABLE void toggleSubgroup(int row, int subgroup);
  Q_INVOKABLE void toggleExpanded(int row);
  // Un-chooses a chip: its group row and subgroups are unticked and the chip leaves the bar.
  Q_INVOKABLE void removeChip(qint64 groupId);
  // What saving hands back: the chosen chips, or the caller's chips as given when the picker never
  // held a group.
  Q_INVOKABLE QVariantList chosen() const;
  // The group editor for a new group; the created group joins the end of the list, unticked.
  Q_INVOKABLE void openAddGroup();
  void addGroup(const GroupViewItem& row);

signals:
  void changed();

private:
  // Turns a row's ticks into its chip: added, replaced or removed.
  void updateSelectedGroups(int row);

  std::optional<GroupsViewItem> item_;
  QList<GroupChipViewItem> callerChips_;
  bool loaded_ = false;
  QMetaObject::Connection groupsConnection_;
};

}  // namespace networking
