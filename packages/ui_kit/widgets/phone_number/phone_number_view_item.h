#pragma once
// The model of one phone field. It keeps the number as typed, its E.164 form (present only while
// the typed text is a valid number of the selected country), the selected country and the error
// line. The field (PhoneNumberWidget.qml) draws it and hands every edit to it; a form controller
// reads it and calls validatePhone() before saving.
#include "ui_kit/view/view_items/edit_text_view_item.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

class PhoneNumberViewItem : public QObject, public BaseViewItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString keyId READ keyId CONSTANT)
  Q_PROPERTY(QString number READ number NOTIFY changed)
  Q_PROPERTY(QString e164 READ e164 NOTIFY changed)
  Q_PROPERTY(QString error READ error WRITE setError NOTIFY changed)
  Q_PROPERTY(QString regionCode READ regionCode NOTIFY changed)
  Q_PROPERTY(int callingCode READ callingCode NOTIFY changed)
  Q_PROPERTY(QString prefix READ prefix NOTIFY changed)
  Q_PROPERTY(QString exampleNumber READ exampleNumber NOTIFY changed)
  Q_PROPERTY(
      bool hasCountryTapAction READ hasCountryTapAction WRITE setHasCountryTapAction NOTIFY changed)

public:
  static constexpr const char* kDefaultRegion = "md";

  explicit PhoneNumberViewItem(QObject* parent = nullptr);

  QString keyId() const { return QStringLiteral("phone"); }
  QString number() const { return number_; }
  QString e164() const { return e164_; }
  QString error() const { return error_; }
  void setError(const QString& error);
  QString regionCode() const { return regionCode_; }
  int callingCode() const;
  // "+" and the selected country's calling code and a blank; "+ " without a country.
  QString prefix() const;
  QString exampleNumber() const;
  bool hasCountryTapAction() const { return hasCountryTapAction_; }
  void setHasCountryTapAction(bool has);

  // The first look of a form: without a country the default one ("md") is selected; a number
  // already held is read and shown formatted.
  Q_INVOKABLE void start();
  // Reads `text` for the selected country. A valid number sets the E.164 form and selects the
  // number's own country (none when the list lacks it); with `format` it is also shown in
  // international form without its calling code. Anything else clears the E.164 form (and with
  // `format` keeps the text as given). No text clears number and E.164.
  Q_INVOKABLE void initData(const QString& text, bool format);
  // The member typed: the text is formatted for the selected country, stored, the error cleared and
  // the number read again. Gives the text the input should now show.
  Q_INVOKABLE QString edit(const QString& text);
  // The member picked a country: E.164 form and error are cleared and the current number is
  // checked against the new country.
  Q_INVOKABLE void pickCountry(const QString& regionCode);
  Q_INVOKABLE void selectCountry(const QString& regionCode);
  // True when the number is valid; otherwise the error becomes the key "invalid_phone" (a number
  // that is not valid) or "field_required" (no number).
  Q_INVOKABLE bool validatePhone();
  // The offered countries for a picker: {regionCode, callingCode, name, flag} in list order.
  Q_INVOKABLE QVariantList countries() const;

signals:
  void changed();
  // The country button was pressed and the model has a country-tap action: the owner shows its
  // picker and answers with pickCountry().
  void countryTapRequested();

private:
  void setNumberText(const QString& text);

  QString number_;
  QString e164_;
  QString error_;
  QString regionCode_;
  bool hasCountryTapAction_ = true;
};
