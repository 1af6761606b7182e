#pragma once
// A company, contact or lead page for QML, over its CrmRecordController (under "crm_company_",
// "crm_contact_" or "crm_lead_" and the page's identity): the header, the banners, the phones
// card, the field cards, the linked records and the tabs, each as maps of display values (read
// by CrmRecordDisplay), and what the page's taps do.
#include "crm/records/crm_record_controller.h"
#include "crm/records/crm_record_display.h"
#include "crm/records/crm_responsible_sheet.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QQmlParserStatus>

class CrmRecordModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString recordKind MEMBER kindText_ NOTIFY changed)
  Q_PROPERTY(qint64 recordId MEMBER recordId_ NOTIFY changed)
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
  Q_PROPERTY(QVariantList banners READ banners NOTIFY changed)
  Q_PROPERTY(QVariantMap phones READ phones NOTIFY changed)
  Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
  Q_PROPERTY(QVariantMap companies READ companies NOTIFY changed)
  Q_PROPERTY(QVariantList links READ links NOTIFY changed)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(QString tab READ tab NOTIFY changed)
  Q_PROPERTY(QVariantMap tasks READ tasks NOTIFY changed)
  Q_PROPERTY(QVariantMap meetings READ meetings NOTIFY changed)
  Q_PROPERTY(QVariantList linked READ linked NOTIFY changed)
  // A contact's or company's next meeting: {shown, title, when} (no title when none is planned).
  Q_PROPERTY(QVariantMap nextMeeting READ nextMeeting NOTIFY changed)
  // A company's Contacts card: {count, rows (the first three), more ("Show all N" or "")}.
  Q_PROPERTY(QVariantMap contactsCard READ contactsCard NOTIFY changed)
  // The text of the shown tab's empty card (activity, linked records, documents).
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  // A pull to refresh runs: the header says "refreshing" until its load is in.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  explicit CrmRecordModel(QObject* parent = nullptr);
  ~CrmRecordModel() override;

  QString tag() const { return tag_; }
  QString state() const;
  QString title() const;
  QVariantMap header() const;
  QVariantList banners() const;
  QVariantMap phones() const;
  QVariantList cards() const;
  QVariantMap companies() const;
  QVariantList links() const;
  QVariantList tabs() const;
  QString tab() const { return tab_; }
  QVariantMap tasks() const;
  QVariantMap meetings() const;
  QVariantList linked() const;
  QVariantMap nextMeeting() const;
  QVariantMap contactsCard() const;
  QString emptyText() const;
  bool refreshing() const { return refreshing_ > 0; }
  std::shared_ptr<CrmRecordController> controller() const { return controller_; }

  Q_INVOKABLE void retry();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void selectTab(const QString& key);
  Q_INVOKABLE void submitText(const QString& key, const QString& text);
  Q_INVOKABLE void tapField(const QString& key);
  Q_INVOKABLE void flip(const QString& key, bool on);
  Q_INVOKABLE void toggleCard(const QString& key);
  Q_INVOKABLE void toggleExpanded(const QString& key);
  // The phone sheet for number `index` (-1: a new number), then the new list saved.
  Q_INVOKABLE void editPhone(int index);
  // "call", "whatsapp" or "email" with the record's value.
  Q_INVOKABLE void act(const QString& action, const QString& value);
  Q_INVOKABLE void pickTags();
  Q_INVOKABLE void addCompany();
  Q_INVOKABLE void showAllCompanies();
  Q_INVOKABLE void openRecord(const QString& kind, qint64 id);
  // A lead's contact or company row: open it, or pick one when none is linked.
  Q_INVOKABLE void tapLink(const QString& which);
  // Opens the picker with the record linked now; "Remove" there unlinks it.
  Q_INVOKABLE void pickLink(const QString& which);
  Q_INVOKABLE void retrySection(const QString& which);
  Q_INVOKABLE void openTask(qint64 taskId);
  Q_INVOKABLE void addTask();
  // The new-meeting form, then the meetings read again.
  Q_INVOKABLE void scheduleMeeting();
  // The CRM calendar, then the meetings read again.
  Q_INVOKABLE void openMeetings();
  Q_INVOKABLE void comingSoon();

  void classBegin() override {}
  void componentComplete() override;

  // "Yes · 1 won opportunity", "No · 0 won opportunities".
  static QString clientText(bool client, qint64 wonDeals);
  // "1 field has no data origin", "3 fields have no data origin".
  static QString undocumentedText(qsizetype count);

signals:
  void changed();
  void saveFailed(const QString& key);
  void refreshingChanged();

private:
  CrmRecordKind kind() const;
  // What the page shows, read from the controller now (there must be one).
  CrmRecordDisplay display() const;
  QCoro::Task<void> report(QCoro::Task<std::optional<QString>> save, QString key);
  QCoro::Task<void> runEditPhone(int index);
  QCoro::Task<void> runPickTags();
  QCoro::Task<void> runAddCompany();
  QCoro::Task<void> runLink(QString which);
  QCoro::Task<void> runAddTask();
  // Awaits the page `opened`, then reads the meetings (else the tasks) again.
  QCoro::Task<void> runThenReload(QCoro::Task<void> opened, bool meetings);
  QCoro::Task<std::optional<QString>> saveText(QString key, QString text);

  QString kindText_;
  qint64 recordId_ = 0;
  QString tag_;
  QString tab_ = QStringLiteral("details");
  bool allCompanies_ = false;
  int refreshing_ = 0;
  std::shared_ptr<CrmRecordController> controller_;
};
