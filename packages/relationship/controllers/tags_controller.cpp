/*
 * Keeps a tag list in step with the store and handles the sheet that adds or renames tags.
 * TagsController reads tags only from the store's stream; a fetch from the service refreshes the
 * store, so changes reach the list by that path and not from the answer itself. AddTagController
 * holds the sheet's name fields under keys of their own, sends them as requests and reports
 * success by signal. Both guard their callbacks with a QPointer, since a picker or sheet can close
 * while a request runs.
 */
#include "relationship/controllers/tags_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "relationship/routing/app_popup.h"
#include "relationship_domain/usecases/usecases.h"

#include <algorithm>

namespace networking {

// Works on a sorted copy, so the caller's order stays as it was. The titles Gym, Work, Family and
// Club come out as Family, Work, Club, Gym: Work and Club tie and keep their order.
QVariantList tagGridChips(const QList<TagViewItem>& tags, const QList<qint64>& chosenIds) {
  QList<TagViewItem> ordered = tags;
  std::stable_sort(ordered.begin(), ordered.end(), [](const TagViewItem& a, const TagViewItem& b) {
    return a.title.size() > b.title.size();
  });
  QVariantList chips;
  for (const auto& tag : ordered)
    chips.append(QVariantMap{
        {"id", tag.id}, {"textKey", tag.title}, {"selected", chosenIds.contains(tag.id)}});
  return chips;
}

TagsController::TagsController(QObject* parent) { setParent(parent); }

QVariantList TagsController::tagMaps() const {
  QVariantList out;
  for (const auto& tag : tags_) out.append(QVariantMap{{"id", tag.id}, {"title", tag.title}});
  return out;
}

void TagsController::initTags(bool reset) {
  consoleLog(QStringLiteral("init tags"));
  if (reset) {
    consoleLog(QStringLiteral("sync get tags"));
    // The service's answer lands in the store, which the stream below delivers.
    auto sync = getUseCase<GetTagsUseCase>();
    detachLogged(sync->call(), "synchronising the tags");
    // With `reset`, loaded_ turns true when the fetch starts, not when it answers; the signal at
    // the end of the method announces it. Without `reset` it waits for the first delivery of the
    // stream.
    loaded_ = true;
  }
  // initTags can run many times, for instance after each deletion, so the former subscription is
  // ended before a new one takes its place.
  subscription_.cancel();
  QPointer<TagsController> self(this);
  auto useCase = getUseCase<StreamTagsUseCase>();
  subscription_ = useCase->callStream({}).listen([self](const QList<TagEntity>& tags) {
    if (!self) return;
    QList<TagViewItem> items;
    for (const auto& tag : tags) items.append({tag.id.value_or(0), tag.title});
    self->tags_ = items;
    self->loaded_ = true;
    emit self->tagsChanged();
  });
  emit tagsChanged();
}

QVariantList TagsController::gridChips(const QVariantList& chosen) const {
  QList<qint64> ids;
  for (const auto& chip : chosen) ids.append(chip.toMap().value(QStringLiteral("id")).toLongLong());
  return tagGridChips(tags_, ids);
}

// The chip's `selected` is its state after the toggle. Its old entry is removed in either case and
// a selected chip is added at the end: with 3 and 5 chosen, selecting 3 again gives 5, 3.
QVariantList TagsController::toggledTags(const QVariantList& chosen, const QVariantMap& chip) {
  const qint64 id = chip.value(QStringLiteral("id")).toLongLong();
  QVariantList out;
  for (const auto& tag : chosen)
    if (tag.toMap().value(QStringLiteral("id")).toLongLong() != id) out.append(tag);
  if (chip.value(QStringLiteral("selected")).toBool())
    out.append(QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("textKey"), chip.value(QStringLiteral("textKey"))}});
  return out;
}

}  // namespace networking

namespace networking {

// The list isn't touched before the service confirms; a refused deletion leaves the row in place.
void TagsController::deleteTag(qint64 tagId) {
  QPointer<TagsController> self(this);
  launchUseCaseNoReturn<qint64>(getUseCase<DeleteTagUseCase>(), tagId,
                                {QStringLiteral("removeTag")}, [self](const Either<void>& done) {
                                  if (self && done) self->initTags(true);
                                });
}

void TagsController::openAdd() {
  QPointer<TagsController> self(this);
  AppPopup::openAddTagPopUp(
      [self] {
        // Closing the sheet doesn't depend on this controller, so it happens even when `self` is
        // already null.
        AppRouter::back();
        if (self) self->initTags(true);
      },
      false, std::nullopt);
}

void TagsController::openEdit(qint64 tagId) {
  const auto tag = std::find_if(tags_.begin(), tags_.end(),
                                [tagId](const TagViewItem& t) { return t.id == tagId; });
  // An id no longer in the list opens nothing.
  if (tag == tags_.end()) return;
  QPointer<TagsController> self(this);
  AppPopup::openAddTagPopUp(
      [self] {
        AppRouter::back();
        if (self) self->initTags(false);
      },
      true, *tag);
}

AddTagController::AddTagController(QObject* parent) { setParent(parent); }

QVariantList AddTagController::fieldMaps() const {
  QVariantList out;
  // Only the first field is marked as not removable. removeTagFromList doesn't check this itself,
  // so the view has to respect the flag.
  for (int i = 0; i < fields_.size(); ++i)
    out.append(QVariantMap{{"key", fields_[i].key},
                           {"text", fields_[i].text.value_or(QString())},
                           {"removable", i > 0}});
  return out;
}

void AddTagController::initItems(const std::optional<TagViewItem>& tag) {
  tag_ = tag;
  // nextKey_ isn't set back when the sheet starts over, so a late answer for an old field can't
  // match a new one by its key.
  fields_ = {Field{nextKey_++, tag ? std::optional<QString>(tag->title) : std::nullopt}};
  emit fieldsChanged();
}

void AddTagController::open(const QVariant& tagId, const QString& title) {
  if (!tagId.isValid() || tagId.isNull()) return initItems(std::nullopt);
  initItems(TagViewItem{tagId.toLongLong(), title});
}

void AddTagController::addMore() {
  fields_.append(Field{nextKey_++, std::nullopt});
  // The list is announced before the addition, so a handler of fieldAdded already finds the new
  // field in `fields`.
  emit fieldsChanged();
  emit fieldAdded();
}

// Emits no signal, so typing doesn't make the view rebuild its fields. An unknown key changes
// nothing.
void AddTagController::setText(int key, const QString& text) {
  for (auto& field : fields_)
    if (field.key == key) field.text = text;
}

void AddTagController::removeTagFromList(int key) {
  fields_.removeIf([key](const Field& f) { return f.key == key; });
  emit fieldsChanged();
}

// Fields never typed into are skipped, and with none left nothing is sent. Editing needs the tag
// set by initItems and uses the first field that has a text.
bool AddTagController::saveItems(bool editMode) {
  QList<Field> taken;
  for (const auto& field : fields_)
    if (field.text) taken.append(field);
  if (taken.isEmpty()) return false;
  if (editMode) {
    if (!tag_) return false;
    QPointer<AddTagController> self(this);
    launchUseCase<TagEntity, EditTagParams>(
        getUseCase<EditTagUseCase>(), EditTagParams{*taken.first().text, tag_->id},
        {QStringLiteral("ediTag")}, [self](const Either<TagEntity>& edited) {
          if (self && edited) emit self->succeeded();
        });
    return true;
  }
  detachLogged(addTags(taken), "adding tags");
  return true;
}

// `taken` is a copy with a fixed order, so request i belongs to taken[i] whatever happens to
// fields_ meanwhile. If the second of three requests fails, the first and third fields leave, the
// second stays and `succeeded` isn't emitted. Of several failures, only the first is passed on.
QCoro::Task<void> AddTagController::addTags(QList<Field> taken) {
  QPointer<AddTagController> self(this);
  const QStringList ids{QStringLiteral("addTag")};
  addPendingIds(ids);
  auto useCase = getUseCase<AddTagUseCase>();
  // Every request starts before any is awaited.
  std::vector<QCoro::Task<Either<TagEntity>>> requests;
  for (const auto& field : taken) requests.push_back(useCase->call(*field.text));
  QList<int> done;
  std::optional<Failure> failure;
  for (size_t i = 0; i < requests.size(); ++i) {
    auto result = co_await std::move(requests[i]);
    if (result)
      done.append(taken[qsizetype(i)].key);
    else if (!failure)
      failure = result.error();
  }
  if (!self) co_return;
  self->removePendingIds(ids);
  // Matched by key, not by position, because fields can be added or removed while the requests
  // run.
  self->fields_.removeIf([&done](const Field& f) { return done.contains(f.key); });
  emit self->fieldsChanged();
  if (failure) {
    self->handleResponse(*failure);
    co_return;
  }
  emit self->succeeded();
}

}  // namespace networking

#include "moc_tags_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
