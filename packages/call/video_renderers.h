#pragma once
// The renderers behind the call area's video views: one per shown track, bound to that track's
// stream as soon as the host made its texture, released when the track is no longer shown.
#include "media_bridge/rtc_video_renderer.h"

namespace calls {

// A renderer for `stream`, owned by `parent`; a failure to make or bind it is logged after
// `failureLine`.
RTCVideoRenderer* startVideoRenderer(MediaStreamNative stream, QObject* parent,
                                     QString failureLine);
// Releases the renderer on the host and deletes it.
void releaseVideoRenderer(RTCVideoRenderer* renderer);

}  // namespace calls
