#pragma once
// The relationship screens drawn offscreen against the shared fake service: settings in a folder
// of the test's own, an empty address book, English texts for the test's length and an engine
// with the kit's types.
#include "localization/translations.h"
#include "networking_world.h"
#include "relationship/address_book.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "support/qml_view.h"

class NetworkingScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    networking::AddressBook::instance().forget();
    saved = Translations::instance().table();
    Translations::instance().changeLanguage("en");
    engine = kitEngine();
  }
  void TearDown() override {
    view.reset();
    engine.reset();
    Translations::instance().setTable(saved);
  }

  NetworkingWorld* world = nullptr;
  QTemporaryDir settingsDir;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QmlView> view;
  Json saved;
};
