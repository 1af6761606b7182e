#pragma once
// Shows the shared theme's dark set for as long as it lives, then the set that was showing.
#include "ui_kit/theme/theme.h"

class DarkThemeScope {
public:
  DarkThemeScope() : was_(Theme::instance().dark()) { Theme::instance().setDark(true); }
  ~DarkThemeScope() { Theme::instance().setDark(was_); }
  DarkThemeScope(const DarkThemeScope&) = delete;
  DarkThemeScope& operator=(const DarkThemeScope&) = delete;

private:
  bool was_;
};
