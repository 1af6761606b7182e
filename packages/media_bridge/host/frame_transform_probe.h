#pragma once
#include "media_bridge/host/gst_forward.h"
// Runs a pad's encoded frames through the cryptor attached to a slot: the frame is replaced by what
// the cryptor gives, or dropped when it gives nothing; without a cryptor frames pass untouched.
#include <memory>

#include "media_bridge/host/frame_crypto.h"

void addFrameTransformProbe(GstPad* pad, std::shared_ptr<FrameTransformSlot> slot,
                            FrameCodec codec);
