// The organisations picker's controller: preselection, the continue button, switching once.
#include "account/organizations_controller.h"
#include "account/current_user_controller.h"
#include "account_fakes.h"

#include "support/async.h"

#include <gtest/gtest.h>

namespace {

class OrganizationsControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerAccountFakes();
    world().reset();
    world().organizations = {{1, "Acme", "acme", std::nullopt},
                             {2, "Beta", "beta.io", std::nullopt}};
    controller = std::make_shared<OrganizationsController>();
    controller->start();
  }
  void TearDown() override { controller->close(); }
  QList<bool> selection() const {
    QList<bool> out;
    for (const auto& i : controller->organizations()) out << i.selected;
    return out;
  }
  std::shared_ptr<OrganizationsController> controller;
};

TEST_F(OrganizationsControllerTest, SelectsTheCurrentOrganisationOrElseTheFirst) {
  struct Case {
    std::optional<QString> current;
    QList<bool> selected;
  };
  for (const Case& c : {Case{"beta.io", {false, true}}, Case{std::nullopt, {true, false}},
                        Case{"gone", {false, false}}}) {
    world().organization = {c.current, std::nullopt};
    controller->getOrganizations("ana@acme.io");
    ASSERT_TRUE(waitUntil([&] {
      return controller->organizations().size() == 2 && selection() == c.selected;
    })) << c.current.value_or("none").toStdString();
    EXPECT_EQ(controller->canContinue(), c.selected.contains(true));
  }
}

TEST_F(OrganizationsControllerTest, FailedLookupKeepsTheList) {
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  world().organizationsFailure = ServerFailure(Json(nullptr), 500);
  controller->getOrganizations("ana@acme.io");
  waitUntil([] { return false; }, 50);
  EXPECT_EQ(controller->organizations().size(), 2);
}

TEST_F(OrganizationsControllerTest, WorkspaceChoiceSwitchesOnceAndIgnoresTheSelectedOne) {
  world().organization = {QStringLiteral("acme"), 1};
  world().serverMember = member(7, "sso-1");
  world().serverApps["beta.io"] = {app(5, ApplicationType::chat, "b")};
  world().profileDelayMs = 100;
  controller->getOrganizations("ana@acme.io");
  ASSERT_TRUE(waitUntil([&] { return controller->organizations().size() == 2; }));
  controller->switchTo(0);  // already selected
  EXPECT_FALSE(controller->switching());
  int finished = 0;
  QObject::connect(controller.get(), &OrganizationsController::finished, [&] { ++finished; });
  controller->switchTo(1);
  EXPECT_TRUE(controller->switching());
  controller->switchTo(0);  // while a switch runs
  controller->continueWithSelection();
  ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
  EXPECT_FALSE(controller->switching());
  EXPECT_EQ(world().journal.count("setCurrentOrganization beta.io"), 1);
  EXPECT_EQ(world().journal.count("setCurrentOrganization acme"), 0);
  EXPECT_EQ(selection(), (QList<bool>{false, true}));
}

}  // namespace

namespace {

TEST(OrganizationLogoTest, BadgeColourInitialAndSvgReading) {
  const QList<quint32> palette{0xFF0F7B5F, 0xFF2F6FED, 0xFF7C3AED, 0xFFB54708};
  // FNV-1a: "acme" 0x..., taken modulo 4, picks the colour; the same domain always the same one.
  for (const QString& domain : {QStringLiteral("acme"), QStringLiteral("beta.io"), QString()}) {
    quint32 hash = 2166136261u;
    for (char c : domain.toUtf8()) {
      hash ^= quint8(c);
      hash *= 16777619u;
    }
    EXPECT_EQ(organizationBadgeColor(domain), palette[int(hash % 4)]) << domain.toStdString();
  }
  EXPECT_EQ(organizationInitial("  acme inc"), "A");
  EXPECT_EQ(organizationInitial("   "), "");
  EXPECT_TRUE(isSvgAddress("https://cdn.io/logos/ACME.SVG"));
  EXPECT_TRUE(isSvgAddress("https://cdn.io/l.svg?v=2"));
  EXPECT_FALSE(isSvgAddress("https://cdn.io/l.png"));
  EXPECT_FALSE(isSvgAddress("https://cdn.io/svg"));
}

}  // namespace
