#include "crm/crm_app_router.h"

#include "common/detached_task.h"
#include "desktop/app_router.h"

QString CrmAppRouter::url(const char* file) {
  return QStringLiteral("qrc:/Tarvo/Crm/") + QLatin1String(file);
}

void registerCrmPages() {
  static const bool once = [] {
    const std::pair<const char*, const char*> pages[] = {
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
    };
    for (const auto& [name, file] : pages)
      AppRouter::registerPage(QLatin1String(name), CrmAppRouter::url(file));
    return true;
  }();
  (void)once;
}

void CrmAppRouter::openMainPage() {
  registerCrmPages();
  // Every opening stacks a new main page, each with its own controllers.
  detachLogged(AppRouter::pushSlideRight(url("CrmMainPage.qml"), {}, kMainPageName),
               "opening the CRM");
}

QCoro::Task<QVariant> CrmAppRouter::openFullScreen(const char* file, QVariantMap properties,
                                                   QRgb background) {
  registerCrmPages();
  QVariantMap frame{{"pageUrl", url(file)},
                    {"pageProperties", properties},
                    {"background", QColor::fromRgba(background)}};
  const QString frameUrl = url("CrmFullScreenFrame.qml");
  co_return co_await AppRouter::pushSlideRight(frameUrl, frame);
}

QCoro::Task<void> CrmAppRouter::openPipelinePage(bool asList, bool leads) {
  QVariantMap properties{{"asList", asList}, {"leads", leads}, {"hasBack", true}};
  co_await openFullScreen("CrmPipelinePage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openOpportunityPage(qint64 opportunityId) {
  QVariantMap properties{{"opportunityId", opportunityId}};
  co_await openFullScreen("CrmOpportunityPage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openContactsPage(CrmRecordType type) {
  QVariantMap properties{{"recordType", int(type)}};
  co_await openFullScreen("records/CrmContactsPage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openContactPage(qint64 contactId) {
  QVariantMap properties{{"recordKind", QStringLiteral("contact")}, {"recordId", contactId}};
  co_await openFullScreen("records/CrmRecordPage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openCompanyPage(qint64 companyId) {
  QVariantMap properties{{"recordKind", QStringLiteral("company")}, {"recordId", companyId}};
  co_await openFullScreen("records/CrmRecordPage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::openLeadPage(qint64 leadId) {
  QVariantMap properties{{"recordKind", QStringLiteral("lead")}, {"recordId", leadId}};
  co_await openFullScreen("records/CrmRecordPage.qml", std::move(properties));
}

QCoro::Task<void> CrmAppRouter::showCreateSheet() {
  registerCrmPages();
  const QString sheet = url("CrmCreateSheet.qml");
  const QColor barrier = QColor::fromRgba(kSheetBarrier);
  const QVariantMap none;
  co_await AppRouter::showSheet(sheet, none, true, barrier);
}
