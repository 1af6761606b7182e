#pragma once
// The filter page's data: the option lists of its fields, the acquisition pages and the member's
// saved opportunity views; and saving a view.
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/saved_view_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QMap>
#include <QSet>

class CrmOpportunityFilterController : public BaseGetXController {
  Q_OBJECT
public:
  static inline const QString kEntity = QStringLiteral("opportunity");
  static inline const QString kLayout = QStringLiteral("kanban");

  using BaseGetXController::BaseGetXController;

  const QMap<CrmFilterOptionKind, QList<CrmFilterOptionEntity>>& optionsByKind() const {
    return optionsByKind_;
  }
  const QSet<CrmFilterOptionKind>& failedKinds() const { return failedKinds_; }
  const std::optional<QList<CrmSourceAssetEntity>>& sourceAssets() const { return sourceAssets_; }
  bool assetsFailed() const { return assetsFailed_; }
  const QList<CrmSavedViewEntity>& views() const { return views_; }
  bool saving() const { return saving_; }

  QCoro::Task<void> load(CrmFilterOptionKind kind);
  QCoro::Task<void> loadSourceAssets();
  QCoro::Task<void> loadViews();
  // The saved view, first among the views; none when it failed or a save is running.
  QCoro::Task<std::optional<CrmSavedViewEntity>> saveView(Json filters, QString name,
                                                          std::optional<QString> scope);

signals:
  void changed();

protected:
  void onInit() override;

private:
  QMap<CrmFilterOptionKind, QList<CrmFilterOptionEntity>> optionsByKind_;
  QSet<CrmFilterOptionKind> loadingKinds_;
  QSet<CrmFilterOptionKind> failedKinds_;
  std::optional<QList<CrmSourceAssetEntity>> sourceAssets_;
  bool loadingAssets_ = false;
  bool assetsFailed_ = false;
  QList<CrmSavedViewEntity> views_;
  bool saving_ = false;
};
