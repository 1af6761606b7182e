#include "ui_kit/controllers/base/controller.h"

#include "common/domain_resources/member_lifetime.h"

#include <algorithm>
#include <vector>

ControllerRegistry& ControllerRegistry::instance() {
  static ControllerRegistry registry;
  return registry;
}

ControllerRegistry::ControllerRegistry() {
  MemberLifetime::instance().addForProcess(QStringLiteral("kept controllers"), [](MemberEnd) {
    ControllerRegistry::instance().endMember();
  });
}

void ControllerRegistry::endMember() {
  // Closing one may put or remove others: take them out first, then close them.
  std::vector<std::shared_ptr<Controller>> ending;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.perMember) {
      ending.push_back(it->second.controller);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& controller : ending) controller->close();
}

int ControllerRegistry::memberControllers() const {
  return int(std::count_if(entries_.begin(), entries_.end(),
                           [](const auto& entry) { return entry.second.perMember; }));
}

#include "moc_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
