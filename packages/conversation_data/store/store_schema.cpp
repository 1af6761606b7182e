#include "conversation_data/store/store_schema.h"

#include "common/deployment_settings.h"

using namespace objectstore;

namespace conversation_store {

namespace {

struct Definitions {
  EntityDef<ConversationBox> conversationBox{
      "ConversationBox", {1, 5154315650483733614ULL}, {6, 8269589062126399790ULL}};
  EntityDef<MessageBox> messageBox{
      "MessageBox", {2, 8054526684567401800ULL}, {5, 5041530827373281673ULL}};
  EntityDef<ConversationDetailBox> conversationDetailBox{
      "ConversationDetailBox", {3, 7855357253669198134ULL}, {4, 7773627212415921291ULL}};
  std::vector<ModelEntity> list;

  Definitions() {
    conversationBox
        .id({1, 6654346425564419514ULL}, "dbId", &ConversationBox::dbId, PropertyFlags::Id, false)
        .property({2, 8883454786118683163ULL}, "scope", &ConversationBox::scope,
                  PropertyFlags::IndexHash, {1, 4973760696930816824ULL})
        .property({3, 8339096714175537353ULL}, "listKey", &ConversationBox::listKey,
                  PropertyFlags::IndexHash, {2, 6355307140007268520ULL})
        .property({4, 5220906991701725349ULL}, "position", &ConversationBox::position)
        .property({5, 4630150604566380763ULL}, "conversationId", &ConversationBox::conversationId,
                  PropertyFlags::IndexHash, {3, 4635510375755411688ULL})
        .property({6, 8269589062126399790ULL}, "json", &ConversationBox::json);
    messageBox.id({1, 5362145170180578282ULL}, "dbId", &MessageBox::dbId, PropertyFlags::Id, false)
        .property({2, 4666265397252571591ULL}, "scope", &MessageBox::scope,
                  PropertyFlags::IndexHash, {4, 6183113004908024788ULL})
        .property({3, 6396549700359270725ULL}, "conversationId", &MessageBox::conversationId,
                  PropertyFlags::IndexHash, {5, 5934936429962625165ULL})
        .property({4, 6297136468892378244ULL}, "position", &MessageBox::position)
        .property({5, 5041530827373281673ULL}, "json", &MessageBox::json);
    conversationDetailBox
        .id({1, 7559993506172746158ULL}, "dbId", &ConversationDetailBox::dbId, PropertyFlags::Id,
            false)
        .property({2, 6314399978273312113ULL}, "scope", &ConversationDetailBox::scope,
                  PropertyFlags::IndexHash, {6, 5095879717292088777ULL})
        .property({3, 5903860726530278727ULL}, "conversationId",
                  &ConversationDetailBox::conversationId, PropertyFlags::IndexHash,
                  {7, 7201704972839888366ULL})
        .property({4, 7773627212415921291ULL}, "json", &ConversationDetailBox::json);
    list = {conversationBox.model(), messageBox.model(), conversationDetailBox.model()};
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
  model.info = {&d.list, {3, 7855357253669198134ULL}, {7, 7201704972839888366ULL}, {0, 0ULL}};
  model.add(d.conversationBox.binding(&d.list[0]));
  model.add(d.messageBox.binding(&d.list[1]));
  model.add(d.conversationDetailBox.binding(&d.list[2]));
  return model;
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory) {
  return openStore(std::move(directory), DeploymentSettings::current().applicationGroup);
}

QCoro::Task<std::shared_ptr<Store>> openStore(QString directory, QString applicationGroup) {
  return openStoreOnWorker(&getObjectBoxModel, std::move(directory), std::move(applicationGroup));
}

const QueryStringProperty<ConversationBox>& ConversationBox_::scope() {
  static const QueryStringProperty<ConversationBox> handle(_entities()[0],
                                                           _entities()[0].properties[1]);
  return handle;
}

const QueryStringProperty<ConversationBox>& ConversationBox_::listKey() {
  static const QueryStringProperty<ConversationBox> handle(_entities()[0],
                                                           _entities()[0].properties[2]);
  return handle;
}

const QueryStringProperty<ConversationBox>& ConversationBox_::conversationId() {
  static const QueryStringProperty<ConversationBox> handle(_entities()[0],
                                                           _entities()[0].properties[4]);
  return handle;
}

const QueryIntegerProperty<ConversationBox>& ConversationBox_::position() {
  static const QueryIntegerProperty<ConversationBox> handle(_entities()[0],
                                                            _entities()[0].properties[3]);
  return handle;
}

const QueryStringProperty<MessageBox>& MessageBox_::scope() {
  static const QueryStringProperty<MessageBox> handle(_entities()[1], _entities()[1].properties[1]);
  return handle;
}

const QueryStringProperty<MessageBox>& MessageBox_::conversationId() {
  static const QueryStringProperty<MessageBox> handle(_entities()[1], _entities()[1].properties[2]);
  return handle;
}

const QueryIntegerProperty<MessageBox>& MessageBox_::position() {
  static const QueryIntegerProperty<MessageBox> handle(_entities()[1],
                                                       _entities()[1].properties[3]);
  return handle;
}

const QueryStringProperty<ConversationDetailBox>& ConversationDetailBox_::scope() {
  static const QueryStringProperty<ConversationDetailBox> handle(_entities()[2],
                                                                 _entities()[2].properties[1]);
  return handle;
}

const QueryStringProperty<ConversationDetailBox>& ConversationDetailBox_::conversationId() {
  static const QueryStringProperty<ConversationDetailBox> handle(_entities()[2],
                                                                 _entities()[2].properties[2]);
  return handle;
}

}  // namespace conversation_store
