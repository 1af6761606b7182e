#pragma once
// Marked rich text: every shortest "%{" … "%}" on one line is a marked part; inside it, the text
// before the first "||=" is shown and the rest is dropped. Everything else is plain.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

struct RichSpan {
  QString text;
  bool marked = false;
  int index = -1;  // the marked part's position among the marked parts
  bool operator==(const RichSpan&) const = default;
};

QList<RichSpan> splitRichText(const QString& text);

class RichTextQml : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(RichText)
  QML_SINGLETON
public:
  using QObject::QObject;
  // The spans as Qt's styled text: marked parts bold, as links "part:<index>" when `tappable`.
  Q_INVOKABLE static QString toStyledText(const QString& text, bool tappable = false);
  // The text as shown, marks dropped: what a screen reader speaks.
  Q_INVOKABLE static QString toPlainText(const QString& text);
  // The text with '&', '<', '>' and quotes escaped: how an outside value goes into a styled label
  // of our own words.
  Q_INVOKABLE static QString escaped(const QString& text) { return text.toHtmlEscaped(); }
  // The shown text of marked part `index`; empty when there is no such part.
  Q_INVOKABLE static QString partText(const QString& text, int index);
};
