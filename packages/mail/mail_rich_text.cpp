/*
 * Turns a mail's HTML into the content of a QQuickTextDocument, with its pictures fetched or
 * decoded here rather than by the text engine. prepare splits the HTML into text pieces and
 * pictures, each of them pending, held, ready or failed; fetch and settle move the remote ones on,
 * and render rebuilds the whole document from the current states. A generation number ties replies
 * and picture names to one body, so anything left from an earlier body is ignored.
 */
#include "mail/mail_rich_text.h"

#include "common/logger.h"
#include "desktop/url_launcher_utils.h"
#include "mail/mail_body.h"
#include "mail/mail_resource_gate.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>

namespace {
const QString kScheme = QLatin1String(kMailPictureScheme);

QPointer<QNetworkAccessManager>& givenNetwork() {
  static QPointer<QNetworkAccessManager> network;
  return network;
}
// One manager serves every body. A given one that was destroyed reads as null here, so the shared
// own one takes over.
QNetworkAccessManager* network() {
  if (givenNetwork()) return givenNetwork();
  static auto* own = new QNetworkAccessManager;
  return own;
}

// The alt text comes from the mail, so it is escaped before it joins the markup; a blank one
// leaves nothing behind.
QString altMarkup(const QString& alt) {
  if (alt.trimmed().isEmpty()) return {};
  return QStringLiteral("<span style=\"font-size:12px;color:#5b6675\">%1</span>")
      .arg(alt.toHtmlEscaped());
}

}  // namespace

MailRichText::MailRichText(QObject* parent)
    : QObject(parent),
      gate_(new MailResourceGate([this](const QUrl& own) { return ownPicture(own); }, this)) {}

MailRichText::~MailRichText() {
  // An aborted reply finishes at once; its handler must see it is of no body any more.
  ++generation_;
  for (const auto& reply : replies_)
    if (reply) reply->abort();
}

void MailRichText::setNetwork(QNetworkAccessManager* network) { givenNetwork() = network; }

// Document and HTML may come in either order: render returns early until both are there, and
// whichever is set last draws the body.
void MailRichText::setDocument(QQuickTextDocument* document) {
  if (document_ == document) return;
  document_ = document;
  // The engine asks its document's parent for a resource before it would load one any way of its
  // own: the document is handed to the gate, which answers every address.
  if (QTextDocument* doc = document_ ? document_->textDocument() : nullptr) gate_->guard(doc);
  emit documentChanged();
  render();
}

void MailRichText::setHtml(const QString& html) {
  // The check of prepared_ lets the first call through even when the text equals html_'s initial
  // value.
  if (html_ == html && prepared_) return;
  html_ = html;
  emit htmlChanged();
  prepare();
  render();
}

int MailRichText::pending() const {
  int n = 0;
  for (const auto& p : pictures_)
    if (p.state == State::pending) ++n;
  return n;
}

int MailRichText::held() const {
  int n = 0;
  for (const auto& p : pictures_)
    if (p.state == State::held) ++n;
  return n;
}

void MailRichText::setRemoteShown(bool shown) {
  if (remoteShown_ == shown) return;
  remoteShown_ = shown;
  emit remoteShownChanged();
  // Pictures already fetched stay; turning it off again only holds the ones of the next body.
  if (shown) fetchHeld();
}

// Only held pictures change state, so ready, failed or already requested ones are not fetched
// twice.
void MailRichText::fetchHeld() {
  bool any = false;
  for (int i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].state != State::held) continue;
    pictures_[i].state = State::pending;
    fetch(i);
    any = true;
  }
  if (any) render();
}

bool MailRichText::openLink(const QString& address) {
  // StrictMode makes a malformed address an invalid URL instead of a repaired one, so
  // mailLinkOpens judges exactly what was written.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!mailLinkOpens(url)) {
    consoleLog(QStringLiteral("Mail: a link of a refused kind was not opened"));
    return false;
  }
  try {
    return UrlLauncherUtils::launcher().launch(url, LaunchMode::externalApplication);
  } catch (const std::exception&) {
    consoleLog(QStringLiteral("Mail: the system could not open a link"));
    return false;
  }
}

// Answers the gate for the names render writes. With generation_ at 4, "3/0" gives a null image,
// as does an index whose picture is not ready.
QImage MailRichText::ownPicture(const QUrl& own) const {
  // "mail-picture:<generation>/<index>", of this body only.
  const QStringList parts = own.path().split(QLatin1Char('/'));
  bool generationOk = false;
  bool indexOk = false;
  const quint64 generation = parts.value(0).toULongLong(&generationOk);
  const int index = parts.value(1).toInt(&indexOk);
  if (parts.size() != 2 || !generationOk || !indexOk || generation != generation_ || index < 0 ||
      index >= pictures_.size() || pictures_[index].state != State::ready)
    return QImage();
  return pictures_[index].image;
}

QImage MailRichText::decode(const QByteArray& bytes, bool svg) const {
  if (!svg) return QImage::fromData(bytes);
  QSvgRenderer renderer(bytes);
  if (!renderer.isValid()) return {};
  QSize size = renderer.defaultSize();
  if (size.isEmpty()) size = QSize(24, 24);
  // Each side is capped on its own: 5000x1000 becomes a 2000x1000 canvas, and KeepAspectRatio then
  // draws the picture at 2000x400 within it. Without the cap the mail would choose how much memory
  // the image takes.
  size = size.boundedTo(QSize(2000, 2000));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.setAspectRatioMode(Qt::KeepAspectRatio);
  renderer.render(&painter);
  return image;
}

// Resets everything kept for the previous body, then settles what needs no network: embedded
// pictures are decoded at once, refused sources fail, and remote ones wait for a request or for
// permission.
void MailRichText::prepare() {
  ++generation_;  // first: an aborted reply finishes at once and must find itself outdated
  for (const auto& reply : replies_)
    if (reply) reply->abort();
  replies_.clear();
  pictures_.clear();
  MailRichTemplate parts = mailRichTemplate(html_);
  pieces_ = std::move(parts.pieces);
  prepared_ = true;
  for (const MailPictureTag& tag : parts.pictures) {
    Picture picture;
    picture.source = tag.source;
    picture.alt = tag.alt;
    picture.attributes = tag.attributes;
    const bool svg = mailIsSvg(picture.source);
    if (!mailPictureLoads(picture.source)) {
      picture.state = State::failed;
    } else if (mailPictureIsRemote(picture.source)) {
      picture.state = remoteShown_ ? State::pending : State::held;
    } else {
      const auto bytes = mailDataBytes(picture.source);
      picture.image = bytes ? decode(*bytes, svg) : QImage();
      picture.state = picture.image.isNull() ? State::failed : State::ready;
    }
    pictures_ << picture;
  }
  // Requests start once the list is complete, because a reply finds its picture again by index
  // alone.
  for (int i = 0; i < pictures_.size(); ++i)
    if (pictures_[i].state == State::pending) fetch(i);
}

void MailRichText::fetch(int index) {
  QNetworkRequest request{QUrl(pictures_[index].source)};
  // Redirects are followed, except from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network()->get(request);
  replies_ << reply;
  const quint64 generation = generation_;
  const bool svg = mailIsSvg(pictures_[index].source);
  // Stops a download as soon as it passes the limit, whatever length the server announced. The
  // abort finishes the reply with an error, so the picture ends as failed and shows its alt text.
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMailMaxPictureBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply, index, generation, svg] {
    // Comes before the generation check so that outdated replies are freed too.
    reply->deleteLater();
    if (generation != generation_) return;
    // After redirects this is the address that really answered, not the one requested.
    const QUrl finalUrl = reply->url();
    const bool schemeKept =
        finalUrl.scheme() == QLatin1String("http") || finalUrl.scheme() == QLatin1String("https");
    QImage image;
    if (reply->error() == QNetworkReply::NoError && schemeKept)
      image = decode(reply->readAll(), svg);
    settle(index, image);
  });
}

// A null image stands for every kind of failure, whether network, scheme or decoding. Each settled
// picture redraws the body.
void MailRichText::settle(int index, const QImage& image) {
  if (index >= pictures_.size()) return;
  pictures_[index].image = image;
  pictures_[index].state = image.isNull() ? State::failed : State::ready;
  render();
}

void MailRichText::render() {
  if (!document_ || !prepared_) return;
  QTextDocument* doc = document_->textDocument();
  QString body;
  // Pieces and pictures alternate: two pictures sit between pieces 0, 1 and 2. value() gives an
  // empty string should a piece be absent.
  body += pieces_.value(0);
  for (int index = 0; index < pictures_.size(); ++index) {
    const Picture& p = pictures_[index];
    // A picture keeps its name from placeholder to finished image, so adding it again replaces the
    // placeholder; the generation keeps names of different bodies apart.
    const QUrl name(kScheme + QStringLiteral(":%1/%2").arg(generation_).arg(index));
    if (p.state == State::failed || p.state == State::held) {
      body += altMarkup(p.alt);
    } else {
      // A picture on its way takes no room yet; it is drawn when it arrives.
      QImage image = p.image;
      if (p.state == State::pending) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
      }
      doc->addResource(QTextDocument::ImageResource, name, image);
      body += QStringLiteral("<img src=\"%1\"%2>").arg(name.toString(), p.attributes);
    }
    body += pieces_.value(index + 1);
  }
  // Qt's rich text draws no left border on a cell: a divider cell is drawn as a thin cell in its
  // colour instead.
  static const QRegularExpression divider(QStringLiteral(
      "<td style=\"border-left:([0-9.]+)px solid ([^;\"]+);padding:0;width:[0-9.]+px\">"));
  // For example, "border-left:1px solid #ccc;padding:0;width:12px" becomes width="1"
  // bgcolor="#ccc"; the cell's former width is dropped.
  body.replace(divider, QStringLiteral("<td width=\"\\1\" bgcolor=\"\\2\" style=\"padding:0\">"));
  doc->setDefaultStyleSheet(QStringLiteral("body { margin: 0; }"));
  doc->setDocumentMargin(0);
  doc->setHtml(QStringLiteral("<div style=\"line-height:160%\">") + body +
               QStringLiteral("</div>"));
  // setHtml may drop what was added before it; the pictures are handed over again.
  for (int index = 0; index < pictures_.size(); ++index) {
    const Picture& p = pictures_[index];
    if (p.state != State::ready) continue;
    const QUrl name(kScheme + QStringLiteral(":%1/%2").arg(generation_).arg(index));
    if (!doc->resource(QTextDocument::ImageResource, name).isValid())
      doc->addResource(QTextDocument::ImageResource, name, p.image);
  }
  // Marks the whole text for a new layout, so that pictures added after setHtml are taken into
  // account.
  doc->markContentsDirty(0, doc->characterCount());
  emit rendered();
}

#include "moc_mail_rich_text.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
