/*
 * Exposes the script palette to QML as typed, named properties. QML obtains the singleton through
 * create, the constructor stores the object made by AppColors::toScript, and each getter reads one
 * key from it. A new group or pair thus needs three matching entries: the key in toScript, a
 * property and a getter.
 */
#pragma once
// The palette as QML's singleton "AppColors": each group and pair of AppColors::toScript is a
// constant property, so QML and its tools see the names; `AppColors.secondary[1]`,
// `AppColors.grey.s500` and `AppColors.greyS500Blue` read as before.
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>

// Only a pointer to it appears in this header, so the full type is not needed.
class QQmlEngine;

// The properties are CONSTANT and have no change signal, so a binding that reads them is not run
// again on their account. This fits a palette that is assigned only in the constructor.
class AppColorsQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppColors)
  QML_SINGLETON
  Q_PROPERTY(QJSValue foreground READ foreground CONSTANT)
  Q_PROPERTY(QJSValue white READ white CONSTANT)
  Q_PROPERTY(QJSValue primary READ primary CONSTANT)
  Q_PROPERTY(QJSValue red READ red CONSTANT)
  Q_PROPERTY(QJSValue border READ border CONSTANT)
  Q_PROPERTY(QJSValue secondary READ secondary CONSTANT)
  Q_PROPERTY(QJSValue surface READ surface CONSTANT)
  Q_PROPERTY(QJSValue info READ info CONSTANT)
  Q_PROPERTY(QJSValue danger READ danger CONSTANT)
  Q_PROPERTY(QJSValue success READ success CONSTANT)
  Q_PROPERTY(QJSValue warning READ warning CONSTANT)
  Q_PROPERTY(QJSValue grey READ grey CONSTANT)
  Q_PROPERTY(QJSValue green READ green CONSTANT)
  Q_PROPERTY(QJSValue blue READ blue CONSTANT)
  Q_PROPERTY(QJSValue sep READ sep CONSTANT)
  Q_PROPERTY(QJSValue black READ black CONSTANT)
  Q_PROPERTY(QJSValue greyS100BlueS2 READ greyS100BlueS2 CONSTANT)
  Q_PROPERTY(QJSValue greyS200Blue READ greyS200Blue CONSTANT)
  Q_PROPERTY(QJSValue greyS300BlueS3 READ greyS300BlueS3 CONSTANT)
  Q_PROPERTY(QJSValue greyS400BlueS2 READ greyS400BlueS2 CONSTANT)
  Q_PROPERTY(QJSValue greyS500Blue READ greyS500Blue CONSTANT)
  Q_PROPERTY(QJSValue greyS700White READ greyS700White CONSTANT)
  Q_PROPERTY(QJSValue greyS800White READ greyS800White CONSTANT)
  Q_PROPERTY(QJSValue greyS900Blue READ greyS900Blue CONSTANT)
  Q_PROPERTY(QJSValue greyS1BlueS4 READ greyS1BlueS4 CONSTANT)
  Q_PROPERTY(QJSValue sepBlueS2 READ sepBlueS2 CONSTANT)
  Q_PROPERTY(QJSValue whiteBlueS2 READ whiteBlueS2 CONSTANT)

public:
  // The engine must be the one whose scripts will read the palette, because script objects belong
  // to the engine that made them.
  explicit AppColorsQml(QJSEngine* engine);
  // QML calls this factory to make the singleton, as the constructor needs an engine and the class
  // has no default constructor. Each QML engine asks for its own instance and takes ownership of
  // it.
  static AppColorsQml* create(QQmlEngine*, QJSEngine* engine);

  // The key must equal the one set in toScript, letter for letter; a key that is not there gives
  // an undefined value, not an error. A group getter returns a handle to the stored array, not a
  // fresh copy of its shades.
  QJSValue foreground() const { return palette_.property(QStringLiteral("foreground")); }
  QJSValue white() const { return palette_.property(QStringLiteral("white")); }
  QJSValue primary() const { return palette_.property(QStringLiteral("primary")); }
  QJSValue red() const { return palette_.property(QStringLiteral("red")); }
  QJSValue border() const { return palette_.property(QStringLiteral("border")); }
  QJSValue secondary() const { return palette_.property(QStringLiteral("secondary")); }
  QJSValue surface() const { return palette_.property(QStringLiteral("surface")); }
  QJSValue info() const { return palette_.property(QStringLiteral("info")); }
  QJSValue danger() const { return palette_.property(QStringLiteral("danger")); }
  QJSValue success() const { return palette_.property(QStringLiteral("success")); }
  QJSValue warning() const { return palette_.property(QStringLiteral("warning")); }
  QJSValue grey() const { return palette_.property(QStringLiteral("grey")); }
  QJSValue green() const { return palette_.property(QStringLiteral("green")); }
  QJSValue blue() const { return palette_.property(QStringLiteral("blue")); }
  QJSValue sep() const { return palette_.property(QStringLiteral("sep")); }
  QJSValue black() const { return palette_.property(QStringLiteral("black")); }
  // From here on the getters return a single colour text instead of an array, so QML can assign
  // the value directly to a colour property.
  QJSValue greyS100BlueS2() const { return palette_.property(QStringLiteral("greyS100BlueS2")); }
  QJSValue greyS200Blue() const { return palette_.property(QStringLiteral("greyS200Blue")); }
  QJSValue greyS300BlueS3() const { return palette_.property(QStringLiteral("greyS300BlueS3")); }
  QJSValue greyS400BlueS2() const { return palette_.property(QStringLiteral("greyS400BlueS2")); }
  QJSValue greyS500Blue() const { return palette_.property(QStringLiteral("greyS500Blue")); }
  QJSValue greyS700White() const { return palette_.property(QStringLiteral("greyS700White")); }
  QJSValue greyS800White() const { return palette_.property(QStringLiteral("greyS800White")); }
  QJSValue greyS900Blue() const { return palette_.property(QStringLiteral("greyS900Blue")); }
  QJSValue greyS1BlueS4() const { return palette_.property(QStringLiteral("greyS1BlueS4")); }
  QJSValue sepBlueS2() const { return palette_.property(QStringLiteral("sepBlueS2")); }
  QJSValue whiteBlueS2() const { return palette_.property(QStringLiteral("whiteBlueS2")); }

private:
  // Holds script values of the engine given to the constructor, so it is of use only while that
  // engine lives.
  QJSValue palette_;
};
