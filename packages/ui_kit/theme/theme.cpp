#include "ui_kit/theme/theme.h"

#include <QQmlEngine>

Theme::Theme(QObject* parent) : QObject(parent) {
  // Read once: snapshots and manual checks pick a set without touching the app's settings.
  const QByteArray forced = qgetenv("TARVO_THEME").trimmed().toLower();
  if (forced == "dark" || forced == "light") {
    dark_ = forced == "dark";
    forced_ = true;
  }
}

Theme& Theme::instance() {
  static Theme theme;
  return theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
  Theme* theme = &instance();
  QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
  return theme;
}

void Theme::setDark(bool dark) {
  forced_ = true;
  apply(dark);
}

void Theme::followAppTheme(bool dark) {
  if (!forced_) apply(dark);
}

void Theme::apply(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit darkChanged();
}

#include "moc_theme.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
