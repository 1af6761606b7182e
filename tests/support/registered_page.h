#pragma once
// Opens a page for a view test the way the program reaches it: by the name its area registered
// with the router (through the registration function a real start runs), never by the page file's
// address. A name nobody registered fails the test, so a page only a test knows cannot pass.
// Header only: it uses the router of the package under test, which the support library does not
// link.
#include "desktop/app_router.h"

#include <gtest/gtest.h>
#include <QUrl>

#include "support/qml_view.h"

// The address the program registered for `pageName`; an empty address and a test failure when
// nobody registered it.
inline QUrl registeredPageUrl(const QString& pageName) {
  const QString url = AppRouter::pageUrl(pageName);
  EXPECT_FALSE(url.isEmpty()) << "no page is registered as " << pageName.toStdString();
  return QUrl(url);
}

// The registered page, loaded with `initialProperties` in `engine` (see QmlView::fromUrl).
inline std::unique_ptr<QmlView> openRegisteredPage(const QString& pageName,
                                                   const QVariantMap& initialProperties = {},
                                                   QQmlEngine* engine = nullptr) {
  return QmlView::fromUrl(registeredPageUrl(pageName), initialProperties, engine);
}
