#pragma once
// The one call running in this application, and whether the call page is on screen. The call
// screens set both; alerts, live calls and the call history read them.
#include "conversation_domain/calls/call_entities.h"

#include <QObject>
#include <optional>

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
