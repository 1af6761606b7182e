// libFuzzer target for what a mail's HTML body can hold: any bytes taken as a body and given to
// everything the reader does with one (cleaning, folding the quote, making it inert, cutting it at
// its pictures) and then to the rich-text engine. Nothing may crash, read out of bounds, hang, or
// leave a control character, a resource attribute or a picture index the lists do not hold. The
// engine's document is given each body as the reader gives it and raw as it came (as if the
// cleaning had missed everything): every resource it asks for must meet the gate
// (mailResourceAnswer) and get an answer there, so no loader of the engine's own ever runs, and
// every address other than our own picture names and data: must be refused.
// Fuzzed by scripts/fuzz-mail-body; the test build replays its seeds (fuzz/CMakeLists.txt).
#include "mail/mail_body.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
// The body's document as the reader's engine asks for resources: each request goes to the gate,
// and nothing else (the default provider below stops the run if a request ever gets past it).
class GatedDocument : public QTextDocument {
public:
  explicit GatedDocument(const QString* input) : input_(input) {}
  int asked = 0;

protected:
  QVariant loadResource(int type, const QUrl& name) override {
    ++asked;
    const MailResourceVerdict verdict = mailResourceVerdict(name);
    const QString scheme = name.scheme().toLower();
    require(verdict == MailResourceVerdict::refused ||
                (verdict == MailResourceVerdict::own && scheme == QLatin1String("mail-picture")) ||
                (verdict == MailResourceVerdict::data && scheme == QLatin1String("data")),
            "only our picture names and data: pass the gate", *input_);
    QVariant answer = mailResourceAnswer(type, name, {});
    require(answer.isValid() && !answer.isNull(), "the gate answers every request", *input_);
    return answer;
  }

private:
  const QString* input_;
};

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
      GatedDocument doc(given);
      doc.setHtml(*given);
      (void)doc.toPlainText();
      // Laid out and drawn, so every picture and background is asked for.
      doc.setTextWidth(400);
      (void)doc.documentLayout()->documentSize();
      QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
      QPainter painter(&canvas);
      doc.drawContents(&painter);
    }
  }
  current = nullptr;
  return 0;
}
