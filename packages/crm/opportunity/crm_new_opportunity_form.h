#pragma once
// The new-opportunity sheet's form over its controller (under "crm_new_opportunity_" and the
// form's identity while the sheet is open): the record name and its prefix, pipeline and stage,
// tags, source, notes, close date, the tender flag, the pipeline's custom fields in tabs with
// their values, the required-field check and the create request. The sheet closes with the
// created opportunity and the pipeline it was created in.
#include "crm/opportunity/crm_new_opportunity_controller.h"

#include <QtQml/qqml.h>
#include <QDate>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

struct CrmNewOpportunityResult {
  CrmOpportunityEntity opportunity;
  qint64 pipelineId = 0;
};
Q_DECLARE_METATYPE(CrmNewOpportunityResult)

class CrmNewOpportunityForm : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(int token MEMBER token_ NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString prefixLine READ prefixLine NOTIFY changed)
  Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)
  Q_PROPERTY(QString pipelineName READ pipelineName NOTIFY changed)
  Q_PROPERTY(QString stageName READ stageName NOTIFY changed)
  Q_PROPERTY(bool canStepBack READ canStepBack NOTIFY changed)
  Q_PROPERTY(bool canStepForward READ canStepForward NOTIFY changed)
  Q_PROPERTY(QVariantList segments READ segments NOTIFY changed)
  Q_PROPERTY(QVariantList tags READ tags NOTIFY changed)
  Q_PROPERTY(QString sourceText READ sourceText NOTIFY changed)
  Q_PROPERTY(QString closeDateText READ closeDateText NOTIFY changed)
  Q_PROPERTY(bool isTender READ isTender NOTIFY changed)
  Q_PROPERTY(bool contactOpen READ contactOpen NOTIFY changed)
  Q_PROPERTY(QStringList tabs READ tabs NOTIFY changed)
  Q_PROPERTY(int tab READ shownTab NOTIFY changed)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
  Q_PROPERTY(QString showMoreText READ showMoreText NOTIFY changed)
  Q_PROPERTY(bool fieldsLoading READ fieldsLoading NOTIFY changed)
  Q_PROPERTY(bool fieldsFailed READ fieldsFailed NOTIFY changed)
  Q_PROPERTY(bool creating READ creating NOTIFY changed)

public:
  // The input of one sheet, handed over by `show` under a token.
  struct Input {
    QList<CrmLifecycleDomainEntity> domains;
    CrmPipelineEntity pipeline;
    std::optional<CrmStageEntity> stage;
  };

  explicit CrmNewOpportunityForm(QObject* parent = nullptr);
  ~CrmNewOpportunityForm() override;

  // Opens the sheet; none when it was cancelled or dismissed.
  static QCoro::Task<std::optional<CrmNewOpportunityResult>> show(
      QList<CrmLifecycleDomainEntity> domains, CrmPipelineEntity pipeline,
      std::optional<CrmStageEntity> stage);
  // Hands `input` to the next sheet made with the returned token (until `withdraw`).
  static int offer(const Input& input);
  static void withdraw(int token);
  // Starts a form on `input` without a sheet (the sheet's own start, and tests).
  void start(Input input);

  // Two Latin letters of the record name, upper-cased; "OP" when it has fewer.
  static QString prefixOf(const QString& recordName);

  QString recordName() const;
  QString title() const { return QStringLiteral("New ") + recordName().toLower(); }
  QString prefixLine() const;
  QString createLabel() const { return QStringLiteral("Create ") + recordName().toLower(); }
  QString pipelineName() const { return pipeline_.name; }
  QString stageName() const;
  bool canStepBack() const { return stageIndex_ >= 1; }
  bool canStepForward() const { return stageIndex_ < int(pipeline_.stages.size()) - 1; }
  QVariantList segments() const;
  QVariantList tags() const;
  QString sourceText() const;
  QString closeDateText() const;
  bool isTender() const { return isTender_; }
  bool contactOpen() const { return contactOpen_; }
  QStringList tabs() const;
  int shownTab() const;
  QVariantList rows() const;
  QString showMoreText() const;
  bool fieldsLoading() const { return controller_ && controller_->fieldsLoading(); }
  bool fieldsFailed() const { return controller_ && controller_->fieldsFailed(); }
  bool creating() const { return controller_ && controller_->creating(); }
  std::shared_ptr<CrmNewOpportunityController> controller() const { return controller_; }
  const QSet<qint64>& flagged() const { return flagged_; }

  // What the create request carries for the custom fields, and which required ones lack a value.
  QList<CrmCustomFieldValue> customValues() const;
  QList<CrmCustomFieldEntity> missingRequired() const;
  // The request as the form stands.
  CrmNewOpportunity request() const;

  Q_INVOKABLE void step(int by);
  Q_INVOKABLE void setStageIndex(int index);
  Q_INVOKABLE void pickPipeline();
  Q_INVOKABLE void pickTags();
  Q_INVOKABLE void removeTag(qint64 id);
  Q_INVOKABLE void pickSource();
  Q_INVOKABLE void setNotes(const QString& text) { notes_ = text; }
  Q_INVOKABLE void pickCloseDate();
  Q_INVOKABLE void setTender(bool on);
  Q_INVOKABLE void selectTab(int index);
  Q_INVOKABLE void toggleShowAll();
  Q_INVOKABLE void setText(qint64 fieldId, const QString& text);
  Q_INVOKABLE void setValue(qint64 fieldId, const QVariant& value);
  Q_INVOKABLE void tapField(qint64 fieldId);
  Q_INVOKABLE void retryFields();
  Q_INVOKABLE void toggleContact();
  Q_INVOKABLE void comingSoon();
  Q_INVOKABLE void create();

  // Another pipeline: its default stage, no custom values, the General tab, its fields loaded.
  void choosePipeline(const CrmPipelineEntity& pipeline);
  QCoro::Task<void> runCreate();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();
  // The sheet closes with this result (a CrmNewOpportunityResult).
  void closed(const QVariant& result);

private:
  static int defaultStage(const CrmPipelineEntity& pipeline);
  QVariant valueOf(const CrmCustomFieldEntity& field) const;
  QList<CrmCustomFieldGroupEntity> groups() const;
  QVariantMap rowOf(const CrmCustomFieldEntity& field) const;
  QCoro::Task<void> runPickPipeline();
  QCoro::Task<void> runPickTags();
  QCoro::Task<void> runPickSource();
  QCoro::Task<void> runPickCloseDate();
  QCoro::Task<void> runTapField(CrmCustomFieldEntity field);

  int token_ = 0;
  QString tag_;
  std::shared_ptr<CrmNewOpportunityController> controller_;
  QList<CrmLifecycleDomainEntity> domains_;
  CrmPipelineEntity pipeline_;
  int stageIndex_ = 0;
  QString notes_;
  QList<qint64> tagIds_;
  std::optional<QDate> closeDate_;
  bool isTender_ = false;
  bool contactOpen_ = true;
  std::optional<qint64> sourceId_;
  int tab_ = 0;
  bool showAll_ = false;
  QMap<qint64, QVariant> values_;
  mutable QMap<qint64, QString> texts_;  // text inputs, made when their row is first shown
  QSet<qint64> flagged_;
};
