/*
 * Starts and releases renderers without making the caller wait: both functions hand a task to
 * detachLogged and return at once.
 */
#include "call/video_renderers.h"

#include "common/detached_task.h"
#include "common/logger.h"

namespace calls {

RTCVideoRenderer* startVideoRenderer(MediaStreamNative stream, QObject* parent,
                                     QString failureLine) {
  auto* renderer = new RTCVideoRenderer(parent);
  // Everything is passed as a parameter, not captured: the lambda object is gone before the
  // coroutine resumes.
  detachLogged(
      [](QPointer<RTCVideoRenderer> r, MediaStreamNative stream,
         QString failureLine) -> QCoro::Task<void> {
        const auto made = co_await r->initialize();
        // The parent may have deleted the renderer during the wait; the QPointer is null then.
        if (!r) co_return;
        if (!made) {
          consoleLog(failureLine + made.error());
          co_return;
        }
        const auto bound = r->setSrcObject(stream);
        if (!bound) consoleLog(failureLine + bound.error());
      }(renderer, std::move(stream), std::move(failureLine)),
      "a video view");
  return renderer;
}

void releaseVideoRenderer(RTCVideoRenderer* renderer) {
  if (!renderer) return;
  detachLogged(renderer->dispose(), "a video renderer's release");
  renderer->deleteLater();
}

}  // namespace calls
