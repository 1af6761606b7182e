#pragma once
// Streams of values with listeners, for the places where many listeners (or one) follow a series
// of events: the app-wide event bus, the session-expired signal, realtime events.
//
// Values are delivered asynchronously: `add` returns at once and each listener gets the value on
// a later turn of the event loop, in the order values were added. A broadcast stream delivers a
// value to the listeners present when it is delivered; a single-listener stream keeps values until
// its one listener arrives.
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Cancels its listener when cancelled or destroyed.
class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (auto c = std::exchange(cancel_, {})) c();
  }
  bool active() const { return bool(cancel_); }

private:
  std::function<void()> cancel_;
};

namespace stream_detail {
template <class T>
struct State {
  struct Listener {
    quint64 id;
    std::function<void(const T&)> onValue;
  };
  bool singleListener = false;
  // A stream made by Stream::fromSource starts the source once per listener and stops it when
  // that listener is cancelled; the source's values go to that listener only.
  std::function<Subscription(std::function<void(const T&)>)> source;
  quint64 nextId = 1;
  std::vector<Listener> listeners;
  std::vector<T> buffered;  // single-listener values waiting for their listener

  void deliver(const T& value) {
    if (singleListener && listeners.empty()) {
      buffered.push_back(value);
      return;
    }
    std::vector<quint64> ids;
    ids.reserve(listeners.size());
    for (const auto& l : listeners) ids.push_back(l.id);
    for (quint64 id : ids) {
      auto it = std::find_if(listeners.begin(), listeners.end(),
                             [id](const Listener& l) { return l.id == id; });
      if (it == listeners.end()) continue;  // cancelled by an earlier listener
      auto onValue = it->onValue;
      onValue(value);
    }
  }
};
}  // namespace stream_detail

template <class T>
class Stream {
public:
  explicit Stream(std::shared_ptr<stream_detail::State<T>> state) : state_(std::move(state)) {}

  // A single-listener stream refuses a second listener while the first one is active.
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onValue) const {
    auto& s = *state_;
    if (s.source) {
      auto upstream = std::make_shared<Subscription>(s.source(std::move(onValue)));
      return Subscription([upstream] { upstream->cancel(); });
    }
    if (s.singleListener && !s.listeners.empty())
      throw std::logic_error("single-listener stream has already been listened to");
    const quint64 id = s.nextId++;
    s.listeners.push_back({id, std::move(onValue)});
    if (s.singleListener && !s.buffered.empty()) {
      auto pending = std::exchange(s.buffered, {});
      for (auto& v : pending) post(state_, std::move(v));
    }
    std::weak_ptr<stream_detail::State<T>> weak = state_;
    return Subscription([weak, id] {
      if (auto st = weak.lock())
        std::erase_if(st->listeners, [id](const auto& l) { return l.id == id; });
    });
  }

  // A stream whose every listener gets its own run of `source` (e.g. a watched store query that
  // gives the current rows at once and again after each change); cancelling the listener cancels
  // the run.
  static Stream fromSource(std::function<Subscription(std::function<void(const T&)>)> source) {
    auto state = std::make_shared<stream_detail::State<T>>();
    state->source = std::move(source);
    return Stream(std::move(state));
  }

  // The stream with each value turned by `convert`.
  template <class F>
  auto map(F convert) const -> Stream<std::invoke_result_t<F, const T&>> {
    using U = std::invoke_result_t<F, const T&>;
    Stream self = *this;
    return Stream<U>::fromSource([self, convert](std::function<void(const U&)> onValue) {
      return self.listen([convert, onValue](const T& value) { onValue(convert(value)); });
    });
  }

  static void post(const std::shared_ptr<stream_detail::State<T>>& state, T value) {
    std::weak_ptr<stream_detail::State<T>> weak = state;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak, value = std::move(value)] {
          if (auto st = weak.lock()) st->deliver(value);
        },
        Qt::QueuedConnection);
  }

private:
  std::shared_ptr<stream_detail::State<T>> state_;
};

template <class T>
class StreamController {
public:
  enum class Kind { Broadcast, SingleListener };
  explicit StreamController(Kind kind = Kind::Broadcast)
      : state_(std::make_shared<stream_detail::State<T>>()) {
    state_->singleListener = kind == Kind::SingleListener;
  }

  void add(T value) { Stream<T>::post(state_, std::move(value)); }
  Stream<T> stream() const { return Stream<T>(state_); }
  bool hasListener() const { return !state_->listeners.empty(); }

private:
  std::shared_ptr<stream_detail::State<T>> state_;
};
