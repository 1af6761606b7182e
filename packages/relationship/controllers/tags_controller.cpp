#include "relationship/controllers/tags_controller.h"

#include "common/detached_task.h"
#include "common/logger.h"
#include "relationship_domain/usecases/usecases.h"

#include <algorithm>

namespace networking {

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
    loaded_ = true;
  }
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

}  // namespace networking
