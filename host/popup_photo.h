#pragma once
// The popup avatar's photo: fetched once from an https address through the engine's network
// manager and painted cropped into a circle. Any other address loads nothing, so the initials
// under it stay visible; so does a failed fetch.
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>

class QNetworkReply;

class PopupPhoto : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
public:
  explicit PopupPhoto(QQuickItem* parent = nullptr);
  ~PopupPhoto() override;

  QUrl source() const { return source_; }
  void setSource(const QUrl& source);
  bool ready() const { return !image_.isNull(); }
  void paint(QPainter* painter) override;

signals:
  void sourceChanged();
  void readyChanged();

private:
  void load();
  QUrl source_;
  QImage image_;
  QPointer<QNetworkReply> reply_;
};

// Registers the host's QML types (module "Tarvo.Host").
void registerHostQml();
