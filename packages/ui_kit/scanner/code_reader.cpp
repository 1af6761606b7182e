/*
 * Turns pictures into the text of a code along two routes that meet in decodeCodeImage. Frames
 * arrive through the sink's signal and pass a time limit in onFrame; picked files come in through
 * readFile. A frame without a code is dropped silently, while a file reading answers with a signal
 * either way.
 */
#include "ui_kit/scanner/code_reader.h"

#include <QCameraDevice>
#include <QDateTime>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "common/barcodes.h"

std::optional<QString> decodeCodeImage(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  // Rows can be padded: a grey picture 10 pixels wide has 12 bytes per line, so the stride goes
  // along with the width.
  return readBarcode(
      {grey.constBits(), grey.width(), grey.height(), static_cast<int>(grey.bytesPerLine())},
      BarcodeSearch::everyFormat);
}

CodeReader::CodeReader(QObject* parent) : QObject(parent) {}

bool CodeReader::cameraAvailable() { return !QMediaDevices::videoInputs().isEmpty(); }

void CodeReader::setVideoSink(QVideoSink* sink) {
  if (sink_ == sink) return;
  if (sink_) disconnect(sink_, nullptr, this, nullptr);
  sink_ = sink;
  if (sink_) connect(sink_, &QVideoSink::videoFrameChanged, this, &CodeReader::onFrame);
  emit videoSinkChanged();
}

void CodeReader::onFrame(const QVideoFrame& frame) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // At the default 250, a frame 100 ms after the last attempt is skipped before the costly
  // toImage. An attempt that finds no code also restarts the wait.
  if (now - lastRead_ < interval_ || !frame.isValid()) return;
  lastRead_ = now;
  if (const auto text = decodeCodeImage(frame.toImage())) emit detected(*text);
}

void CodeReader::readFile(const QUrl& file) {
  const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
  // Only pictures on this machine are read; a remote address is never fetched from here.
  if (path.isEmpty() || file.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
      file.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
    emit nothingFound();
    return;
  }
  if (const auto text = decodeCodeImage(QImage(path)))
    emit detected(*text);
  else
    emit nothingFound();
}

#include "moc_code_reader.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
