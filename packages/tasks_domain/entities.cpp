#include "tasks_domain/entities.h"

namespace tms {

namespace {
// The service names the three pressing levels; every other text reads as normal, so the one we
// send for normal is the plain word. Kept here only: every sender and reader goes through these.
constexpr std::pair<TaskPriorityLevel, const char*> kPriorityWire[] = {
    {TaskPriorityLevel::urgent, "urgent"},
    {TaskPriorityLevel::high, "high"},
    {TaskPriorityLevel::normal, "normal"},
    {TaskPriorityLevel::low, "low"},
};
}  // namespace

bool TaskStatusEntity::isDone() const {
  if (isClosed) return true;
  return stateGroup == QStringLiteral("done") || stateGroup == QStringLiteral("closed");
}

QString wireText(TaskPriorityLevel level) {
  for (const auto& [value, wire] : kPriorityWire)
    if (value == level) return QString::fromLatin1(wire);
  return {};
}

QString enumText(TaskPriorityLevel level) { return wireText(level); }

std::optional<TaskPriorityLevel> priorityLevelFromValue(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  for (const auto& [value, wire] : kPriorityWire)
    if (*text == QLatin1String(wire)) return value;
  return std::nullopt;
}

QString wireText(ProjectVisibility visibility) {
  return visibility == ProjectVisibility::private_ ? QStringLiteral("private")
                                                   : QStringLiteral("public");
}

QString enumText(ProjectVisibility visibility) { return wireText(visibility); }

}  // namespace tms
