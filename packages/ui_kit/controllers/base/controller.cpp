#include "ui_kit/controllers/base/controller.h"

ControllerRegistry& ControllerRegistry::instance() {
  static ControllerRegistry registry;
  return registry;
}

#include "moc_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
