#pragma once
// What the relationship screens share about the member beyond the profile: message templates, the
// tutorial flags, the home summary, and the two-step photo upload.
#include "relationship/view_models/progress_items.h"
#include "relationship/view_models/view_items.h"
#include "relationship_domain/summary_statistics.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

namespace networking {

enum class TutorialStep { home, contacts, addReminder, addContact };
QString enumText(
    TutorialStep step);  // "OnboardingStateType.home", ... ("reminders" for addReminder)

class NomenclatureNetworkingController : public BaseGetXController {
  Q_OBJECT
public:
  const QList<TemplateViewItem>& templates() const { return templates_; }
  void setTemplates(QList<TemplateViewItem> templates);
  const std::optional<OnboardingStateViewModel>& tutorialState() const { return tutorialState_; }
  const std::optional<SummaryStatisticsViewItem>& summaryStatistics() const {
    return summaryStatistics_;
  }

  // The progress page's statistics, from the same summary as the home's.
  const std::optional<SummaryActivityViewItem>& summaryActivity() const { return summaryActivity_; }

  void getTemplates();
  void getTutorialState();
  // Marks a step passed. Calls are stored one after the other, each from the flags the previous
  // one stored, so two steps marked in quick succession both stay marked.
  void setTutorialState(TutorialStep step);
  // Whether the member passed a step (false before the state is loaded).
  bool tutorialPassed(TutorialStep step) const;
  // A page's own step seen through use: logs "markOnboardingPassed <step> to <not passed>" and
  // stores the step only the first time.
  void markOnboardingPassed(TutorialStep step);
  // The home summary; the callback runs on success only. Completes with none on failure.
  QCoro::Task<std::optional<SummaryStatisticsViewItem>> getSummaryStatistic(
      std::function<void()> callback);
  // Creates the attachment, then uploads the file's bytes; `done` gets the attachment's id.
  void uploadFile(const QString& filePath, std::function<void(qint64)> done);
  void loadFile(const QString& filePath, std::function<void()> done, const QString& uploadUrl);

signals:
  void templatesChanged();
  void tutorialStateChanged();
  void summaryChanged();

private:
  std::optional<QString> memberIdText() const;
  QCoro::Task<void> storeTutorialSteps();

  QList<TemplateViewItem> templates_;
  std::optional<OnboardingStateViewModel> tutorialState_;
  std::optional<SummaryStatisticsViewItem> summaryStatistics_;
  std::optional<SummaryActivityViewItem> summaryActivity_;
  QList<TutorialStep> pendingSteps_;
  bool storingSteps_ = false;
};

}  // namespace networking
