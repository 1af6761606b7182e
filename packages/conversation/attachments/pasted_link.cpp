/*
 * Decides whether a paste becomes a markdown link. read() gathers the host's map and Qt's
 * clipboard text, and link() picks the address and label, checks them against the plain text and
 * escapes them. An HTML fragment goes through singleLink() first, and its answer outranks the
 * host's title and url.
 */
#include "conversation/attachments/pasted_link.h"

#include "common/host/host_channel.h"
#include "common/logger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

namespace {
// Group 1 holds a double-quoted href, group 2 a single-quoted one and group 3 the anchor's
// content, which may span lines. An unquoted href does not match.
const QRegularExpression& anchorPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"re(<a\b[^>]*?\bhref\s*=\s*(?:"([^"]*)"|'([^']*)')[^>]*>(.*?)</a\s*>)re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return pattern;
}

// A missing key and a null value both read as none.
std::optional<QString> textOf(const QVariantMap& map, const QString& key) {
  const auto it = map.constFind(key);
  if (it == map.constEnd() || !it->isValid() || it->isNull()) return std::nullopt;
  return it->toString();
}
}  // namespace

QString PastedLink::squash(const QString& text) {
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

QString PastedLink::decode(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  out.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  out.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
  out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return out;
}

std::optional<PastedLink::SingleLink> PastedLink::singleLink(const QString& html) {
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  QSet<QString> addresses;
  QStringList texts;
  auto matches = anchorPattern().globalMatch(html);
  while (matches.hasNext()) {
    const auto match = matches.next();
    QString address = match.captured(1);
    // A start of -1 means the group took no part, so href="" stays an empty address instead of
    // falling through to group 2.
    if (match.capturedStart(1) < 0) address = match.captured(2);
    // Being a set, this counts repeated links to one address once: an image and a caption with the
    // same href still make a single link.
    addresses.insert(decode(address).trimmed());
    // Tags go before entities are decoded, so an escaped "&lt;b&gt;" in a label survives as the
    // text "<b>".
    texts << decode(QString(match.captured(3)).remove(tags));
  }
  if (addresses.size() != 1) return std::nullopt;
  return SingleLink{*addresses.begin(), texts.join(QLatin1Char(' '))};
}

std::optional<QString> PastedLink::link(const std::optional<QString>& html,
                                        const std::optional<QString>& plainText,
                                        const std::optional<QString>& title,
                                        const std::optional<QString>& url) {
  std::optional<QString> address = url;
  std::optional<QString> label = title;
  if (html) {
    if (const auto single = singleLink(*html)) {
      address = single->address;
      label = single->text;
    }
  }
  if (!address) return std::nullopt;
  const QString a = address->trimmed();
  const QString squashedLabel = squash(label.value_or(QString()));
  // A label that is missing or merely repeats the address adds nothing, so the plain text is kept.
  if (squashedLabel.isEmpty() || squashedLabel == a) return std::nullopt;
  const QString scheme = QUrl(a).scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  // More than the one link on the clipboard: the plain text is pasted as it is.
  const QString plain = squash(plainText.value_or(QString()));
  if (plain != squashedLabel && plain != a) return std::nullopt;
  // Square brackets would disturb the markdown label: "Notes [v2]" becomes "Notes (v2)".
  QString shownLabel = squashedLabel;
  shownLabel.replace(QLatin1Char('['), QLatin1Char('('))
      .replace(QLatin1Char(']'), QLatin1Char(')'));
  // A space or ")" would end the markdown target early: "/a b_(1)" becomes "/a%20b_(1%29".
  QString target = a;
  target.replace(QLatin1Char(' '), QStringLiteral("%20"))
      .replace(QLatin1Char(')'), QStringLiteral("%29"));
  return QStringLiteral("[%1](%2)").arg(shownLabel, target);
}

QCoro::Task<PastedLinkResult> PastedLink::read() {
  auto call = HostMessenger::instance().invokeHost(QStringLiteral("tarvo/clipboard"),
                                                   QStringLiteral("link"));
  const HostReply reply = co_await std::move(call);
  if (!reply.isValue()) {
    consoleLog(QStringLiteral("Paste: reading the clipboard failed ") + reply.describe());
    co_return PastedLinkResult{};
  }
  const QVariantMap map = reply.value.toMap();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) {
    consoleLog(QStringLiteral("Paste: reading the clipboard failed: no clipboard"));
    co_return PastedLinkResult{};
  }
  const QString plain = clipboard->text();
  PastedLinkResult result;
  // The text is filled in even when no link forms, so the caller can still paste it.
  result.text = plain;
  result.link = link(textOf(map, QStringLiteral("html")), plain,
                     textOf(map, QStringLiteral("title")), textOf(map, QStringLiteral("url")));
  co_return result;
}
