// The app-wide controller: language and countries, keyboard visibility.
#include "account/main_app_controller.h"
#include "localization/translations.h"

#include "support/async.h"

#include "ui_kit/constants/resources/app_icons.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

TEST(MainSuperAppControllerTest, ChangeLanguageStoresFirstLowerCasesAndReloadsTexts) {
  MainSuperAppController controller;
  QStringList order;
  QSignalSpy reloads(&Translations::instance(), &Translations::tableChanged);
  QObject::connect(&controller, &MainSuperAppController::currentLanguageChanged,
                   [&] { order << "language " + controller.currentLanguage(); });
  runTask(controller.changeLanguageApp(QStringLiteral("RO"), [&] { order << "store"; }));
  EXPECT_EQ(order, (QStringList{"store", "language ro"}));
  EXPECT_EQ(controller.currentLanguage(), QStringLiteral("ro"));
  EXPECT_EQ(Translations::instance().language(), QStringLiteral("ro"));
  const int afterFirst = reloads.count();
  EXPECT_GE(afterFirst, 1);
  // The same language again still reloads the texts.
  runTask(controller.changeLanguageApp(QStringLiteral("ro"), {}));
  EXPECT_GT(reloads.count(), afterFirst);
  runTask(controller.changeLanguageApp(QStringLiteral("en"), {}));
}

TEST(MainSuperAppControllerTest, IniCurrentLanguageKeepsTheCodeWithoutReloading) {
  MainSuperAppController controller;
  QSignalSpy reloads(&Translations::instance(), &Translations::tableChanged);
  runTask(controller.iniCurrentLanguageApp(QStringLiteral("ru")));
  EXPECT_EQ(controller.currentLanguage(), QStringLiteral("ru"));
  EXPECT_EQ(reloads.count(), 0);
}

TEST(MainSuperAppControllerTest, CountriesCarryThreeNamesAndLowerCaseFlags) {
  MainSuperAppController controller;
  runTask(controller.initCountries());
  ASSERT_FALSE(controller.countries().isEmpty());
  const auto md =
      std::find_if(controller.countries().begin(), controller.countries().end(),
                   [](const CountryViewItem& c) { return c.regionCode == QStringLiteral("md"); });
  ASSERT_NE(md, controller.countries().end());
  EXPECT_EQ(md->id, 498);
  EXPECT_EQ(md->flag, QStringLiteral("md"));
  EXPECT_EQ(md->callingCode, 373);
  EXPECT_EQ(md->names.keys(), (QStringList{"en", "ro", "ru"}));
  EXPECT_NE(md->names.value("ru").toString(), md->names.value("en").toString());
  // The phone library's regions, also those that are not member states: their own name, id 0.
  struct Region {
    const char* code;
    int callingCode;
    const char* name;
  };
  for (const Region& r : {Region{"hk", 852, "Hong Kong"}, Region{"tw", 886, "Taiwan"},
                          Region{"pr", 1, "Puerto Rico"}}) {
    const auto found = std::find_if(
        controller.countries().begin(), controller.countries().end(),
        [&](const CountryViewItem& c) { return c.regionCode == QLatin1String(r.code); });
    ASSERT_NE(found, controller.countries().end()) << r.code;
    EXPECT_EQ(found->id, 0) << r.code;
    EXPECT_EQ(found->callingCode, r.callingCode) << r.code;
    for (const char* language : {"en", "ro", "ru"})
      EXPECT_EQ(found->names.value(language).toString(), r.name) << r.code << " " << language;
    // Its emoji flag: a picture that covers the box, not an empty one.
    const QImage flag = AppIcons::renderFlag(found->flag, QSize(44, 44));
    ASSERT_EQ(flag.size(), QSize(44, 44)) << r.code;
    int opaque = 0;
    for (int y = 0; y < flag.height(); ++y)
      for (int x = 0; x < flag.width(); ++x) opaque += qAlpha(flag.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(opaque, 44 * 44 / 2) << r.code;
  }
  // Ordered by the English name.
  for (qsizetype i = 1; i < controller.countries().size(); ++i)
    EXPECT_LE(controller.countries()[i - 1].names.value("en").toString().localeAwareCompare(
                  controller.countries()[i].names.value("en").toString()),
              0);
}

TEST(MainSuperAppControllerTest, CountriesAreBuiltOnTheirFirstRead) {
  MainSuperAppController fresh;
  MainSuperAppController built;
  runTask(built.initCountries());
  ASSERT_FALSE(fresh.countries().isEmpty());
  EXPECT_EQ(fresh.countries(), built.countries());
}

TEST(MainSuperAppControllerTest, KeyboardVisibilityFollowsTheInputMethod) {
  MainSuperAppController controller;
  QSignalSpy spy(&controller, &MainSuperAppController::isKeyboardVisibleChanged);
  controller.setKeyboardVisible(true);
  controller.setKeyboardVisible(true);
  EXPECT_TRUE(controller.isKeyboardVisible());
  EXPECT_EQ(spy.count(), 1);
  controller.initKeyboardListener();  // the application's input method; offscreen it stays hidden
  controller.setKeyboardVisible(false);
  EXPECT_FALSE(controller.isKeyboardVisible());
}

}  // namespace
