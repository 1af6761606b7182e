/*
 * Loads the filter page's option lists, acquisition pages and saved views, and saves new views,
 * through coroutines that store their result and emit changed(). Each one checks a QPointer after
 * its await, because the controller may be destroyed while the request runs. Running flags turn
 * away an overlapping option, asset or save request. A failed load keeps the data from before.
 */
#include "crm/crm_opportunity_filter_controller.h"

#include "common/detached_task.h"
#include "crm_domain/usecases/crm_usecases.h"

#include <QPointer>

void CrmOpportunityFilterController::onInit() {
  BaseGetXController::onInit();
  // The loads are started without waiting for one another, so a list that fails marks only its own
  // kind.
  for (CrmFilterOptionKind kind :
       {CrmFilterOptionKind::sources, CrmFilterOptionKind::tags, CrmFilterOptionKind::products,
        CrmFilterOptionKind::users, CrmFilterOptionKind::lostReasons,
        CrmFilterOptionKind::industries, CrmFilterOptionKind::companySizes,
        CrmFilterOptionKind::countries})
    detachLogged(load(kind), "loading a CRM filter option list");
  detachLogged(loadSourceAssets(), "loading the CRM acquisition pages");
  detachLogged(loadViews(), "loading the saved CRM views");
}

QCoro::Task<void> CrmOpportunityFilterController::load(CrmFilterOptionKind kind) {
  // The guard is per kind: tags can load while users are still loading, but not twice at once.
  if (loadingKinds_.contains(kind)) co_return;
  loadingKinds_.insert(kind);
  // Cleared before changed() is emitted, so a retry shows as loading and no longer as failed.
  failedKinds_.remove(kind);
  emit changed();
  QPointer<CrmOpportunityFilterController> self(this);
  auto useCase = getUseCase<GetCrmFilterOptionsUseCase>();
  const Either<QList<CrmFilterOptionEntity>> result = co_await useCase->call(kind);
  // Must come before any member is touched, since "this" may be gone by now.
  if (!self) co_return;
  loadingKinds_.remove(kind);
  if (result)
    optionsByKind_.insert(kind, *result);
  else
    failedKinds_.insert(kind);
  emit changed();
}

QCoro::Task<void> CrmOpportunityFilterController::loadSourceAssets() {
  if (loadingAssets_) co_return;
  loadingAssets_ = true;
  assetsFailed_ = false;
  emit changed();
  QPointer<CrmOpportunityFilterController> self(this);
  auto useCase = getUseCase<GetCrmSourceAssetsUseCase>();
  const Either<QList<CrmSourceAssetEntity>> result = co_await useCase->call();
  if (!self) co_return;
  loadingAssets_ = false;
  if (result)
    sourceAssets_ = *result;
  else
    assetsFailed_ = true;
  emit changed();
}

QCoro::Task<void> CrmOpportunityFilterController::loadViews() {
  QPointer<CrmOpportunityFilterController> self(this);
  auto useCase = getUseCase<GetCrmSavedViewsUseCase>();
  // A copy, because the call is given a text to move from and kEntity is shared.
  QString entity = kEntity;
  const Either<QList<CrmSavedViewEntity>> result = co_await useCase->call(std::move(entity));
  // A failure leaves the earlier views in place and emits nothing.
  if (!self || !result) co_return;
  views_ = *result;
  emit changed();
}

QCoro::Task<std::optional<CrmSavedViewEntity>> CrmOpportunityFilterController::saveView(
    Json filters, QString name, std::optional<QString> scope) {
  // A second call during a save gets the same empty answer as a failed save, and sends nothing.
  if (saving_) co_return std::nullopt;
  saving_ = true;
  emit changed();
  QPointer<CrmOpportunityFilterController> self(this);
  auto useCase = getUseCase<SaveCrmViewUseCase>();
  SaveCrmViewUseCaseParams params{kEntity, name, std::move(filters), kLayout, scope};
  const Either<CrmSavedViewEntity> result = co_await useCase->call(std::move(params));
  if (!self) co_return std::nullopt;
  // Reset before the result is examined, so a failed save can be tried again.
  saving_ = false;
  if (!result) {
    emit changed();
    co_return std::nullopt;
  }
  views_.prepend(*result);
  emit changed();
  CrmSavedViewEntity saved = *result;
  co_return saved;
}

#include "moc_crm_opportunity_filter_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
