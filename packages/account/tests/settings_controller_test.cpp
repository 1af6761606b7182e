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

// Streams the member with these applications in the organisation "acme".
void signInWith(QList<ApplicationEntity> apps) {
  // Resetting first removes the applications of the previous case. The function returns without
  // waiting for the member to arrive, so callers have to wait for the state they need.
  world().reset();
  world().organization = {QStringLiteral("acme"), 1};
  world().storedMember = member(7, "sso-1");
  world().storedApps["acme"] = std::move(apps);
  currentUserController().streamCurrentUser();
}

TEST(SuperSettingsControllerTest, RowsInOrderWithCurrentValues) {
  registerAccountFakes();
  struct Case {
    const char* code;
    const char* languageKey;
    bool crm;  // a member with a CRM sees the same rows
  };
  // The CRM flag alternates from case to case, so from the second case on the wait below sees a
  // real change and not the previous member. "de" has no label of its own here and is shown as
  // English.
  for (const Case& c : {Case{"ro", "romanian", false}, Case{"ru", "russian", true},
                        Case{"de", "english", false}, Case{"en", "english", true}}) {
    signInWith(c.crm ? QList<ApplicationEntity>{app(2, ApplicationType::crm, "crm-token")}
                     : QList<ApplicationEntity>{app(1, ApplicationType::chat, "chat-token")});
    ASSERT_TRUE(waitUntil([&] { return currentUserController().hasCrmApp() == c.crm; }));
    // The language is set before the settings controller is built, and its rows are read straight
    // afterwards without any wait.
    runTask(mainSuperAppController().iniCurrentLanguageApp(c.code));
    SuperSettingsController controller;
    const auto section = controller.sections().value(0);
    QStringList keys;
    for (const auto& row : section) keys << row.titleKey;
    const QStringList expected{"workspace", "notifications",      "devices", "security",
                               "privacy",   "voice_and_language", "sign_out"};
    EXPECT_EQ(keys, expected) << c.code;
    ASSERT_EQ(section.size(), expected.size());
    // The language row is the last but one, index 5 of 7, and its value is the translated name of
    // the language, not its code.
    EXPECT_EQ(section[section.size() - 2].value, std::optional<QString>(tr(c.languageKey)))
        << c.code;
    EXPECT_EQ(section.first().type, SettingType::organizations);
    EXPECT_EQ(section.last().type, SettingType::logout);
    const QVariantList rows = controller.rowsForView();
    // Sign-out is the one row checked to have no chevron; it carries its own flag, as the
    // workspace row does, so the view can tell them apart without comparing titles.
    EXPECT_FALSE(rows.last().toMap().value("chevron").toBool());
    EXPECT_TRUE(rows.last().toMap().value("signOut").toBool());
    EXPECT_TRUE(rows[0].toMap().value("chevron").toBool());
    EXPECT_TRUE(rows[0].toMap().value("workspace").toBool());
    for (const auto& row : rows)
      EXPECT_FALSE(row.toMap().value("icon").toString().isEmpty())
          << row.toMap().value("titleKey").toString().toStdString();
  }
  // The app-wide controller outlives this test, so its language is set to English at the end.
  runTask(mainSuperAppController().iniCurrentLanguageApp("en"));
}

TEST(SuperSettingsControllerTest, SignOutAndPrivacyAskTheShell) {
  // The shell confirms the sign-out and opens the relationship mini-app's permissions page.
  struct Case {
    SettingType row;
    const char* tag;
  };
  for (const Case& c :
       {Case{SettingType::logout, "logout"}, Case{SettingType::privacy, "openPermission"}}) {
    auto controller = std::make_shared<SuperSettingsController>();
    controller->start();
    QStringList tags;
    // The listener is attached before the tap, so the event cannot pass unseen.
    Subscription sub = rootPersistentController().eventBus.stream().listen(
        [&](const EventViewModel& e) { tags << e.tag; });
    // A row is addressed by the number of its SettingType, so tapRow() depends on the order of
    // that enum.
    controller->tapRow(int(c.row));
    ASSERT_TRUE(waitUntil([&] { return tags.contains(c.tag); })) << c.tag;
    // Comparing the whole list, and not just looking for the tag, also rules out a second event
    // having arrived with it.
    EXPECT_EQ(tags, QStringList{c.tag});
    controller->close();
  }
}

}  // namespace
