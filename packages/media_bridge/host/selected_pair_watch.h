#pragma once
#include "media_bridge/host/gst_forward.h"
// Tells the application which candidate pair ICE selected ("onSelectedCandidatePairChanged"):
// once connected and at every later change, each side named by the candidate line it told. The
// connection owns it, hands it the candidates both sides told, and moves the transport's signal
// to the Qt thread through its own guarded post.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class SelectedPairWatch {
public:
  // Runs work on the Qt thread while the connection lives.
  using Post = std::function<void(std::function<void()>)>;
  using Changed = std::function<void(const QVariantMap& event)>;
  SelectedPairWatch(GstElement* webrtc, Post post, Changed changed);
  ~SelectedPairWatch();
  SelectedPairWatch(const SelectedPairWatch&) = delete;
  SelectedPairWatch& operator=(const SelectedPairWatch&) = delete;

  // The candidates each side told, as candidate maps (Qt thread).
  void toldLocal(const QVariantMap& candidate);
  void toldRemote(const QVariantMap& candidate);
  // Starts watching the bundled ICE transport (once connected) and tells the pair now selected.
  void watch();
  // Nothing more is told (the connection was closed).
  void stop() { stopped_ = true; }

private:
  void report();
  static void onSelectedPairChange(GObject*, SelectedPairWatch* self);

  GstElement* webrtc_;
  Post post_;
  Changed changed_;
  QList<QVariantMap> localCandidates_;
  QList<QVariantMap> remoteCandidates_;
  GObject* iceTransport_ = nullptr;
  QString selectedPair_;
  bool stopped_ = false;
};
