// The rows model tells a view the smallest change, so that a view keeps its items when a page of
// rows is added; and a view over it shows exactly the rows it holds.
#include "ui_kit/util/variant_rows_model.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

namespace {

QVariantList rowsOf(std::initializer_list<const char*> ids) {
  QVariantList rows;
  int i = 0;
  for (const char* id : ids) rows << QVariantMap{{"id", id}, {"isLast", ++i == int(ids.size())}};
  return rows;
}

// The Repeater's items hang under the column as visual children.
QQuickItem* itemNamed(QObject* column, const QString& name) {
  for (QQuickItem* item : qobject_cast<QQuickItem*>(column)->childItems())
    if (item->objectName() == name) return item;
  return nullptr;
}

QString spyText(const QSignalSpy& spy, int at) {
  const auto& args = spy.at(at);
  return QStringLiteral("%1-%2").arg(args.at(1).toInt()).arg(args.at(2).toInt());
}

TEST(VariantRowsModel, APageAddedIsInsertedAndOnlyTheOldLastRowIsUpdated) {
  VariantRowsModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

  model.setRows(rowsOf({"a", "b"}));
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(spyText(inserted, 0), "0-1");

  model.setRows(rowsOf({"a", "b", "c", "d"}));
  ASSERT_EQ(inserted.size(), 2);
  EXPECT_EQ(spyText(inserted, 1), "2-3");
  ASSERT_EQ(changed.size(), 1);  // "b" is no longer the last row
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);

  model.setRows(rowsOf({"a", "b", "c", "d"}));  // the same rows: nothing to tell
  EXPECT_EQ(inserted.size() + changed.size() + reset.size(), 3);

  model.setRows(rowsOf({"x", "b", "c", "y"}));  // other rows, as many: updated in place
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 0);
  EXPECT_EQ(changed.at(1).at(1).toModelIndex().row(), 3);
  EXPECT_EQ(reset.size(), 0);

  model.setRows(rowsOf({"x"}));  // fewer rows: a fresh list
  EXPECT_EQ(reset.size(), 1);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.rows(), rowsOf({"x"}));
}

// Rows by key from words like "a=1 b=2": "id" names the row, "v" is its content.
QVariantList keyedRows(const QString& words) {
  QVariantList rows;
  for (const QString& word : words.split(' ', Qt::SkipEmptyParts)) {
    const QStringList idAndValue = word.split('=');
    rows << QVariantMap{{"id", idAndValue.at(0)}, {"v", idAndValue.value(1)}};
  }
  return rows;
}

// What a view hears from the model, one word per signal.
QStringList changesTold(VariantRowsModel& model, const QVariantList& rows) {
  QStringList told;
  QObject context;
  QObject::connect(
      &model, &QAbstractItemModel::rowsRemoved, &context,
      [&](const QModelIndex&, int first) { told << QStringLiteral("-%1").arg(first); });
  QObject::connect(
      &model, &QAbstractItemModel::rowsInserted, &context,
      [&](const QModelIndex&, int first) { told << QStringLiteral("+%1").arg(first); });
  QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context,
                   [&](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                     told << QStringLiteral("%1>%2").arg(from).arg(to);
                   });
  QObject::connect(
      &model, &QAbstractItemModel::dataChanged, &context,
      [&](const QModelIndex& first) { told << QStringLiteral("~%1").arg(first.row()); });
  QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [&] { told << "reset"; });
  model.setRowsByKey(rows, QStringLiteral("id"));
  return told;
}

TEST(VariantRowsModel, RowsSetByKeyTellEachRowThatLeftCameMovedOrChanged) {
  struct Case {
    const char* before;
    const char* after;
    QStringList told;
  };
  const Case cases[] = {
      {"", "a b", {"+0", "+1"}},
      {"a b c", "a c", {"-1"}},
      {"a b c", "", {"-0", "-0", "-0"}},
      {"a c", "a b c", {"+1"}},
      {"a b c", "c a b", {"2>0"}},  // a view moves the row, it does not remove and add it
      {"a=1 b=1", "a=1 b=2", {"~1"}},
      {"a b", "a b", {}},
      {"a b c", "x c a", {"-1", "+0", "2>1"}},
      {"a a b", "a b", {"-1"}},  // a key twice: one row per occurrence
      {"a", "a a", {"+1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    VariantRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRowsByKey(keyedRows(c.before), QStringLiteral("id"));
    QSignalSpy counted(&model, &VariantRowsModel::countChanged);
    const QStringList told = changesTold(model, keyedRows(c.after));
    EXPECT_EQ(told.join(' ').toStdString(), c.told.join(' ').toStdString());
    EXPECT_EQ(model.rows(), keyedRows(c.after));
    EXPECT_EQ(counted.size(), keyedRows(c.before).size() == keyedRows(c.after).size() ? 0 : 1);
  }
}

TEST(VariantRowsModel, ARepeaterKeepsItsItemsWhenAPageArrives) {
  QQmlEngine engine;
  VariantRowsModel model;
  model.setRows(rowsOf({"a", "b"}));
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQuick
    Column {
      property alias model: repeater.model
      Repeater { id: repeater; Item { required property var row; objectName: row.id; property bool last: row.isLast } }
    })",
                    QUrl());
  std::unique_ptr<QObject> column(component.createWithInitialProperties(
      {{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}}));
  ASSERT_TRUE(column) << component.errorString().toStdString();
  QObject* b = itemNamed(column.get(), QStringLiteral("b"));
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->property("last").toBool());

  model.setRows(rowsOf({"a", "b", "c"}));
  EXPECT_EQ(itemNamed(column.get(), QStringLiteral("b")), b);  // the same item, updated
  EXPECT_FALSE(b->property("last").toBool());
  QObject* c = itemNamed(column.get(), QStringLiteral("c"));
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->property("last").toBool());
}

// A view handed its rows as a whole list wraps them in the model by key: each new list keeps the
// items of the rows that stay, also when a row moves, and the key may come after the rows.
TEST(VariantRowsModel, AViewsOwnModelKeepsTheItemsOfTheRowsThatStay) {
  QQmlEngine engine;
  setUpKitEngine(engine);
  QQmlComponent component(&engine);
  component.setData(R"(
    import QtQuick
    import Tarvo.UiKit
    Column {
      id: column
      property var rows: []
      property string key: ""
      Repeater {
        model: VariantRowsModel { rows: column.rows; key: column.key }
        Item { required property var row; objectName: row.id; property bool last: row.isLast }
      }
    })",
                    QUrl());
  std::unique_ptr<QObject> column(
      component.createWithInitialProperties({{QStringLiteral("rows"), rowsOf({"a", "b"})},
                                             {QStringLiteral("key"), QStringLiteral("id")}}));
  ASSERT_TRUE(column) << component.errorString().toStdString();
  const QPointer<QObject> a = itemNamed(column.get(), QStringLiteral("a"));
  const QPointer<QObject> b = itemNamed(column.get(), QStringLiteral("b"));
  ASSERT_TRUE(a && b);
  column->setProperty("rows", rowsOf({"b", "c", "a"}));
  EXPECT_EQ(itemNamed(column.get(), QStringLiteral("a")), a.data());
  EXPECT_EQ(itemNamed(column.get(), QStringLiteral("b")), b.data());
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->property("last").toBool());
  EXPECT_TRUE(itemNamed(column.get(), QStringLiteral("c")));
}

}  // namespace
