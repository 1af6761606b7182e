#pragma once
// The CRM overview: the member's meetings of today, open tasks due today or overdue, and the
// first entries of the activity feed. Each card loads on its own and keeps what it shows when a
// later load fails.
#include "crm_domain/entities/activity_entities.h"
#include "crm_domain/entities/meeting_entities.h"
#include "crm_domain/entities/task_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <functional>

template <class T>
struct CrmOverviewSection {
  QList<T> items;
  bool loading = false;
  bool failed = false;
};

// Who the member is, for the CRM's screens: set by the application shell.
class CrmMember : public QObject {
  Q_OBJECT
public:
  static CrmMember& instance();
  // The member's single-sign-on id; none while nobody is known.
  std::function<std::optional<QString>()> ssoIdLookup;
  std::optional<QString> ssoId() const { return ssoIdLookup ? ssoIdLookup() : std::nullopt; }

signals:
  void changed();
};

class CrmOverviewController : public BaseGetXController {
  Q_OBJECT
public:
  static constexpr int kMaxTaskPages = 5;
  static constexpr int kActivityRows = 6;
  static inline const QStringList kActivityCategories{
      QStringLiteral("note"), QStringLiteral("chat"), QStringLiteral("task"),
      QStringLiteral("document"), QStringLiteral("lifecycle")};

  explicit CrmOverviewController(QObject* parent = nullptr) : BaseGetXController(parent) {}

  const CrmOverviewSection<crm::TaskEntity>& tasks() const { return tasks_; }
  const CrmOverviewSection<CrmMeetingEntity>& meetings() const { return meetings_; }
  const CrmOverviewSection<CrmActivityEntity>& activity() const { return activity_; }

  QCoro::Task<void> load();
  QCoro::Task<void> loadTasks();
  QCoro::Task<void> loadMeetings();
  QCoro::Task<void> loadActivity();

signals:
  void changed();

protected:
  void onInit() override;

private:
  CrmOverviewSection<crm::TaskEntity> tasks_;
  CrmOverviewSection<CrmMeetingEntity> meetings_;
  CrmOverviewSection<CrmActivityEntity> activity_;
  QMetaObject::Connection memberChanges_;
};
