// libFuzzer target for what a mail's HTML body can hold: any bytes taken as a body and given to
// everything the reader does with one (cleaning, folding the quote, making it inert, cutting it at
// its pictures) and then to the rich-text engine. Nothing may crash, read out of bounds, hang, or
// leave a control character or a picture index the lists do not hold. The engine's document is
// given each body as the reader gives it and raw as it came (as if the cleaning had missed
// everything), behind the reader's own gate (MailResourceGate): a request the gate does not answer
// would reach the engine's own loaders, here a provider that stops the run, and every picture the
// document ends up with that is neither one of our own names nor a data: one is the gate's empty
// answer.
// Fuzzed by scripts/fuzz-mail-body; the test build replays its seeds (fuzz/CMakeLists.txt).
#include "mail/mail_body.h"
#include "mail/mail_resource_gate.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void require(bool holds, const char* what, const QString& input) {
  if (holds) return;
  fprintf(stderr, "broken: %s\ninput: %s\n", what, qPrintable(input));
  std::abort();
}
// Every picture of the document: the address it names and what the engine was given for it.
void requireRefusedPicturesEmpty(QTextDocument& doc, const QString& input) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QUrl name(format.toImageFormat().name());
      const QString scheme = name.scheme().toLower();
      if (scheme == QLatin1String("mail-picture") || scheme == QLatin1String("data")) continue;
      const QImage image = doc.resource(QTextDocument::ImageResource, name).value<QImage>();
      require(image.size() == QSize(1, 1) && image.pixelColor(0, 0).alpha() == 0,
              "a picture from elsewhere is refused", input);
    }
  }
}

const QString* current = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  // Reached only when a document's own loader gave no answer: never, behind the gate.
  QTextDocument::setDefaultResourceProvider([](const QUrl& name) -> QVariant {
    require(false, "a resource got past the gate", current ? *current : name.toString());
    return {};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString body =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  (void)mailParagraphs(mailSplitPlain(body).main);
  const MailBodyParts parts = mailSplitHtml(mailCleanHtml(body));
  for (const QString& html : {parts.main, parts.folded, body}) {
    const MailRichTemplate cut = mailRichTemplate(html);
    require(cut.pieces.size() == cut.pictures.size() + 1, "one piece more than pictures", html);
    const QString inert = mailInertHtml(html);
    for (const QChar c : inert) {
      const char16_t u = c.unicode();
      require(!(u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'), "no control character", html);
    }
    // Made inert twice changes nothing more: what the engine is given is already what the
    // filter would leave.
    const QString again = mailInertHtml(inert);
    require(again == inert, "inert twice is inert once",
            inert + QStringLiteral("\nagain: ") + again);
    for (const MailPictureTag& p : cut.pictures) {
      (void)mailPictureLoads(p.source);
      (void)mailIsSvg(p.source);
      (void)mailDataBytes(p.source);
    }
    for (const QString* given : {&inert, &html}) {
      current = given;
      // No picture of our own is ready: the reader's own names are answered with nothing too.
      MailResourceGate gate([](const QUrl&) { return QImage(); });
      auto* doc = new QTextDocument;
      gate.guard(doc);
      doc->setHtml(*given);
      (void)doc->toPlainText();
      // Laid out and drawn, so every picture and background is asked for.
      doc->setTextWidth(400);
      (void)doc->documentLayout()->documentSize();
      QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&canvas);
      doc->drawContents(&painter);
      painter.end();
      requireRefusedPicturesEmpty(*doc, *given);
    }
  }
  current = nullptr;
  return 0;
}
