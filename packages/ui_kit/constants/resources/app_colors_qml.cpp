/*
 * Builds the palette object once per instance, in the constructor, so that the getters only look
 * values up.
 */
#include "ui_kit/constants/resources/app_colors_qml.h"

#include "ui_kit/constants/resources/app_colors.h"

AppColorsQml::AppColorsQml(QJSEngine* engine) : palette_(AppColors::toScript(engine)) {}

AppColorsQml* AppColorsQml::create(QQmlEngine*, QJSEngine* engine) {
  return new AppColorsQml(engine);
}

#include "moc_app_colors_qml.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
