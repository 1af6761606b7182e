#pragma once
// A test that reads the texts in English and gives the previous table back afterwards.
#include "localization/translations.h"

#include <gtest/gtest.h>

class EnglishTexts : public ::testing::Test {
protected:
  void SetUp() override {
    saved = Translations::instance().table();
    Translations::instance().changeLanguage("en");
  }
  void TearDown() override { Translations::instance().setTable(saved); }
  Json saved;
};
