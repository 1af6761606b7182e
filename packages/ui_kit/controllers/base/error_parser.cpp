#include "ui_kit/controllers/base/error_parser.h"

#include "common/logger.h"
#include "localization/translations.h"

namespace {

// Where in the body the message was found, for the log line only: the keys, in the order they
// were read, each once. Their values are what the service wrote and stay out of the log.
class Parts {
public:
  void add(const QString& key, const QString&) {
    if (!keys_.contains(key)) keys_ << key;
  }
  QString text() const { return '{' + keys_.join(QStringLiteral(", ")) + '}'; }

private:
  QStringList keys_;
};

void appendItems(QString& message, const Json& list) {
  for (const Json& item : list) message += ' ' + jsonDisplayText(item);
}

// One level of a map body: texts replace the message, list items are appended; "code" is an
// identifier for programs, not a text for the member.
void visitMap(const Json& map, QString& message, Parts& parts, bool nested) {
  for (const auto& [key, value] : map.items()) {
    if (key == "code") continue;
    const QString k = fromStd(key);
    if (value.is_string()) {
      message = fromStd(value.get<std::string>());
      parts.add(k, message);
    } else if (value.is_array()) {
      appendItems(message, value);
      parts.add(k, message);
    } else if (value.is_object() && !nested) {
      visitMap(value, message, parts, true);
    }
  }
}

}  // namespace

QString jsonDisplayText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return fromStd(value.get<std::string>());
    case Json::value_t::null:
      return QStringLiteral("null");
    case Json::value_t::boolean:
      return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_float: {
      const double d = value.get<double>();
      if (d == std::floor(d) && std::abs(d) < 1e15)
        return QString::number(qint64(d)) + QStringLiteral(".0");
      return QString::number(d, 'g', 17);
    }
    case Json::value_t::array: {
      QStringList items;
      for (const Json& item : value) items << jsonDisplayText(item);
      return '[' + items.join(QStringLiteral(", ")) + ']';
    }
    case Json::value_t::object: {
      QStringList items;
      for (const auto& [k, v] : value.items())
        items << fromStd(k) + QStringLiteral(": ") + jsonDisplayText(v);
      return '{' + items.join(QStringLiteral(", ")) + '}';
    }
    default:
      return fromStd(value.dump());
  }
}

ErrorViewModel parseErrorMessage(const Failure& failure) {
  consoleLog(QStringLiteral("parseErrorMessage failure: ") + failureLogText(failure) + ' ');
  std::optional<QString> message;
  Parts parts;

  if (const auto* server = failure.as<ServerFailure>()) {
    const Json& body = server->errorObject;
    if (server->statusCode == 404) {
      message = tr(QStringLiteral("not_found"));
    } else if (server->statusCode == 500 || server->statusCode == 502 ||
               server->statusCode == 504) {
      message = tr(QStringLiteral("server_error"), {QString::number(server->statusCode)});
    } else if (body.is_object()) {
      message = QString();
      const auto detail = body.find("detail");
      if (detail != body.end() && detail->is_string()) {
        message = fromStd(detail->get<std::string>());
        parts.add(QStringLiteral("detail"), *message);
      } else {
        visitMap(body, *message, parts, false);
      }
    } else if (body.is_array()) {
      message = QString();
      int index = 0;
      for (const Json& item : body) {
        parts.add(QStringLiteral("err") + QString::number(index++), jsonDisplayText(item));
        *message += ' ' + jsonDisplayText(item);
      }
    } else {
      message = jsonDisplayText(body);
      parts.add(QStringLiteral("error"), *message);
    }
  } else if (const auto* other = failure.as<OtherFailure>();
             other && failure.isExactly<OtherFailure>()) {
    message = other->error;
    parts.add(QStringLiteral("error"), *message);
  }

  if (message == QLatin1String("null")) message.reset();
  consoleLog(QStringLiteral("error body ") + parts.text() +
             (message ? QStringLiteral(" gives a message") : QStringLiteral(" gives no message")));
  return ErrorViewModel{message};
}
