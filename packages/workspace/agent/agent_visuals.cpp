/*
 * Derives an agent's gradient and initials from its title and filters its avatar address, keeping
 * no state of its own.
 */
#include "workspace/agent/agent_visuals.h"

#include "ui_kit/widgets/form_kit.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

std::pair<QColor, QColor> agentGradient(const AgentEntity& agent) {
  // Trimming and lower case make " Sales" and "sales" share one colour.
  const QColor base = FormKit::colorForString(agent.title.trimmed().toLower()).toHsl();
  const double hue = std::max(0.0, double(base.hslHueF()));  // an achromatic colour has no hue (-1)
  // For example 0.5 becomes 0.55, while 0.2 gives 0.22 and is lifted to 0.45.
  const double saturation = std::clamp(double(base.hslSaturationF()) * 1.1, 0.45, 0.85);
  // The remainder wraps the hue round the circle: 0.95 is 342 degrees, plus 40 is 382, which
  // becomes 22, about 0.061.
  const double turned = std::fmod(hue * 360.0 + 40.0, 360.0) / 360.0;
  return {QColor::fromHslF(float(hue), float(saturation), 0.5f),
          QColor::fromHslF(float(turned), float(saturation), 0.32f)};
}

QString agentInitials(const AgentEntity& agent) { return FormKit::initials(agent.title); }

QString agentAvatarAddress(const AgentEntity& agent) {
  QString address = agent.avatarUrl.value_or(QString()).trimmed();
  if (address.isEmpty()) return {};
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // A relative path has no scheme and is refused here, as is an address without a host.
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
    return {};
  return address;
}
