/*
 * Checks the desktop behaviour of the call facade and the labels it stores. Both tests use the one
 * instance of the process, so what one leaves behind is there for the other.
 */
#include "call_data/call_kit_service.h"
#include "localization/translations.h"

#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>

TEST(CallKit, TheDesktopRingsNothingAndHoldsNoCall) {
  auto& kit = CallKitService::instance();
  // Asked twice, because a first request that held the id would make the second one answer true.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(kit.showIncoming("c1", "conv", "Ann", false));
  kit.showActive("c1", "conv", "Ann", true);
  kit.setConnected("c1");
  kit.setMuted("c1", true);
  kit.end("c1");
  kit.endRinging("c2");
  EXPECT_TRUE(kit.heldIds().isEmpty());
  EXPECT_FALSE(kit.answeredCall());
  EXPECT_FALSE(kit.takeRecentsCall());
}

TEST(CallKit, LabelsAreStoredTranslatedInTheirOrder) {
  QTemporaryDir dir;
  // Set before `saveLabels` opens its settings, so the test writes into the temporary folder and
  // not into the user's own settings.
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  CallKitService::instance().saveLabels();
  QSettings settings;
  const auto stored = parseJson(settings.value("call_kit_labels").toString().toUtf8());
  ASSERT_TRUE(stored.has_value());
  std::vector<std::string> keys;
  // Walks the keys as parsed, so the comparison below also fails when only their order is wrong.
  for (const auto& [k, v] : stored->items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"in_progress", "calling", "hang_up", "incoming_channel",
                                            "missed_channel", "accept", "decline"}));
  EXPECT_EQ((*stored)["hang_up"], toStd(tr("call_hang_up")));
  EXPECT_EQ(CallKitService::instance().labels().size(), 7);
}
