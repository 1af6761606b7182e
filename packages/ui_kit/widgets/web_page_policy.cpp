/*
 * Decides where a navigation may go without keeping any state: the caller passes in the page's
 * origin each time. decide() first asks canOpen() whether the viewer may show the target, then
 * compares origins. An OpenOutside answer launches nothing by itself; openOutside() does that and
 * checks the scheme again.
 */
#include "ui_kit/widgets/web_page_policy.h"

#include "common/logger.h"
#include "desktop/url_launcher_utils.h"

#include <QHostAddress>

namespace {
bool isLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  // The constructor parses numeric addresses and looks up no names, so any host name but localhost
  // gives a null address and is refused.
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}
}  // namespace

bool WebPagePolicy::canOpen(const QUrl& url, bool allowLoopbackHttp) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return allowLoopbackHttp && scheme == QLatin1String("http") && isLoopback(url.host());
}

QUrl WebPagePolicy::origin(const QUrl& url) {
  QUrl o;
  o.setScheme(url.scheme().toLower());
  o.setHost(url.host().toLower());
  o.setPort(
      url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80));
  return o;
}

int WebPagePolicy::decide(const QUrl& pageOrigin, const QUrl& target, bool linkClicked,
                          bool mainFrame, bool allowLoopbackHttp) {
  if (!canOpen(target, allowLoopbackHttp)) {
    // A clicked link to a plain web address elsewhere may still go to the browser.
    const bool web = target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    // From an https page, an http link to the same host counts as elsewhere, since scheme and port
    // differ.
    return linkClicked && mainFrame && web && origin(target) != origin(pageOrigin) ? OpenOutside
                                                                                   : Block;
  }
  if (origin(target) == origin(pageOrigin)) return Allow;
  if (!mainFrame) return Block;
  return linkClicked ? OpenOutside : Block;
}

QString WebPagePolicy::forLog(const QUrl& url) {
  return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

bool WebPagePolicy::openOutside(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  // Plain http passes too, because decide() can send a clicked http link here.
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return false;
  try {
    return UrlLauncherUtils::launcher().launch(url, LaunchMode::externalApplication);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("open outside failed %1").arg(QString::fromUtf8(e.what())));
    return false;
  }
}

void WebPagePolicy::log(const QString& text) { consoleLog(text); }

#include "moc_web_page_policy.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
