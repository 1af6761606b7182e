/*
 * Maps the CRM's page names to QML files and opens them through the desktop router. An address
 * lookup registers the whole table first, so an opener does not depend on an earlier start-up
 * call. Most openers pack their arguments into a property map and hand it to the full-screen
 * helper, which wraps the page in a shared frame; the main page is pushed without that frame, and
 * sheets have a helper of their own. Page names and property keys are plain strings, so the
 * compiler does not catch a mismatch.
 */
#include "crm/crm_app_router.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"

namespace {
// `file` is relative to the CRM's resource folder, so a page in a subfolder needs it in the name,
// as in "tasks/CrmTasksPage.qml".
QString crmFile(const char* file) {
  return QStringLiteral("qrc:/Tarvo/Crm/") + QLatin1String(file);
}
}  // namespace

void registerCrmPages() {
  // The initializer of a static local runs once, even with concurrent first calls; later calls
  // skip the table.
  static const bool once = [] {
    // The first name is what the openers pass and the second the file; they may differ, as for
    // CrmTaskDetailPage and CrmTaskDetail.qml.
    const std::pair<const char*, const char*> pages[] = {
        {"CrmFullScreenFrame", "CrmFullScreenFrame.qml"},
        {"CrmMainPage", "CrmMainPage.qml"},
        {"CrmPipelinePage", "CrmPipelinePage.qml"},
        {"CrmOpportunityFilterPage", "CrmOpportunityFilterPage.qml"},
        {"CrmCreateSheet", "CrmCreateSheet.qml"},
        {"CrmPipelinePickerSheet", "CrmPipelinePickerSheet.qml"},
        {"CrmOpportunitySortSheet", "CrmOpportunitySortSheet.qml"},
        {"CrmMultiSelectSheet", "CrmMultiSelectSheet.qml"},
        {"CrmViewNameSheet", "CrmViewNameSheet.qml"},
        {"CrmOpportunityPage", "CrmOpportunityPage.qml"},
        {"CrmStagePickerSheet", "CrmStagePickerSheet.qml"},
        {"CrmNewOpportunitySheet", "CrmNewOpportunitySheet.qml"},
        {"CrmContactsPage", "records/CrmContactsPage.qml"},
        {"CrmRecordPage", "records/CrmRecordPage.qml"},
        {"CrmPhoneSheet", "records/CrmPhoneSheet.qml"},
        {"CrmRecordPickerSheet", "records/CrmRecordPickerSheet.qml"},
        {"CrmNewTaskSheet", "records/CrmNewTaskSheet.qml"},
        {"CrmResponsibleSheet", "records/CrmResponsibleSheet.qml"},
        {"CrmTasksPage", "tasks/CrmTasksPage.qml"},
        {"CrmTaskDetailPage", "tasks/CrmTaskDetail.qml"},
        {"CrmTaskActivityPage", "tasks/CrmTaskActivityPage.qml"},
        {"CrmTaskCommentsPage", "tasks/CrmTaskCommentsPage.qml"},
        {"CrmTaskCommentComposerPage", "tasks/CrmTaskCommentComposerPage.qml"},
        {"CrmCalendarPage", "calendar/CrmCalendarPage.qml"},
        {"CrmNewMeetingPage", "calendar/CrmNewMeetingPage.qml"},
        {"CrmConversationPage", "inbox/CrmConversationPage.qml"},
        {"CrmImageViewerPage", "avatars/CrmImageViewer.qml"},
    };
    for (const auto& [name, file] : pages)
      AppRouter::registerPage(QLatin1String(name), crmFile(file));
    return true;
  }();
  (void)once;
}

QString CrmAppRouter::pageUrl(const char* pageName) {
  registerCrmPages();
  return AppRouter::pageUrl(QLatin1String(pageName));
}

void CrmAppRouter::openMainPage() {
  // Every opening stacks a new main page, each with its own controllers.
  detachLogged(AppRouter::pushSlideRight(pageUrl("CrmMainPage"), {}, kMainPageName),
               "opening the CRM");
}

QCoro::Task<QVariant> CrmAppRouter::openFullScreen(const char* pageName, QVariantMap properties,
                                                   QRgb background) {
  // What gets pushed is the frame; the page's address and properties travel inside the frame's own
  // properties. `pageName` is resolved here, before the first wait, so the pointer is not needed
  // while the page is open.
  QVariantMap frame{{"pageUrl", pageUrl(pageName)},
                    {"pageProperties", properties},
                    {"background", QColor::fromRgba(background)}};
  const QString frameUrl = pageUrl("CrmFullScreenFrame");
  co_return co_await AppRouter::pushSlideRight(frameUrl, frame);
}

// Sheets get no frame: the properties go straight to the sheet.
QCoro::Task<QVariant> CrmAppRouter::showSheet(const char* sheetName, QVariantMap properties) {
  const QString sheet = pageUrl(sheetName);
  const QColor barrier = QColor::fromRgba(kSheetBarrier);
  co_return co_await AppRouter::showSheet(sheet, properties, true, barrier);
}

// The page's closing value is dropped here, as in the openers below: the caller learns only that
// the page has closed.
QCoro::Task<void> CrmAppRouter::openPipelinePage(bool asList, bool leads) {
  QVariantMap properties{{"asList", asList}, {"leads", leads}, {"hasBack", true}};
  co_await openFullScreen("CrmPipelinePage", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openOpportunityPage(qint64 opportunityId) {
  QVariantMap properties{{"opportunityId", opportunityId}};
  co_await openFullScreen("CrmOpportunityPage", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openContactsPage(CrmRecordType type) {
  // The type travels as its number (people 0, companies 1, leads 2), so reordering the enum
  // changes what the page receives.
  QVariantMap properties{{"recordType", int(type)}};
  co_await openFullScreen("CrmContactsPage", std::move(properties));
}

// Contacts, companies and leads share one page, and `recordKind` tells it which of them the id
// belongs to: contact 7 is sent as "contact" and 7.
QCoro::Task<void> CrmAppRouter::openContactPage(qint64 contactId) {
  QVariantMap properties{{"recordKind", QStringLiteral("contact")}, {"recordId", contactId}};
  co_await openFullScreen("CrmRecordPage", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openCompanyPage(qint64 companyId) {
  QVariantMap properties{{"recordKind", QStringLiteral("company")}, {"recordId", companyId}};
  co_await openFullScreen("CrmRecordPage", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openLeadPage(qint64 leadId) {
  QVariantMap properties{{"recordKind", QStringLiteral("lead")}, {"recordId", leadId}};
  co_await openFullScreen("CrmRecordPage", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::showCreateSheet() {
  const QVariantMap none;
  co_await showSheet("CrmCreateSheet", none);
}
