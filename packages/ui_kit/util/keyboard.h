#pragma once
// Hiding the keyboard on a desktop means taking the focus away from whatever text field holds it.
#include <QtQml/qqmlregistration.h>
#include <QObject>

class QQuickItem;

// Takes the focus from the window's focused item when it is a field that takes text; the focus
// stays with the scope around it. Anything else keeps the focus it has.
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
