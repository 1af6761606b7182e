/*
 * Holds plain value records whose fields are nearly all optional, so a value that was not given
 * stays distinct from an empty text. Times, status and kind are kept as text, which leaves parsing
 * and matching to the reader.
 */
#pragma once
// The member's signed-in sessions and the device that asks to sign in by QR code.
#include "common/value_type.h"

#include <QString>
#include <optional>

struct AccountSessionEntity {
  std::optional<QString> id;
  std::optional<QString> deviceName;
  std::optional<QString> userAgent;
  std::optional<QString> ipAddress;
  std::optional<QString> createdAt;
  std::optional<QString> lastUsedAt;
  bool isCurrent = false;
  std::optional<QString> kind;
  // Has the type that sessionAuthMethodFromString takes: "qr_login" becomes qrLogin, and an absent
  // value becomes unknown.
  std::optional<QString> authMethod;
  TARVO_VALUE(AccountSessionEntity, id, deviceName, userAgent, ipAddress, createdAt, lastUsedAt,
              isCurrent, kind, authMethod)
};

struct WebDeviceEntity {
  std::optional<QString> deviceName;
  std::optional<QString> ipAddress;
  std::optional<QString> city;
  std::optional<QString> countryCode;
  std::optional<QString> userAgentSummary;
  TARVO_VALUE(WebDeviceEntity, deviceName, ipAddress, city, countryCode, userAgentSummary)
};

struct ScanQrAuthResultEntity {
  std::optional<QString> status;
  // Check for presence before reading a field such as city: the device and its fields can be
  // absent independently.
  std::optional<WebDeviceEntity> webDevice;
  std::optional<QString> organizationName;
  std::optional<QString> expiresAt;
  TARVO_VALUE(ScanQrAuthResultEntity, status, webDevice, organizationName, expiresAt)
};
