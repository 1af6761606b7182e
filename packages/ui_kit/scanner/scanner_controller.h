#pragma once
// The scanner sheet's controller: the last code the scanner view handed over, and handing it on.
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QString>
#include <functional>
#include <optional>

class ScannerController : public Controller {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString results READ resultsText NOTIFY resultsChanged)
  Q_PROPERTY(bool validResult READ validResult NOTIFY resultsChanged)
public:
  using Controller::Controller;

  const std::optional<QString>& results() const { return results_; }
  QString resultsText() const { return results_.value_or(QString()); }
  bool validResult() const { return results_.has_value() && !results_->isEmpty(); }

  // Keeps the code and notifies, even when it is the same code again. The log line names only
  // the code's length: a code can be a sign-in token.
  Q_INVOKABLE void initResults(const QString& code);
  // Calls `callback` with the code when there is a valid one; when the callback fails, logs it and
  // calls it once more with no value.
  void showResult(const std::function<void(std::optional<QString>)>& callback);
  // The same for QML: a JavaScript function that gets the code, or undefined the second time.
  Q_INVOKABLE void showResult(const QJSValue& callback);

signals:
  void resultsChanged();

private:
  std::optional<QString> results_;
};
