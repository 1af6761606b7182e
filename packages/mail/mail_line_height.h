#pragma once
// Spaces the lines of a plain-text TextEdit (the reader's subject), which has no line height of
// its own: every block of its document gets the proportional line height, again whenever the
// text is replaced.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>

class MailLineHeight : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  // The line's height as a multiple of the font's (1: as the font sets it).
  Q_PROPERTY(qreal factor READ factor WRITE setFactor NOTIFY factorChanged)
public:
  using QObject::QObject;

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  qreal factor() const { return factor_; }
  void setFactor(qreal factor);

signals:
  void documentChanged();
  void factorChanged();

private:
  void apply();

  QPointer<QQuickTextDocument> document_;
  QMetaObject::Connection changes_;
  qreal factor_ = 1;
  bool applying_ = false;
};
