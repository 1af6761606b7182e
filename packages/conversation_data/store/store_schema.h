/*
 * Defines the rows the chat cache keeps for conversation lists, message pages and conversation
 * details. A row pairs the columns that queries filter or sort on with a JSON text holding the
 * cached object, so a change in the object's fields needs no new column. Queries combine scope
 * with a list key or conversation id to stay within one member's rows.
 */
#pragma once
// The entity classes of the chat cache store ("obx-conversation"), each with its table of
// properties and relations, and the store's functions and query handles (see
// object_store/schema.h).
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace conversation_store {

struct ConversationBox {
  // Zero until the row is first put; the store then writes the assigned id back into the object.
  qint64 dbId = 0;
  QString scope;
  // Names the list this row belongs to. A conversation standing in two lists has two rows, each
  // with its own position.
  QString listKey;
  qint64 position = 0;
  QString conversationId;
  QString json;

  bool operator==(const ConversationBox&) const = default;
  TARVO_BOX(ConversationBox, 1, 5154315650483733614,
            (dbId, 1, 6654346425564419514, objectstore::storeAssignedId),
            (scope, 2, 8883454786118683163, objectstore::index(1, 4973760696930816824ULL)),
            (listKey, 3, 8339096714175537353, objectstore::index(2, 6355307140007268520ULL)),
            (position, 4, 5220906991701725349),
            (conversationId, 5, 4630150604566380763, objectstore::index(3, 4635510375755411688ULL)),
            (json, 6, 8269589062126399790))
};

struct MessageBox {
  qint64 dbId = 0;
  QString scope;
  QString conversationId;
  qint64 position = 0;
  QString json;

  bool operator==(const MessageBox&) const = default;
  // Index ids run on across the boxes: 1 to 3 above, 4 and 5 here, 6 and 7 below.
  TARVO_BOX(MessageBox, 2, 8054526684567401800,
            (dbId, 1, 5362145170180578282, objectstore::storeAssignedId),
            (scope, 2, 4666265397252571591, objectstore::index(4, 6183113004908024788ULL)),
            (conversationId, 3, 6396549700359270725, objectstore::index(5, 5934936429962625165ULL)),
            (position, 4, 6297136468892378244), (json, 5, 5041530827373281673))
};

struct ConversationDetailBox {
  qint64 dbId = 0;
  QString scope;
  QString conversationId;
  QString json;

  bool operator==(const ConversationDetailBox&) const = default;
  // This entity's id and uid, and those of index 7, are repeated in TARVO_STORE_SCHEMA and must
  // match there.
  TARVO_BOX(ConversationDetailBox, 3, 7855357253669198134,
            (dbId, 1, 7559993506172746158, objectstore::storeAssignedId),
            (scope, 2, 6314399978273312113, objectstore::index(6, 5095879717292088777ULL)),
            (conversationId, 3, 5903860726530278727, objectstore::index(7, 7201704972839888366ULL)),
            (json, 4, 7773627212415921291))
};

TARVO_STORE_MODULE("obx-conversation")

TARVO_BOX_QUERIES(ConversationBox, scope, listKey, conversationId, position)
TARVO_BOX_QUERIES(MessageBox, scope, conversationId, position)
TARVO_BOX_QUERIES(ConversationDetailBox, scope, conversationId)

}  // namespace conversation_store
