/*
 * Saves one frame of a video track as a picture and replies once. The constructor starts a timer
 * and hands the track a Taker, which converts and writes the first frame on the delivering thread
 * and posts the outcome to the Qt thread. That outcome and the timeout both end in finish, where
 * the first to arrive wins and the object schedules its own deletion.
 */
#include "media_bridge/host/flutter_rtc_frame_capturer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <atomic>

#include "common/logger.h"
#include "media_bridge/host/gst_runtime.h"

namespace {
HostReply writeFailed() {
  return HostReply::failure(QStringLiteral("CaptureFrameFailed"),
                            QStringLiteral("Failed to write image data to file"));
}
}  // namespace

// Takes the first frame on the delivering thread, encodes and writes it there, and answers on the
// Qt thread.
class FlutterRTCFrameCapturer::Taker : public VideoFrameObserver {
public:
  Taker(FlutterRTCFrameCapturer* owner, std::weak_ptr<void> alive, QString path)
      : owner_(owner), alive_(std::move(alive)), path_(std::move(path)) {}
  void onFrame(const RawVideoFrame& frame) override {
    // More frames can arrive before finish removes the observer; the atomic exchange lets just one
    // through, even from several threads.
    if (gotFrame_.exchange(true)) return;
    const QImage image = uprightImage(frame);
    const QString error = image.isNull() ? QStringLiteral("no picture")
                                         : FlutterRTCFrameCapturer::writeImage(image, path_);
    // The lambda takes a plain copy of the pointer, which is used only on the Qt thread.
    FlutterRTCFrameCapturer* owner = owner_;
    postToQtThread(alive_, [owner, error] {
      owner->finish(error.isEmpty() ? HostReply::success() : writeFailed());
    });
  }

private:
  FlutterRTCFrameCapturer* owner_;
  std::weak_ptr<void> alive_;
  QString path_;
  std::atomic<bool> gotFrame_ = false;
};

FlutterRTCFrameCapturer::FlutterRTCFrameCapturer(std::shared_ptr<VideoFrameSource> track,
                                                 QString path,
                                                 std::function<void(HostReply)> result, int waitMs,
                                                 QObject* parent)
    : QObject(parent), track_(std::move(track)), result_(std::move(result)) {
  taker_ = std::make_shared<Taker>(this, alive_, std::move(path));
  timeout_.setSingleShot(true);
  connect(&timeout_, &QTimer::timeout, this, [this] {
    consoleLog(QStringLiteral("[CaptureFrame] No frame arrived in time"));
    finish(HostReply::failure(QStringLiteral("CaptureFrameFailed"),
                              QStringLiteral("No frame arrived in time")));
  });
  timeout_.start(waitMs);
  track_->addObserver(taker_);
}

FlutterRTCFrameCapturer::~FlutterRTCFrameCapturer() {
  // The track is still set only if finish never ran, so the observer is removed once.
  if (track_) track_->removeObserver(taker_);
}

void FlutterRTCFrameCapturer::finish(HostReply reply) {
  // An empty result_ means the reply has gone out, so a late frame or timeout does nothing.
  if (!result_) return;
  timeout_.stop();
  if (track_) {
    track_->removeObserver(taker_);
    track_.reset();
  }
  // Emptied before the call, so that a callback leading back here finds nothing left to answer.
  auto result = std::exchange(result_, {});
  result(std::move(reply));
  // Deletion is deferred because this may be running inside the timeout's own signal.
  deleteLater();
}

QString FlutterRTCFrameCapturer::writeImage(const QImage& image, const QString& path) {
  const QFileInfo info(path);
  const QString directory = info.absolutePath();
  // A failed mkpath is only logged; the save below then fails and reports the error.
  if (!QDir(directory).exists() && !QDir().mkpath(directory))
    consoleLog(QStringLiteral("[CaptureFrame] Failed to create directory: %1, error: %2")
                   .arg(directory, QStringLiteral("mkpath failed")));
  // Only the extension "jpg" as written makes a JPEG.
  const char* format = info.suffix() == QLatin1String("jpg") ? "JPG" : "PNG";
  if (!image.save(path, format, 100)) {
    consoleLog(QStringLiteral("[CaptureFrame] Failed to write file - imageData=not nil, path=%1")
                   .arg(path));
    return QStringLiteral("write failed");
  }
  return {};
}

#include "moc_flutter_rtc_frame_capturer.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
