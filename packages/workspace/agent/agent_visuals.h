#pragma once
// How an agent looks wherever it is shown: whether it is a voice agent, the two colours of its
// hero gradient, its initials and the one avatar address a view may load.
#include "agents_domain/entities/agent_entity.h"

#include <QColor>
#include <QString>
#include <utility>

struct AgentVoiceExtension {
  // A voice agent is one of kind "voice".
  static bool isVoice(const AgentEntity& agent) { return agent.kind == QStringLiteral("voice"); }
};

// The hero's gradient, top left to bottom right: the colour the title gives, its saturation
// raised by a tenth and kept within 0.45 … 0.85, at lightness 0.5; then the hue turned by 40
// degrees at lightness 0.32.
std::pair<QColor, QColor> agentGradient(const AgentEntity& agent);

// The first letters of the title's first two words, in capitals.
QString agentInitials(const AgentEntity& agent);

// The avatar address to load: only an http(s) address is; anything else (empty, a local path, an
// asset name) shows the initials instead.
QString agentAvatarAddress(const AgentEntity& agent);
