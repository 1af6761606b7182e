#pragma once
// The records page for QML: the three lists behind their tabs, each row as a map of display
// values ({kind, id, title, subtitle, avatar, chip, phone, email, actions}) and letter groups.
#include "crm/records/crm_contacts_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqml.h>
#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

class CrmContactsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int type READ type WRITE setType NOTIFY changed)
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(QString searchHint READ searchHint NOTIFY changed)
  Q_PROPERTY(QString state READ state NOTIFY changed)
  Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  // The same rows for a ListView: a page that arrives adds its rows, the shown ones stay.
  Q_PROPERTY(QAbstractListModel* rowModel READ rowModel CONSTANT)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
  // The list shown is being loaded from its first page (a reload holds the rows it had).
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  // The list shown has a next page to ask for.
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)

public:
  explicit CrmContactsModel(QObject* parent = nullptr);
  ~CrmContactsModel() override;

  int type() const { return int(type_); }
  void setType(int type);
  QString tag() const { return tag_; }
  QVariantList tabs() const;
  QString searchHint() const;
  // "loading", "failed", "none" (nothing, with `stateText`) or "rows".
  QString state() const;
  QString stateText() const;
  QVariantList rows() const;
  QAbstractListModel* rowModel() { return &rowModel_; }
  bool loadingMore() const;
  bool loading() const;
  bool hasMore() const;
  std::shared_ptr<CrmContactsController> controller() const { return controller_; }

  // Switches the tab: the field is cleared by the page, the list reloads without its search.
  Q_INVOKABLE void selectType(int type);
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void reload();
  // Loads the next page; `loadMoreDone` reports "success", "noMore" or "failure".
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void open(const QString& kind, qint64 id);
  Q_INVOKABLE void call(const QString& phone);
  Q_INVOKABLE void whatsApp(const QString& phone);
  Q_INVOKABLE void email(const QString& address);

  void classBegin() override {}
  void componentComplete() override;

  static QVariantMap personRow(const CrmContactListItemEntity& person);
  static QVariantMap companyRow(const CrmCompanyListItemEntity& company);
  static QVariantMap leadRow(const CrmLeadListItemEntity& lead);
  // The rows under their letter headers ({kind: "header", label}), groups in order of first
  // appearance; leads are not grouped.
  static QVariantList grouped(const QList<QVariantMap>& rows);
  // The group key of a row's "groupText": its first character upper-cased, "#" when blank.
  static QString groupKey(const QVariantMap& row);
  // The same grouping over rows whose keys are known ({key, row} in list order).
  static QVariantList grouped(const QList<std::pair<QString, QVariantMap>>& keyed);
  static QString label(CrmRecordType type);
  // A record's row as last built, and the letter group it goes under.
  template <class Entity>
  struct CachedRow {
    Entity record;
    QVariantMap row;
    QString group;
  };
  template <class Entity>
  using RowCache = QHash<qint64, CachedRow<Entity>>;

signals:
  void changed();
  void loadMoreDone(const QString& outcome);

private:
  QCoro::Task<void> runLoadMore();
  // Hands the row model the rows of the list shown, unless they are built from what they were
  // built from last time (a change of the loading marks alone).
  void refreshRowModel();
  // Each record's row as last built, kept while the record is unchanged: a page that arrives
  // builds the rows (and finds the letters) of its own records only.
  mutable RowCache<CrmContactListItemEntity> peopleRows_;
  mutable RowCache<CrmCompanyListItemEntity> companyRows_;
  mutable RowCache<CrmLeadListItemEntity> leadRows_;
  QVariantList shownFrom_;
  VariantRowsModel rowModel_;
  CrmRecordType type_ = CrmRecordType::people;
  QString tag_;
  std::shared_ptr<CrmContactsController> controller_;
};
