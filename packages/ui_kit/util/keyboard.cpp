#include "ui_kit/util/keyboard.h"

#include <QQuickItem>
#include <QQuickWindow>

void hideKeyboard(QQuickItem* context) {
  if (!context || !context->window()) return;
  QQuickWindow* window = context->window();
  if (QQuickItem* focused = window->activeFocusItem(); focused && focused != window->contentItem())
    focused->setFocus(false);
  // A focus scope around the context that still reports the focus gives it up as well, so the
  // next key press reaches no field.
  for (QQuickItem* scope = context; scope; scope = scope->parentItem()) {
    if (scope->isFocusScope() && scope->hasActiveFocus() && scope != window->contentItem()) {
      scope->setFocus(false);
      break;
    }
  }
}

#include "moc_keyboard.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
