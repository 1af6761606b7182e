#pragma once
// The one way out of a mail body's document for whatever its rich-text engine would load by itself
// (a picture, a style sheet, a background the cleaning missed): a document whose parent this is
// asks it first (QTextDocument::loadResource asks its parent), and every address is answered by
// mailResourceAnswer, so the engine's own loaders never run. Our own picture names are answered
// by `own`.
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <functional>

class QTextDocument;

class MailResourceGate : public QObject {
  Q_OBJECT
public:
  using Own = std::function<QImage(const QUrl&)>;
  explicit MailResourceGate(Own own, QObject* parent = nullptr);

  // Puts a document behind the gate: the gate becomes its parent, and so its owner.
  void guard(QTextDocument* document);
  Q_INVOKABLE QVariant loadResource(int type, const QUrl& name);

private:
  Own own_;
};
