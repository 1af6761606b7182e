#pragma once
// The tone of a status pill on the home pages. A pill takes its colours from the tone's position:
// red, orange, blue, green, then grey for every later one.
#include <QString>

enum class HomePillTone { urgent, warn, info, done, neutral };

// "HomePillTone." followed by the value's name.
inline QString enumText(HomePillTone tone) {
  switch (tone) {
    case HomePillTone::urgent:
      return QStringLiteral("HomePillTone.urgent");
    case HomePillTone::warn:
      return QStringLiteral("HomePillTone.warn");
    case HomePillTone::info:
      return QStringLiteral("HomePillTone.info");
    case HomePillTone::done:
      return QStringLiteral("HomePillTone.done");
    case HomePillTone::neutral:
      return QStringLiteral("HomePillTone.neutral");
  }
  return {};
}
