// The app-wide controller: language and countries, keyboard visibility.
#include "account/main_app_controller.h"
#include "localization/translations.h"

#include "support/async.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

// Both the store callback and the language signal append to one list, so a single comparison
// checks that each ran once and that storing came first. "RO" goes in, the list reads "store",
// "language ro", and the controller and the shared translation table both end on "ro".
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
  // The count is kept as a baseline because the first change may reload more than once; the later
  // check only asks for growth beyond it.
  const int afterFirst = reloads.count();
  EXPECT_GE(afterFirst, 1);
  // The same language again still reloads the texts.
  runTask(controller.changeLanguageApp(QStringLiteral("ro"), {}));
  EXPECT_GT(reloads.count(), afterFirst);
  // Translations is one instance for the whole process, so the language is set to English for the
  // tests that follow.
  runTask(controller.changeLanguageApp(QStringLiteral("en"), {}));
}

TEST(MainSuperAppControllerTest, IniCurrentLanguageKeepsTheCodeWithoutReloading) {
  MainSuperAppController controller;
  // The spy sits on the shared table rather than on the controller, so a reload started by any
  // path during the call would be counted.
  QSignalSpy reloads(&Translations::instance(), &Translations::tableChanged);
  runTask(controller.iniCurrentLanguageApp(QStringLiteral("ru")));
  EXPECT_EQ(controller.currentLanguage(), QStringLiteral("ru"));
  EXPECT_EQ(reloads.count(), 0);
}

TEST(MainSuperAppControllerTest, KeyboardVisibilityFollowsTheInputMethod) {
  MainSuperAppController controller;
  QSignalSpy spy(&controller, &MainSuperAppController::isKeyboardVisibleChanged);
  controller.setKeyboardVisible(true);
  // A repeated value must not signal again: two calls with true leave the spy at 1.
  controller.setKeyboardVisible(true);
  EXPECT_TRUE(controller.isKeyboardVisible());
  EXPECT_EQ(spy.count(), 1);
  controller.initKeyboardListener();  // the application's input method; offscreen it stays hidden
  controller.setKeyboardVisible(false);
  EXPECT_FALSE(controller.isKeyboardVisible());
}

}  // namespace
