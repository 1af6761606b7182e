#pragma once
// Changes the media servers and far ends of tests make to session descriptions.
#include <QString>

// A description whose Opus, in every section that has it, asks to be sent discontinuously
// ("usedtx=1"), as the media-room service answers a publisher for each microphone that keeps DTX
// on.
QString withOpusDtx(const QString& sdp);

// An answer as the media-room service gives it to an offer whose audio section puts redundant
// Opus ("red/48000/2") first: where the track allows redundant audio, the answer's section takes
// RED first and the Opus it wraps after it (with the offer's payload types and lines); where it
// does not, RED is left out and Opus is chosen.
QString answeringRedundantAudio(const QString& answer, const QString& offer, bool allowed);

// An answer as the media-room service gives it to a publisher's offer of layers: each video
// section whose offer sends rids ("a=simulcast:send", "a=rid:... send") with the rid header
// extension takes every layer, in the offer's order, with the offer's extension id.
QString answeringLayers(const QString& answer, const QString& offer);
