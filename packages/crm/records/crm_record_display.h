#pragma once
// What a company, contact or lead page shows, read from its controller's state: the header, the
// banners, the phones card, the field cards, the linked records and the tabs, each as maps of
// display values for QML. A view over the controller for one read; the page model keeps the
// page's own choices (the tab, whether all companies show) and does what the taps ask.
#include "crm/records/crm_record_controller.h"

#include <QMap>
#include <QVariantList>
#include <QVariantMap>

class CrmRecordDisplay {
public:
  CrmRecordDisplay(const CrmRecordController& controller, CrmRecordKind kind);

  QVariantMap header() const;
  QVariantList banners() const;
  QVariantMap phones() const;
  QVariantList cards() const;
  // A contact's companies: the first three, or all of them.
  QVariantMap companies(bool all) const;
  QVariantList links() const;
  QVariantList tabs() const;
  QVariantMap contactsCard() const;
  // The rows of the tab `tab` lists (opportunities, leads or a company's contacts).
  QVariantList linked(const QString& tab) const;
  QVariantMap nextMeeting() const;
  // The phones shown: the list a save is writing, else the stored ones.
  QList<CrmContactPhoneEntity> shownPhones() const;
  QList<CrmOpportunityTagRef> storedTags() const;

  // "Yes · 1 won opportunity", "No · 0 won opportunities".
  static QString clientText(bool client, qint64 wonDeals);
  // "1 field has no data origin", "3 fields have no data origin".
  static QString undocumentedText(qsizetype count);

private:
  // A contact of the company: avatar key, name, job title and phone (else e-mail), primary mark.
  static QVariantMap companyContactRow(const CrmCompanyContactRef& contact);
  QVariantList customRows(const QList<CrmCustomFieldDisplay>& values, QVariantList& general,
                          QList<std::pair<QString, QString>>& groups,
                          QMap<QString, QVariantList>& grouped) const;

  const CrmRecordController& c_;
  CrmRecordKind kind_;
};
