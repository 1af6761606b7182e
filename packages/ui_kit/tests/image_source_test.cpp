/*
 * Checks the two functions that turn an address into an image URL. A service address yields a URL
 * if its scheme is https and it names a host, with outer spaces dropped and the scheme
 * lower-cased. A picked file yields a file URL if its path is absolute. The other inputs here
 * yield none.
 */
#include "ui_kit/util/image_source.h"

#include <gtest/gtest.h>

TEST(ImageSource, ServiceAddressesLoadOnlyOverHttps) {
  struct Case {
    const char* address;
    const char* url;  // null: not loaded
  } cases[] = {
      {"https://cdn.example.org/a.png", "https://cdn.example.org/a.png"},
      {"  https://cdn.example.org/a.png ", "https://cdn.example.org/a.png"},
      {"HTTPS://cdn.example.org/a.png", "https://cdn.example.org/a.png"},
      {"http://cdn.example.org/a.png", nullptr},
      {"/home/member/.ssh/id_rsa", nullptr},
      {"file:///etc/passwd", nullptr},
      {"photos/a.png", nullptr},
      {"qrc:/Tarvo/AppShell/Main.qml", nullptr},
      {"https:///a.png", nullptr},
      {"data:image/png;base64,AAAA", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto url = remoteImageUrl(QString::fromUtf8(c.address));
    if (c.url) {
      // Asserted, because the next line dereferences the URL.
      ASSERT_TRUE(url) << c.address;
      EXPECT_EQ(url->toString(), QString::fromUtf8(c.url)) << c.address;
    } else {
      EXPECT_FALSE(url) << c.address;
    }
  }
}

TEST(ImageSource, PickedFilesNeedAnAbsolutePath) {
  EXPECT_EQ(pickedImageUrl("/tmp/drop/photo.jpg"), QUrl("file:///tmp/drop/photo.jpg"));
  EXPECT_FALSE(pickedImageUrl("photo.jpg"));
  EXPECT_FALSE(pickedImageUrl(""));
}
