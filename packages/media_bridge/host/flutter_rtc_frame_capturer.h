#pragma once
// "captureFrame": the next frame of a video track, turned upright and written as JPEG (extension
// "jpg") or PNG (anything else). Exactly one reply: when the file is written, when it cannot be,
// or when no frame came within the time limit.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/host/host_channel.h"
#include "media_bridge/host/video_frames.h"

class FlutterRTCFrameCapturer : public QObject {
  Q_OBJECT
public:
  static constexpr int kFrameWaitMs = 5000;
  FlutterRTCFrameCapturer(std::shared_ptr<VideoFrameSource> track, QString path,
                          std::function<void(HostReply)> result, int waitMs = kFrameWaitMs,
                          QObject* parent = nullptr);
  ~FlutterRTCFrameCapturer() override;

  // Writes the picture: the parent directory is made when missing. Empty on success, else why.
  static QString writeImage(const QImage& image, const QString& path);

private:
  class Taker;
  void finish(HostReply reply);

  std::shared_ptr<VideoFrameSource> track_;
  std::shared_ptr<Taker> taker_;
  std::function<void(HostReply)> result_;
  QTimer timeout_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
