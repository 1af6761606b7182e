#pragma once
// One opportunity shown in detail: its detail, the pipelines of every lifecycle domain (read once,
// for the stages), the custom-field definitions of its pipeline, moving it to another stage (one
// move at a time), saving one field or custom field at a time, option lists kept per kind, and
// its products, tasks and meetings each loaded the first time they are opened.
#include "crm/fields/crm_detail_controller.h"
#include "crm_domain/entities/filter_entities.h"
#include "crm_domain/entities/meeting_entities.h"
#include "crm_domain/entities/opportunity_entities.h"
#include "crm_domain/entities/task_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QMap>
#include <QPointer>
#include <QSet>

template <class T>
struct CrmOpportunitySection {
  QList<T> items;
  bool loading = false;
  bool failed = false;
  bool requested = false;
};

// Reads `owner`'s `section` with `fetch`: asked for and loading at once, then the answer. A
// failure keeps the rows already shown and counts as failed only when there are none. The owner
// says `changed` before and after, and nothing is touched once it is gone.
template <class Owner, class T, class Fetch>
QCoro::Task<void> loadCrmSection(Owner* owner, CrmOpportunitySection<T>& section, Fetch fetch) {
  QPointer<Owner> self(owner);
  section.requested = true;
  section.loading = true;
  emit owner->changed();
  auto task = fetch();
  const Either<QList<T>> answer = co_await std::move(task);
  if (!self) co_return;
  section.loading = false;
  section.failed = !answer && section.items.isEmpty();
  if (answer) section.items = *answer;
  emit owner->changed();
}

enum class CrmOpportunitySectionKind { products, tasks, meetings };

// The lost reasons as read: none when they could not be read (which is not "none defined").
using CrmLostReasons = std::optional<QList<CrmFilterOptionEntity>>;

class CrmOpportunityController : public CrmDetailController {
  Q_OBJECT
public:
  static inline const QString kCouldNotMove = QStringLiteral("Couldn't move it");

  explicit CrmOpportunityController(qint64 opportunityId, QObject* parent = nullptr);

  qint64 opportunityId() const { return opportunityId_; }
  const std::optional<CrmOpportunityDetailEntity>& detail() const { return detail_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  const QList<CrmPipelineEntity>& pipelines() const { return pipelines_; }
  const QList<CrmStageEntity>& stages() const { return stages_; }
  bool moving() const { return moving_; }
  // The definitions that belong to the opportunity's pipeline as it is now; empty while those of
  // another pipeline (or none) are held, so no edit names a field the pipeline does not have.
  QList<CrmCustomFieldEntity> customFields() const;
  const CrmOpportunitySection<CrmOpportunityProductEntity>& products() const { return products_; }
  const CrmOpportunitySection<crm::TaskEntity>& tasks() const { return tasks_; }
  const CrmOpportunitySection<CrmMeetingEntity>& meetings() const { return meetings_; }

  std::optional<CrmPipelineEntity> pipeline() const;

  QCoro::Task<void> load();
  // None on success and when ignored (another move runs); the error text on failure.
  QCoro::Task<std::optional<QString>> move(CrmStageEntity stage, std::optional<qint64> reasonId);
  QCoro::Task<CrmLostReasons> lostReasons();
  QCoro::Task<std::optional<QString>> updateField(CrmOpportunityChange change,
                                                  std::optional<QVariant> shown);
  QCoro::Task<std::optional<QString>> updateCustomField(qint64 fieldId, QList<Json> values,
                                                        std::optional<QVariant> shown);
  // Empty when the list could not be read (not kept, so the next call asks again).
  QCoro::Task<QList<CrmFilterOptionEntity>> options(CrmFilterOptionKind kind);
  void open(CrmOpportunitySectionKind section);
  QCoro::Task<void> loadProducts();
  QCoro::Task<void> loadTasks();
  QCoro::Task<void> loadMeetings();

protected:
  void onInit() override;

private:
  QCoro::Task<void> loadPipelines();
  QCoro::Task<void> loadFields(std::optional<qint64> pipelineId);
  void showStages();
  // A change's answer: the opportunity read again, or a reload when that failed.
  void applySaved(const CrmOpportunitySaved& saved);

  qint64 opportunityId_;
  std::optional<CrmOpportunityDetailEntity> detail_;
  bool loading_ = false;
  bool failed_ = false;
  QList<CrmPipelineEntity> pipelines_;
  QList<CrmStageEntity> stages_;
  bool moving_ = false;
  QList<CrmCustomFieldEntity> customFields_;
  std::optional<qint64> heldFieldsPipelineId_;  // the pipeline whose definitions are held
  std::optional<qint64> fieldsPipelineId_;      // the pipeline last asked for
  QMap<CrmFilterOptionKind, QList<CrmFilterOptionEntity>> optionsByKind_;
  CrmOpportunitySection<CrmOpportunityProductEntity> products_;
  CrmOpportunitySection<crm::TaskEntity> tasks_;
  CrmOpportunitySection<CrmMeetingEntity> meetings_;
};
