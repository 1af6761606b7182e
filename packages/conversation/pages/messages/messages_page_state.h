#pragma once
// What a messages page holds besides its drawing: its own controller, registered under the
// conversation id, ":" and this state's identity so that every page (the main window's and a chat
// window's) has one of its own, started once the page's inputs are set and closed with the page.
#include "conversation/pages/messages/messages_controller.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>
#include <memory>

class MessagesPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString conversationId MEMBER conversationId_ NOTIFY inputsChanged)
  Q_PROPERTY(QVariant focusSeq MEMBER focusSeq_ NOTIFY inputsChanged)
  Q_PROPERTY(QVariant threadSeq MEMBER threadSeq_ NOTIFY inputsChanged)
  // A new chat with an agent: not opened here (agent chats have no view in this build).
  Q_PROPERTY(QString agentId MEMBER agentId_ NOTIFY inputsChanged)
  // The page's route, named by the navigator once the page is pushed.
  Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY inputsChanged)
  Q_PROPERTY(MessagesController* controller READ controller CONSTANT)
  Q_PROPERTY(QString tag READ tag CONSTANT)

public:
  explicit MessagesPageState(QObject* parent = nullptr);
  ~MessagesPageState() override;

  MessagesController* controller() const { return controller_.get(); }
  const QString& tag() const { return tag_; }
  QString routeName() const { return controller_->routeName(); }
  void setRouteName(const QString& name);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void inputsChanged();

private:
  QString conversationId_;
  QVariant focusSeq_;
  QVariant threadSeq_;
  QString agentId_;
  QString tag_;
  std::shared_ptr<MessagesController> controller_;
  bool started_ = false;
};

// Registers the conversation's pages with the router ("MessagesPage").
void registerConversationPages();
