/*
 * Keeps the last code and hands it to a C++ or QML callback. initResults has to come first: with
 * no code, or an empty one, showResult returns without calling anything.
 */
#include "ui_kit/scanner/scanner_controller.h"

#include "common/logger.h"

#include <exception>

void ScannerController::initResults(const QString& code) {
  results_ = code;
  consoleLog(QStringLiteral("get results (%1 characters)").arg(code.size()));
  emit resultsChanged();
}

void ScannerController::showResult(const std::function<void(std::optional<QString>)>& callback) {
  if (!validResult() || !callback) return;
  try {
    callback(results_);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("handleDeepLink error %1 ").arg(QString::fromUtf8(e.what())));
    // Outside the try block, so an exception from this second call reaches the caller.
    callback(std::nullopt);
  } catch (...) {
    consoleLog(QStringLiteral("handleDeepLink error unknown "));
    callback(std::nullopt);
  }
}

void ScannerController::showResult(const QJSValue& callback) {
  if (!validResult() || !callback.isCallable()) return;
  // A JavaScript exception comes back as an error value, not a C++ exception; an Error object the
  // function returns counts as failure too.
  const QJSValue outcome = callback.call({QJSValue(*results_)});
  if (outcome.isError()) {
    consoleLog(QStringLiteral("handleDeepLink error %1 %2")
                   .arg(outcome.toString(), outcome.property(QStringLiteral("stack")).toString()));
    callback.call({QJSValue(QJSValue::UndefinedValue)});
  }
}

#include "moc_scanner_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
