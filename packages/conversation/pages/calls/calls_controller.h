#pragma once
// The call history: every call and the missed ones in two tabs, a page at a time in the order the
// service gives them, with who was in each call, how it went for the member, when it happened
// and how long the member took part.
#include "call_domain/entities/call_entities.h"
#include "conversation_domain/entities/chat_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QSet>
#include <QVariantList>
#include <memory>

enum class CallOutcome { live, outgoing, noAnswer, incoming, missed, declined };
QString callOutcomeName(CallOutcome outcome);

struct CallsTab {
  bool missedOnly = false;
  QList<CallEntity> calls;
  bool loading = true;
  std::optional<QString> nextCursor;
  // The last next page asked for could not be read; the cursor stays for another try.
  bool moreFailed = false;
};

class CallsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the calls page")
  Q_PROPERTY(QVariantList allRows READ allRows NOTIFY rowsChanged)
  Q_PROPERTY(QVariantList missedRows READ missedRows NOTIFY rowsChanged)
  Q_PROPERTY(bool allLoading READ allLoading NOTIFY rowsChanged)
  Q_PROPERTY(bool missedLoading READ missedLoading NOTIFY rowsChanged)
  Q_PROPERTY(bool allHasMore READ allHasMore NOTIFY rowsChanged)
  Q_PROPERTY(bool missedHasMore READ missedHasMore NOTIFY rowsChanged)

public:
  enum Tab { All = 0, Missed = 1 };
  Q_ENUM(Tab)

  explicit CallsController(QObject* parent = nullptr);

  CallsTab& tab(int which) { return which == Missed ? missed_ : all_; }
  const QHash<QString, ConversationEntity>& conversations() const { return conversations_; }

  QCoro::Task<void> refreshTab(int which);
  // True when more pages remain after this load (or after a failed attempt).
  QCoro::Task<bool> loadMore(int which);

  // The row rules.
  QString titleOf(const CallEntity& call) const;
  std::optional<QString> photoOf(const CallEntity& call) const;
  CallOutcome outcomeOf(const CallEntity& call) const;
  std::optional<ConversationEntity> conversationOf(const CallEntity& call) const;
  // " · " and the member's time in the call; empty below one second.
  static QString durationPart(qint64 seconds);
  // "HH:mm" today, "d MMM" this year, "d MMM yyyy" otherwise; empty without a date.
  static QString dateText(const std::optional<QDateTime>& createdAt);

  QVariantList allRows() const { return rowsOf(all_); }
  QVariantList missedRows() const { return rowsOf(missed_); }
  bool allLoading() const { return all_.loading; }
  bool missedLoading() const { return missed_.loading; }
  bool allHasMore() const { return all_.nextCursor.has_value(); }
  bool missedHasMore() const { return missed_.nextCursor.has_value(); }

  Q_INVOKABLE void refresh(int which);
  // Answers with `loadMoreFinished(which, more, failed)`.
  Q_INVOKABLE void requestMore(int which);
  Q_INVOKABLE void call(int which, int row);
  Q_INVOKABLE void openMessages(int which, int row);

signals:
  void rowsChanged();
  void loadMoreFinished(int which, bool more, bool failed);

protected:
  void onInit() override;

private:
  QString memberId() const;
  QVariantList rowsOf(const CallsTab& tab) const;
  QVariantMap rowOf(const CallEntity& call) const;
  void lookUpConversations(const QList<CallEntity>& calls);
  QCoro::Task<void> loadConversation(QString conversationId);

  CallsTab all_;
  CallsTab missed_{true, {}, true, std::nullopt};
  QHash<QString, ConversationEntity> conversations_;
  QSet<QString> requested_;
};

// The page's hold on its controller: registered under a fresh tag when the page completes (which
// starts the first load) and removed with the page.
class CallsPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(CallsController* controller READ controller CONSTANT)

public:
  explicit CallsPageState(QObject* parent = nullptr);
  ~CallsPageState() override;
  CallsController* controller() const { return controller_.get(); }
  void classBegin() override {}
  void componentComplete() override;

private:
  std::shared_ptr<CallsController> controller_;
  QString tag_;
};

// The page's name for the routers: "CallsPage".
void registerCallsPage();
