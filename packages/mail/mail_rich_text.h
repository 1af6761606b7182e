#pragma once
// Draws an HTML mail body into a read-only TextEdit's document (Qt's rich-text engine, no script
// engine). Every picture goes through this picture factory: the document only ever sees pictures
// it was handed with addResource under names of our own. Anything else its engine asks for (a
// style sheet, a background the cleaning missed) meets the one gate (MailResourceGate), which
// refuses it, so the document never loads a file, a resource or an address by itself.
// Data pictures (a mail's own, cid: ones included) show at once, SVG drawn through QtSvg; http and
// https pictures are held until the member asks for them (remoteShown), since fetching one tells
// its sender that, when and from where the mail was read. A picture that cannot be shown, or is
// held, gives way to its alternative text.
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>

class MailResourceGate;
class QNetworkAccessManager;
class QNetworkReply;

class MailRichText : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
  Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY htmlChanged)
  Q_PROPERTY(int pending READ pending NOTIFY rendered)
  // Whether pictures from the web are fetched; off until the member asks.
  Q_PROPERTY(bool remoteShown READ remoteShown WRITE setRemoteShown NOTIFY remoteShownChanged)
  // How many pictures from the web are held back.
  Q_PROPERTY(int held READ held NOTIFY rendered)
public:
  explicit MailRichText(QObject* parent = nullptr);
  ~MailRichText() override;

  QQuickTextDocument* document() const { return document_; }
  void setDocument(QQuickTextDocument* document);
  QString html() const { return html_; }
  void setHtml(const QString& html);
  int pending() const;
  bool remoteShown() const { return remoteShown_; }
  void setRemoteShown(bool shown);
  int held() const;

  // Opens a link of a body through the URL launcher: only http, https and mailto; anything else
  // (or an address that does not parse) opens nothing. Returns whether it was handed on.
  Q_INVOKABLE static bool openLink(const QString& address);

  // The network used for remote pictures (tests give theirs); null: one of our own.
  static void setNetwork(QNetworkAccessManager* network);

signals:
  void documentChanged();
  void htmlChanged();
  void remoteShownChanged();
  // After every drawing of the document (a picture arriving or failing draws it again).
  void rendered();

private:
  enum class State { held, pending, ready, failed };
  struct Picture {
    QString source;
    QString alt;
    QString attributes;  // the img element's other attributes, kept
    State state = State::pending;
    QImage image;
  };
  void fetchHeld();
  // A picture of this body by its own name, once it is ready; else none.
  QImage ownPicture(const QUrl& own) const;
  void prepare();
  void render();
  void fetch(int index);
  void settle(int index, const QImage& image);
  QImage decode(const QByteArray& bytes, bool svg) const;

  QPointer<QQuickTextDocument> document_;
  QString html_;
  QStringList pieces_;  // the body's text between its pictures, one more than pictures_
  bool prepared_ = false;
  bool remoteShown_ = false;
  QList<Picture> pictures_;
  QList<QPointer<QNetworkReply>> replies_;
  quint64 generation_ = 0;
  // The body's document lives behind it: every address its engine asks for, only our own pictures
  // of this body answered.
  MailResourceGate* gate_ = nullptr;
};
