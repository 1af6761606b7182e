#include "ui_kit/util/keyboard.h"

#include <QQuickItem>
#include <QQuickWindow>

void hideKeyboard(QQuickItem* context) {
  if (!context || !context->window()) return;
  QQuickWindow* window = context->window();
  // Only a field that takes text holds the keyboard. Its focus goes back to the enclosing focus
  // scope (a dialog route, a page), which keeps the keys it handles itself, Escape among them.
  QQuickItem* focused = window->activeFocusItem();
  if (!focused || focused == window->contentItem()) return;
  if (!(focused->flags() & QQuickItem::ItemAcceptsInputMethod)) return;
  focused->setFocus(false);
}

#include "moc_keyboard.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
