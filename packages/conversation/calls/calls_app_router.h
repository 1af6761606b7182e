#pragma once
// Where the chat screens open the call page: a new call in a conversation, or joining a running
// call. The call screens install their openers at start-up (before the first window), so a call
// button never finds them missing.
#include <QString>
#include <functional>

struct CallsAppRouter {
  using OpenCall =
      std::function<void(const QString& conversationId, const QString& title, bool video)>;
  using OpenJoin =
      std::function<void(const QString& callId, const QString& title, bool companion, bool video)>;
  static void openCallPage(const QString& conversationId, const QString& title, bool video);
  static void openJoinCallPage(const QString& callId, const QString& title, bool companion = false,
                               bool video = false);
  static void setOpeners(OpenCall openCall, OpenJoin openJoin);
};
