#pragma once
// Query conditions over the properties of one entity, built from the query-property handles that
// each schema offers (`ProviderBox_::providerKey()`), and evaluated straight on the records.
#include "object_store/model.h"
#include "object_store/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace objectstore {

class Store;

class Condition {
public:
  enum class Kind { And, Equal, OneOf, Greater, Less, IsNull, NotNull };

  Condition operator&(const Condition& other) const;
  Condition operator&&(const Condition& other) const { return *this & other; }

  Kind kind() const { return kind_; }
  quint32 entityId() const { return entityId_; }
  bool matches(const RecordView& record) const;
  // Candidate ids from an index when the condition can use one; none when it needs a scan.
  std::optional<std::vector<Id>> candidates(Store& store) const;

  static Condition make(Kind kind, quint32 entityId, const ModelProperty* property);
  Condition& withText(QByteArray text);
  Condition& withTexts(std::vector<QByteArray> texts);
  Condition& withNumber(qint64 n);
  Condition& withNumbers(std::vector<qint64> n);

private:
  Kind kind_ = Kind::And;
  quint32 entityId_ = 0;
  const ModelProperty* property_ = nullptr;
  std::vector<Condition> children_;
  std::vector<QByteArray> texts_;
  std::vector<qint64> numbers_;
};

// A handle on a text property of entity T.
template <class T>
class QueryStringProperty {
public:
  QueryStringProperty(const ModelEntity& entity, const ModelProperty& property)
      : entityId_(entity.id.id), property_(&property) {}
  // Case-sensitive equality.
  Condition equals(const QString& value) const {
    return Condition::make(Condition::Kind::Equal, entityId_, property_).withText(value.toUtf8());
  }
  Condition oneOf(const QStringList& values) const {
    std::vector<QByteArray> texts;
    for (const auto& v : values) texts.push_back(v.toUtf8());
    return Condition::make(Condition::Kind::OneOf, entityId_, property_)
        .withTexts(std::move(texts));
  }
  Condition isNull() const {
    return Condition::make(Condition::Kind::IsNull, entityId_, property_);
  }
  Condition notNull() const {
    return Condition::make(Condition::Kind::NotNull, entityId_, property_);
  }
  const ModelProperty& property() const { return *property_; }

private:
  quint32 entityId_;
  const ModelProperty* property_;
};

// A handle on an integer property (Long, Date or Relation) of entity T.
template <class T>
class QueryIntegerProperty {
public:
  QueryIntegerProperty(const ModelEntity& entity, const ModelProperty& property)
      : entityId_(entity.id.id), property_(&property) {}
  Condition equals(qint64 value) const {
    return Condition::make(Condition::Kind::Equal, entityId_, property_).withNumber(value);
  }
  Condition oneOf(const QList<qint64>& values) const {
    return Condition::make(Condition::Kind::OneOf, entityId_, property_)
        .withNumbers({values.begin(), values.end()});
  }
  Condition greaterThan(qint64 value) const {
    return Condition::make(Condition::Kind::Greater, entityId_, property_).withNumber(value);
  }
  Condition lessThan(qint64 value) const {
    return Condition::make(Condition::Kind::Less, entityId_, property_).withNumber(value);
  }
  Condition isNull() const {
    return Condition::make(Condition::Kind::IsNull, entityId_, property_);
  }
  Condition notNull() const {
    return Condition::make(Condition::Kind::NotNull, entityId_, property_);
  }
  const ModelProperty& property() const { return *property_; }

private:
  quint32 entityId_;
  const ModelProperty* property_;
};

}  // namespace objectstore
