#pragma once
// The messages page drawn offscreen over the real data layer (the conversation view fixture), as a
// router opens it, signed in as "me", with the pages its buttons open registered; for the tests of
// the page and of its agent chats.
#include "app_shell/modules.h"
#include "app_shell/tests/conversation_view_engine.h"
#include "app_shell/tests/conversation_view_fixture.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "desktop/desktop_windows.h"
#include "localization/translations.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/signed_in_member.h"

class MessagesPageView : public ConversationViewFixture {
protected:
  void SetUp() override {
    ConversationViewFixture::SetUp();
    engine = conversationViewEngine(user);
    // The pages and sheets the page's own buttons open through the routers.
    registerConversationPages();
    MessagesController::setCurrentUserLookup([] {
      CurrentUserModel me;
      me.ssoId = QStringLiteral("me");
      return std::optional(me);
    });
    DesktopWindows::instance().setEngine(engine.get());
  }
  void TearDown() override {
    if (QQuickWindow* w = DesktopWindows::instance().windowOf("chat:c1"))
      DesktopWindows::instance().close(w);
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DesktopWindows::instance().setEngine(nullptr);
    engine.reset();
    MessagesController::setWindowOpener({});
    MessagesController::setScheduleMeetingAction({});
    ConversationViewFixture::TearDown();
  }

  // The page as a router would open it, at the given size.
  void openPage(const QVariantMap& properties, QSize size) {
    QVariantMap all = properties;
    all.insert("width", size.width());
    all.insert("height", size.height());
    view = openRegisteredPage("MessagesPage", all, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(size);
    view->settle();
  }
  MessagesController* controller() const {
    return qvariant_cast<MessagesController*>(view->root()->property("controller"));
  }

  SignedInAsMe user;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
};
