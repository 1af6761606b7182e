#include "common/logger.h"

#include <QStringList>
#include <cstdio>

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
constexpr qsizetype kChunk = 800;

bool isLineBreak(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}
}  // namespace

QStringList consoleLogLines(const QString& text) {
  // Scanned by hand: this runs for every line the program logs (two per request), and a regular
  // expression built per call cost more than all the rest of a request's own work.
  QStringList out;
  const QStringView all(text);
  for (qsizetype start = 0; start <= all.size();) {
    qsizetype end = start;
    while (end < all.size() && !isLineBreak(all[end])) ++end;
    const QStringView line = all.sliced(start, end - start);
    for (qsizetype i = 0; i < line.size(); i += kChunk) out << line.mid(i, kChunk).toString();
    start = end + 1;
  }
  return out;
}

namespace {
void writePiece(const QString& piece) {
  if (sink()) {
    sink()(piece);
  } else {
    const QByteArray bytes = piece.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
  }
}

bool isOneShortLine(const QString& text) {
  if (text.size() > kChunk) return false;
  for (QChar c : text)
    if (isLineBreak(c)) return false;
  return true;
}
}  // namespace

void consoleLog(const QLoggingCategory& category, const QString& text) {
  if (!category.isInfoEnabled()) return;
  // Most lines are one short line: written as they are, without splitting them into a list.
  if (!text.isEmpty() && isOneShortLine(text)) {
    writePiece(text);
  } else {
    for (const QString& piece : consoleLogLines(text)) writePiece(piece);
  }
  if (!sink()) std::fflush(stdout);
}

void setConsoleLogSink(std::function<void(const QString&)> s) { sink() = std::move(s); }
