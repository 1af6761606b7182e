/*
 * Holds two process-wide callbacks, one for snack bars and one for pages, and passes calls on to
 * them; a call made while its callback is empty does nothing.
 */
#include "shared/routing/app_router.h"

#include "shared/localization/translations.h"

namespace {
// Function-local, so it exists from first use, whatever the static initialization order.
AppRouter::Presenter& presenter() {
  static AppRouter::Presenter p;
  return p;
}
AppRouter::PageOpener& pageOpener() {
  static AppRouter::PageOpener p;
  return p;
}
}  // namespace

void AppRouter::showSnackBar(const QString& title, bool isError, bool fromTop, const QString& body) {
  if (title.isNull() || !presenter()) return;
  presenter()({tr(title), body, fromTop, isError});
}

bool AppRouter::hasNavigationContext() { return bool(presenter()); }

void AppRouter::setPresenter(Presenter p) { presenter() = std::move(p); }

void AppRouter::pushPage(const QString& pageName) {
  if (pageOpener()) pageOpener()(pageName);
}

void AppRouter::setPageOpener(PageOpener opener) { pageOpener() = std::move(opener); }
