#pragma once
// What the conversations page holds besides its drawing: the one kept controller (made and
// registered under "conversations" when missing) and the page's ways out: opening a chat, the
// chat's settings sheet from a row, and the tab labels of the page.
#include "conversation/list/conversations_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class ConversationsPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ConversationsController* controller READ controller CONSTANT)
  // The page's own way to open a chat (the desktop shell's pane); the router's when not set.
  Q_PROPERTY(QJSValue openChatHandler READ openChatHandler WRITE setOpenChatHandler)
  // The member's own status as the navigation bar shows it ("" when there is none).
  Q_PROPERTY(QString myStatusLabel READ myStatusLabel NOTIFY myStatusChanged)

public:
  explicit ConversationsPageState(QObject* parent = nullptr);

  ConversationsController* controller() const { return controller_.get(); }
  QJSValue openChatHandler() const { return openChatHandler_; }
  void setOpenChatHandler(const QJSValue& handler) { openChatHandler_ = handler; }

  // The tabs of the strip: "all" first, then the tab order's ids the page shows ("meetings" only
  // with a host tab, "agents" only when asked), each {id, kind, labelKey}.
  Q_INVOKABLE QVariantList tabs(bool hostTab, const QString& hostLabelKey,
                                bool showAgentsTab) const;
  // Opens the chat through the router (the page's own opener goes first when it has one).
  Q_INVOKABLE void openChat(const QString& conversationId) const;
  Q_INVOKABLE void showMoreActions(const QString& conversationId) const;
  Q_INVOKABLE QString tabLabelKey(const QString& kind) const;
  // The host's extra tab and the agents tab, described for the folders sheet.
  Q_INVOKABLE void registerHostTabs(bool hostTab, const QString& descriptionKey,
                                    const QString& labelKey, bool showAgentsTab) const;
  Q_INVOKABLE int selectedCount() const;
  QString myStatusLabel() const;
  Q_INVOKABLE void openStatusSheet() const;
  // The list-wide actions in the menu's order, {key, icon, colour, action}: new conversation,
  // select and read all (not on the agents tab), folders, calls, automatic notes. The desktop
  // popup's entries carry `children`: the kinds of new conversation, and the three notes modes
  // (the one in force with a check mark and `selected`). Each call replaces the previous actions.
  Q_INVOKABLE QVariantList moreMenuEntries(bool desktop);
  // The narrow form: the more sheet of those entries, after asking for the notes mode again.
  Q_INVOKABLE void openMoreMenu();
  // The automatic notes modes as sheet actions, the one in force marked.
  QVariantList autoNotesEntries();
  // The folders handed to the folders sheet, in the tab order.
  QVariantList folders() const;

signals:
  void myStatusChanged();

private:
  QVariantMap menuEntry(const QString& key, const QString& icon, const QString& colour,
                        std::function<void()> run);
  std::shared_ptr<ConversationsController> controller_;
  QPointer<QObject> menuActions_;
  QJSValue openChatHandler_;
};
