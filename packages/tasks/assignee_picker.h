#pragma once
// The assignee picker: the task service's users page by page, a search that waits 300 ms after
// the last keystroke, and the member's choice, kept in the order of choosing and independent of
// what is loaded. Only the latest load's answer is applied.
#include "common/time/clock.h"
#include "tasks/task_view_item.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

namespace tms {

class AssigneeSheetController : public QObject {
  Q_OBJECT
public:
  static constexpr std::chrono::milliseconds kDebounce{300};

  explicit AssigneeSheetController(QList<TmsUserEntity> selected, QObject* parent = nullptr);
  ~AssigneeSheetController() override;

  const QList<TmsUserEntity>& selected() const { return selected_; }
  const QList<TmsUserEntity>& users() const { return users_; }
  bool loading() const { return loading_; }
  const QString& query() const { return query_; }
  std::optional<int> nextPage() const { return nextPage_; }

  // Page 1 of every user.
  void start();
  // Cancels a search still waiting.
  void close();
  void loadMore();
  void search(const QString& text);
  bool isSelected(const TmsUserEntity& user) const;
  void toggle(const TmsUserEntity& user);

signals:
  void changed();

private:
  QCoro::Task<void> load(bool reset);

  QList<TmsUserEntity> selected_;
  QList<TmsUserEntity> users_;
  bool loading_ = false;
  QString query_;
  // The query whose pages `users_` holds; none until a load of it succeeded.
  std::optional<QString> loadedQuery_;
  std::optional<int> nextPage_ = 1;
  std::unique_ptr<ClockTimer> debounce_;
  quint64 generation_ = 0;
};

// The picker for QML: the rows to draw and the operations of the controller.
class AssigneePickerModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QVariantList selected READ selectedMaps WRITE setSelectedMaps NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
  explicit AssigneePickerModel(QObject* parent = nullptr) : QObject(parent) {}
  QVariantList selectedMaps() const;
  void setSelectedMaps(const QVariantList& users);
  QVariantList rows() const;
  bool loading() const { return controller_ && controller_->loading(); }
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void toggle(int index);
  Q_INVOKABLE void close();

  static QVariantMap userMap(const TmsUserEntity& user);
  static TmsUserEntity userFromMap(const QVariantMap& map);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

private:
  QList<TmsUserEntity> initial_;
  std::unique_ptr<AssigneeSheetController> controller_;
};

}  // namespace tms
