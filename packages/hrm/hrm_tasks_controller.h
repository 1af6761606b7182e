#pragma once
// Drives every list of hiring tasks: the tasks page with all tasks, and a candidate page's tasks
// tab limited to that candidate. Holds the shown tasks and their paging, the filter values and
// the search text, builds the filter sent with every request, caches the option lists the
// pickers show, and creates tasks. Reaches the service only through the hiring use cases.
#include "hrm_domain/entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QMap>
#include <chrono>
#include <functional>
#include <memory>

class ClockTimer;

namespace hrm {

// The values a filter change may set: the seven filter values and the search text.
struct HrmTaskFilterValues {
  std::optional<bool> status;  // true: done only; false: open only
  std::optional<HrmOptionEntity> assignee;
  std::optional<HrmOptionEntity> author;
  std::optional<QDate> deadlineFrom;
  std::optional<QDate> deadlineTo;
  std::optional<HrmOptionEntity> taskType;
  std::optional<HrmOptionEntity> priority;
  QString search;  // trimmed; empty for none
};

class HrmTasksController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr std::chrono::milliseconds kSearchDelay{400};

  explicit HrmTasksController(std::optional<qint64> candidateId = std::nullopt,
                              QObject* parent = nullptr);
  ~HrmTasksController() override;

  std::optional<qint64> candidateId() const { return candidateId_; }
  const QList<TaskEntity>& tasks() const { return tasks_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  std::optional<qint64> total() const { return total_; }
  bool creating() const { return creating_; }
  const HrmTaskFilterValues& values() const { return values_; }

  // The first page under the current filter. False when the load failed (also when rows stay
  // shown); a load overtaken by a newer one reports true and changes nothing.
  QCoro::Task<bool> load();
  // true: a further page was added; false: there is none; none: the request failed or its answer
  // belonged to an older filter and was dropped.
  QCoro::Task<std::optional<bool>> loadMore();
  // Runs `change` on the values, empties the list at once and loads the first page again.
  void setFilters(const std::function<void(HrmTaskFilterValues&)>& change);
  // Clears the seven filter values; the search text stays.
  void clearFilters();
  // Takes effect 400 ms after the last call, trimmed, and only when it differs from the search.
  void setSearch(const QString& text);
  // The option list of `kind`, asked for once and kept; none when loading it failed.
  QCoro::Task<std::optional<QList<HrmOptionEntity>>> optionsOf(HrmOptionKind kind);
  // False at once while another creation runs, and when it failed; after a success the list is
  // loaded again before this completes.
  QCoro::Task<bool> createTask(HrmNewTask task);

  HrmTasksFilter filter() const;
  // A status, an assignee or any filter of the filters sheet is set; the search is not counted.
  bool hasFilters() const;
  // Author, deadline range (once for either end), task type and priority that are set: 0 to 4.
  int moreFiltersCount() const;

signals:
  void changed();

protected:
  void onInit() override;
  void onClose() override;

private:
  std::optional<qint64> candidateId_;
  QList<TaskEntity> tasks_;
  bool loading_ = false;
  bool failed_ = false;
  std::optional<qint64> total_;
  HrmTaskFilterValues values_;
  std::unique_ptr<ClockTimer> searchDebounce_;
  bool creating_ = false;
  QMap<HrmOptionKind, QList<HrmOptionEntity>> options_;
  std::optional<qint64> nextPage_;
  int generation_ = 0;
};

}  // namespace hrm
