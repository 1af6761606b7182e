/*
 * Copies session and QR-scan transfer objects field by field into store records and domain
 * entities.
 */
#include "account_data/remote/device_manager_dtos.h"

TARVO_WIRE_IO(AccountSessionApiDto)
TARVO_WIRE_IO(ResponseAccountSessionDto)
TARVO_WIRE_IO(WebDeviceApiDto)
TARVO_WIRE_IO(ScanQrAuthResponseApiDto)
TARVO_WIRE_IO(TemplateApiDto)

account_store::AccountSessionBox AccountSessionApiDto::toBox() const {
  // City, country, expiry, trusted device, organisation and application are not copied, so they
  // are gone once a session has been stored.
  account_store::AccountSessionBox box;
  box.sessionId = id;
  box.deviceName = deviceName;
  box.userAgent = userAgent;
  box.ipAddress = ipAddress;
  box.createdAt = createdAt;
  box.lastUsedAt = lastUsedAt;
  // The record has a plain flag, so a session that does not say whether it is current counts as
  // not current.
  box.isCurrent = isCurrent.value_or(false);
  box.kind = kind;
  box.authMethod = authMethod;
  return box;
}

ScanQrAuthResultEntity ScanQrAuthResponseApiDto::toEntity() const {
  // Stays absent when the answer names no device, rather than becoming a device with empty fields.
  std::optional<WebDeviceEntity> device;
  if (webDevice)
    device = WebDeviceEntity{webDevice->deviceName, webDevice->ipAddress, webDevice->city,
                             webDevice->countryCode, webDevice->userAgentSummary};
  return ScanQrAuthResultEntity{status, device, organizationName, expiresAt};
}

AccountSessionEntity sessionBoxToEntity(const account_store::AccountSessionBox& b) {
  // Positional initialisation: the order must follow the entity's declaration, and a swap of two
  // text fields would still compile.
  return AccountSessionEntity{b.sessionId,  b.deviceName, b.userAgent, b.ipAddress, b.createdAt,
                              b.lastUsedAt, b.isCurrent,  b.kind,      b.authMethod};
}
