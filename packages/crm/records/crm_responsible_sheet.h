#pragma once
// Choosing who is responsible for a CRM record: one of the CRM users, or nobody. The sheet reads
// the users once when it opens, sorts them by name (plain text order, capitals first), filters
// them locally as the member types and marks the current choice by name. It only picks; the caller
// applies the choice.
#include "crm_domain/entities/filter_entities.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <optional>

// What was chosen: a user, or none for "unassigned".
struct CrmResponsiblePick {
  std::optional<CrmFilterOptionEntity> user;
};

class CrmResponsibleSheet {
public:
  // Completes with the pick, or none when the sheet was dismissed without one. `currentName`: the
  // person responsible now (matched by name); `unassigned`: the record has nobody now.
  static QCoro::Task<std::optional<CrmResponsiblePick>> show(std::optional<QString> currentName,
                                                             bool unassigned);
  // The sheet's closing value read back: none unless it holds a choice.
  static std::optional<CrmResponsiblePick> pickOf(const QVariant& closedWith);
};

// The open sheet's state for QML.
class CrmResponsibleModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString currentName MEMBER currentName_ NOTIFY changed)
  Q_PROPERTY(bool unassigned MEMBER unassigned_ NOTIFY changed)
  // "loading", "failed" or "rows".
  Q_PROPERTY(QString state READ state NOTIFY changed)
  // {kind: "unassigned"|"user", id, label, current, initials, colorKey}
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  // "No one matches “…”" when no user matches, else empty.
  Q_PROPERTY(QString noMatch READ noMatch NOTIFY changed)

public:
  explicit CrmResponsibleModel(QObject* parent = nullptr);
  ~CrmResponsibleModel() override;

  QString state() const;
  QVariantList rows() const;
  QString noMatch() const;

  // Reads the users (again after a failure).
  Q_INVOKABLE void load();
  Q_INVOKABLE void search(const QString& text);
  QCoro::Task<void> runLoad();

  void classBegin() override {}
  void componentComplete() override { load(); }

  // Sorted by name in plain (case-sensitive) text order.
  static QList<CrmFilterOptionEntity> sorted(QList<CrmFilterOptionEntity> users);

signals:
  void changed();

private:
  QString currentName_;
  bool unassigned_ = false;
  std::optional<QList<CrmFilterOptionEntity>> users_;
  bool failed_ = false;
  QString text_;   // the search text as typed
  QString query_;  // trimmed, lower-cased
};
