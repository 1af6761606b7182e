#pragma once
// The one call running in this application, and whether the call page is on screen. The call
// screens set both; alerts, live calls and the call history read them.
#include "call_domain/entities/call_entities.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

// The call page's people picker: given who is in the call already, the sso ids picked, or none.
// While unset the call page offers no add-people action. The chat module sets it.
struct CallPageHooks {
  using PeoplePicker = std::function<QCoro::Task<std::optional<QStringList>>(QSet<QString>)>;
  static PeoplePicker& callPeoplePicker();
};

class ActiveCall : public QObject {
  Q_OBJECT
public:
  static ActiveCall& instance();

  // None while no call runs.
  const std::optional<CallEntity>& current() const { return current_; }
  void set(std::optional<CallEntity> call);
  // Changes whenever the call's floating panel changes (shown, hidden, moved to another call).
  int panel() const { return panel_; }
  void panelChanged();

  // True while the call page is on screen.
  bool callPageShown() const { return callPageShown_; }
  void setCallPageShown(bool shown);

signals:
  void changed();

private:
  std::optional<CallEntity> current_;
  int panel_ = 0;
  bool callPageShown_ = false;
};
