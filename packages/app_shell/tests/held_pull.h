#pragma once
// A pull to refresh on a chat list while the chat service holds the read it starts: the kit's
// header says "release ready" while pulled, "refreshing" while the read is held, and closes once
// the answer is in.
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QQuickItem>
#include <functional>

#include "support/async.h"
#include "support/fake_chat_service.h"
#include "support/pull_gesture.h"
#include "support/qml_view.h"

// Pulls `list` down and lets go while `chat` holds the requests `held` names; `shot` names the
// screenshot taken while the header says "refreshing".
inline void pullWhileHeld(QmlView& view, FakeChatService& chat, QQuickItem* list,
                          std::function<bool(const RecordedRequest&)> held, const QString& shot) {
  ASSERT_NE(list, nullptr);
  QQuickItem* header = refreshHeader(list);
  ASSERT_NE(header, nullptr);
  const int before = chat.heldCount();
  chat.holdIf = std::move(held);
  pullDown(view, list, 200, [&] { EXPECT_EQ(refreshHeaderText(list), ::tr("release_ready")); });
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() > before; }, 20000));
  view.settle();
  EXPECT_EQ(refreshHeaderText(list), ::tr("refreshing"));
  EXPECT_GT(header->height(), 0) << "open while the read is held";
  view.snapshot(shot);
  chat.holdIf = {};
  chat.releaseHeld();
  EXPECT_TRUE(waitUntil(
      [&] {
        view.settle();
        return header->height() == 0;
      },
      20000))
      << "closed once the answer is in";
}
