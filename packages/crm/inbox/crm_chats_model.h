#pragma once
// The inbox for QML: made by the CRM main page, which owns the inbox controller (under
// "crm_chats_" and the page's identity) so that the Chats badge counts before the tab is opened.
#include "crm/inbox/crm_chats_controller.h"

#include <QtQml/qqml.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

class CrmChatsModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(int unreadTotal READ unreadTotal NOTIFY changed)
  Q_PROPERTY(QString query READ query NOTIFY changed)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)

public:
  explicit CrmChatsModel(QObject* parent = nullptr);
  ~CrmChatsModel() override;

  QString tag() const { return tag_; }
  int unreadTotal() const { return controller_ ? int(controller_->unreadTotal()) : 0; }
  QString query() const { return controller_ ? controller_->query() : QString(); }
  // Per filter: { label (translated), count (text, empty for none) }.
  QVariantList tabs() const;
  std::shared_ptr<CrmChatsController> controller() const { return controller_; }

  // The rows of a filter's page, and what the page shows: "rows", "failed", "empty" or "busy"
  // with its text.
  Q_INVOKABLE QVariantList rows(int filter) const;
  Q_INVOKABLE QVariantMap pageState(int filter) const;
  Q_INVOKABLE void select(int filter);
  Q_INVOKABLE void reload(int filter);
  Q_INVOKABLE void loadMore(int filter);
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void openConversation(const QString& id);

  void classBegin() override {}
  void componentComplete() override;

  static QVariantMap rowMap(const CrmConversationEntity& c, const QDateTime& now);

signals:
  void changed();
  // "success", "failure" or "noMore".
  void loadMoreDone(int filter, const QString& outcome);

private:
  QCoro::Task<void> runLoadMore(int filter);
  QString tag_;
  int current_ = 0;
  std::shared_ptr<CrmChatsController> controller_;
};
