#pragma once
// The program's textures: objects the host draws into (a video sink per video renderer) under the
// numeric ids it gives the application, which finds them by id to show them. Both ends live on the
// Qt thread.
#include <QHash>
#include <QObject>
#include <QPointer>

class HostTextureRegistry : public QObject {
  Q_OBJECT
public:
  static HostTextureRegistry& instance();
  // A new id for the texture; ids are never reused in a run.
  qint64 registerTexture(QObject* texture);
  void unregisterTexture(qint64 id);
  // The texture under `id`, or nullptr.
  QObject* texture(qint64 id) const;

signals:
  void registered(qint64 id);
  void unregistered(qint64 id);

private:
  HostTextureRegistry() = default;
  QHash<qint64, QPointer<QObject>> textures_;
  qint64 next_ = 1;
};
