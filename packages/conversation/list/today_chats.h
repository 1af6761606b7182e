#pragma once
// The conversations as the desktop shell's today panel and the home page read them.
#include "conversation/list/conversation_view_item.h"
#include "desktop/today_feed.h"

#include <QList>
#include <optional>

QList<TodayConversation> todayConversationsOf(const QList<ConversationViewItem>& items,
                                              const std::optional<QString>& myId);
