// libFuzzer target for what a mail's HTML body can hold: any bytes taken as a body and given to
// everything the reader does with one (cleaning, folding the quote, making it inert, cutting it at
// its pictures) and then to the rich-text engine. Nothing may crash, read out of bounds, hang, or
// leave a control character, a resource attribute or a picture index the lists do not hold.
// Built by scripts/fuzz-mail-body, never by the normal build.
#include "mail/mail_body.h"

#include <QGuiApplication>
#include <QTextDocument>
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
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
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
    QTextDocument doc;
    doc.setHtml(inert);
    (void)doc.toPlainText();
  }
  return 0;
}
