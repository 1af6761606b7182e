#pragma once
#include <QString>

// Kinds of option toggles on the relationship and settings pages. The order is fixed: titles
// are chosen by position.
enum class SectionFilterType {
  tags,                // 0
  leads,               // 1
  opportunities,       // 2
  notifications,       // 3
  contacts,            // 4
  bidirectionalSync,   // 5
  crmSynchronized,     // 6
  groupsAndSubgroups,  // 7
  biometricLogin,      // 8
  jwtLogin,            // 9
};

// "SectionFilterType." followed by the kind's name.
QString enumText(SectionFilterType type);
