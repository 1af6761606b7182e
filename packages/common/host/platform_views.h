#pragma once
// Native views the host makes for the application to embed: one factory per view type, each view
// made under a new id that both ends then use to speak of it. The embedding side takes the view
// (a Qt Quick item) into its own tree and releases it. Both ends live on the Qt thread.
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class HostPlatformViews {
public:
  // Makes the view for `viewId` from the creation arguments; may return nullptr.
  using Factory = std::function<QObject*(qint64 viewId, const QVariant& arguments)>;
  struct Created {
    qint64 viewId = -1;
    QObject* view = nullptr;
  };

  static HostPlatformViews& instance();
  void registerViewFactory(const QString& viewType, const Factory& factory);
  void unregisterViewFactory(const QString& viewType);
  // A view of that type under a new id (ids are never reused in a run); no view when no factory
  // has the type or the factory made none.
  Created create(const QString& viewType, const QVariant& arguments);

private:
  HostPlatformViews() = default;
  QHash<QString, Factory> factories_;
  qint64 next_ = 0;
};
