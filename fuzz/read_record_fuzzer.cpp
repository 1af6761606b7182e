// libFuzzer target: readRecord of an entity with every property type and both relation kinds,
// given arbitrary bytes, must either build an object or fail with RecordError, never read out of
// bounds. Fuzzed by scripts/fuzz-object-store; the test build replays its seeds.
#include "object_store/object_store.h"

#include <cstdint>
#include <vector>

using namespace objectstore;

namespace {

struct Target {
  qint64 id = 0;
};

struct Sample {
  std::optional<qint64> id;
  QString text;
  std::optional<QString> optionalText;
  qint64 number = 0;
  std::optional<qint64> optionalNumber;
  bool flag = false;
  std::optional<bool> optionalFlag;
  QDateTime date;
  std::optional<QDateTime> optionalDate;
  QList<qint64> numbers;
  std::optional<QList<qint64>> optionalNumbers;
  ToOne<Target> target;
  ToMany<Target> targets;
};

struct Bindings {
  EntityDef<Sample> sample{"Sample", {1, 11}, {13, 113}};
  EntityDef<Target> target{"Target", {2, 12}, {1, 121}};
  std::vector<ModelEntity> list;
  std::vector<EntityBinding<Sample>> samples;
  std::vector<EntityBinding<Target>> targets;
  Bindings() {
    // Slots out of order and with gaps, as retired property ids leave them.
    sample
        .id({3, 103}, "id", &Sample::id, PropertyFlags::Id | PropertyFlags::IdSelfAssignable, true)
        .property({1, 101}, "text", &Sample::text)
        .property({2, 102}, "optionalText", &Sample::optionalText)
        .property({4, 104}, "number", &Sample::number)
        .property({5, 105}, "optionalNumber", &Sample::optionalNumber)
        .property({6, 106}, "flag", &Sample::flag)
        .property({7, 107}, "optionalFlag", &Sample::optionalFlag)
        .property({8, 108}, "date", &Sample::date)
        .property({9, 109}, "optionalDate", &Sample::optionalDate)
        .property({10, 110}, "numbers", &Sample::numbers)
        .property({12, 112}, "optionalNumbers", &Sample::optionalNumbers)
        .toOne({13, 113}, "targetId", &Sample::target, "Target", "target",
               PropertyFlags::Indexed | PropertyFlags::IndexPartialSkipZero, {1, 201})
        .toMany({1, 301}, "targets", &Sample::targets, {2, 12});
    target.id({1, 121}, "id", &Target::id, PropertyFlags::Id, false);
    list = {sample.model(), target.model()};
    samples.push_back(sample.binding(&list[0]));
    targets.push_back(target.binding(&list[1]));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Bindings bindings;
  // Records reach the reader at any alignment that the database hands out.
  std::vector<quint8> bytes(data, data + size);
  const std::span<const quint8> record(bytes.data(), bytes.size());
  try {
    Sample s = bindings.samples[0].readRecord(nullptr, record);
    (void)s.text.size();
    (void)s.numbers.size();
    (void)s.target.targetId();
  } catch (const RecordError&) {
  }
  try {
    (void)bindings.targets[0].readRecord(nullptr, record);
  } catch (const RecordError&) {
  }
  return 0;
}
