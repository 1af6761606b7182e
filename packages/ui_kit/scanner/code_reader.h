#pragma once
// Reads barcodes of every format zxing-cpp knows (through its module: common/barcodes.h) from
// pictures: camera frames while the scanner sheet shows the camera, or a picture file the member
// picks where there is no camera.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

#include <QtQml/qqmlregistration.h>
#include <QVideoSink>

// The text of the first code found in the picture; none when there is no readable code.
std::optional<QString> decodeCodeImage(const QImage& image);

// Looks at the frames of a video sink (at most one every `interval` ms) and at picked files, and
// reports what it reads. `detected` carries the text of the first code of a reading; a reading
// whose code has no text is dropped.
class CodeReader : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
  Q_PROPERTY(int interval MEMBER interval_)
  Q_PROPERTY(bool cameraAvailable READ cameraAvailable CONSTANT)
public:
  explicit CodeReader(QObject* parent = nullptr);

  QVideoSink* videoSink() const { return sink_; }
  void setVideoSink(QVideoSink* sink);
  // Whether the machine has any camera at all.
  static bool cameraAvailable();

  // Reads a picture file (a local path or a file: address); emits `detected` or `nothingFound`.
  Q_INVOKABLE void readFile(const QUrl& file);

signals:
  void videoSinkChanged();
  void detected(const QString& text);
  void nothingFound();

private:
  void onFrame(const QVideoFrame& frame);
  QPointer<QVideoSink> sink_;
  int interval_ = 250;
  qint64 lastRead_ = 0;
};
