/*
 * Serves the QML chat views from one shared ChatKit object: it filters message markup, resolves
 * picture addresses, opens links, sizes emoji and copies pictures. Two replaceable hooks live in
 * function statics; without a copy hook copying is off, and without a link opener the URL launcher
 * is used. Two maps that mirror each other track tagged pictures, so that a view can ask where a
 * picture with a given tag now stands.
 */
#include "chat_kit/chat_kit.h"

#include "chat_kit/text/chat_format.h"
#include "chat_kit/text/emoji_pictures.h"
#include "chat_kit/text/message_markup.h"
#include "common/detached_task.h"
#include "common/logger.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "ui_kit/widgets/custom_network_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

// A function static is built on first use, so the hook can be set during start-up whatever the
// order of other statics. It stays empty until setCopyImage fills it.
ChatKit::CopyImage& copyHook() {
  static ChatKit::CopyImage hook;
  return hook;
}

std::function<void(const QUrl&)>& linkOpener() {
  static std::function<void(const QUrl&)> opener;
  return opener;
}

// Of a tag's attributes only the text styling of its "style" survives (bold, italic, underline,
// strike-through, as the Markdown conversion writes them); nothing that loads or positions.
QString safeStyle(const QString& attributes) {
  static const QRegularExpression style(QStringLiteral("style\\s*=\\s*\"([^\"]*)\""),
                                        QRegularExpression::CaseInsensitiveOption);
  // The value may hold letters, digits, spaces and hyphens, so brackets, quotes or a url() make
  // the whole declaration fail to match.
  static const QRegularExpression declaration(
      QStringLiteral("^\\s*(font-weight|font-style|text-decoration)\\s*:\\s*([a-z0-9 -]+)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = style.match(attributes);
  if (!m.hasMatch()) return {};
  QStringList kept;
  // For style="font-weight:600; color:red" the first part is kept and the second dropped, giving
  // style="font-weight:600".
  for (const QString& part : m.captured(1).split(QLatin1Char(';'))) {
    const auto d = declaration.match(part);
    if (d.hasMatch()) kept << d.captured(1).toLower() + QLatin1Char(':') + d.captured(2).trimmed();
  }
  return kept.isEmpty()
             ? QString()
             : QStringLiteral(" style=\"") + kept.join(QLatin1Char(';')) + QLatin1Char('"');
}

// Rebuilds rich text from a short list of tags: every other tag is dropped (its text stays),
// every attribute goes except an http(s) link's address, and entities pass as written.
QString keepSafeTags(const QString& html) {
  static const QStringList allowed{
      "b",          "strong", "i",     "em",    "u",  "s",  "del", "br", "p",    "ul",
      "ol",         "li",     "h1",    "h2",    "h3", "h4", "h5",  "h6", "code", "pre",
      "blockquote", "table",  "thead", "tbody", "tr", "td", "th",  "a",  "span", "hr"};
  static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)([^>]*)>"));
  static const QRegularExpression href(
      QStringLiteral("href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
      QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype at = 0;
  // Whole elements whose content is never text to show.
  static const QRegularExpression dropped(
      QStringLiteral("<(script|style|head|title)[^>]*>.*?</\\1\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // This must come before the tag scan, which keeps the text of dropped tags and would show a
  // script's body as message text. The match offsets below refer to this shortened string.
  const QString source = QString(html).remove(dropped);
  auto it = tag.globalMatch(source);
  while (it.hasNext()) {
    const auto m = it.next();
    // A bracket that is not part of a matched tag becomes an entity, so "1 < 2 <b>x</b>" gives "1
    // &lt; 2 <b>x</b>". Ampersands stay alone, or existing entities would be escaped twice.
    QString between = source.mid(at, m.capturedStart() - at);
    between.replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out += between;
    // Moves past the tag before the allowed check, so skipping a tag drops just the tag itself.
    at = m.capturedEnd();
    const QString name = m.captured(2).toLower();
    if (!allowed.contains(name)) continue;
    const bool closing = !m.captured(1).isEmpty();
    if (name == QStringLiteral("a") && !closing) {
      const auto h = href.match(m.captured(3));
      // At most one of the three quoting forms matched and the other groups are empty, so joining
      // them yields the address.
      QString address = h.hasMatch() ? h.captured(1) + h.captured(2) + h.captured(3) : QString();
      // Undone for the check and redone by escape: "a=1&amp;b=2" is tested as "a=1&b=2" and
      // written as "&amp;" once more.
      address.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      const auto url = ChatFormat::openableLink(address);
      // A refused address still writes a bare tag, so the closing tag that follows keeps its
      // partner.
      out += url ? QStringLiteral("<a href=\"") + MessageMarkup::escape(url->toString()) +
                       QStringLiteral("\">")
                 : QStringLiteral("<a>");
      continue;
    }
    // The tag is written anew from its lower-case name, so "<BR/>" comes out as "<br>".
    out += QLatin1Char('<') + m.captured(1) + name +
           (closing ? QString() : safeStyle(m.captured(3))) + QLatin1Char('>');
  }
  QString rest = source.mid(at);
  rest.replace(QLatin1Char('<'), QStringLiteral("&lt;"))
      .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out + rest;
}

}  // namespace

ChatKit& ChatKit::instance() {
  // Held by pointer and not destroyed at exit, so code that runs late in shutdown can still reach
  // it.
  static ChatKit* kit = new ChatKit;
  return *kit;
}

ChatKit* ChatKit::create(QQmlEngine* engine, QJSEngine*) {
  ChatKit* kit = &instance();
  // The emoji pictures come from the engine that reads their address from this singleton.
  if (engine) EmojiPictures::registerProvider(*engine);
  // Without this the QML engine could delete the object that C++ code and other engines share.
  QQmlEngine::setObjectOwnership(kit, QQmlEngine::CppOwnership);
  return kit;
}

bool ChatKit::openLink(const QString& address) const {
  const auto url = ChatFormat::openableLink(address);
  if (!url) {
    // Cut to 200 characters so that a huge address cannot flood the log.
    consoleLog(QStringLiteral("not opening the link %1").arg(address.left(200)));
    return false;
  }
  // An installed opener takes over completely, and true then means the link was handed to it.
  if (linkOpener()) {
    linkOpener()(*url);
    return true;
  }
  try {
    return UrlLauncherUtils::launcher().launch(*url, LaunchMode::externalApplication);
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("opening a link failed: %1").arg(QString::fromUtf8(e.what())));
    return false;
  }
}

// Text with something like a tag is taken as HTML; anything else is converted from Markdown first.
// Both routes end in keepSafeTags.
QString ChatKit::agentHtml(const QString& text) const {
  static const QRegularExpression anyTag(QStringLiteral("<[^>]+"));
  if (anyTag.match(text).hasMatch()) return keepSafeTags(text);
  QTextDocument document;
  document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
  // The document's own HTML carries a head and styles: only its body's markup is kept.
  QString html = document.toHtml();
  const qsizetype body = html.indexOf(QStringLiteral("<body"));
  // Skips to the end of the body tag, whatever attributes it carries.
  if (body >= 0) html = html.mid(html.indexOf(QLatin1Char('>'), body) + 1);
  html.remove(QStringLiteral("</body></html>"));
  return keepSafeTags(html).trimmed();
}

// Files waiting to be sent must be put here, since pictureSource accepts no local path outside
// this folder.
QString ChatKit::pendingFilesFolder() {
  const QString app = QCoreApplication::applicationName().isEmpty()
                          ? QStringLiteral("tarvo")
                          : QCoreApplication::applicationName();
  return QDir(QDir::tempPath()).filePath(app);
}

QString ChatKit::pictureSource(const QString& address) const {
  if (address.isEmpty()) return {};
  // The whole address is encoded so that it stays a single image id: "a/b?c" becomes "a%2Fb%3Fc".
  if (isWebPictureAddress(QUrl(address)))
    return QStringLiteral("image://netimage/") +
           QString::fromUtf8(QUrl::toPercentEncoding(address));
  if (address.startsWith(QLatin1Char('/'))) {
    // Only the member's own files waiting to be sent: a path inside the application's
    // temporary folder, after resolving links and "..".
    const QString canonical = QFileInfo(address).canonicalFilePath();
    // The folder is resolved like the file, because the temporary path may itself contain a link
    // and the prefixes would then differ.
    const QString folder = QFileInfo(pendingFilesFolder()).canonicalFilePath();
    // A path that does not exist resolves to an empty text. An empty folder would reduce the
    // prefix to "/" and match every absolute path, and the added slash keeps "tarvo-old" from
    // passing as "tarvo".
    if (!canonical.isEmpty() && !folder.isEmpty() &&
        canonical.startsWith(folder + QLatin1Char('/')))
      return QUrl::fromLocalFile(canonical).toString();
  }
  return {};
}

QString ChatKit::fileSize(double bytes) const {
  // A negative size gives no text, while zero is still formatted.
  return bytes < 0 ? QString() : ChatFormat::fileSize(qint64(bytes));
}

int ChatKit::jumboSize(const QString& text) const {
  // Zero tells QML that the text is not shown as jumbo emoji.
  return ChatFormat::jumboEmojiSize(text).value_or(0);
}

QString ChatKit::emojiPicture(const QString& text, int pixelSize) const {
  return pixelSize > 0 ? EmojiPictures::source(text, pixelSize) : QString();
}

QSizeF ChatKit::emojiTextSize(const QString& text, int pixelSize) const {
  return pixelSize > 0 ? EmojiPictures::textSize(text, pixelSize) : QSizeF();
}

QSize ChatKit::emojiPictureSize(const QString& text, int pixelSize) const {
  return pixelSize > 0 ? EmojiPictures::pictureSize(text, pixelSize) : QSize();
}

// Holds a neutral value of the right type per key, so bindings can read a row before a real one
// exists. The null entries reach QML as null rather than undefined, and rowIndex -1 stands for no
// row.
QVariantMap ChatKit::emptyRow() const {
  return {{"rowId", QString()},
          {"kind", QString()},
          {"authorId", QString()},
          {"createdAt", QDateTime()},
          {"status", QString()},
          {"text", QString()},
          {"source", QString()},
          {"fileName", QString()},
          {"mimeType", QString()},
          {"metadata", QVariantMap()},
          {"isMine", false},
          {"dayLabel", QString()},
          {"joinsPrevious", false},
          {"joinsNext", false},
          {"textJoinsPrevious", false},
          {"textJoinsNext", false},
          {"html", QString()},
          {"jumboSize", 0},
          {"timeText", QString()},
          {"fileSizeText", QString()},
          {"reactions", QVariantList()},
          {"replyTo", QVariant::fromValue(nullptr)},
          {"forwarded", QVariant::fromValue(nullptr)},
          {"imageSources", QStringList()},
          {"isAgentRow", false},
          {"rowIndex", -1}};
}

void ChatKit::setCopyImage(CopyImage hook) {
  // Stored before the signal, so that bindings which re-read canCopyImage see the new state. An
  // empty hook turns copying off again.
  copyHook() = std::move(hook);
  emit instance().canCopyImageChanged();
}

bool ChatKit::canCopyImage() const { return bool(copyHook()); }

// The result says whether a copy was started. Its outcome comes later through copyFinished with
// the same token, which lets the caller match answers to requests.
bool ChatKit::copyImage(const QString& url, int token) {
  if (!copyHook()) return false;
  // Captures nothing on purpose: the closure is gone once copyImage returns, while by-value
  // parameters live on in the coroutine's frame.
  auto run = [](QString address, int id) -> QCoro::Task<void> {
    bool ok = false;
    try {
      // Calling the hook inside the try covers both a throw at the call and one while awaiting;
      // either way ok stays false and the signal still goes out.
      auto task = copyHook()(address);
      ok = co_await std::move(task);
    } catch (const std::exception& e) {
      consoleLog(QStringLiteral("copying a picture failed: %1").arg(QString::fromUtf8(e.what())));
    }
    emit instance().copyFinished(id, ok);
  };
  detachLogged(run(url, token), "copying a picture");
  return true;
}

void ChatKit::setLinkOpener(std::function<void(const QUrl&)> opener) {
  // Passing an empty function brings back the URL launcher.
  linkOpener() = std::move(opener);
}

void registerChatKitPages() {
  AppRouter::registerPage(QStringLiteral("FullscreenChatImagePage"),
                          QStringLiteral("qrc:/Tarvo/ChatKit/FullscreenChatImagePage.qml"));
}

#include "moc_chat_kit.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here

// heroTags_ maps picture to tag and heroes_ maps tag to picture; both have to change together.
void ChatKit::setHero(QQuickItem* picture, const QString& tag) {
  if (!picture) return;
  const auto known = heroTags_.constFind(picture);
  if (known != heroTags_.constEnd()) {
    if (*known == tag) return;
    // Another picture may have taken the tag since. If A and then B were set to "x", moving A to
    // "y" must leave "x" pointing at B.
    if (heroes_.value(*known) == picture) heroes_.remove(*known);
  } else {
    // Connected just when the picture is first seen; even an empty tag keeps it in heroTags_, so
    // later changes add no second connection.
    connect(picture, &QObject::destroyed, this, [this, picture] {
      // The pointer serves as a key and is not dereferenced, as the item is already being
      // destroyed. The tag is freed if its entry has gone null, so a newer picture under it
      // survives.
      const QString gone = heroTags_.take(picture);
      if (heroes_.contains(gone) && heroes_.value(gone).isNull()) heroes_.remove(gone);
    });
  }
  heroTags_.insert(picture, tag);
  // An empty tag withdraws the picture from lookup while its heroTags_ entry remains.
  if (!tag.isEmpty()) heroes_.insert(tag, picture);
}

QRectF ChatKit::heroRect(const QString& tag, QQuickItem* into) const {
  const QQuickItem* picture = heroes_.value(tag);
  // An empty rectangle means there is no usable picture. Both items must share a window, since
  // positions in different windows cannot be mapped onto each other this way.
  if (!picture || !into || tag.isEmpty() || !picture->isVisible() ||
      picture->window() != into->window() || picture->width() <= 0 || picture->height() <= 0)
    return {};
  return into->mapRectFromItem(picture, QRectF(0, 0, picture->width(), picture->height()));
}
