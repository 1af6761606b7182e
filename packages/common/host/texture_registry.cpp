/*
 * Hands out increasing ids for textures and signals each registration and removal.
 */
#include "common/host/texture_registry.h"

HostTextureRegistry& HostTextureRegistry::instance() {
  static auto* registry = new HostTextureRegistry;
  return *registry;
}

qint64 HostTextureRegistry::registerTexture(QObject* texture) {
  const qint64 id = next_++;
  textures_.insert(id, texture);
  emit registered(id);
  return id;
}

void HostTextureRegistry::unregisterTexture(qint64 id) {
  if (textures_.remove(id)) emit unregistered(id);
}

// The entry is a QPointer, so a texture destroyed while still registered reads as nullptr, just
// like an unknown id.
QObject* HostTextureRegistry::texture(qint64 id) const { return textures_.value(id).data(); }

#include "moc_texture_registry.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
