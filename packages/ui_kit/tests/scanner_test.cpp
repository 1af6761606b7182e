// The scanner sheet: codes read from pictures (QR codes drawn here with libqrencode), the
// controller's hand-over, and the sheet on a machine without a camera, driven offscreen.
#include "common/logger.h"
#include "kit_engine.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/scanner/code_reader.h"
#include "ui_kit/scanner/scanner_controller.h"

#include <gtest/gtest.h>
#include <qrencode.h>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <array>
#include <cstdlib>
#include <stdexcept>

#include "support/async.h"
#include "support/qml_view.h"

#include "kit_view_fixture.h"

namespace {

// A QR code of `text`, `scale` pixels per module, with the standard quiet zone of four modules.
QImage qrImage(const QString& text, int scale = 6) {
  // Version 0 lets libqrencode choose the smallest symbol that fits. One of 21 modules at scale 6
  // becomes (21 + 8) * 6 = 174 pixels a side. If encoding fails the image is null, which callers
  // can test for.
  const QByteArray utf8 = text.toUtf8();
  QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
  if (!code) return {};
  const int quiet = 4;
  const int side = (code->width + 2 * quiet) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The lowest bit of each data byte tells dark from light; the other bits carry other flags and
  // are masked off. Each dark module becomes a square of scale x scale pixels, shifted by the
  // quiet zone, so module (0, 0) starts at pixel (24, 24) at scale 6.
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, 0xFF000000);
  QRcode_free(code);
  return image;
}

TEST(CodeReader, ReadsQrCodesDrawnByAnotherLibrary) {
  // A link, text outside ASCII to check the UTF-8 path, a long address of 320 characters that
  // needs a much denser symbol, and a single character.
  const QStringList texts{"tarvo://devices/link?session=7f3a9c",
                          QString::fromUtf8("Ünïcødé ✓ привет"),
                          "https://example.org/" + QString(300, 'a'), "1"};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QImage image = qrImage(text);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(decodeCodeImage(image), text);
    // Turned a quarter and scaled down, as a photo might be.
    EXPECT_EQ(decodeCodeImage(
                  image.transformed(QTransform().rotate(90)).scaledToWidth(image.width() * 3 / 4)),
              text);
  }
}

TEST(CodeReader, PicturesWithoutACodeGiveNothing) {
  QImage blank(300, 300, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QImage noise(300, 300, QImage::Format_RGB32);
  // The fixed seed draws the same noise on every run, so a failure here can be repeated.
  QRandomGenerator random(7);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) noise.setPixel(x, y, random.bounded(2) ? 0xFFFFFFFF : 0xFF000000);
  QImage cut = qrImage("half a code");
  // The left half keeps two of the three corner marks and loses the top right one, so it looks
  // like a code but cannot be read.
  cut = cut.copy(0, 0, cut.width() / 2, cut.height());
  // A picture without a code must give no value at all, which is different from a code with empty
  // text. The null image goes through the same path.
  for (const QImage& image : {QImage(), blank, noise, cut})
    EXPECT_EQ(decodeCodeImage(image), std::nullopt);
}

TEST(CodeReader, ReadsPickedFilesAndNeverFetchesAddresses) {
  QTemporaryDir dir;
  const QString good = dir.filePath("code.png");
  ASSERT_TRUE(qrImage("picked from a file").save(good));
  const QString notAPicture = dir.filePath("notes.png");
  // The name ends in .png but the content is plain text, so the failure has to come from reading
  // the content.
  QFile f(notAPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  CodeReader reader;
  QStringList seen;
  int nothing = 0;
  QObject::connect(&reader, &CodeReader::detected, [&](const QString& t) { seen << t; });
  QObject::connect(&reader, &CodeReader::nothingFound, [&] { ++nothing; });
  reader.readFile(QUrl::fromLocalFile(good));
  reader.readFile(QUrl::fromLocalFile(notAPicture));
  reader.readFile(QUrl::fromLocalFile(dir.filePath("missing.png")));
  // An address that is not a local file is answered like an unreadable one, with nothingFound.
  reader.readFile(QUrl("https://127.0.0.1:1/code.png"));
  // Checked without running the event loop, so readFile must emit before it returns. The three
  // failures are the text file, the missing file and the web address.
  EXPECT_EQ(seen, QStringList{"picked from a file"});
  EXPECT_EQ(nothing, 3);
}

// A picture item covering a 200 x 200 white box and the sink it draws from.
struct PictureBox {
  // Declared before the view so that it is destroyed after it: the view's objects need their
  // engine for as long as they live.
  QQmlEngine engine;
  std::unique_ptr<QmlView> view;
  QVideoSink* sink = nullptr;

  PictureBox() {
    setUpKitEngine(engine);
    // The VideoOutput is there for its sink. VideoFramePicture listens to that same sink and
    // paints the frames over it.
    view = QmlView::fromText(R"(
import QtQuick
import QtMultimedia
import Tarvo.UiKit
Rectangle {
    width: 200; height: 200; color: "#ffffff"
    VideoOutput { id: output; objectName: "output"; anchors.fill: parent }
    VideoFramePicture { anchors.fill: parent; videoSink: output.videoSink }
})",
                             {}, &engine);
    // If the QML did not load, sink stays null. Tests must check it before calling show(), which
    // uses it directly.
    if (!view || !view->root()) return;
    view->show();
    sink = view->find("output")->property("videoSink").value<QVideoSink*>();
  }
  // What the window shows once the frame is drawn (its centre no longer white), else null.
  QImage show(const QVideoFrame& frame) {
    sink->setVideoFrame(frame);
    QImage shown;
    // Each poll grabs the window again, as the frame is drawn some time after it is set. The
    // centre must start white for this to work. If the time runs out, the last grab is still white
    // and the band checks fail on it.
    waitUntil(
        [&] {
          shown = view->window()->grabWindow();
          return shown.pixelColor(100, 100) != QColor(Qt::white);
        },
        3000);
    return shown;
  }
};

// Three bands across a 300 x 225 frame, a third of its width each: green, red, blue. Scaled to a
// 200 x 200 box's height (267 wide), 33 pixels are cut on each side: the outer bands show 56
// pixels each, the middle one 89.
void expectBandsCoverTheBox(const QImage& shown, int tolerance) {
  // The bands meet at about x = 55.6 and 144.4, and the samples at 52, 60, 140 and 148 stand close
  // on either side. A frame squeezed into the box instead of cropped would have its edges at 66.7
  // and 133.3, so 60 would be green and 140 blue.
  const auto near = [&](int x, int y, QColor wanted) {
    const QColor c = shown.pixelColor(x, y);
    const bool close = std::abs(c.red() - wanted.red()) <= tolerance &&
                       std::abs(c.green() - wanted.green()) <= tolerance &&
                       std::abs(c.blue() - wanted.blue()) <= tolerance;
    EXPECT_TRUE(close) << x << "," << y << ": " << c.name().toStdString() << " for "
                       << wanted.name().toStdString();
  };
  // The samples at y = 2 and y = 197 catch a frame fitted inside the box: it would be 150 high and
  // leave 25 white rows above and below.
  near(2, 100, Qt::green);
  near(52, 2, Qt::green);
  near(60, 197, Qt::red);
  near(100, 100, Qt::red);
  near(140, 100, Qt::red);
  near(148, 2, Qt::blue);
  near(197, 100, Qt::blue);
}

// Windows drawn by the software renderer show nothing of a VideoOutput; the camera's frames are
// drawn on the CPU there, covering the box: a 4:3 frame in a square box loses its sides.
TEST(CameraPicture, TheSoftwareRendererShowsTheFramesCroppedToCoverTheBox) {
  PictureBox box;
  ASSERT_NE(box.sink, nullptr);
  QVideoFrame frame(QVideoFrameFormat(QSize(300, 225), QVideoFrameFormat::Format_BGRA8888));
  // The frame's memory can be written only between map and unmap, and it must be unmapped before
  // it is handed to the sink.
  ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
  for (int y = 0; y < 225; ++y) {
    // Rows are found through bytesPerLine, since a row may be padded beyond its 300 * 4 = 1200
    // bytes.
    auto* line = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
    // On a little-endian machine BGRA bytes read as a 32-bit word are 0xAARRGGBB, so 0xFF00FF00 is
    // opaque green.
    for (int x = 0; x < 300; ++x)
      line[x] = x < 100 ? 0xFF00FF00 : x < 200 ? 0xFFFF0000 : 0xFF0000FF;
  }
  frame.unmap();
  // No colour conversion takes place and the samples keep away from the band edges, so the colours
  // must match exactly.
  expectBandsCoverTheBox(box.show(frame), 0);
}

// A call's videos come as planar YUV 4:2:0, converted by the item itself in either matrix.
TEST(CameraPicture, PlanarFramesAreConvertedInTheirOwnMatrixAndCropped) {
  struct Case {
    QVideoFrameFormat::ColorSpace space;
    std::array<std::array<int, 3>, 3> bands;  // Y, U, V of green, red, blue
  };
  // The same three colours encoded by each standard in video range. The matrices cannot be swapped
  // unnoticed: the BT.601 green 145, 54, 34 decoded as BT.709 has a green channel of about 216
  // instead of 255, far outside the tolerance of 4.
  const Case cases[] = {
      {QVideoFrameFormat::ColorSpace_BT601, {{{145, 54, 34}, {81, 90, 240}, {41, 240, 110}}}},
      {QVideoFrameFormat::ColorSpace_BT709, {{{173, 42, 26}, {63, 102, 240}, {32, 240, 118}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.space));
    // A new box for each case, because show() waits for a white centre to change and would return
    // at once on the last case's picture.
    PictureBox box;
    ASSERT_NE(box.sink, nullptr);
    QVideoFrameFormat format(QSize(300, 225), QVideoFrameFormat::Format_YUV420P);
    format.setColorSpace(c.space);
    QVideoFrame frame(format);
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int plane = 0; plane < 3; ++plane) {
      // The U and V planes have half the size in both directions, rounded up, so 225 rows of Y go
      // with 113 of each colour plane.
      const int width = plane == 0 ? 300 : 150, height = plane == 0 ? 225 : 113;
      // x * 3 / width gives the band from 0 to 2 in any plane: the first band ends after column 99
      // of 300 in Y and after column 49 of 150 in U and V, which is the same place in the picture.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          frame.bits(plane)[y * frame.bytesPerLine(plane) + x] =
              uchar(c.bands[size_t(x * 3 / width)][size_t(plane)]);
    }
    frame.unmap();
    // Rounding to 8-bit Y, U and V and back can move a channel by a few steps, hence 4 instead of
    // 0.
    expectBandsCoverTheBox(box.show(frame), 4);
  }
}

// Collects console log lines for as long as it lives. There is one sink, so two captures must not
// overlap.
class LogCapture {
public:
  LogCapture() {
    setConsoleLogSink([this](const QString& line) { lines << line; });
  }
  // The sink holds a pointer to this object, so it has to be removed before the lines go; a later
  // log line would otherwise write into a dead list.
  ~LogCapture() { setConsoleLogSink(nullptr); }
  QStringList lines;
};

TEST(ScannerController, KeepsTheCodeNotifiesAgainAndLogsNoCodeText) {
  // Declared before the controller, so it is still there for anything logged until the controller
  // is gone.
  LogCapture log;
  ScannerController controller;
  int notified = 0;
  QObject::connect(&controller, &ScannerController::resultsChanged, [&] { ++notified; });
  EXPECT_FALSE(controller.validResult());
  int calls = 0;
  controller.showResult(
      [&](const std::optional<QString>&) { ++calls; });  // nothing yet: not called
  EXPECT_EQ(calls, 0);
  controller.initResults("token-abc");
  // The same code again must notify again: scanning one code twice counts as two results, not as
  // an unchanged value.
  controller.initResults("token-abc");
  EXPECT_EQ(notified, 2);
  EXPECT_TRUE(controller.validResult());
  // One line for each initResults; the showResult call that had nothing to show logged none.
  ASSERT_EQ(log.lines.size(), 2);
  EXPECT_TRUE(log.lines[0].startsWith("get results "));
  EXPECT_FALSE(log.lines[0].contains("token-abc"));
  // An empty text counts as no result, so it takes away the code kept before and the callback is
  // not called.
  controller.initResults("");
  EXPECT_FALSE(controller.validResult());
  controller.showResult([&](const std::optional<QString>&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(ScannerController, AFailingCallbackIsLoggedAndCalledAgainWithNoValue) {
  LogCapture log;
  ScannerController controller;
  controller.initResults("tarvo://link");
  std::vector<std::optional<QString>> got;
  // Throws only when it is given a value, so the second call, made without one, ends normally and
  // the sequence stops at two.
  controller.showResult([&](const std::optional<QString>& v) {
    got.push_back(v);
    if (v) throw std::runtime_error("not a link");
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "tarvo://link");
  EXPECT_EQ(got[1], std::nullopt);
  EXPECT_TRUE(log.lines.last().startsWith("handleDeepLink error not a link"));

  // The same from QML: a throwing JavaScript function.
  QJSEngine js;
  js.globalObject().setProperty("c", js.newQObject(&controller));
  // The controller lives on the stack and has no parent, so the JavaScript engine would otherwise
  // take ownership and could delete it.
  QQmlEngine::setObjectOwnership(&controller, QQmlEngine::CppOwnership);
  // In JavaScript the missing value arrives as undefined, which is recorded as "none". The closing
  // "calls" makes the array the result of the script.
  const QJSValue calls = js.evaluate(R"(
      var calls = []; c.showResult(function(v) { calls.push(v === undefined ? "none" : v); if (v) throw new Error("bad") }); calls)");
  EXPECT_EQ(calls.toVariant().toStringList(), (QStringList{"tarvo://link", "none"}));
  // The pattern matches the JavaScript error only; the line from the C++ callback above says "not
  // a link" and is not counted.
  EXPECT_EQ(log.lines.filter(QRegularExpression("^handleDeepLink error Error: bad ")).size(), 1)
      << log.lines.join("\n").toStdString();
}

const QByteArray kScannerWindowMembers = R"(
    property var got: []
    function open(onlyLinks) {
        Router.sheet("qrc:/Tarvo/UiKit/ScannerPagePopUp.qml", {
            cameraAvailable: false,
            onResult: function(v) { win.got = win.got.concat([v === undefined ? "<none>" : v]) },
            accepts: onlyLinks ? function(code) { return code.startsWith("tarvo://") } : null })
    })";

class ScannerSheet : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    NavigatorWindowFixture::SetUp();
    // A failed assertion inside the helper leaves only the helper, so the macro is needed to stop
    // SetUp here as well.
    ASSERT_NO_FATAL_FAILURE(showMainWindow(kScannerWindowMembers, {480, 760}));
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    closeRoutes();
    clearPendingIds();  // after the sheet has gone, before the window goes
    NavigatorWindowFixture::TearDown();
  }
  QQuickItem* open(bool onlyLinks) {
    // Functions declared in QML take their arguments as QVariant, so the bool has to be passed as
    // one.
    QMetaObject::invokeMethod(view_->root(), "open", Q_ARG(QVariant, onlyLinks));
    EXPECT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") != nullptr; }, 5000));
    view_->settle();
    // Null if the sheet did not appear in time, which is why each test asserts the result first.
    return view_->item("scannerPagePopUp");
  }
  QString picture(const QString& text) {
    // Numbered names keep a later picture from overwriting one the sheet may still use.
    QString path = dir_.filePath(QString("code%1.png").arg(++files_));
    EXPECT_TRUE(qrImage(text).save(path));
    return path;
  }
  // Calls the sheet's own readFile directly, which avoids the system's file dialog.
  void read(QQuickItem* sheet, const QString& path) {
    QMetaObject::invokeMethod(sheet, "readFile",
                              Q_ARG(QVariant, QVariant::fromValue(QUrl::fromLocalFile(path))));
  }
  QStringList got() { return view_->root()->property("got").toStringList(); }

  QTemporaryDir dir_;
  int files_ = 0;
};

TEST_F(ScannerSheet, WithoutACameraAPickedPictureIsReadAndHandedOnAfterTheSweep) {
  QQuickItem* sheet = open(false);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(view_->text("scannerTitle"), "Scan QR code");
  EXPECT_TRUE(view_->item("scannerNoCamera")->isVisible());
  EXPECT_EQ(view_->text("scannerNoCameraText"), "No camera was found on this computer");
  EXPECT_TRUE(view_->item("scannerPickImage")->isVisible());
  view_->snapshot("scanner_sheet_no_camera");
  QElapsedTimer clock;
  // Started before the picture is read, so the time measured covers the whole sweep.
  clock.start();
  read(sheet, picture("tarvo://devices/link?session=42"));
  EXPECT_FALSE(view_->item("horizontalScanLine")->isVisible());  // the sweep runs
  // A second code during the sweep is the one handed on at its end.
  read(sheet, picture("tarvo://devices/link?session=43"));
  QQuickItem* bar = view_->item("verticalScanBar");
  ASSERT_TRUE(bar);
  const qreal from = bar->x();
  // The second condition ends the wait if a slow machine finishes the sweep before a poll sees the
  // bar move.
  ASSERT_TRUE(waitUntil([&] { return bar->x() > from + 20 || !got().isEmpty(); }, 10000));
  view_->snapshot("scanner_sheet_sweep");
  ASSERT_TRUE(waitUntil([&] { return !got().isEmpty(); }, 10000));
  EXPECT_GE(clock.elapsed(), 1800);  // the sweep's two seconds; a busy machine makes it later only
  // Exactly one entry: the second code replaced the first during the sweep and was not queued
  // behind it.
  EXPECT_EQ(got(), QStringList{"tarvo://devices/link?session=43"});
  EXPECT_TRUE(view_->item("horizontalScanLine")->isVisible());  // scanning again
}

TEST_F(ScannerSheet, ACodeTheCallerDoesNotExpectIsReportedAndNotHandedOn) {
  QQuickItem* sheet = open(true);
  ASSERT_TRUE(sheet);
  read(sheet, picture("https://elsewhere.example/phish"));
  // At the sweep's end the code is refused on the view, and the line scans again.
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerNotice")->isVisible(); }, 10000));
  EXPECT_TRUE(view_->item("horizontalScanLine")->isVisible());
  EXPECT_TRUE(got().isEmpty());
  EXPECT_EQ(view_->text("scannerNotice"), "This code is not one Tarvo can use here");
  view_->snapshot("scanner_sheet_unexpected_code");
  // A picture without a code is reported at once, with no sweep, so the new text can be checked
  // without waiting.
  read(sheet, dir_.filePath("missing.png"));
  EXPECT_EQ(view_->text("scannerNotice"), "No code was found in this picture");
  // A refusal must not block the sheet: a code that is accepted afterwards is handed on and takes
  // the notice away.
  read(sheet, picture("tarvo://devices/link?session=44"));
  ASSERT_TRUE(waitUntil([&] { return !got().isEmpty(); }, 10000));
  EXPECT_EQ(got(), QStringList{"tarvo://devices/link?session=44"});
  EXPECT_FALSE(view_->item("scannerNotice")->isVisible());
}

TEST_F(ScannerSheet, BusyLayerCoversTheSheetAndTheCloseMarkClosesWithoutAResult) {
  QQuickItem* sheet = open(false);
  ASSERT_TRUE(sheet);
  // The sheet's busy state follows ids held by a controller shared beyond the sheet. TearDown
  // clears them as well, in case an assertion stops the test before they are removed here.
  rootPersistentController().addPendingIds({"scanQrAuthPendingId"});
  ASSERT_TRUE(waitUntil([&] { return sheet->property("busy").toBool(); }, 5000));
  view_->snapshot("scanner_sheet_busy");
  rootPersistentController().removePendingIds({"scanQrAuthPendingId"});
  ASSERT_TRUE(waitUntil([&] { return !sheet->property("busy").toBool(); }, 5000));
  ASSERT_TRUE(view_->clickWhenPressable("scannerClose"));
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") == nullptr; }, 5000));
  EXPECT_TRUE(got().isEmpty());
}

TEST_F(ScannerSheet, ACameraFailureClosesTheSheetAfterHalfASecondWithAnErrorMessage) {
  QQuickItem* sheet = open(false);
  ASSERT_TRUE(sheet);
  QElapsedTimer clock;
  clock.start();
  // The sheet was opened without a camera, so the failure is brought about by calling its handler.
  QMetaObject::invokeMethod(sheet, "cameraFailed");
  ASSERT_TRUE(waitUntil([&] { return view_->item("scannerPagePopUp") == nullptr; }, 5000));
  // The limit is a little under 500 ms because timers may fire slightly early.
  EXPECT_GE(clock.elapsed(), 450);  // its half second; a busy machine makes it later only
  // The message belongs to the window rather than the sheet, so it is looked for after the sheet
  // has gone.
  ASSERT_TRUE(waitUntil([&] { return view_->item("topSnackBar") != nullptr; }, 5000));
  EXPECT_EQ(view_->text("snackBarText"), "Something went wrong. Try again later");
  EXPECT_TRUE(got().isEmpty());
}

}  // namespace
