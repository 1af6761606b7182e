#pragma once
#include "media_bridge/host/gst_forward.h"
// Captured tracks: a pipeline of their own per track (microphone or camera, or their test sources
// when the fake-device setting is on) whose frames fan out to every peer connection that sends the
// track. A sender's pipeline receives them through an appsrc, stamped with its own clock.
#include <QList>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "media_bridge/host/video_frames.h"
#include "media_bridge/host/video_processing.h"

// `getConstrainInt`: a number gives its integer value, a text its integer value (0 when it is not
// numeric), a map its "ideal" member when that is a text; anything else 0.
int getConstrainInt(const QVariant& constraints, const QString& key);

struct VideoTargets {
  int width = 0;
  int height = 0;
  int frameRate = 0;  // 0: the device's own rate
};
// The targets of a camera request: "width", "height", "frameRate", overridden by non-zero
// "mandatory" "minWidth", "minHeight", "minFrameRate".
VideoTargets videoTargets(const QVariant& videoConstraints);

// The size a shared screen or window goes out at: its own, or, when it is larger than `bound`,
// the largest size inside the bound with its aspect; never enlarged. A bound of 0 (or less) in
// one direction leaves that direction free.
QSize displayCaptureSize(QSize source, QSize bound);

struct CaptureFormat {
  int width = 0;
  int height = 0;
  int maxFrameRate = 0;
  bool operator==(const CaptureFormat&) const = default;
};
// `selectFormatForDevice`: the format nearest the targets (|w - tw| + |h - th|), the first of
// equally near ones; nullopt without formats.
std::optional<CaptureFormat> selectFormat(const QList<CaptureFormat>& formats, int targetWidth,
                                          int targetHeight);
// `selectFpsForFormat`: min(the format's highest rate, target), the device's rate when the target
// is 0 (never a rate of 0).
int selectFps(const CaptureFormat& format, int targetFps);

// The id of the second fake microphone (the fake-device setting lists two).
inline constexpr char kSecondFakeMicrophone[] = "fake-microphone-2";

class LocalMediaTrack {
public:
  ~LocalMediaTrack();
  LocalMediaTrack(const LocalMediaTrack&) = delete;
  LocalMediaTrack& operator=(const LocalMediaTrack&) = delete;

  // A microphone track. `fake`: a 440 Hz sine instead of the microphone (880 Hz for the second
  // fake microphone). Empty `error` on success. `device`: the sound server's name of the chosen
  // microphone; empty for the default one.
  static std::unique_ptr<LocalMediaTrack> microphone(const QString& id, bool fake, QString& error,
                                                     const QString& device = {});
  // Captures from another microphone; the track keeps its id, settings and consumers (every
  // sender goes on with the new sound, nothing is negotiated again). False, with the error, when
  // that microphone does not start: the old one then goes on.
  bool switchMicrophone(bool fake, const QString& device, QString& error);
  // The microphone the track captures ("" for the default one).
  const QString& device() const { return device_; }
  // A microphone track over a capturing element's description. `processing`: through the echo
  // canceller, which listens to the playout's echo probe (only one canceller can hold it: a second
  // microphone at the same time goes without echo cancelling), noise suppression and gain control.
  static std::unique_ptr<LocalMediaTrack> microphoneFrom(const QString& id, const QString& source,
                                                         bool processing, QString& error);
  // A camera track at the format nearest the targets. `fake`: a test pattern, offering
  // `fakeFormat` alone when there is one. `device`: the kernel's path of the camera; empty for the
  // first one.
  static std::unique_ptr<LocalMediaTrack> camera(const QString& id, bool fake,
                                                 const VideoTargets& targets, QString& error,
                                                 const QString& device = {},
                                                 std::optional<CaptureFormat> fakeFormat = {});
  // Captures from another camera at the same format; the track keeps its id, settings and
  // consumers. False, with the error, when that camera does not start.
  bool switchCamera(bool fake, const QString& device, QString& error);

  // A shared screen or window: `source` is the capturing element (ximagesrc or pipewiresrc with its
  // properties); frames are scaled to `size` at `fps`.
  static std::unique_ptr<LocalMediaTrack> display(const QString& id, const QString& source,
                                                  QSize size, int fps, QString& error);

  const QString& id() const { return id_; }
  const QString& kind() const { return kind_; }
  // What a person would call the source (a shared window's title, a screen's name); empty when
  // nobody told us, and then the track goes by its id.
  const QString& label() const { return label_; }
  void setLabel(QString label) { label_ = std::move(label); }
  QVariantMap settings() const { return settings_; }
  void setSettings(QVariantMap settings) { settings_ = std::move(settings); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setVolume(double volume);
  // The caps every consumer receives.
  QString capsText() const { return caps_; }
  // Starts or stops feeding an appsrc of a sender's pipeline.
  void addConsumer(GstElement* appsrc);
  void removeConsumer(GstElement* appsrc);
  // Recording toggles the microphone pipeline; bypass turns the processing off; mute the volume.
  void setRecording(bool on);
  void setProcessingBypassed(bool bypassed);
  // Whether the microphone's echo canceller runs.
  bool echoCancelling() const;
  void setMuted(bool muted);
  // What the track last captured: RMS of audio in [0, 1], mean luma of video in [0, 255]; -1
  // before the first frame.
  double capturedLevel() const;
  // A camera's frames for renderers and frame capturers.
  std::shared_ptr<VideoFrameSource> videoFrames() const { return frames_; }
  // The processors a camera's or a screen's frames pass first; none for a microphone.
  std::shared_ptr<VideoProcessingAdapter> processing() const { return processing_; }

private:
  LocalMediaTrack(QString id, QString kind);
  static QString microphoneSource(bool fake, const QString& device);
  bool start(const QString& description, QString& error);
  static int onNewSample(GstElement* sink, void* self);
  void makeProcessing(QSize size);
  // One captured buffer to the capture chain, the renderers and every sender.
  void deliver(GstBuffer* buffer, GstCaps* caps);

  QString id_;
  QString kind_;
  QString label_;
  QString caps_;
  QString afterSource_;  // the pipeline past its capturing element
  QString device_;       // a microphone's device
  QVariantMap settings_;
  bool enabled_ = true;
  GstElement* pipeline_ = nullptr;
  QMutex mutex_;
  QList<GstElement*> consumers_;
  double level_ = -1;
  std::shared_ptr<VideoFrameSource> frames_ = std::make_shared<VideoFrameSource>();
  std::shared_ptr<VideoProcessingAdapter> processing_;
};

// Hands one raw I420 buffer of the given caps to the source's observers.
void deliverVideoBuffer(VideoFrameSource& source, GstBuffer* buffer, GstCaps* caps);

// The level of one raw frame: RMS of S16 samples in [0, 1], or the mean of I420's luma plane.
double frameLevel(const unsigned char* data, qsizetype size, bool video);
// The frequency in Hz of interleaved S16 audio read from its zero crossings (first channel): near
// the tone's own for a pure tone, 0 for silence.
double toneFrequency(const unsigned char* data, qsizetype size, int channels, int rate);
