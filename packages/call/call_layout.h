#pragma once
// The call page's arithmetic: the grid's column count, the speaker layout's picture-in-picture
// box and the status line's duration. Plain functions for C++, `CallLayout` for QML.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace calls {

class CallLiveKitController;

// The column count whose 16:9 tiles are widest for `count` tiles 8 apart in width x height; a tie
// keeps the smaller count. 0 for no tiles.
int gridColumns(int count, double width, double height);
// The tile width for that column count (the best width less half a unit, within 0 and `width`).
double gridTileWidth(int count, double width, double height);
// The picture-in-picture box: 280 x 175 while this side shares a screen, else 100 x 140, 12 from
// the stage's top-right corner below the top inset.
QRectF pictureInPicture(double stageWidth, double topInset, bool sharing);
// The floating panel's place in an area: 24 inside each edge of the area (the left and top edges
// win in an area too small for the 300 x 233 panel).
QPointF clampPanel(QPointF position, QRectF area);
// Where the panel goes: the last place a member dragged one to, else the bottom-right corner.
QPointF panelPlace(const std::optional<QPointF>& last, QRectF area);

// "mm:ss" under an hour, else "h:mm:ss"; a negative duration (an answer time ahead of the local
// clock) reads 00:00.
QString callDuration(qint64 milliseconds);
// The status line: connecting, calling, else the time since the answer and the count of people
// above two, joined by " · ".
QString callStatusText(const CallLiveKitController* controller, qint64 nowMs);

// The transcription mark between two frames: the time it has run and the voice level it shows,
// smoothed so that it rises fast and falls slowly.
struct TranscriptionPulse {
  double phase = 0;
  double smoothed = 0;
};
// One frame of `dt` seconds at `level` (clamped to 0..1; the mark follows its square root).
TranscriptionPulse stepTranscription(TranscriptionPulse pulse, double level, double dt);
// The height of bar `index` (0 to 4) as a share of the mark's full bar height, within 0.2 and 1.
double transcriptionBar(int index, TranscriptionPulse pulse);

class CallLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The transcription mark's red, the same in light and dark.
  Q_PROPERTY(QColor transcribingColor READ transcribingColor CONSTANT)
public:
  static CallLayout* create(QQmlEngine*, QJSEngine*);
  static QColor transcribingColor() { return QColor::fromRgba(0xFFFF4D4F); }
  Q_INVOKABLE int columns(int count, double width, double height) const {
    return gridColumns(count, width, height);
  }
  Q_INVOKABLE double tileWidth(int count, double width, double height) const {
    return gridTileWidth(count, width, height);
  }
  Q_INVOKABLE QRectF pip(double stageWidth, double topInset, bool sharing) const {
    return pictureInPicture(stageWidth, topInset, sharing);
  }
  Q_INVOKABLE QString status(calls::CallLiveKitController* controller) const;
  // The transcription mark for QML: [phase, smoothed] after a frame, and a bar's height share.
  Q_INVOKABLE QVariantList transcriptionStep(double phase, double smoothed, double level,
                                             double dt) const {
    const auto next = stepTranscription({phase, smoothed}, level, dt);
    return {next.phase, next.smoothed};
  }
  Q_INVOKABLE double transcriptionBar(int index, double phase, double smoothed) const {
    return calls::transcriptionBar(index, {phase, smoothed});
  }
  // The panel's place in a width x height area, and its clamped drag (kept for the process).
  Q_INVOKABLE QPointF panelPosition(double width, double height) const;
  Q_INVOKABLE QPointF dragPanel(double x, double y, double width, double height);

private:
  CallLayout() = default;
};

}  // namespace calls
