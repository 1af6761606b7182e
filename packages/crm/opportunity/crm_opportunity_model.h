#pragma once
// The opportunity page over its controller (registered under "crm_opportunity_" and the page's
// identity while the page lives): the header, the stage area, the six tabs with their counts, the
// fields section's cards and rows, the contact and company rows, and the rows of products, tasks
// and meetings, each reaching QML as maps of display values and announced only when it changed.
#include "crm/opportunity/crm_opportunity_controller.h"

#include <QtQml/qqml.h>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

// The time in stage on the opportunity page: "13d", "2w", "2mo", "2y", "5h" or "just now".
QString crmStageAge(const QDateTime& since, const QDateTime& now);

class CrmOpportunityModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(qint64 opportunityId MEMBER opportunityId_ NOTIFY idChanged)
  Q_PROPERTY(QString tag READ tag NOTIFY idChanged)
  Q_PROPERTY(QString state READ state NOTIFY stateChanged)
  Q_PROPERTY(QVariantMap header READ header NOTIFY headerChanged)
  Q_PROPERTY(QVariantMap progress READ progress NOTIFY progressChanged)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
  Q_PROPERTY(int tab READ tab NOTIFY tabsChanged)
  Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
  Q_PROPERTY(QVariantList links READ links NOTIFY linksChanged)
  Q_PROPERTY(QVariantMap products READ products NOTIFY productsChanged)
  Q_PROPERTY(QVariantMap tasks READ tasks NOTIFY tasksChanged)
  Q_PROPERTY(QVariantMap meetings READ meetings NOTIFY meetingsChanged)
  // A pull to refresh runs: the header says "refreshing" until the opportunity and the shown
  // tab's section are in.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  enum class Tab { details, activity, products, documents, tasks, meetings };
  static inline const QStringList kTabLabels{"Details",   "Activity", "Products",
                                             "Documents", "Tasks",    "Meetings"};

  explicit CrmOpportunityModel(QObject* parent = nullptr);
  ~CrmOpportunityModel() override;

  QString tag() const { return tag_; }
  QString state() const { return state_; }
  QVariantMap header() const { return header_; }
  QVariantMap progress() const { return progress_; }
  QVariantList tabs() const { return tabs_; }
  int tab() const { return int(tab_); }
  QVariantList cards() const { return cards_; }
  QVariantList links() const { return links_; }
  QVariantMap products() const { return products_; }
  QVariantMap tasks() const { return tasks_; }
  QVariantMap meetings() const { return meetings_; }
  bool refreshing() const { return refreshing_ > 0; }
  std::shared_ptr<CrmOpportunityController> controller() const { return controller_; }

  Q_INVOKABLE void retry();
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void selectTab(int index);
  Q_INVOKABLE void copyNumber();
  Q_INVOKABLE void moveBack();
  Q_INVOKABLE void moveNext();
  Q_INVOKABLE void pickStage();
  // Asks for the lost reasons again after they could not be read, then moves.
  Q_INVOKABLE void retryLostMove();
  // A field's inline text left with `text` (already trimmed by the field).
  Q_INVOKABLE void submitText(const QString& key, const QString& text);
  Q_INVOKABLE void tapField(const QString& key);
  // The tags editor: the tags picked, a changed set saved.
  Q_INVOKABLE void pickTags();
  Q_INVOKABLE void flip(const QString& key, bool on);
  Q_INVOKABLE void toggleCard(const QString& key);
  Q_INVOKABLE void toggleExpanded(const QString& key);
  // The contact or company row: opens the linked record, or picks one when none is linked.
  Q_INVOKABLE void tapLink(const QString& which);
  // "Add" or the change button: the record picker at the linked record; a different pick, or
  // none, is saved.
  Q_INVOKABLE void pickLink(const QString& which);
  Q_INVOKABLE void retrySection(const QString& which);
  Q_INVOKABLE void openTask(qint64 taskId);
  Q_INVOKABLE void addTask();
  Q_INVOKABLE void openMeetings();
  Q_INVOKABLE void scheduleMeeting();
  Q_INVOKABLE void comingSoon();

  void classBegin() override {}
  void componentComplete() override;

  // Moves to `stage` of `pipeline`, asking "Why was it lost?" when the pipeline wants a reason.
  QCoro::Task<void> moveTo(CrmPipelineEntity pipeline, CrmStageEntity stage);

signals:
  void idChanged();
  void stateChanged();
  void headerChanged();
  void progressChanged();
  void tabsChanged();
  void cardsChanged();
  void linksChanged();
  void productsChanged();
  void tasksChanged();
  void meetingsChanged();
  // A save of `key` failed: an unfocused inline text goes back to the stored text.
  void saveFailed(const QString& key);
  void refreshingChanged();

private:
  void rebuild();
  QVariantMap buildHeader(const CrmOpportunityDetailEntity& d) const;
  QVariantMap buildProgress(const CrmOpportunityDetailEntity& d, const QDateTime& now) const;
  QVariantList buildTabs() const;
  QVariantList buildCards(const CrmOpportunityDetailEntity& d) const;
  QVariantList buildLinks(const CrmOpportunityDetailEntity& d) const;
  QVariantMap buildProducts() const;
  QVariantMap buildTasks(const QDateTime& now) const;
  QVariantMap buildMeetings(const QDateTime& now) const;
  QCoro::Task<void> runPickStage();
  QCoro::Task<void> runSave(QString key, CrmOpportunityChange change,
                            std::optional<QVariant> shown);
  QCoro::Task<void> runCustom(CrmCustomFieldEntity field, QList<Json> values, QVariant shown);
  QCoro::Task<void> runCloseDate();
  QCoro::Task<void> runThenReload(QCoro::Task<void> opened, CrmOpportunitySectionKind section);
  QCoro::Task<void> runLink(CrmOpportunityField field);
  // The linked record's id for the contact or company field, none when nothing is linked.
  std::optional<qint64> linkedId(CrmOpportunityField field) const;
  QCoro::Task<void> runAddTask();
  // The opportunity and the shown tab's section (products, tasks or meetings) read again side by
  // side; done when both are.
  QCoro::Task<void> runRefresh();

  qint64 opportunityId_ = 0;
  QString tag_;
  std::shared_ptr<CrmOpportunityController> controller_;
  Tab tab_ = Tab::details;
  int refreshing_ = 0;
  std::optional<std::pair<CrmPipelineEntity, CrmStageEntity>> lostMoveWaiting_;
  QString state_ = QStringLiteral("loading");
  QVariantMap header_, progress_, products_, tasks_, meetings_;
  QVariantList tabs_, cards_, links_;
};
