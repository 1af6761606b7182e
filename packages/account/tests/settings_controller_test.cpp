// The settings rows and what their taps do.
#include "account/settings_controller.h"
#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account_fakes.h"
#include "localization/translations.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"

#include "support/async.h"

#include <gtest/gtest.h>

namespace {

TEST(SuperSettingsControllerTest, RowsInOrderWithCurrentValues) {
  registerAccountFakes();
  world().reset();
  struct Case {
    const char* code;
    const char* languageKey;
  };
  for (const Case& c : {Case{"ro", "romanian"}, Case{"ru", "russian"}, Case{"de", "english"},
                        Case{"en", "english"}}) {
    runTask(mainSuperAppController().iniCurrentLanguageApp(c.code));
    SuperSettingsController controller;
    const auto section = controller.sections().value(0);
    ASSERT_EQ(section.size(), 5);
    QStringList keys;
    for (const auto& row : section) keys << row.titleKey;
    EXPECT_EQ(keys, (QStringList{"workspace", "notifications", "devices", "voice_and_language",
                                 "sign_out"}));
    EXPECT_EQ(section[3].value, std::optional<QString>(tr(c.languageKey))) << c.code;
    EXPECT_EQ(section[4].type, SettingType::logout);
    EXPECT_FALSE(controller.rowsForView()[4].toMap().value("chevron").toBool());
    EXPECT_TRUE(controller.rowsForView()[0].toMap().value("chevron").toBool());
  }
  runTask(mainSuperAppController().iniCurrentLanguageApp("en"));
}

TEST(SuperSettingsControllerTest, SignOutPutsLogoutOnTheBus) {
  auto controller = std::make_shared<SuperSettingsController>();
  controller->start();
  QStringList tags;
  Subscription sub = rootPersistentController().eventBus.stream().listen(
      [&](const EventViewModel& e) { tags << e.tag; });
  controller->tapRow(int(SettingType::logout));
  ASSERT_TRUE(waitUntil([&] { return tags.contains("logout"); }));
  EXPECT_EQ(tags.count("logout"), 1);
  controller->close();
}

}  // namespace
