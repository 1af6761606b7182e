#include "ui_kit/view/view_models/message_push_data.h"

namespace {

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
  // Texts as they are, numbers and booleans as written, "" when missing or null.
  const JsonFields fields(data);
  MessagePushData out;
  out.conversationId = fields.textForm("conversation_id");
  if (out.conversationId.isEmpty()) return std::nullopt;

  const auto seq = data.find("seq");
  if (seq != data.end() && seq->is_number()) {
    // A number beyond the integer range (or not finite) names no message.
    out.seq = fields.lenientInteger("seq");
  } else {
    bool ok = false;
    const qint64 v = fields.textForm("seq").toLongLong(&ok);
    if (ok) out.seq = v;
  }
  const auto domain = data.find("domain");
  if (domain != data.end()) out.domain = fields.textForm("domain");
  return out;
}
