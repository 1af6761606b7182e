#pragma once
// Changes the media servers and far ends of tests make to session descriptions.
#include <QString>

// A description whose Opus, in every section that has it, asks to be sent discontinuously
// ("usedtx=1"), as the media-room service answers a publisher for each microphone that keeps DTX
// on.
QString withOpusDtx(const QString& sdp);
