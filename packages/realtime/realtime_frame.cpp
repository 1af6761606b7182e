#include "realtime/realtime_frame.h"

#include "realtime/quick_json_reader.h"

namespace realtime_frame {

namespace {

// Parsing is done here rather than through parseJson so that this file (the fuzzed one) builds
// with a compiler that lacks std::expected. The quick reader takes what the channel usually
// carries; the rest, malformed text included, goes to Json::parse for its verdict and message.
std::optional<Json> parse(QByteArrayView text, QString* error, QuickJsonReader& reader) {
  if (auto quick = reader.read(std::string_view(text.data(), size_t(text.size())))) return quick;
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text it read; only the position is kept.
    if (error) *error = QStringLiteral("malformed JSON at byte %1").arg(e.byte);
    return std::nullopt;
  } catch (const Json::exception&) {
    // A number too large for a double is reported as out of range, not as a parse error.
    if (error) *error = QStringLiteral("malformed JSON: a number out of range");
    return std::nullopt;
  }
}

const char* replyTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::binary:
      return "binary";
    case Json::value_t::discarded:
      return "nothing";
    default:
      return "a number";
  }
}

}  // namespace

std::vector<Json> decodeFrame(const QByteArray& frame,
                              const std::function<void(const QString&)>& badLine) {
  std::vector<Json> replies;
  QuickJsonReader reader;
  qsizetype start = 0;
  while (start <= frame.size()) {
    qsizetype end = frame.indexOf('\n', start);
    if (end < 0) end = frame.size();
    const QByteArrayView line = QByteArrayView(frame).sliced(start, end - start).trimmed();
    if (!line.isEmpty()) {
      QString error;
      auto parsed = parse(line, &error, reader);
      if (!parsed) {
        if (badLine) badLine(error);
      } else if (parsed->is_object()) {
        replies.push_back(std::move(*parsed));
      } else if (badLine) {
        badLine(QStringLiteral("a reply that is %1").arg(QLatin1String(replyTypeName(*parsed))));
      }
    }
    start = end + 1;
  }
  return replies;
}

std::optional<Json> decodePublicationData(const QByteArray& data, QString* error) {
  QuickJsonReader reader;
  auto parsed = parse(data, error, reader);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

}  // namespace realtime_frame
