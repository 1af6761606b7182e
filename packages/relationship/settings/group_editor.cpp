/*
 * Backs the group editor form and turns its state into service requests. A row from a page, or
 * none for a new group, fills the form; editing one subgroup first loads its parent and blocks
 * saving until that arrives. On save the fields are validated and compared with their loaded
 * values, which yields a plan holding either one new group or a set of edits and additions. The
 * plan's requests then run detached: the caller hears at once that they have started, and a
 * failure can surface only later, as a snack bar.
 */
#include "relationship/settings/group_editor.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "relationship/routing/app_popup.h"
#include "relationship/util/mappings.h"
#include "ui_kit/controllers/base/error_parser.h"

namespace networking {

namespace {
const QString kPublic = QStringLiteral("public");
const QString kPrivate = QStringLiteral("private");

// Shows the failure only when it parsed to a non-empty detail and there is a navigation context to
// show it in; otherwise it is dropped silently here.
void reportGroupFailure(const Failure& failure) {
  const ErrorViewModel error = parseErrorMessage(failure);
  if (error.detail && !error.detail->isEmpty() && AppRouter::hasNavigationContext())
    AppRouter::showSnackBar(*error.detail, true);
}

// The parameters come by value because the coroutine is detached: it keeps its own copy across the
// await, while a reference could outlive the caller's object.
QCoro::Task<void> sendGroupEdit(EditGroupParams params) {
  auto useCase = getIt().get<EditGroupUseCase>();
  auto edited = co_await useCase->call(params);
  if (!edited) reportGroupFailure(edited.error());
}

QCoro::Task<void> sendGroupAdd(AddGroupParams params) {
  auto useCase = getIt().get<AddGroupUseCase>();
  auto created = co_await useCase->call(params);
  if (!created) reportGroupFailure(created.error());
}

// The new group's subgroups, created side by side; the caller hears once every creation ended,
// with those that succeeded in the order they finished (a failed one must not keep it waiting).
struct NewGroupState {
  GroupEntity result;
  // Creations still running. Successes and failures both lower it, so with three names where one
  // fails it goes 3, 2, 1, 0 and the result carries two subgroups.
  int remaining = 0;
  std::function<void(const GroupEntity&)> onActionedGroup;
};

QCoro::Task<void> sendNewSubgroup(std::shared_ptr<NewGroupState> state, AddGroupParams params) {
  auto useCase = getIt().get<AddGroupUseCase>();
  auto created = co_await useCase->call(params);
  if (created) {
    state->result.subgroups.append(*created);
  } else {
    reportGroupFailure(created.error());
  }
  // The subgroup is appended, or its failure reported, before the count drops, so the creation
  // that reaches 0 hands over a complete result.
  if (--state->remaining == 0 && state->onActionedGroup) state->onActionedGroup(state->result);
}

// The group has to exist first, since its subgroups are created under the id the service returns.
// If the group fails, no subgroup is attempted and the callback never runs.
QCoro::Task<void> sendNewGroup(AddGroupParams params, QStringList subgroups,
                               std::function<void(const GroupEntity&)> onActionedGroup) {
  auto useCase = getIt().get<AddGroupUseCase>();
  auto created = co_await useCase->call(params);
  if (!created) {
    reportGroupFailure(created.error());
    co_return;
  }
  const GroupEntity group = *created;
  // With no subgroups nothing would ever count down to 0, so the callback is run directly.
  if (subgroups.isEmpty()) {
    if (onActionedGroup) onActionedGroup(group);
    co_return;
  }
  auto state = std::make_shared<NewGroupState>();
  state->result = group;
  // Set to the full count before the first creation starts. Counting up inside the loop could
  // reach 0 early if a creation ended at once, and the callback would run more than once.
  state->remaining = int(subgroups.size());
  state->onActionedGroup = std::move(onActionedGroup);
  for (const auto& name : subgroups)
    detachLogged(
        sendNewSubgroup(state, AddGroupParams{group.id.value_or(0), name, params.isPublic}),
        "creating a subgroup");
}
}  // namespace

void runGroupEditPlan(GroupEditPlan plan, std::function<void(const GroupEntity&)> onActionedGroup) {
  // A new group excludes the rest of the plan; its subgroups travel as bare names because there is
  // no parent id yet.
  if (plan.newGroup) {
    detachLogged(sendNewGroup(*plan.newGroup, plan.newGroupSubgroups, std::move(onActionedGroup)),
                 "creating a group");
    return;
  }
  // These requests don't wait for each other and may end in any order; one failing stops none of
  // the others.
  if (plan.groupEdit) detachLogged(sendGroupEdit(*plan.groupEdit), "editing a group");
  for (const auto& edit : plan.subgroupEdits)
    detachLogged(sendGroupEdit(edit), "editing a subgroup");
  for (const auto& add : plan.subgroupAdds) detachLogged(sendGroupAdd(add), "adding a subgroup");
}

// Recurses through the subgroups. The keys are shared with groupRowFrom and the QML pages, so a
// renamed key must change in all of them.
QVariantMap groupRowMap(const GroupViewItem& row) {
  QVariantList subs;
  for (const auto& sub : row.subgroups) subs.append(groupRowMap(sub));
  return {{"id", row.id},
          {"title", row.title},
          {"parent", row.parent},
          {"isPublic", row.isPublic},
          {"count", row.countSubgroups},
          {"expanded", row.expanded},
          {"subgroups", subs}};
}

// A missing key reads as 0, false or empty text, so a row without "parent" counts as a top-level
// group.
GroupViewItem groupRowFrom(const QVariantMap& map) {
  GroupViewItem row;
  row.id = map.value(QStringLiteral("id")).toLongLong();
  row.title = map.value(QStringLiteral("title")).toString();
  row.parent = map.value(QStringLiteral("parent")).toLongLong();
  row.isPublic = map.value(QStringLiteral("isPublic")).toBool();
  row.countSubgroups = map.value(QStringLiteral("count")).toLongLong();
  for (const auto& sub : map.value(QStringLiteral("subgroups")).toList())
    row.subgroups.append(groupRowFrom(sub.toMap()));
  return row;
}

AddGroupController::AddGroupController(QObject* parent) { setParent(parent); }

// "keyId" identifies a row for the page: a stored subgroup gives its id as text, such as "12", and
// an unsaved one its row key, such as "new-1", so the two kinds cannot collide.
QVariantList AddGroupController::subgroupMaps() const {
  QVariantList out;
  for (const auto& field : subgroups_)
    out.append(QVariantMap{{"text", field.text},
                           {"enabled", field.enabled},
                           {"error", field.error},
                           {"keyId", field.keyId ? QString::number(*field.keyId) : field.rowKey}});
  return out;
}

void AddGroupController::open(const QVariantMap& row, bool editMode) {
  initItem(row.isEmpty() ? std::nullopt : std::optional<GroupViewItem>(groupRowFrom(row)),
           editMode);
}

void AddGroupController::initItem(const std::optional<GroupViewItem>& row, bool editMode) {
  editMode_ = editMode;
  // Only a new or top-level group may choose its visibility; a row with a parent may not.
  visibilityEnabled_ = !row || row->parent == 0;
  if (row && editMode && row->parent != 0) {
    // One subgroup: its siblings come from the parent, only the edited one can change.
    ready_ = false;
    name_.enabled = false;
    // The controller may be destroyed before the answer comes; the guarded pointer turns null then
    // and the answer is ignored.
    QPointer<AddGroupController> self(this);
    const qint64 editedId = row->id;
    launchUseCase<GroupEntity, GetGroupDetailsParams>(
        getUseCase<GetGroupDetailsUseCase>(), GetGroupDetailsParams{row->parent}, {},
        [self, editedId](const Either<GroupEntity>& parent) {
          if (!self) return;
          if (!parent) {
            self->parentFailed_ = true;
            emit self->changed();
            return;
          }
          self->fillFromParent(viewModelToItem(entityToViewModel(*parent)), editedId);
        });
  } else if (row) {
    // Having an edited group is what makes plan() produce edits and additions instead of a new
    // group.
    editedGroup_ = *row;
    name_.text = name_.original = row->title;
    name_.enabled = true;
    visibility_ = row->isPublic ? kPublic : kPrivate;
    originalPublic_ = row->isPublic;
    for (const auto& sub : row->subgroups)
      // Editing a group shows its subgroups read-only; adding subgroups lets them be renamed.
      subgroups_.append(GroupNameField{sub.id, sub.title, sub.title, sub.isPublic, !editMode, {}});
    emit subgroupsChanged();
  }
  emit changed();
}

// Makes the parent the edited group and locks its name. With subgroups 7, 8 and 9 and an edited id
// of 8, all three are listed but only 8 accepts text.
void AddGroupController::fillFromParent(const GroupViewItem& parent, qint64 editedId) {
  editedGroup_ = parent;
  name_.text = name_.original = parent.title;
  name_.enabled = false;
  // A new sibling takes the parent's side; the choice cannot change here.
  visibility_ = parent.isPublic ? kPublic : kPrivate;
  originalPublic_ = parent.isPublic;
  subgroups_.clear();
  for (const auto& sub : parent.subgroups)
    subgroups_.append(
        GroupNameField{sub.id, sub.title, sub.title, sub.isPublic, sub.id == editedId, {}});
  ready_ = true;
  emit subgroupsChanged();
  emit changed();
}

// Setting the same text again is ignored, so a field that writes back what it was just given
// causes no further change signal.
void AddGroupController::setName(const QString& text) {
  if (!name_.enabled || name_.text == text) return;
  name_.text = text;
  name_.error.clear();
  emit changed();
}

void AddGroupController::setSubgroupText(int index, const QString& text) {
  if (index < 0 || index >= subgroups_.size() || !subgroups_[index].enabled) return;
  // The row takes the text and drops its error, so that a later error is a change its field
  // draws; a kept row's field only follows.
  auto& field = subgroups_[index];
  if (field.text == text && field.error.isEmpty()) return;
  field.text = text;
  field.error.clear();
  emit subgroupsChanged();
}

void AddGroupController::addSubgroup() {
  GroupNameField row;
  // The counter only grows, so a key is not reused: after "new-1" is removed, the next row is
  // "new-2".
  row.rowKey = QStringLiteral("new-%1").arg(++newRows_);
  subgroups_.append(row);
  emit subgroupsChanged();
  // Sent after subgroupsChanged, so the list already holds the row when its index is announced.
  emit subgroupAdded(int(subgroups_.size()) - 1);
}

void AddGroupController::removeSubgroup(int index) {
  if (index < 0 || index >= subgroups_.size() || !subgroups_[index].enabled) return;
  subgroups_.removeAt(index);
  emit subgroupsChanged();
}

void AddGroupController::choose(const QString& value) {
  if (!visibilityEnabled_ || (value != kPublic && value != kPrivate)) return;
  // Choosing the current value again clears the choice: "public" followed by "public" leaves it
  // empty.
  visibility_ = visibility_ == value ? QString() : value;
  emit changed();
}

// Checks every field before giving up, so all errors show at once. No value means nothing may be
// sent; a plan without any requests is still a valid result, for a save that changed nothing.
std::optional<GroupEditPlan> AddGroupController::plan() {
  name_.error = name_.text.isEmpty() ? QStringLiteral("error_insert_group") : QString();
  bool failed = !name_.error.isEmpty();
  bool errorsChanged = false;
  for (auto& field : subgroups_) {
    const QString error =
        field.text.isEmpty() ? QStringLiteral("error_insert_subgroup") : QString();
    errorsChanged = errorsChanged || error != field.error;
    field.error = error;
    failed = failed || !error.isEmpty();
  }
  emit changed();
  if (errorsChanged) emit subgroupsChanged();
  if (!ready_ || parentFailed_) {
    // Without its parent a subgroup edit could only become a new top-level group.
    if (parentFailed_) AppRouter::showSnackBar(QStringLiteral("error_load_group"), true);
    return std::nullopt;
  }
  if (failed) return std::nullopt;

  GroupEditPlan plan;
  if (!editedGroup_) {
    plan.newGroup = AddGroupParams{0, name_.text, isPublicChoice()};
    for (const auto& field : subgroups_) plan.newGroupSubgroups.append(field.text);
    return plan;
  }
  // For a subgroup edit both tests are false, since the visibility is locked and the name is the
  // parent's own, so the parent itself is not sent.
  const bool flagChanged = visibilityEnabled_ && isPublicChoice() != originalPublic_;
  if (name_.text != editedGroup_->title || flagChanged)
    plan.groupEdit = EditGroupParams{editedGroup_->id, name_.text, isPublicChoice()};
  for (const auto& field : subgroups_) {
    // An id marks a stored subgroup. If 7 was renamed, 8 left alone and "new-1" filled in, the
    // plan gets one edit for 7, nothing for 8 and one addition under the edited group.
    if (field.keyId) {
      // A subgroup keeps its own side; only a rename is sent.
      if (field.enabled && field.text != field.original)
        plan.subgroupEdits.append(EditGroupParams{*field.keyId, field.text, field.isPublic});
    } else {
      plan.subgroupAdds.append(AddGroupParams{editedGroup_->id, field.text, isPublicChoice()});
    }
  }
  return plan;
}

// True means the requests were started, not that they succeeded. The names passed on are those of
// every listed subgroup, including unchanged and read-only ones.
bool AddGroupController::submit(
    const std::function<void(const QString&, const QStringList&)>& onSaved,
    std::function<void(const GroupEntity&)> onActionedGroup) {
  auto planned = plan();
  if (!planned) return false;
  QStringList names;
  for (const auto& field : subgroups_) names.append(field.text);
  runGroupEditPlan(std::move(*planned), std::move(onActionedGroup));
  if (onSaved) onSaved(name_.text, names);
  emit saved(name_.text, names);
  return true;
}

bool AddGroupController::saveWith(QObject* onSaved, QObject* onActioned) {
  // The actions are copied: the sheet, and the callback objects with it, go before the requests
  // have ended.
  auto* saved = qobject_cast<PopupCallback*>(onSaved);
  auto* actioned = qobject_cast<PopupCallback*>(onActioned);
  PopupCallback::Fn savedFn = saved ? saved->function() : PopupCallback::Fn();
  PopupCallback::Fn actionedFn = actioned ? actioned->function() : PopupCallback::Fn();
  return submit(
      [savedFn](const QString& name, const QStringList& subgroups) {
        if (savedFn) savedFn({name, subgroups});
      },
      [actionedFn](const GroupEntity& group) {
        if (actionedFn) actionedFn({QVariant::fromValue(group)});
      });
}

}  // namespace networking

#include "moc_group_editor.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
