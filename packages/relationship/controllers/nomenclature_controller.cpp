/*
 * Fetches the member's templates, tutorial flags and summary through use cases, keeps the results
 * for the screens and signals each change. Tutorial steps take a longer path: `setTutorialState`
 * queues them, one coroutine stores them in turn, and a reload after each store brings the flags
 * back into memory. A photo upload chains two calls, the second using the address that the first
 * one returned. Callbacks that touch the controller hold it by QPointer, since it may be gone when
 * they run.
 */
#include "relationship/controllers/nomenclature_controller.h"

#include "relationship/controllers/app_user_controller.h"
#include "relationship/controllers/controller_imports.h"
#include "relationship/util/mappings.h"
#include "relationship_domain/usecases/usecases.h"

#include "common/detached_task.h"
#include "common/logger.h"

namespace networking {

std::optional<QString> NomenclatureNetworkingController::memberIdText() const {
  const auto id = appUserController().memberUserId();
  return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

void NomenclatureNetworkingController::setTemplates(QList<TemplateViewItem> templates) {
  templates_ = std::move(templates);
  emit templatesChanged();
}

void NomenclatureNetworkingController::getTemplates() {
  QPointer<NomenclatureNetworkingController> self(this);
  launchUseCase<QList<TemplateEntity>, GetAllTemplatesUseCaseParams>(
      getUseCase<GetAllTemplatesUseCase>(),
      GetAllTemplatesUseCaseParams{memberIdText().value_or(QString())}, {},
      [self](const Either<QList<TemplateEntity>>& result) {
        // A failed call leaves the templates already held in place.
        if (!self || !result) return;
        QList<TemplateViewItem> items;
        for (const auto& entity : *result) items.append(entityToItem(entity));
        self->setTemplates(std::move(items));
      });
}

void NomenclatureNetworkingController::getTutorialState() {
  const auto id = appUserController().memberUserId();
  if (!id) return;
  QPointer<NomenclatureNetworkingController> self(this);
  launchUseCaseNoEither<std::optional<OnboardingStateEntity>, qint64>(
      getUseCase<GetTutorialsPassedUseCase>(), *id, {},
      [self](const std::optional<OnboardingStateEntity>& row) {
        // With no stored row the state stays as it was; if none was ever loaded, `tutorialPassed`
        // keeps answering false.
        if (!self || !row) return;
        self->tutorialState_ = entityToModel(*row);
        emit self->tutorialStateChanged();
      });
}

QString enumText(TutorialStep step) {
  switch (step) {
    case TutorialStep::home:
      return QStringLiteral("OnboardingStateType.home");
    case TutorialStep::contacts:
      return QStringLiteral("OnboardingStateType.contacts");
    case TutorialStep::addReminder:
      return QStringLiteral("OnboardingStateType.reminders");
    case TutorialStep::addContact:
      return QStringLiteral("OnboardingStateType.addContact");
  }
  // The switch has no default, so a compiler can warn when a new step lacks a case; this return
  // only serves values outside the enum.
  return {};
}

bool NomenclatureNetworkingController::tutorialPassed(TutorialStep step) const {
  if (!tutorialState_) return false;
  switch (step) {
    case TutorialStep::home:
      return tutorialState_->homePagePassed;
    case TutorialStep::contacts:
      return tutorialState_->contactsPagePassed;
    case TutorialStep::addReminder:
      return tutorialState_->createReminderPassed;
    case TutorialStep::addContact:
      return tutorialState_->createContactPassed;
  }
  return false;
}

void NomenclatureNetworkingController::markOnboardingPassed(TutorialStep step) {
  const bool passed = tutorialPassed(step);
  consoleLog(QStringLiteral("markOnboardingPassed ") + enumText(step) + QStringLiteral(" to ") +
             (passed ? QStringLiteral("false") : QStringLiteral("true")));
  // `passed` comes from the flags in memory, which lag behind a store until its reload lands. A
  // second call in that gap queues the step again, which merely sets the same flag to true once
  // more.
  if (!passed) setTutorialState(step);
}

void NomenclatureNetworkingController::setTutorialState(TutorialStep step) {
  pendingSteps_.append(step);
  // A running coroutine takes the step from the queue itself. Starting a second one would let two
  // stores build on the same old flags, and the later would overwrite the earlier.
  if (storingSteps_) return;
  detachLogged(storeTutorialSteps(), "storing the tutorial flags");
}

QCoro::Task<void> NomenclatureNetworkingController::storeTutorialSteps() {
  QPointer<NomenclatureNetworkingController> self(this);
  // A QCoro task runs at once up to its first suspension, so this is set before `setTutorialState`
  // returns and the next call already sees it.
  storingSteps_ = true;
  auto store = getUseCase<SetTutorialsPassedUseCase>();
  // The flags stored last: a step marked before the reload of the previous one builds on them.
  std::optional<OnboardingStateViewModel> stored;
  // `self` is tested on every round because the controller can be destroyed while a store is
  // awaited.
  while (self && !self->pendingSteps_.isEmpty()) {
    const TutorialStep step = self->pendingSteps_.takeFirst();
    // Say home and contacts are marked in quick succession with nothing loaded. Home starts from a
    // blank state with the member's id and is stored; contacts then starts from `stored`, so it
    // writes both flags even if the reload after home hasn't finished.
    OnboardingStateViewModel state = stored ? *stored
                                     : self->tutorialState_
                                         ? *self->tutorialState_
                                         : OnboardingStateViewModel{self->memberIdText()};
    switch (step) {
      case TutorialStep::home:
        state.homePagePassed = true;
        break;
      case TutorialStep::contacts:
        state.contactsPagePassed = true;
        break;
      case TutorialStep::addReminder:
        state.createReminderPassed = true;
        break;
      case TutorialStep::addContact:
        state.createContactPassed = true;
        break;
    }
    const OnboardingStateEntity entity = modelToEntity(state);
    try {
      co_await store->call(entity);
    } catch (...) {
      // Not stored: the flags in memory stay as they were, and later marks may try again.
      if (self) {
        // Steps still waiting are dropped with the failed one. Clearing the busy flag lets the
        // next mark start a new coroutine, and the rethrow hands the error to `detachLogged`.
        self->pendingSteps_.clear();
        self->storingSteps_ = false;
      }
      throw;
    }
    // Taken over only after the store succeeded, so the next step never builds on flags that were
    // not written.
    stored = state;
    // The flags in memory change only through this reload.
    if (self) self->getTutorialState();
  }
  // Nothing suspends between the loop finding the queue empty and this line, so on the
  // controller's thread no step can be queued in between and left behind.
  if (self) self->storingSteps_ = false;
}

QCoro::Task<std::optional<SummaryStatisticsViewItem>>
NomenclatureNetworkingController::getSummaryStatistic(std::function<void()> callback) {
  QPointer<NomenclatureNetworkingController> self(this);
  auto useCase = getUseCase<GetSummaryUseCase>();
  Either<SummaryEntity> result = co_await useCase->call();
  // The controller may have gone during the wait; then neither the signal nor the callback runs.
  if (!self) co_return std::nullopt;
  if (!result) {
    self->handleResponse(result.error());
    co_return std::nullopt;
  }
  // Both views are filled from the one result before the signal, so a listener reading either gets
  // figures from the same summary.
  self->summaryStatistics_ = entityToItem(*result);
  self->summaryActivity_ = entityToActivityItem(*result, QDate::currentDate());
  emit self->summaryChanged();
  if (callback) callback();
  // Mapped afresh from the local result, so this line doesn't touch `self`, which a slot or the
  // callback above might have deleted.
  co_return std::optional<SummaryStatisticsViewItem>(entityToItem(*result));
}

void NomenclatureNetworkingController::uploadFile(const QString& filePath,
                                                  std::function<void(qint64)> done) {
  QPointer<NomenclatureNetworkingController> self(this);
  launchUseCase<AttachmentEntity, UploadFileParams>(
      getUseCase<UploadFileUseCase>(), UploadFileParams{QStringLiteral("image.png")},
      {QStringLiteral("uploadFile")},
      [self, filePath, done = std::move(done)](const Either<AttachmentEntity>& result) {
        // If the attachment can't be created, nothing is uploaded and `done` is never called.
        if (!self || !result) return;
        // The separate upload address wins when it is present and not empty; otherwise the bytes
        // go to the address in `file`.
        const QString address =
            result->uploadUrl && !result->uploadUrl->isEmpty() ? *result->uploadUrl : result->file;
        const qint64 id = result->id.value_or(0);
        // The id is captured by value and reaches `done` only after the second call has succeeded;
        // an attachment without an id reports 0.
        self->loadFile(
            filePath,
            [done, id] {
              if (done) done(id);
            },
            address);
      });
}

void NomenclatureNetworkingController::loadFile(const QString& filePath, std::function<void()> done,
                                                const QString& uploadUrl) {
  // The callback uses nothing of the controller, so unlike the others it needs no QPointer guard.
  launchUseCase<bool, LoadMediaParams>(
      getUseCase<LoadMediaUseCase>(), LoadMediaParams{uploadUrl, filePath},
      {QStringLiteral("getConnections")}, [done = std::move(done)](const Either<bool>& result) {
        if (result && done) done();
      });
}

}  // namespace networking

#include "moc_nomenclature_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
