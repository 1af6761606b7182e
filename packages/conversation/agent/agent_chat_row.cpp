/*
 * Packs agent content into custom chat rows and reads it back, with the row's metadata map as the
 * only storage: the builder and the readers meet through the same keys. An answer or approval that
 * is not there leaves its key out, and that absence is what the readers report as none. The second
 * half holds no row state: it computes colours, dot positions and the typing line, and builds the
 * maps for the question and action cards from text, approval and answer passed in separately.
 */
#include "conversation/agent/agent_chat_row.h"

#include "ui_kit/util/color_utils.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace {

// A name's position is the numeric value of its AgentRowKind: agentRowKindName indexes by it and
// kindOf casts the position back. A new kind has to go at the same place in the enum and in this
// list.
const QStringList& agentKindNames() {
  static const QStringList names{QStringLiteral("answer"), QStringLiteral("reasoning"),
                                 QStringLiteral("typing"), QStringLiteral("question"),
                                 QStringLiteral("action")};
  return names;
}

const QEasingCurve& dotCurve() {
  // The usual ease-in-out: a cubic from (0, 0) to (1, 1) through (0.42, 0) and (0.58, 1).
  static const QEasingCurve curve = [] {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
  }();
  return curve;
}

}  // namespace

QString agentRowKindName(AgentRowKind kind) { return agentKindNames().at(int(kind)); }

QString wireValue(AgentActionAnswer answer) {
  switch (answer) {
    case AgentActionAnswer::approve:
      return QStringLiteral("accept");
    case AgentActionAnswer::alwaysApprove:
      return QStringLiteral("accept_always");
    case AgentActionAnswer::reject:
      break;
  }
  // Rejecting leaves the switch and ends here, so a value outside the enum also reads as a
  // rejection, never as an approval.
  return QStringLiteral("reject");
}

std::optional<AgentActionAnswer> agentActionAnswerFrom(const QString& wire) {
  // Searches through wireValue itself, so the two directions cannot drift apart. The match is
  // exact: "accept" gives approve, while "Accept" gives none. A new answer must be added to this
  // list to be readable.
  for (auto a :
       {AgentActionAnswer::approve, AgentActionAnswer::alwaysApprove, AgentActionAnswer::reject})
    if (wireValue(a) == wire) return a;
  return std::nullopt;
}

namespace AgentChatRow {

ChatRow row(const QString& id, AgentRowKind kind, const QDateTime& time, const QString& text,
            std::optional<QStringList> answer, std::optional<ApprovalsEntity> approval) {
  ChatRow r;
  r.kind = ChatRowKind::custom;
  r.id = id;
  r.authorId = author;
  r.createdAt = time;
  r.metadata.insert(rowKey, agentRowKindName(kind));
  r.metadata.insert(textKey, text);
  if (approval) r.metadata.insert(approvalKey, QVariant::fromValue(*approval));
  if (answer) r.metadata.insert(answerKey, *answer);
  return r;
}

std::optional<AgentRowKind> kindOf(const ChatRow& row) {
  if (row.kind != ChatRowKind::custom) return std::nullopt;
  const QVariant value = row.metadata.value(rowKey);
  // A value of another type is turned away instead of being converted to text and looked up.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const int index = agentKindNames().indexOf(value.toString());
  if (index < 0) return std::nullopt;
  return AgentRowKind(index);
}

QString textOf(const ChatRow& row) { return row.metadata.value(textKey).toString(); }

std::optional<QStringList> answerOf(const ChatRow& row) {
  // Tests for the key, because an empty list is still an answer and toStringList() alone would
  // give the same empty list for an unanswered row.
  if (!row.metadata.contains(answerKey)) return std::nullopt;
  return row.metadata.value(answerKey).toStringList();
}

std::optional<ApprovalsEntity> approvalOf(const ChatRow& row) {
  const QVariant value = row.metadata.value(approvalKey);
  // Requires the exact stored type, so a value that could merely be converted is not taken for an
  // approval. A missing key yields an invalid variant and ends here too.
  if (!value.canConvert<ApprovalsEntity>() || value.typeId() != qMetaTypeId<ApprovalsEntity>())
    return std::nullopt;
  return value.value<ApprovalsEntity>();
}

bool isBubble(const ChatRow& row) {
  if (row.kind == ChatRowKind::text) return true;
  const auto kind = kindOf(row);
  // Comparing an empty optional with a kind is false, so custom rows of other origins are no
  // bubbles.
  return kind == AgentRowKind::answer || kind == AgentRowKind::typing;
}

bool joins(const ChatRow* upper, const ChatRow* lower) {
  return upper && lower && isBubble(*upper) && isBubble(*lower) &&
         upper->authorId == lower->authorId;
}

}  // namespace AgentChatRow

namespace AgentRows {

std::pair<QColor, QColor> agentGradient(const QString& name) {
  return agentGradientFrom(ColorUtils().colorForString(name));
}

std::pair<QColor, QColor> agentGradientFrom(const QColor& color) {
  const QColor base = color.toHsl();
  // Qt reports a hue of -1 for greys; raising it to 0 makes them red. Their saturation of 0 is
  // then lifted to 0.45 below, so even a grey base gives a coloured gradient.
  const double hue = std::max(0.0, double(base.hslHueF())) * 360.0;
  const double saturation = std::clamp(double(base.hslSaturationF()) * 1.1, 0.45, 0.85);
  // Wraps round the colour circle: a hue of 350 gives 390, hence 30.
  const double second = std::fmod(hue + 40.0, 360.0);
  return {QColor::fromHslF(float(hue / 360.0), float(saturation), 0.5f).toRgb(),
          QColor::fromHslF(float(second / 360.0), float(saturation), 0.32f).toRgb()};
}

double dotLift(double value, int index) {
  // Each further dot trails the one before by 0.18 of a cycle. fmod keeps the sign, so value 0.1
  // for dot 1 gives -0.08, which the next line turns into 0.92, a phase at rest.
  double phase = std::fmod(value - 0.18 * index, 1.0);
  if (phase < 0) phase += 1.0;
  // A dot climbs during the first fifth of its cycle, falls during the second and rests for the
  // remainder: phases 0.1 and 0.3 both give half the rise, 0.4 and later give 0.
  double rise = 0;
  if (phase < 0.2)
    rise = phase / 0.2;
  else if (phase < 0.4)
    rise = (0.4 - phase) / 0.2;
  return dotCurve().valueForProgress(std::clamp(rise, 0.0, 1.0));
}

QString typingLine(const QString& narration) {
  const QStringList lines = narration.trimmed().split(QLatin1Char('\n'));
  // Blank narration splits into one empty line, so the loop finds nothing and the result is empty.
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (!it->trimmed().isEmpty()) return it->trimmed();
  return {};
}

bool isOtherOption(const QString& option) {
  const QString o = option.trimmed().toLower();
  return o == QLatin1String("other") || o == QLatin1String("others");
}

double confidencePercent(double confidence) {
  // 0.85 becomes 85 and 85 stays 85. Exactly 1 counts as a fraction and gives 100, whereas 1.5 is
  // already a percentage and stays 1.5.
  const double percent = confidence <= 1 ? confidence * 100 : confidence;
  return std::clamp(percent, 0.0, 100.0);
}

QVariantMap questionView(const QString& text, const ApprovalsEntity& approval,
                         const std::optional<QStringList>& answer, bool enabled,
                         const QStringList& selection) {
  const bool answered = answer.has_value();
  const bool canAnswer = enabled && !answered;
  const QStringList options = approval.options.value_or(QStringList());
  QVariantList chips;
  for (const QString& option : options) {
    const bool other = isOtherOption(option);
    // Once answered, the recorded answer alone marks the chips and the live selection is ignored.
    // An answer that matches none of the options leaves them all unselected and dimmed.
    const bool selected = answered ? answer->contains(option) : selection.contains(option);
    chips << QVariantMap{{QStringLiteral("text"), option},
                         {QStringLiteral("other"), other},
                         {QStringLiteral("selected"), selected},
                         {QStringLiteral("dimmed"), answered && !answer->contains(option)}};
  }
  // The send button's visibility does not depend on `enabled`, only its usability does. With
  // several options, multiple choice and nothing picked yet, showSend is true and canSend false.
  const bool multiple = approval.allowMultiple;
  return {{QStringLiteral("text"), text.trimmed()},
          {QStringLiteral("options"), chips},
          {QStringLiteral("answered"), answered},
          {QStringLiteral("canAnswer"), canAnswer},
          {QStringLiteral("multiple"), multiple},
          {QStringLiteral("showSend"), multiple && !answered && !options.isEmpty()},
          {QStringLiteral("canSend"), canAnswer && !selection.isEmpty()}};
}

QVariantMap actionView(const QString& text, const ApprovalsEntity& approval,
                       const std::optional<QStringList>& answer) {
  QString headline = text.trimmed();
  // The approval's own wording stands in only when the message text is blank.
  if (headline.isEmpty()) headline = approval.actionRequires.value_or(QString()).trimmed();
  QStringList lines;
  for (const QString& line : approval.actionDescription.value_or(QStringList()))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  QString severity;
  if (approval.severity) severity = wireValue(*approval.severity);
  // These defaults remain while there is no answer, and also when the answer is empty or its first
  // entry is not a known wire text. The view therefore needs "answered" to know whether the badge
  // applies.
  QString badge = QStringLiteral("agent_action_answered");
  QString tone = QStringLiteral("neutral");
  if (answer && !answer->isEmpty()) {
    // Only the first entry counts: "accept_always" gives the always-approved badge in the "good"
    // tone.
    if (const auto a = agentActionAnswerFrom(answer->first())) {
      badge = *a == AgentActionAnswer::approve ? QStringLiteral("agent_action_approved")
              : *a == AgentActionAnswer::alwaysApprove
                  ? QStringLiteral("agent_action_always_approved")
                  : QStringLiteral("agent_action_rejected");
      tone = *a == AgentActionAnswer::reject ? QStringLiteral("bad") : QStringLiteral("good");
    }
  }
  return {{QStringLiteral("headline"), headline},
          {QStringLiteral("lines"), lines},
          {QStringLiteral("severity"), severity},
          {QStringLiteral("confidence"), confidencePercent(approval.confidence)},
          {QStringLiteral("answered"), answer.has_value()},
          {QStringLiteral("badge"), badge},
          {QStringLiteral("badgeTone"), tone}};
}

}  // namespace AgentRows
