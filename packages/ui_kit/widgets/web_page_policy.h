#pragma once
// What the in-app web page viewer may load: https addresses only, and, once a page is open, only
// addresses of that page's own origin. A link the member clicks to another origin opens in the
// system's browser instead; any other navigation elsewhere (scripts, frames, redirects after the
// first load) is refused. Plain http is taken only for loopback hosts and only when the caller
// turns `allowLoopbackHttp` on, which tests do to serve pages from 127.0.0.1.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

class WebPagePolicy : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  enum Decision { Allow, OpenOutside, Block };
  Q_ENUM(Decision)
  using QObject::QObject;

  // Whether the address may be shown in the viewer at all.
  Q_INVOKABLE static bool canOpen(const QUrl& url, bool allowLoopbackHttp = false);
  // The decision for a navigation of the viewer that shows a page of `pageOrigin`.
  Q_INVOKABLE static int decide(const QUrl& pageOrigin, const QUrl& target, bool linkClicked,
                                bool mainFrame, bool allowLoopbackHttp = false);
  // scheme://host[:port] of the address.
  Q_INVOKABLE static QUrl origin(const QUrl& url);
  // The address as the log may show it: no user, password, query or fragment.
  Q_INVOKABLE static QString forLog(const QUrl& url);
  // Hands an https address to the system's browser; false for anything else.
  Q_INVOKABLE static bool openOutside(const QUrl& url);
  Q_INVOKABLE static void log(const QString& text);
};
