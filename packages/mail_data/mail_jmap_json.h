#pragma once
// The JMAP requests the mail repository sends and the replies it reads, as JSON: method calls and
// result references, the properties of listed and whole messages, and readers that take a missing
// or mistyped member as empty instead of throwing.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "mail_data/jmap_client.h"
#include "mail_data/mail_content.h"

namespace mail_jmap {

// The member `key` of an object; null for a missing member or a value that is no object.
const Json& at(const Json& object, const char* key);
// The reply to the call with id `id`; null when there is none.
const Json& reply(const JmapResponses& responses, const char* id);
// The objects of a reply's list (or of any array), other entries skipped.
QList<Json> objectsIn(const Json& array);
// A string's text; empty for anything else.
QString text(const Json& value);
// A count, lenient about its form; 0 for anything that is no number.
qint64 count(const Json& value);
// A result reference to the call `resultOf`'s `name` reply at `path`.
Json ref(const char* resultOf, const char* name, const char* path);
// One method call of a request: [method, arguments, id].
Json call(const char* method, Json arguments, const char* id);
// "textBody" tells a message whose text is HTML only, whose preview is then read from its body.
Json listProperties();
Json bodyProperties();
// "Email/get" (call id "g") of whole messages: the list properties, the bodies and their values.
// The server's default body-part properties carry what the builder reads.
Json wholeEmailGet(const std::string& account, const char* idsKey, Json ids);
// The filter of a folder ("starred": the flagged messages anywhere).
Json inFolder(const QString& folderId);
// "Thread/get" (call id "t") of the threads of the "g" call's messages.
Json threadSizesCall(const QString& account);
// The number of messages of each thread of a "Thread/get" reply, by thread id.
QHash<QString, qint64> sizesOf(const Json& threadReply);
Json addressJson(const MailAddressEntity& a);
// A scheduled message's send time, local; invalid when it has none.
QDateTime parseSendAt(const Json& value);

}  // namespace mail_jmap
