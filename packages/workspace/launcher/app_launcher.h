#pragma once
// What a tap on a launcher tile does. Each page that shows tiles (the home page, the launcher
// page) makes its own AppLauncher in QML, so each has its own tapped mark and guard timer.
//
// The chat and AI tiles run the hosting page's actions. The networking, CRM and mail tiles (and
// the shell rail's voice agent button) post their module tag on the app-wide bus; the shell then
// holds "openApp_<tag>" among the pending identifiers until the mini-app has opened. Between the
// tap and that moment the tile is marked as tapped, so it shows as being opened from the very
// first frame, and every tap on any tile is ignored while one is being opened. A mark the shell
// never takes over (the biometric gate said no) is cleared by the guard timer.
#include "workspace/launcher/app_view_item.h"

#include <QtQml/qqml.h>
#include <QJSValue>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <functional>

// Runs a page's action: a JavaScript function, or an object with a call() method (what the
// router hands a pushed page). False when there is no action.
bool runPageAction(const QJSValue& action);

class AppLauncher : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The member's tiles (AppViewItem::toVariant), rebuilt when the applications, the chat's unread
  // summary or the theme change.
  Q_PROPERTY(QVariantList items READ itemsForQml NOTIFY itemsChanged)
  // Changes whenever a tile's opening state may have changed; bindings that ask isOpening() read
  // it so they are asked again.
  Q_PROPERTY(int openingRevision READ openingRevision NOTIFY openingChanged)
  Q_PROPERTY(bool anyOpening READ isAnyAppOpening NOTIFY openingChanged)
  // The hosting page's actions (either may be absent).
  Q_PROPERTY(
      QJSValue openChatAction READ openChatAction WRITE setOpenChatAction NOTIFY actionsChanged)
  Q_PROPERTY(QJSValue openAgentsAction READ openAgentsAction WRITE setOpenAgentsAction NOTIFY
                 actionsChanged)

public:
  explicit AppLauncher(QObject* parent = nullptr);

  // Where the launcher meets the sign-in layer, which it cannot see: the biometric gate in front
  // of the mini-apps (runs the action when the member may go on) and the sign-in page. The shell
  // sets both at start-up; until then the gate lets everyone through and sign-in is only logged.
  static std::function<void(std::function<void()>)>& biometricGate();
  static std::function<void()>& openSignIn();

  QList<AppViewItem> userAppItems() const;
  QVariantList itemsForQml() const;
  std::optional<IncludedAppType> tapped() const { return tapped_; }
  bool isAnyAppOpening() const;
  bool isOpeningApp(const AppViewItem& item) const;
  // The tap on a tile; returns at once.
  void openApp(const AppViewItem& item);
  int openingRevision() const { return revision_; }
  QJSValue openChatAction() const { return openChatAction_; }
  void setOpenChatAction(const QJSValue& action);
  QJSValue openAgentsAction() const { return openAgentsAction_; }
  void setOpenAgentsAction(const QJSValue& action);

  // For QML, with a tile as `items` gives it.
  Q_INVOKABLE bool isOpening(const QVariantMap& item) const;
  Q_INVOKABLE void open(const QVariantMap& item);
  // The shell rail's voice agent button: opened like a tile, behind the same gate and marks.
  Q_INVOKABLE void openVoiceAgent() { openApp(voiceAgentItem()); }
  Q_INVOKABLE bool isVoiceAgentOpening() const { return isOpeningApp(voiceAgentItem()); }

  int guardMs = 10'000;
  int handOffMs = 50;

signals:
  void itemsChanged();
  void openingChanged();
  void actionsChanged();

private:
  void markTapped(IncludedAppType type);
  void enterApp(IncludedAppType type);
  void handOff();
  void setTapped(std::optional<IncludedAppType> type);
  void bump();

  std::optional<IncludedAppType> tapped_;
  QTimer guard_;
  QJSValue openChatAction_;
  QJSValue openAgentsAction_;
  int revision_ = 0;
};

// The apps view's grid for QML: `AppLauncherGrid.columns(width, gap, minCard)`.
class AppLauncherGrid : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE int columns(qreal width, qreal gap, qreal minCard) const {
    return appGridColumns(width, gap, minCard);
  }
};
