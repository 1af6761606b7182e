#pragma once
// Taking one photo for the composer. The conversation asks through this interface, so tests can
// stand in for a camera; the program's own implementation shows the camera page (a viewfinder
// from Qt Multimedia's camera, a shutter button and cancel) and saves the picture into the app's
// temporary folder.
#include <qcoro/qcorotask.h>
#include <QString>
#include <memory>
#include <optional>

class CameraCapture {
public:
  virtual ~CameraCapture() = default;
  // Whether this computer has a camera at all; without one the option says so and opens nothing.
  virtual bool hasCamera() const = 0;
  // The file of the photo taken; none when the member cancelled or the camera failed.
  virtual QCoro::Task<std::optional<QString>> takePhoto() = 0;

  // The one the conversation uses: the camera page, unless a test put another in.
  static CameraCapture& current();
  static void setCurrent(std::unique_ptr<CameraCapture> capture);
};

// The camera page ("CameraCapturePage") over Qt Multimedia's first video input.
class QtCameraCapture : public CameraCapture {
public:
  bool hasCamera() const override;
  QCoro::Task<std::optional<QString>> takePhoto() override;
  // Where the page saves the next photo: "camera_<ms>.jpg" in the app's temporary folder.
  static QString nextPhotoPath();
};
