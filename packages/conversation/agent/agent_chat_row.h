#pragma once
// The rows an agent chat adds to the message list besides the member's texts: the agent's answer,
// its reasoning, the typing row while a run works, and the cards of a question or an action that
// waits for the member. Each is a custom row carrying its whole content in its metadata; these
// operations build such a row, read it back and say when two neighbouring bubbles join. Also the
// pure rules the agent rows draw with (the gradient of an agent's name, the typing dots' lift, the
// typing row's line) and what the question and action cards show, so the views only lay them out.
#include "agents_domain/entities/run_entities.h"
#include "chat_kit/rows/chat_row.h"

#include <QColor>
#include <QVariantMap>
#include <optional>
#include <utility>

Q_DECLARE_METATYPE(ApprovalsEntity)

enum class AgentRowKind { answer, reasoning, typing, question, action };
// "answer", "reasoning", ...
QString agentRowKindName(AgentRowKind kind);

// What the member answered to an action, with the text recorded and sent to the agent service.
enum class AgentActionAnswer { approve, alwaysApprove, reject };
QString wireValue(AgentActionAnswer answer);
std::optional<AgentActionAnswer> agentActionAnswerFrom(const QString& wire);

namespace AgentChatRow {
inline const QString author = QStringLiteral("agent");
inline const QString rowKey = QStringLiteral("agent_row");
inline const QString textKey = QStringLiteral("agent_text");
inline const QString approvalKey = QStringLiteral("agent_approval");
inline const QString answerKey = QStringLiteral("agent_answer");

ChatRow row(const QString& id, AgentRowKind kind, const QDateTime& time, const QString& text,
            std::optional<QStringList> answer = std::nullopt,
            std::optional<ApprovalsEntity> approval = std::nullopt);
std::optional<AgentRowKind> kindOf(const ChatRow& row);
QString textOf(const ChatRow& row);
std::optional<QStringList> answerOf(const ChatRow& row);
std::optional<ApprovalsEntity> approvalOf(const ChatRow& row);
// Ordinary text rows, and agent answers and typing rows.
bool isBubble(const ChatRow& row);
// Both present, both bubbles, same author.
bool joins(const ChatRow* upper, const ChatRow* lower);
}  // namespace AgentChatRow

namespace AgentRows {
// The two colours of an agent's name: its avatar colour's hue with the saturation times 1.1 kept
// within 0.45..0.85 at lightness 0.5, then 40 degrees further round at lightness 0.32.
std::pair<QColor, QColor> agentGradient(const QString& name);
// The same rule from a base colour.
std::pair<QColor, QColor> agentGradientFrom(const QColor& base);
// How far typing dot `index` is lifted (0..1, eased) at animation value `value` (0..1).
double dotLift(double value, int index);
// The typing row's line: the last line of the narration that is not blank, trimmed.
QString typingLine(const QString& narration);
// An option that stands for a free answer typed in the composer ("other", "others").
bool isOtherOption(const QString& option);
// The action card's confidence in percent: fractions up to 1 are scaled, then 0..100.
double confidencePercent(double confidence);
// What the question card shows: {text, options: [{text, label, other, selected, dimmed}],
// answered, canAnswer, multiple, showSend}. `selection` is the member's picks in order.
QVariantMap questionView(const QString& text, const ApprovalsEntity& approval,
                         const std::optional<QStringList>& answer, bool enabled,
                         const QStringList& selection);
// What the action card shows: {headline, lines, severity ("high", "medium", "low" or empty),
// confidence (0: none), answered, badge (the answered text key), badgeTone ("good", "bad",
// "neutral")}.
QVariantMap actionView(const QString& text, const ApprovalsEntity& approval,
                       const std::optional<QStringList>& answer);
}  // namespace AgentRows
