// Puts files on the X clipboard of the display it runs on, as a file manager's "copy" does, and
// holds them there until it is ended: the program under test pastes them from another process.
//   tarvo-sandbox-clipboard <path>...
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QList<QUrl> urls;
  for (const QString& path : app.arguments().mid(1)) urls << QUrl::fromLocalFile(path);
  if (urls.isEmpty()) return 2;
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  QByteArray gnome("copy");
  for (const QUrl& url : urls) gnome += '\n' + url.toEncoded();
  mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}
