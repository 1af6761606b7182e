#pragma once
// The CRM's one way to its screens: each operation pushes its page over whatever asked for it and
// completes when that page is closed, so the opener can reload what the page changed.
#include "crm_domain/entities/conversation_entities.h"
#include "crm_domain/entities/task_entities.h"

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QString>
#include <QVariantMap>

enum class CrmRecordType { people, companies, leads };

class CrmAppRouter {
public:
  static inline const QString kMainPageName = QStringLiteral("CrmMainPage");
  static constexpr QRgb kBackground = 0xFFF5F6F8;
  static constexpr QRgb kCalendarBackground = 0xFFF4F6F8;
  // The dark translucent barrier of every CRM sheet.
  static constexpr QRgb kSheetBarrier = 0x73101828;

  // The QML address the CRM registered for its page, sheet or dialog `pageName` (registering the
  // CRM's pages first, as a real start does); empty for a name it did not register.
  static QString pageUrl(const char* pageName);

  // Pushes a new main page each time (not awaited).
  static void openMainPage();
  static QCoro::Task<void> openTasksPage();
  static QCoro::Task<void> openPipelinePage(bool asList = false, bool leads = false);
  static QCoro::Task<void> openNewMeetingPage();
  static QCoro::Task<void> openContactsPage(CrmRecordType type = CrmRecordType::people);
  static QCoro::Task<void> openMeetingsPage();
  // The task screens read the task from the task controller registered under `controllerTag`.
  static QCoro::Task<void> openTaskPage(QString controllerTag, qint64 taskId);
  // A task of a record page, on a controller of its own that pins the task.
  static QCoro::Task<void> openTask(crm::TaskEntity task);
  static QCoro::Task<void> openTaskActivityPage(QString controllerTag, qint64 taskId);
  static QCoro::Task<void> openTaskCommentsPage(QString controllerTag, qint64 taskId);
  static QCoro::Task<void> openTaskCommentComposer(QString controllerTag, qint64 taskId);
  static QCoro::Task<void> openContactPage(qint64 contactId);
  static QCoro::Task<void> openCompanyPage(qint64 companyId);
  static QCoro::Task<void> openLeadPage(qint64 leadId);
  static QCoro::Task<void> openOpportunityPage(qint64 opportunityId);
  static QCoro::Task<void> openConversationPage(CrmConversationEntity conversation);

  // The create sheet: a centred dialog in the desktop layout, else a bottom sheet.
  static QCoro::Task<void> showCreateSheet();

  // Pushes the page registered as `pageName` in the CRM's page frame with `background`; completes
  // with what it closed with.
  static QCoro::Task<QVariant> openFullScreen(const char* pageName, QVariantMap properties,
                                              QRgb background = kBackground);
  // Shows the sheet registered as `sheetName` over the CRM's barrier; completes with what it
  // closed with.
  static QCoro::Task<QVariant> showSheet(const char* sheetName, QVariantMap properties);
};

// The CRM's pages by name, once.
void registerCrmPages();
