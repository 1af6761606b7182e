#pragma once
// Hiding the keyboard on a desktop means taking the focus away from whatever text field holds it.
#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQuickItem;

// Clears the window's focused item (the field typing goes to), then, when the context's own focus
// scope still holds the focus, clears that scope too.
void hideKeyboard(QQuickItem* context);

// `Keyboard.hide(item)` for QML.
class KeyboardQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Keyboard)
  QML_SINGLETON
public:
  using QObject::QObject;
  Q_INVOKABLE static void hide(QQuickItem* context) { hideKeyboard(context); }
};
