#include "common/logger.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstdio>

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
constexpr qsizetype kChunk = 800;
}  // namespace

QStringList consoleLogLines(const QString& text) {
  QStringList out;
  const auto lines = text.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")));
  for (const QString& line : lines)
    for (qsizetype i = 0; i < line.size(); i += kChunk) out << line.mid(i, kChunk);
  return out;
}

void consoleLog(const QLoggingCategory& category, const QString& text) {
  if (!category.isInfoEnabled()) return;
  for (const QString& piece : consoleLogLines(text)) {
    if (sink()) {
      sink()(piece);
    } else {
      const QByteArray bytes = piece.toUtf8();
      std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
      std::fputc('\n', stdout);
    }
  }
  if (!sink()) std::fflush(stdout);
}

void setConsoleLogSink(std::function<void(const QString&)> s) { sink() = std::move(s); }
