#pragma once
// Draws an HTML mail body into a read-only TextEdit's document (Qt's rich-text engine, no script
// engine). Every picture goes through this picture factory: the document only ever sees pictures
// it was handed with addResource under names of our own, so it never loads a file, a resource or
// a relative address by itself. Data pictures are decoded here, SVG drawn through QtSvg, http and
// https pictures fetched by us; a picture that cannot be shown gives way to its alternative text.
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>

class QNetworkAccessManager;
class QNetworkReply;

class MailRichText : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
  Q_PROPERTY(int pending READ pending NOTIFY rendered)
public:
  explicit MailRichText(QObject* parent = nullptr);
  ~MailRichText() override;

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  QString html() const { return html_; }
  void setHtml(const QString& html);
  int pending() const;

  // Opens a link of a body through the URL launcher: only http, https and mailto; anything else
  // (or an address that does not parse) opens nothing. Returns whether it was handed on.
  Q_INVOKABLE static bool openLink(const QString& address);

  // The network used for remote pictures (tests give theirs); null: one of our own.
  static void setNetwork(QNetworkAccessManager* network);

signals:
  void documentChanged();
  void htmlChanged();
  // After every drawing of the document (a picture arriving or failing draws it again).
  void rendered();

private:
  enum class State { pending, ready, failed };
  struct Picture {
    QString source;
    QString alt;
    QString attributes;  // the img element's other attributes, kept
    State state = State::pending;
    QImage image;
  };
  void prepare();
  void render();
  void fetch(int index);
  void settle(int index, const QImage& image);
  QImage decode(const QByteArray& bytes, bool svg) const;

  QPointer<QQuickTextDocument> document_;
  QString html_;
  QString template_;  // the body with every picture as a numbered marker
  QList<Picture> pictures_;
  QList<QPointer<QNetworkReply>> replies_;
  quint64 generation_ = 0;
};
