/*
 * Lays out the rows in which agents, models, providers and threads are kept. Each struct names its
 * fields twice, as members and in its TARVO_BOX table, so a new stored field has to be added in
 * both places. Providers point to many models, and a list row points to one thread. Some numbers
 * of the tables stand again in store_schema.cpp, namely those of ThreadsListBox, of its index and
 * of the models relation, and the two places have to agree.
 */
#pragma once
// The entity classes of the agents store ("obx-squad"), each with its table of properties and
// relations, and the store's functions and query handles (see object_store/schema.h).
#include "object_store/object_store.h"

#include <qcoro/qcorotask.h>

namespace agents_store {

struct AgentBox {
  // The row's own key in this store; agentId is a separate text property, so the two are not
  // interchangeable.
  std::optional<qint64> dbId;
  std::optional<QString> agentId;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> systemPrompt;
  std::optional<QString> avatarUrl;
  std::optional<QString> model;
  std::optional<QString> application;
  std::optional<qint64> skillCount;
  std::optional<bool> voiceEnabled;
  std::optional<QString> kind;

  TARVO_BOX(AgentBox, 1, 8564712803702755664,
            (dbId, 1, 7015669472988111091, objectstore::selfAssignedId),
            (agentId, 2, 6438245684656149243), (title, 3, 8713049107395651323),
            (description, 4, 5124457048982797346), (systemPrompt, 5, 8091734306688974492),
            (avatarUrl, 6, 6089485046021913580), (model, 7, 6659090543560894601),
            (application, 8, 5203991928896319614), (skillCount, 9, 7135891970985465127),
            (voiceEnabled, 10, 7205125631550619552), (kind, 11, 6447887833888054404))
  bool operator==(const AgentBox&) const = default;
};

struct AiModelBox {
  std::optional<qint64> dbId;
  std::optional<QString> modelId;
  std::optional<QString> label;

  TARVO_BOX(AiModelBox, 2, 8109436137687765886,
            (dbId, 1, 4894277824291814849, objectstore::selfAssignedId),
            (modelId, 2, 8756038727306955966), (label, 3, 6888302555623808287))
  bool operator==(const AiModelBox&) const = default;
};

struct ProviderBox {
  std::optional<qint64> dbId;
  std::optional<QString> providerKey;
  std::optional<QString> label;
  bool defaultValue = false;
  // A relation and not a plain property: its number 1 in the table below does not clash with the 1
  // of dbId, because relations are counted on their own.
  objectstore::ToMany<AiModelBox> models;
  TARVO_BOX(ProviderBox, 3, 9159768145006919269,
            (dbId, 1, 6479664214465461901, objectstore::selfAssignedId),
            (providerKey, 2, 5652357851195159757), (label, 3, 8643682425793351171),
            (defaultValue, 4, 8385202199113942106), (models, 1, 2315519808686157812))
};

struct ThreadBox {
  std::optional<qint64> dbId;
  std::optional<QString> threadId;
  std::optional<QString> agentId;
  std::optional<QString> agentName;
  std::optional<QString> title;
  std::optional<QString> lastActivity;
  qint64 messages = 0;

  TARVO_BOX(ThreadBox, 4, 6766067927226621581,
            (dbId, 1, 5640407603937848618, objectstore::selfAssignedId),
            (threadId, 2, 5982708444499923352), (agentId, 3, 5200713059141460395),
            (agentName, 4, 5543208177512940159), (title, 5, 8328140867569455161),
            (lastActivity, 6, 6336163965597988216), (messages, 7, 5530864245017415658))
  bool operator==(const ThreadBox&) const = default;
};

struct ThreadsListBox {
  // Unlike the optional dbId of the other boxes, this key is a plain number marked
  // storeAssignedId, so the store picks it and not the caller.
  qint64 generatedId = 0;
  qint64 page = 0;
  qint64 order = 0;
  // Carries an index besides its property number: property 4 of this box, index 1 of the store.
  objectstore::ToOne<ThreadBox> thread;
  TARVO_BOX(ThreadsListBox, 5, 8966872241110830387,
            (generatedId, 1, 8133862889105202319, objectstore::storeAssignedId),
            (page, 2, 8619779831203679746), (order, 3, 8422111839831563130),
            (thread, 4, 5008657669687718018, objectstore::index(1, 8857531522648805459ULL)))
};

TARVO_STORE_MODULE("obx-squad")

TARVO_BOX_QUERIES(ProviderBox, providerKey)

}  // namespace agents_store
