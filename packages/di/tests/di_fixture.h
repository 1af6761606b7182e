#pragma once
// What the registration tests share: a private documents folder for the stores the registrations
// open, and the look at a client's request chain step by step.
#include "auth_data/interceptors/interceptors.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

// The stores open under a private documents folder; the caller's comes back after the test.
class PrivateDataHome : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_DATA_HOME", previous_); }
  QTemporaryDir dir_;
  QByteArray previous_;
};

// Whether a client's request step is of the kind `Step`.
template <class Step>
bool isStep(const std::shared_ptr<Interceptor>& step) {
  return std::dynamic_pointer_cast<Step>(step) != nullptr;
}
