#include "ui_kit/view/view_models/message_push_data.h"

#include <cmath>
#include <limits>

namespace {

// The text a value reads as: texts as they are, numbers and booleans as written, "" when missing.
QString textOf(const Json& value) {
  if (value.is_string()) return fromStd(value.get<std::string>());
  if (value.is_null()) return QString();
  return fromStd(value.dump());
}

std::optional<Json> decode(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace

QString MessagePushData::toString() const {
  return QStringLiteral("MessagePushData(%1, %2)")
      .arg(conversationId, seq ? QString::number(*seq) : QStringLiteral("null"));
}

std::optional<MessagePushData> MessagePushData::fromPush(const Json& raw) {
  Json data = raw;
  if (raw.is_string()) {
    auto decoded = decode(raw.get<std::string>());
    if (!decoded) return std::nullopt;
    data = std::move(*decoded);
  }
  if (!data.is_object()) return std::nullopt;
  const auto conversation = data.find("conversation_id");
  if (conversation == data.end()) return std::nullopt;
  MessagePushData out;
  out.conversationId = textOf(*conversation);
  if (out.conversationId.isEmpty()) return std::nullopt;

  const auto seq = data.find("seq");
  if (seq != data.end() && seq->is_number()) {
    const double v = seq->get<double>();
    // A number beyond the integer range (or not finite) names no message.
    if (std::isfinite(v) && std::abs(v) < 9.2e18) out.seq = seq->is_number_integer() ? seq->get<qint64>() : static_cast<qint64>(std::trunc(v));
  } else {
    bool ok = false;
    const qint64 v = (seq == data.end() ? QString() : textOf(*seq)).toLongLong(&ok);
    if (ok) out.seq = v;
  }
  const auto domain = data.find("domain");
  if (domain != data.end()) out.domain = textOf(*domain);
  return out;
}
