#pragma once
// The library's end of a host popup (an incoming call, a knock on the office door): the popup is
// shown and hidden by calls to the host, and its buttons come back as "action" calls whose
// arguments name the action and, under the popup's own key, the id of what it answers.
#include "common/host/host_channel.h"

#include <QLoggingCategory>
#include <array>
#include <functional>
#include <optional>

// Answers the popup's "action" calls on `channel` from now on, for the life of the process (a
// second call for the same channel does nothing). An action whose id under `idKey` is text is
// handed to `deliver`, known or not; every call is answered with success, except arguments that
// are no map, which fail with "bad_arguments".
void listenToHostPopup(const QString& channel, const QString& idKey,
                       std::function<void(const QString& action, const QString& id)> deliver);

// Asks the host to carry out `method` on the popup's channel; a failure is logged after
// `failureLine` in the caller's category (its packageLogCategory(), which lives for the process).
QCoro::Task<void> invokeHostPopup(const QLoggingCategory& log, QString channel, QString method,
                                  QVariantMap arguments, QString failureLine);

// The position of `name` among a popup's action names, nullopt for an unknown one.
template <std::size_t N>
std::optional<std::size_t> hostPopupActionIndex(const std::array<const char*, N>& names,
                                                const QString& name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == QLatin1String(names[i])) return i;
  return std::nullopt;
}
