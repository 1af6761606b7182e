#pragma once
// The pure decoding steps of the realtime channel, free of any connection state: splitting a
// WebSocket frame into protocol replies, and a publication's data into an event.
#include "common/json.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace realtime_frame {

// One frame holds one JSON reply per line. Lines that are not JSON objects are reported through
// `badLine` with a message that never quotes the line, and skipped.
std::vector<Json> decodeFrame(const QByteArray& frame,
                              const std::function<void(const QString&)>& badLine = {});

// A publication's data bytes: UTF-8 JSON text. A JSON object is the result; any other JSON value
// gives nothing silently; bytes that are not UTF-8 JSON give nothing and `error` names where
// they broke (never what they hold).
std::optional<Json> decodePublicationData(const QByteArray& data, QString* error = nullptr);

}  // namespace realtime_frame
