#pragma once
// The group editor sheet's controller: a new group, a group renamed or switched between public and
// private, one subgroup renamed, or subgroups added to a group. Saving turns what the member
// changed into requests (`GroupEditPlan`) and starts them; they go on after the sheet has closed,
// so they never depend on this controller.
#include "relationship/view_models/view_items.h"
#include "relationship_domain/entities/contact_entities.h"
#include "relationship_domain/usecases/usecases.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <functional>
#include <optional>

namespace networking {

struct GroupNameField {
  std::optional<qint64> keyId;  // the subgroup's id; none for a subgroup not yet created
  QString text;
  QString original;  // the stored title, to tell a rename from an untouched row
  bool isPublic = false;
  bool enabled = true;
  QString error;
  // The row's key on screen: the id of a stored subgroup, else a key of its own, so that a new
  // row removed from among others takes its field with it.
  QString rowKey;
};

// What one save sends. A new group's subgroups wait for the group's id; everything else starts at
// once, in this order.
struct GroupEditPlan {
  std::optional<AddGroupParams> newGroup;
  QStringList newGroupSubgroups;
  std::optional<EditGroupParams> groupEdit;
  QList<EditGroupParams> subgroupEdits;
  QList<AddGroupParams> subgroupAdds;
  bool isEmpty() const {
    return !newGroup && !groupEdit && subgroupEdits.isEmpty() && subgroupAdds.isEmpty();
  }
};

// Starts the plan's requests; `onActionedGroup` gets a new group with the subgroups whose creation
// succeeded, once every creation has ended. Failures show the service's message.
void runGroupEditPlan(GroupEditPlan plan, std::function<void(const GroupEntity&)> onActionedGroup);

class AddGroupController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(bool nameEnabled READ nameEnabled NOTIFY changed)
  Q_PROPERTY(QVariantList subgroups READ subgroupMaps NOTIFY subgroupsChanged)
  Q_PROPERTY(QString visibility READ visibility NOTIFY changed)
  Q_PROPERTY(bool visibilityEnabled READ visibilityEnabled NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
public:
  explicit AddGroupController(QObject* parent = nullptr);

  QString name() const { return name_.text; }
  QString nameError() const { return name_.error; }
  bool nameEnabled() const { return name_.enabled; }
  QVariantList subgroupMaps() const;
  const QList<GroupNameField>& subgroupFields() const { return subgroups_; }
  // "public", "private" or empty when the member unselected both.
  QString visibility() const { return visibility_; }
  bool visibilityEnabled() const { return visibilityEnabled_; }
  // False while a subgroup's parent loads, and for good when it could not be loaded.
  bool ready() const { return ready_; }
  const std::optional<GroupViewItem>& editedGroup() const { return editedGroup_; }

  // Fills the editor for the row and flag the opener passed (see the sheet's four situations).
  void initItem(const std::optional<GroupViewItem>& row, bool editMode);
  Q_INVOKABLE void open(const QVariantMap& row, bool editMode);
  Q_INVOKABLE void setName(const QString& text);
  Q_INVOKABLE void setSubgroupText(int index, const QString& text);
  Q_INVOKABLE void addSubgroup();
  Q_INVOKABLE void removeSubgroup(int index);
  // A tap on a choice flips it and unselects the other; taps on a disabled row do nothing.
  Q_INVOKABLE void choose(const QString& value);

  // Checks the fields and works out the requests; none when a field is empty, or when a
  // subgroup's parent could not be loaded (then the member is told).
  std::optional<GroupEditPlan> plan();
  // Saves: on success starts the requests, calls `onSaved` with the name and subgroup names and
  // returns true.
  bool submit(const std::function<void(const QString&, const QStringList&)>& onSaved,
              std::function<void(const GroupEntity&)> onActionedGroup = {});
  // The sheet's save button with the opener's callbacks (`PopupCallback`s): true when saved.
  Q_INVOKABLE bool saveWith(QObject* onSaved, QObject* onActioned);

signals:
  void changed();
  void subgroupsChanged();
  // A subgroup field was added; the sheet moves the focus to it a moment later.
  void subgroupAdded(int index);
  void saved(const QString& name, const QStringList& subgroups);

private:
  bool isPublicChoice() const { return visibility_ == QLatin1String("public"); }
  void fillFromParent(const GroupViewItem& parent, qint64 editedId);

  GroupNameField name_;
  int newRows_ = 0;  // the new rows given a key so far
  QList<GroupNameField> subgroups_;
  QString visibility_ = QStringLiteral("public");
  bool visibilityEnabled_ = true;
  bool editMode_ = false;
  bool ready_ = true;
  bool parentFailed_ = false;
  std::optional<GroupViewItem> editedGroup_;
  bool originalPublic_ = true;
};

// A group row as the QML pages carry it: { id, title, parent, isPublic, count, expanded,
// subgroups: [...] }, and back.
QVariantMap groupRowMap(const GroupViewItem& row);
GroupViewItem groupRowFrom(const QVariantMap& map);

}  // namespace networking
