#include "common/wire.h"

namespace wire {

std::optional<Photo> readPhoto(JsonFields& f, const char* key, const PhotoForms& forms) {
  const Json& value = f.value(key);
  Photo photo;
  if (value.is_null()) return std::nullopt;
  if (value.is_string() && forms.text) {
    photo.address = fromStd(value.get<std::string>());
  } else if ((value.is_number_integer() || value.is_number_unsigned()) && forms.identifier) {
    photo.id = f.optInteger(key);
  } else if (value.is_object() && forms.strict) {
    JsonFields object(value, f.context() + '.' + QLatin1String(key), JsonFields::OnError::Throw);
    if (forms.identifier) {
      photo.id = object.truncatedInteger("id");
      photo.address = object.string(forms.addressKey);
    } else {
      photo.address = object.optString(forms.addressKey);
    }
  } else if (value.is_object()) {
    photo.address = JsonFields(value).lenientString(forms.addressKey);
    if (forms.identifier) photo.id = lenientInteger(value.value("id", Json()));
  } else {
    if (forms.strict) f.refuse(key, jsonTypeName(value) + QStringLiteral(", not a photo"));
    return std::nullopt;
  }
  if (!forms.strict && photo.address && photo.address->isEmpty()) photo.address.reset();
  if (!photo.id && !photo.address) return std::nullopt;
  return photo;
}

}  // namespace wire

namespace wire::detail {

void wrongEntry(const char* map, const std::string& key, const Json& value, const char* wanted) {
  throw JsonTypeError(
      QStringLiteral("%1.%2: %3, not %4")
          .arg(QLatin1String(map), fromStd(key), jsonTypeName(value), QLatin1String(wanted))
          .toStdString());
}

}  // namespace wire::detail
