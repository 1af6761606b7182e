/*
 * Exercises three plain value types with no window or server: a picture item whose picture may
 * come from either of two optional fields, the mapping from service text to a template type, and
 * an address model's printed form and equality. The tests share no state, so each can run alone or
 * in any order.
 */
#include "ui_kit/view/view_items/picture_view_item.h"
#include "ui_kit/view/view_items/template_view_item.h"
#include "ui_kit/view/view_models/address_view_model.h"

#include <gtest/gtest.h>

#include "support/printers.h"

TEST(ViewItems, PictureIsPresentWithAnAddressOrALocalFileAndRemovalClearsBoth) {
  PictureViewItem item;
  EXPECT_FALSE(item.hasPicture());
  item.file = QStringLiteral("/tmp/p.png");
  EXPECT_TRUE(item.hasPicture());
  item.file.reset();
  // The file was reset just above, so the address alone has to make hasPicture() true here.
  item.url = QStringLiteral("https://cdn.example/p.png");
  item.attachmentId = 9;
  EXPECT_TRUE(item.hasPicture());
  item.text = QStringLiteral("caption");
  item.removePicture();
  EXPECT_FALSE(item.hasPicture());
  EXPECT_FALSE(item.attachmentId.has_value());
  EXPECT_EQ(item.text, QStringLiteral("caption"));
}

TEST(ViewItems, TemplateTypeFromServiceText) {
  // Matching is exact: share_link is not shareLink, and unknown or empty text falls back to custom
  // instead of failing.
  const std::pair<const char*, TemplateType> cases[] = {
      {"shareLink", TemplateType::shareLink},
      {"catchUp", TemplateType::catchUp},
      {"organizations", TemplateType::organizations},
      {"share_link", TemplateType::custom},
      {"", TemplateType::custom},
      {"Grateful", TemplateType::custom}};
  for (const auto& [text, type] : cases) {
    EXPECT_EQ(templateTypeFromText(QString::fromLatin1(text)), type) << text;
  }
  EXPECT_EQ(enumText(TemplateType::authFailed), "authFailed");
}

TEST(ViewItems, AddressTextFormAndEquality) {
  AddressViewModel a{QStringLiteral("a1"), QStringLiteral("Main 1"), QStringLiteral("Chisinau"),
                     std::nullopt,         QStringLiteral("2001"),   QStringLiteral("MD")};
  const QString text = a.toString();
  // The two checks meet around the absent state, leaving open how a missing value is printed.
  EXPECT_TRUE(text.startsWith("AddressViewModel(id: a1, street: Main 1, city: Chisinau, state: "));
  EXPECT_TRUE(text.endsWith("postalCode: 2001, country: MD)")) << text.toStdString();
  AddressViewModel b = a;
  EXPECT_EQ(a, b);
  b.city = QStringLiteral("Iasi");
  EXPECT_NE(a, b);
}
