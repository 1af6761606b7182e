#pragma once
// A one-shot completion signal any number of coroutines can wait on: the one keyring read of the
// token store, the one token refresh. Waiters that come after it completed do not wait at all.
#include <coroutine>
#include <memory>
#include <vector>

class Completion {
public:
  // Waits on the completion it holds; the holder keeps the completion alive meanwhile.
  struct Awaiter {
    std::shared_ptr<Completion> completion;
    bool await_ready() const noexcept { return completion->done_; }
    void await_suspend(std::coroutine_handle<> h) { completion->waiters_.push_back(h); }
    void await_resume() const noexcept {}
  };

  // Resumes the waiters on later turns of the event loop, in the order they came, so none of them
  // runs inside the frame of the coroutine that completes it.
  void complete();
  bool isDone() const { return done_; }

private:
  bool done_ = false;
  std::vector<std::coroutine_handle<>> waiters_;
};
