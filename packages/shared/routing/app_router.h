#pragma once
// Shared navigation helpers. Snack bars go to whatever presenter the window layer installed; with
// none installed there is no navigation context yet and nothing is shown.
#include <QString>
#include <functional>

class AppRouter {
public:
  struct SnackBar {
    QString title;  // already translated
    QString body;
    bool fromTop = false;
    bool isError = false;
  };
  using Presenter = std::function<void(const SnackBar&)>;

  // Translates `title` (a text that is not a key is shown as it is) and shows the bar.
  // An empty title shows nothing.
  static void showSnackBar(const QString& title, bool isError = false, bool fromTop = false,
                           const QString& body = {});

  static bool hasNavigationContext();
  static void setPresenter(Presenter presenter);

  // Opens a page by name in the main window's navigator; nothing when no navigator is there yet.
  using PageOpener = std::function<void(const QString& pageName)>;
  static void pushPage(const QString& pageName);
  static void setPageOpener(PageOpener opener);
};
