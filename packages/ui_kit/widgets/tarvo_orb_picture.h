#pragma once
// The orb's picture drawn on the CPU, for windows drawn by Qt Quick's software renderer, where a
// fragment shader draws nothing. It is the shader's own formula, pixel by pixel: a soft teal-green
// sphere whose rim ripples with the level, shaded by position, with a light spot and a glow.
#include <QtQml/qqmlregistration.h>
#include <QImage>
#include <QQuickPaintedItem>
#include <vector>

class TarvoOrbPicture : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double time MEMBER time_ WRITE setTime NOTIFY changed)
  Q_PROPERTY(double level MEMBER level_ WRITE setLevel NOTIFY changed)
  Q_PROPERTY(double mode MEMBER mode_ WRITE setMode NOTIFY changed)

public:
  explicit TarvoOrbPicture(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

  // The picture at `size` x `size` device pixels, premultiplied.
  static QImage render(int size, double time, double level, double mode);

signals:
  void changed();

private:
  void setTime(double time);
  void setLevel(double level);
  void setMode(double mode);
  void assign(double& field, double value);
  double time_ = 0;
  double level_ = 0;
  double mode_ = 0;
};
