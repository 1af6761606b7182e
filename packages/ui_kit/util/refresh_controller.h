#pragma once
// The state of a list's pull-to-refresh header and load-more footer. The list view drives the
// start of each action; the owner of the data ends it with a result.
#include <QObject>

class RefreshController : public QObject {
  Q_OBJECT
  Q_PROPERTY(IndicatorState headerState READ headerState NOTIFY headerStateChanged)
  Q_PROPERTY(IndicatorState footerState READ footerState NOTIFY footerStateChanged)

public:
  enum class IndicatorState {
    Idle,        // nothing happening; the indicator can be pulled
    Processing,  // refreshing (header) or loading (footer)
    Success,
    Fail,
    NoMore,  // the footer stays quiet until it is reset
    None,    // finished without a result to show
  };
  Q_ENUM(IndicatorState)

  enum class IndicatorResult { None, Success, Fail, NoMore };
  Q_ENUM(IndicatorResult)

  explicit RefreshController(QObject* parent = nullptr);

  IndicatorState headerState() const { return header_; }
  IndicatorState footerState() const { return footer_; }

  // Started by the list: the header was pulled, the footer was reached. A footer that reported
  // no more pages ignores the start until it is reset.
  Q_INVOKABLE void startRefresh();
  Q_INVOKABLE void startLoad();

  Q_INVOKABLE void finishRefresh(IndicatorResult result = IndicatorResult::Success);
  Q_INVOKABLE void finishLoad(IndicatorResult result = IndicatorResult::Success);
  Q_INVOKABLE void resetHeader();
  Q_INVOKABLE void resetFooter();

signals:
  void headerStateChanged();
  void footerStateChanged();

private:
  void setHeader(IndicatorState state);
  void setFooter(IndicatorState state);

  IndicatorState header_ = IndicatorState::Idle;
  IndicatorState footer_ = IndicatorState::Idle;
};
