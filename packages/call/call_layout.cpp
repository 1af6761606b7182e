/*
 * Turns sizes, times and voice levels into the geometry and text of a call page. The two grid
 * functions share one search, and the panel functions share one clamp and one remembered position,
 * which is the state that lasts between calls. The transcription mark keeps nothing here: the
 * caller hands the pulse back for the next frame. The status text only reads the controller and
 * takes the current time as an argument, so it can be worked out for a given moment.
 */
#include "call/call_layout.h"

#include "call/call_live_kit_controller.h"
#include "localization/translations.h"

#include <QDateTime>
#include <QJSEngine>
#include <algorithm>
#include <array>
#include <cmath>

namespace calls {

namespace {
constexpr double kGap = 8;
constexpr double kAspect = 16.0 / 9.0;

// Tries each column count and keeps the widest tile, limited by the columns or, through the aspect
// ratio, by the rows. Four tiles in 808 x 458: two columns give min(400, 225 * 16 / 9) = 400,
// three give 264. An area too small for its gaps leaves every width at or below zero and answers 0
// columns.
std::pair<int, double> bestGrid(int count, double width, double height) {
  int best = 0;
  double bestWidth = 0;
  for (int c = 1; c <= count; ++c) {
    const int rows = (count + c - 1) / c;
    const double byColumns = (width - (c - 1) * kGap) / c;
    const double byRows = (height - (rows - 1) * kGap) / rows * kAspect;
    const double tile = std::min(byColumns, byRows);
    if (tile > bestWidth) {
      bestWidth = tile;
      best = c;
    }
  }
  return {best, bestWidth};
}
}  // namespace

int gridColumns(int count, double width, double height) {
  return bestGrid(count, width, height).first;
}

double gridTileWidth(int count, double width, double height) {
  // For the 400 above this gives 399.5: two tiles and their gap take 807 of 808, so rounding
  // cannot push the last tile out of its row.
  return std::clamp(bestGrid(count, width, height).second - 0.5, 0.0, std::max(0.0, width));
}

QRectF pictureInPicture(double stageWidth, double topInset, bool sharing) {
  const QSizeF size = sharing ? QSizeF(280, 175) : QSizeF(100, 140);
  return {stageWidth - 12 - size.width(), topInset + 12, size.width(), size.height()};
}

namespace {
constexpr double kPanelWidth = 300;
constexpr double kPanelHeight = 233;
constexpr double kPanelMargin = 24;
std::optional<QPointF>& lastPanelPosition() {
  static std::optional<QPointF> last;
  return last;
}
}  // namespace

QPointF clampPanel(QPointF p, QRectF area) {
  const double left = area.left() + kPanelMargin;
  const double top = area.top() + kPanelMargin;
  // Raising the far edge to the near one keeps std::clamp's bounds in order, which it requires. At
  // a width of 320 the right bound would be -4 and becomes 24.
  const double right = std::max(left, area.right() - kPanelWidth - kPanelMargin);
  const double bottom = std::max(top, area.bottom() - kPanelHeight - kPanelMargin);
  return {std::clamp(p.x(), left, right), std::clamp(p.y(), top, bottom)};
}

// The remembered place is clamped on every read and not overwritten, so a panel moved inward by a
// shrunken window returns once the window grows.
QPointF panelPlace(const std::optional<QPointF>& last, QRectF area) {
  const QPointF corner(area.right() - kPanelWidth - kPanelMargin,
                       area.bottom() - kPanelHeight - kPanelMargin);
  return clampPanel(last.value_or(corner), area);
}

QPointF CallLayout::panelPosition(double width, double height) const {
  return panelPlace(lastPanelPosition(), QRectF(0, 0, width, height));
}

QPointF CallLayout::dragPanel(double x, double y, double width, double height) {
  lastPanelPosition() = clampPanel(QPointF(x, y), QRectF(0, 0, width, height));
  return *lastPanelPosition();
}

// 3725000 ms are 3725 s: 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, read as
// "1:02:05".
QString callDuration(qint64 milliseconds) {
  const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
  const qint64 hours = seconds / 3600;
  const qint64 minutes = seconds / 60 - 60 * hours;
  const qint64 rest = seconds - 60 * (seconds / 60);
  auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  if (hours == 0) return two(minutes) + QLatin1Char(':') + two(rest);
  return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(rest);
}

QString callStatusText(const CallLiveKitController* controller, qint64 nowMs) {
  if (!controller || !controller->hasCall() || controller->connecting())
    return tr(QStringLiteral("call_connecting"));
  if (controller->isRinging()) return tr(QStringLiteral("call_calling"));
  QStringList parts;
  if (const qint64 answered = controller->answeredAtMs(); answered > 0)
    parts << callDuration(nowMs - answered);
  if (const int people = controller->peopleCount(); people > 2)
    parts << tr(QStringLiteral("call_participants"), {QString::number(people)});
  return parts.join(QStringLiteral(" · "));
}

TranscriptionPulse stepTranscription(TranscriptionPulse pulse, double level, double dt) {
  const double target = std::sqrt(std::clamp(level, 0.0, 1.0));
  // The exponential step makes the speed independent of the frame rate. From 0 at level 0.25 the
  // target is 0.5, and a frame of 0.016 s moves about 20% of the way, to 0.1.
  const double rate = target > pulse.smoothed ? 14 : 4;
  pulse.phase += dt;
  pulse.smoothed += (target - pulse.smoothed) * (1 - std::exp(-rate * dt));
  return pulse;
}

double transcriptionBar(int index, TranscriptionPulse pulse) {
  static constexpr std::array kFrequency{5.1, 6.7, 5.9, 7.3, 6.1};
  static constexpr std::array kPhase{0.0, 1.9, 0.7, 2.6, 1.3};
  static constexpr std::array kAmplitude{0.55, 0.8, 1.0, 0.8, 0.55};
  const auto i = size_t(std::clamp(index, 0, 4));
  const double wave = 0.5 + 0.5 * std::sin(pulse.phase * kFrequency[i] + kPhase[i]);
  // Silence leaves a ripple between 0.2 and 0.26; the middle bar at full level peaks at 1.06,
  // which the clamp cuts to 1.
  const double h = 0.2 + 0.06 * wave + pulse.smoothed * kAmplitude[i] * (0.45 + 0.55 * wave) * 0.8;
  return std::clamp(h, 0.2, 1.0);
}

CallLayout* CallLayout::create(QQmlEngine*, QJSEngine*) {
  static auto* layout = new CallLayout;
  // Without this the QML engine could take the returned singleton as its own and delete the static
  // object.
  QJSEngine::setObjectOwnership(layout, QJSEngine::CppOwnership);
  return layout;
}

QString CallLayout::status(CallLiveKitController* controller) const {
  return callStatusText(controller, QDateTime::currentMSecsSinceEpoch());
}

}  // namespace calls

#include "moc_call_layout.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
