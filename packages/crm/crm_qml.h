#pragma once
// What the CRM's QML reads: its colours, its routes, and one model per page over that page's
// controller in the controller registry (put under the page's own tag when the page is made and
// deleted with the page). Rows and cards reach QML as maps of display values.
#include "crm/crm_opportunity_filter.h"
#include "crm/crm_opportunity_filter_controller.h"
#include "crm/crm_overview_controller.h"
#include "crm/crm_pipelines_controller.h"
#include "ui_kit/util/variant_rows_model.h"

#include <QtQml/qqml.h>
#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>

class CrmColors : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CrmColors)
  QML_SINGLETON
  Q_PROPERTY(QColor page READ page CONSTANT)
  Q_PROPERTY(QColor calendarPage READ calendarPage CONSTANT)
  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor accentDark READ accentDark CONSTANT)
  Q_PROPERTY(QColor accentText READ accentText CONSTANT)
  Q_PROPERTY(QColor paleGreen READ paleGreen CONSTANT)
  Q_PROPERTY(QColor chipFill READ chipFill CONSTANT)
  Q_PROPERTY(QColor border READ border CONSTANT)
  Q_PROPERTY(QColor dark READ dark CONSTANT)
  Q_PROPERTY(QColor grey READ grey CONSTANT)
  Q_PROPERTY(QColor fallback READ fallback CONSTANT)
  Q_PROPERTY(QColor columnFill READ columnFill CONSTANT)
  Q_PROPERTY(QColor red READ red CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor slate READ slate CONSTANT)
  Q_PROPERTY(QColor dimBar READ dimBar CONSTANT)
  Q_PROPERTY(QColor white READ white CONSTANT)
  Q_PROPERTY(QColor shadow READ shadow CONSTANT)
  Q_PROPERTY(QColor lavender READ lavender CONSTANT)
  Q_PROPERTY(QColor navIdle READ navIdle CONSTANT)
  Q_PROPERTY(QColor blue READ blue CONSTANT)
  Q_PROPERTY(QColor paleBlue READ paleBlue CONSTANT)
  Q_PROPERTY(QColor paleGrey READ paleGrey CONSTANT)

public:
  using QObject::QObject;
  QColor page() const { return QColor(0xFFF5F6F8); }
  // The CRM calendar stands on a shade of its own, a touch bluer than the other pages.
  QColor calendarPage() const { return QColor(0xFFF4F6F8); }
  QColor accent() const { return QColor(0xFF0F7B5F); }
  QColor accentDark() const { return QColor(0xFF0B5E48); }
  QColor accentText() const { return QColor(0xFF0B6E54); }
  QColor paleGreen() const { return QColor(0xFFF7FBF9); }
  QColor chipFill() const { return QColor(0xFFE7F4EF); }
  QColor border() const { return QColor(0xFFE4E7EB); }
  QColor dark() const { return QColor(0xFF1F2328); }
  QColor grey() const { return QColor(0xFF5B6470); }
  QColor fallback() const { return QColor(0xFFB5BCC5); }
  QColor columnFill() const { return QColor(0xFFF8F9FA); }
  QColor red() const { return QColor(0xFFC9372C); }
  QColor amber() const { return QColor(0xFFB54708); }
  QColor slate() const { return QColor(0xFF3D4550); }
  QColor dimBar() const { return QColor(0xFFC5CBD3); }
  QColor white() const { return QColor(0xFFFFFFFF); }
  QColor shadow() const { return QColor::fromRgba(0x61000000); }
  QColor lavender() const { return QColor(0xFF8B7FD8); }
  QColor navIdle() const { return QColor(0xFF8A929C); }
  QColor blue() const { return QColor(0xFF1D4FB8); }
  QColor paleBlue() const { return QColor(0xFFEAF0FD); }
  QColor paleGrey() const { return QColor(0xFFF1F3F5); }
};

// The routes for QML.
class CrmNav : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CrmNav)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE void openTasksPage();
  Q_INVOKABLE void openMeetingsPage();
  Q_INVOKABLE void openNewMeetingPage();
  Q_INVOKABLE void openPipelinePage(bool asList, bool leads);
  Q_INVOKABLE void openContactsPage(bool companies);
  Q_INVOKABLE void showCreateSheet();
  Q_INVOKABLE void comingSoon();
  // Opens a meeting's address in the system's browser: http(s) only, anything else is logged by
  // its scheme and ignored. True when it was handed on.
  Q_INVOKABLE bool join(const QString& address);
  // The texts of the more page and the create sheet.
  Q_INVOKABLE QVariantList moreSections() const;
  Q_INVOKABLE QVariantList createItems() const;
  // The "Move to" sheet's body height for its largest list of `rows` in a window so high.
  Q_INVOKABLE double stagePickerHeight(int rows, double windowHeight) const;
};

// One column of a pipeline board: its cards, told to the view card by card, and its state
// (spinner, empty or failed texts, badge, "Add ..."), told only when it changes.
class CrmBoardColumnModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QAbstractListModel* cards READ cards CONSTANT)
  Q_PROPERTY(QVariantMap state READ state NOTIFY stateChanged)

public:
  using QObject::QObject;
  QAbstractListModel* cards() { return &cards_; }
  int count() const { return cards_.rowCount(); }
  const QVariantMap& state() const { return state_; }
  void setCards(const QVariantList& cards) { cards_.setRowsByKey(cards, QStringLiteral("id")); }
  void setState(const QVariantMap& state);

signals:
  void stateChanged();

private:
  VariantRowsModel cards_;
  QVariantMap state_;
};

// A pipeline page: board or list of one pipeline's opportunities. Each value is told to the page
// only when it changes, and a change to the opportunities redraws only the columns it touches:
// a board does not build its columns and cards again while the member taps one.
class CrmPipelineModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool leads READ leads WRITE setLeads NOTIFY changed)
  // The page shows one list rather than the board: only that one is kept up to date.
  Q_PROPERTY(bool asList READ asList WRITE setAsList NOTIFY changed)
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool domainsBusy READ domainsBusy NOTIFY changed)
  Q_PROPERTY(bool domainsFailed READ domainsFailed NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  Q_PROPERTY(QString recordName READ recordName NOTIFY changed)
  Q_PROPERTY(QString recordNamePlural READ recordNamePlural NOTIFY changed)
  Q_PROPERTY(QVariantMap chips READ chips NOTIFY changed)
  Q_PROPERTY(qint64 pipelineId READ pipelineId NOTIFY changed)
  Q_PROPERTY(QVariantList stages READ stages NOTIFY stagesChanged)
  // The board's columns, one row per stage, kept while their stage stays.
  Q_PROPERTY(QAbstractListModel* stageRows READ stageRows CONSTANT)
  Q_PROPERTY(int stageIndex READ stageIndex NOTIFY stageIndexChanged)
  // The list's cards, told card by card.
  Q_PROPERTY(QAbstractListModel* listRows READ listRows CONSTANT)
  Q_PROPERTY(QVariantMap listState READ listState NOTIFY listStateChanged)
  // A board column's pull to refresh runs: its header says "refreshing" until the pipeline's
  // first page is in.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
  explicit CrmPipelineModel(QObject* parent = nullptr);
  ~CrmPipelineModel() override;

  bool leads() const { return leads_; }
  void setLeads(bool leads);
  bool asList() const { return asList_; }
  void setAsList(bool asList);
  QAbstractListModel* stageRows() { return &stageRows_; }
  QAbstractListModel* listRows() { return &listRows_; }
  QString tag() const { return tag_; }
  bool ready() const;
  bool domainsBusy() const;
  bool domainsFailed() const;
  QString title() const;
  QString subtitle() const;
  QString recordName() const;
  QString recordNamePlural() const;
  QVariantMap chips() const;
  QVariantList stages() const;
  int stageIndex() const;
  qint64 pipelineId() const;
  QVariantList listCards() const;
  QVariantMap listState() const;
  bool refreshing() const { return refreshing_ > 0; }
  std::shared_ptr<CrmPipelinesController> controller() const { return controller_; }

  // The column of a stage of the shown pipeline; it stays the model's.
  Q_INVOKABLE CrmBoardColumnModel* column(qint64 stageId);
  QVariantList columnCards(qint64 stageId) const;
  QVariantMap columnState(qint64 stageId) const;
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void reload();
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void retryDomains();
  Q_INVOKABLE void setStageIndex(int index);
  Q_INVOKABLE void pickPipeline();
  Q_INVOKABLE void pickStages();
  Q_INVOKABLE void openFilters();
  Q_INVOKABLE void pickSort();
  // Create in the given stage (-1: the shown column on the board, the first stage in the list).
  Q_INVOKABLE void create(qint64 stageId);
  Q_INVOKABLE void open(qint64 opportunityId);
  // A card dropped on another column: shown there, first, without asking the service.
  Q_INVOKABLE bool moveCard(qint64 opportunityId, qint64 fromStageId, qint64 toStageId);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();
  void stagesChanged();
  void stageIndexChanged();
  void listStateChanged();
  // "success", "failure" or "noMore".
  void loadMoreDone(const QString& outcome);
  void refreshingChanged();

private:
  // What the opportunities shown depend on besides the lists' contents: when it differs, every
  // column is drawn again.
  struct Shown {
    qint64 pipelineId = 0;
    const CrmPipelineRecords* list = nullptr;
    QString search;
    const CrmOpportunityFilter* filter = nullptr;
    std::optional<CrmOpportunitySort> sort;
    bool descending = false;
    QVariantList stages;
    bool operator==(const Shown&) const = default;
  };
  Shown shown() const;
  void onChanged();
  void onRecordsChanged(qint64 pipelineId, const QList<qint64>& stageIds);
  // Tells the page-wide values that changed.
  void refreshPage();
  // Draws the cards of the given stages (every stage when none), then every state.
  void refreshRecords(const std::optional<QList<qint64>>& stageIds);
  QVariantMap columnState(qint64 stageId, int shown) const;
  QVariantMap listStateOf(bool empty) const;
  // The cards' "… in stage" texts count whole days: at the next moment one of the shown cards
  // would read another, every drawn card is made again, also in columns nothing else touched.
  void scheduleAgeing();
  void redrawAges();
  QVariantMap cardMap(const CrmOpportunityEntity& o, const std::optional<CrmStageEntity>& stage,
                      const QDateTime& now) const;
  QList<CrmStageEntity> shownStages() const;
  void dropHiddenColumns();
  std::optional<CrmOpportunityEntity> held(qint64 opportunityId) const;
  QCoro::Task<void> runPickPipeline();
  QCoro::Task<void> runPickStages();
  QCoro::Task<void> runOpenFilters();
  QCoro::Task<void> runPickSort();
  QCoro::Task<void> runLoadMore();
  QCoro::Task<void> runCreate(qint64 stageId);

  bool leads_ = false;
  bool asList_ = false;
  QString tag_;
  std::shared_ptr<CrmPipelinesController> controller_;
  QMap<qint64, int> stageIndexes_;
  QVariantList page_;
  QVariantList stages_;
  int stageIndex_ = 0;
  int refreshing_ = 0;  // board pulls running (a pull while one runs starts another)
  Shown shown_;
  VariantRowsModel stageRows_;
  VariantRowsModel listRows_;
  QVariantMap listState_;
  QMap<qint64, CrmBoardColumnModel*> columns_;
  std::unique_ptr<ClockTimer> ageing_;
};

// The overview tab.
class CrmOverviewModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QString tag READ tag NOTIFY changed)
  Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
  Q_PROPERTY(QVariantList meetings READ meetings NOTIFY changed)
  Q_PROPERTY(QVariantMap meetingsState READ meetingsState NOTIFY changed)
  Q_PROPERTY(QVariantList tasks READ tasks NOTIFY changed)
  Q_PROPERTY(QVariantMap tasksState READ tasksState NOTIFY changed)
  Q_PROPERTY(QVariantList activity READ activity NOTIFY changed)
  Q_PROPERTY(QVariantMap activityState READ activityState NOTIFY changed)

public:
  explicit CrmOverviewModel(QObject* parent = nullptr);
  ~CrmOverviewModel() override;

  QString tag() const { return tag_; }
  QString dateLine() const;
  QVariantList meetings() const;
  QVariantMap meetingsState() const;
  QVariantList tasks() const;
  QVariantMap tasksState() const;
  QVariantList activity() const;
  QVariantMap activityState() const;
  std::shared_ptr<CrmOverviewController> controller() const { return controller_; }

  Q_INVOKABLE void retryTasks();
  Q_INVOKABLE void retryMeetings();
  Q_INVOKABLE void retryActivity();

  void classBegin() override {}
  void componentComplete() override;

  // The rows as the cards show them at `now`.
  static QVariantMap meetingRow(const CrmMeetingEntity& meeting, const QDateTime& now);
  static QVariantMap taskRow(const crm::TaskEntity& task, const QDateTime& now);
  static QVariantMap activityRow(const CrmActivityEntity& entry, const QDateTime& now);

signals:
  void changed();

private:
  QString tag_;
  std::shared_ptr<CrmOverviewController> controller_;
};

// The filter page's working pipeline and filter, over its controller; made by the pipeline page
// for the time the filter page is open.
class CrmFilterPageState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString tag READ tag CONSTANT)
  Q_PROPERTY(QString pipelineName READ pipelineName NOTIFY changed)
  Q_PROPERTY(QVariantList views READ views NOTIFY changed)
  Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
  Q_PROPERTY(QString createdFromText READ createdFromText NOTIFY changed)
  Q_PROPERTY(QString createdToText READ createdToText NOTIFY changed)
  Q_PROPERTY(bool hasCreated READ hasCreated NOTIFY changed)
  Q_PROPERTY(double valueLow READ valueLow NOTIFY changed)
  Q_PROPERTY(double valueHigh READ valueHigh NOTIFY changed)
  Q_PROPERTY(QString valueLowText READ valueLowText NOTIFY changed)
  Q_PROPERTY(QString valueHighText READ valueHighText NOTIFY changed)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(QString applyLabel READ applyLabel NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
  static constexpr double kValueTop = 1000000;

  CrmFilterPageState(QList<CrmLifecycleDomainEntity> domains, CrmFilterRef filter,
                     CrmPipelineEntity pipeline, QObject* parent = nullptr);
  ~CrmFilterPageState() override;

  QString tag() const { return tag_; }
  QString pipelineName() const { return pipeline_.name; }
  QVariantList views() const;
  QVariantList fields() const;
  QString createdFromText() const;
  QString createdToText() const;
  bool hasCreated() const { return filter_->createdFrom || filter_->createdTo; }
  double valueLow() const { return filter_->valueMin.value_or(0); }
  double valueHigh() const { return filter_->valueMax.value_or(kValueTop); }
  QString valueLowText() const;
  QString valueHighText() const;
  int count() const { return filter_->count(); }
  QString applyLabel() const;
  bool saving() const { return controller_ && controller_->saving(); }

  const CrmFilterRef& filter() const { return filter_; }
  const CrmPipelineEntity& pipeline() const { return pipeline_; }
  bool isChanged() const;
  std::shared_ptr<CrmOpportunityFilterController> controller() const { return controller_; }

  Q_INVOKABLE void pickField(const QString& key);
  Q_INVOKABLE void pickPipeline();
  Q_INVOKABLE void pickCreated();
  Q_INVOKABLE void clearCreated();
  Q_INVOKABLE void setValueRange(double low, double high);
  Q_INVOKABLE void applyView(int index);
  Q_INVOKABLE void clearAll();
  Q_INVOKABLE void saveView();
  Q_INVOKABLE void addCustomField();
  // Closes the page: with the working pair when anything changed, else with nothing.
  Q_INVOKABLE void apply();
  Q_INVOKABLE void close();

  // Sets the working filter (tests and the page's own edits).
  void set(CrmFilterRef filter);
  // A saved view applied: its pipeline when known, its filter in full.
  void applySavedView(const CrmSavedViewEntity& view);
  // The scope a view saved now gets: "domain:<id>" of the working pipeline's domain, or none.
  std::optional<QString> scope() const;
  // "A, B +3": the chosen names in the order of the list.
  static QString summary(const QStringList& names);

signals:
  void changed();

private:
  QCoro::Task<void> runPick(QString key);
  QCoro::Task<void> runPickPipeline();
  QCoro::Task<void> runPickCreated();
  QCoro::Task<void> runSaveView();

  QString tag_;
  QList<CrmLifecycleDomainEntity> domains_;
  CrmFilterRef given_;
  CrmPipelineEntity givenPipeline_;
  CrmFilterRef filter_;
  CrmPipelineEntity pipeline_;
  std::shared_ptr<CrmOpportunityFilterController> controller_;
};

// The multi-select sheet: options are {id, label, color (optional)}; none when dismissed.
QCoro::Task<std::optional<QStringList>> crmPickOptions(QVariantList options, QStringList picked,
                                                       QString title, bool single = false);
