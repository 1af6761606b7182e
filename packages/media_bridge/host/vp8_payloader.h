#pragma once
// An RTP payloader for VP8 frames that does not read them: encrypted frames are opaque past their
// clear header, and GStreamer's own payloader refuses what it cannot parse. Each frame is cut into
// MTU-sized packets behind the payload descriptor of RFC 7741 (a 15-bit picture id, the start bit
// on the first packet, no partition boundaries) with the marker on the last packet.

// Registers the element "tarvovp8pay" once; call after GStreamer is initialised.
void registerVp8Payloader();
