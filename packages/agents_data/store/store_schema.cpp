#include "agents_data/store/store_schema.h"

#include "common/deployment_settings.h"

using namespace objectstore;

namespace agents_store {

namespace {

struct Definitions {
  EntityDef<AgentBox> agentBox{
      "AgentBox", {1, 8564712803702755664ULL}, {11, 6447887833888054404ULL}};
  EntityDef<AiModelBox> aiModelBox{
      "AiModelBox", {2, 8109436137687765886ULL}, {3, 6888302555623808287ULL}};
  EntityDef<ProviderBox> providerBox{
      "ProviderBox", {3, 9159768145006919269ULL}, {4, 8385202199113942106ULL}};
  EntityDef<ThreadBox> threadBox{
      "ThreadBox", {4, 6766067927226621581ULL}, {7, 5530864245017415658ULL}};
  EntityDef<ThreadsListBox> threadsListBox{
      "ThreadsListBox", {5, 8966872241110830387ULL}, {4, 5008657669687718018ULL}};
  std::vector<ModelEntity> list;

  Definitions() {
    agentBox
        .id({1, 7015669472988111091ULL}, "dbId", &AgentBox::dbId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 6438245684656149243ULL}, "agentId", &AgentBox::agentId)
        .property({3, 8713049107395651323ULL}, "title", &AgentBox::title)
        .property({4, 5124457048982797346ULL}, "description", &AgentBox::description)
        .property({5, 8091734306688974492ULL}, "systemPrompt", &AgentBox::systemPrompt)
        .property({6, 6089485046021913580ULL}, "avatarUrl", &AgentBox::avatarUrl)
        .property({7, 6659090543560894601ULL}, "model", &AgentBox::model)
        .property({8, 5203991928896319614ULL}, "application", &AgentBox::application)
        .property({9, 7135891970985465127ULL}, "skillCount", &AgentBox::skillCount)
        .property({10, 7205125631550619552ULL}, "voiceEnabled", &AgentBox::voiceEnabled)
        .property({11, 6447887833888054404ULL}, "kind", &AgentBox::kind);
    aiModelBox
        .id({1, 4894277824291814849ULL}, "dbId", &AiModelBox::dbId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 8756038727306955966ULL}, "modelId", &AiModelBox::modelId)
        .property({3, 6888302555623808287ULL}, "label", &AiModelBox::label);
    providerBox
        .id({1, 6479664214465461901ULL}, "dbId", &ProviderBox::dbId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 5652357851195159757ULL}, "providerKey", &ProviderBox::providerKey)
        .property({3, 8643682425793351171ULL}, "label", &ProviderBox::label)
        .property({4, 8385202199113942106ULL}, "defaultValue", &ProviderBox::defaultValue)
        .toMany({1, 2315519808686157812ULL}, "models", &ProviderBox::models,
                {2, 8109436137687765886ULL});
    threadBox
        .id({1, 5640407603937848618ULL}, "dbId", &ThreadBox::dbId,
            PropertyFlags::Id | PropertyFlags::IdSelfAssignable, false)
        .property({2, 5982708444499923352ULL}, "threadId", &ThreadBox::threadId)
        .property({3, 5200713059141460395ULL}, "agentId", &ThreadBox::agentId)
        .property({4, 5543208177512940159ULL}, "agentName", &ThreadBox::agentName)
        .property({5, 8328140867569455161ULL}, "title", &ThreadBox::title)
        .property({6, 6336163965597988216ULL}, "lastActivity", &ThreadBox::lastActivity)
        .property({7, 5530864245017415658ULL}, "messages", &ThreadBox::messages);
    threadsListBox
        .id({1, 8133862889105202319ULL}, "generatedId", &ThreadsListBox::generatedId,
            PropertyFlags::Id, false)
        .property({2, 8619779831203679746ULL}, "page", &ThreadsListBox::page)
        .property({3, 8422111839831563130ULL}, "order", &ThreadsListBox::order)
        .toOne({4, 5008657669687718018ULL}, "threadId", &ThreadsListBox::thread, "ThreadBox",
               "thread", PropertyFlags::Indexed | PropertyFlags::IndexPartialSkipZero,
               {1, 8857531522648805459ULL});
    list = {agentBox.model(), aiModelBox.model(), providerBox.model(), threadBox.model(),
            threadsListBox.model()};
  }
};

const Definitions& definitions() {
  static const Definitions d;
  return d;
}
}  // namespace

const std::vector<ModelEntity>& _entities() { return definitions().list; }

ModelDefinition getObjectBoxModel() {
  const auto& d = definitions();
  ModelDefinition model;
  model.info = {&d.list,
                {5, 8966872241110830387ULL},
                {1, 8857531522648805459ULL},
                {1, 2315519808686157812ULL}};
  model.add(d.agentBox.binding(&d.list[0]));
  model.add(d.aiModelBox.binding(&d.list[1]));
  model.add(d.providerBox.binding(&d.list[2]));
  model.add(d.threadBox.binding(&d.list[3]));
  model.add(d.threadsListBox.binding(&d.list[4]));
  return model;
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory) {
  return openStore(std::move(directory), DeploymentSettings::current().applicationGroup);
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory, QString applicationGroup) {
  return openStoreOnWorker(&getObjectBoxModel, std::move(directory), std::move(applicationGroup));
}

const QueryStringProperty<ProviderBox>& ProviderBox_::providerKey() {
  static const QueryStringProperty<ProviderBox> handle(_entities()[2],
                                                       _entities()[2].properties[1]);
  return handle;
}

}  // namespace agents_store
