// The page forms: each reads its keys by their rules, writes them back in its order with nulls,
// names itself in errors and in its text form, and takes the item rule it is given.
#include "common/wire_page.h"

#include <gtest/gtest.h>
#include <functional>

#include "support/json_refusal.h"

namespace wire_page_test {

struct Item {
  QString id;
  std::optional<qint64> size;
  TARVO_WIRE_STRICT_VALUE(Item, "item", (id, "id"), (size, "size", wire::truncated))
};
TARVO_WIRE_IO(Item)

// Items that do not read are left out; the rest are written back as they are.
struct SkipUnreadable {
  static std::optional<QList<Item>> read(JsonFields& f, const char* key) {
    const Json* array = f.optArray(key);
    if (!array) return std::nullopt;
    QList<Item> out;
    for (const auto& item : *array) {
      if (jsonRefusal([&] { Item::fromJson(item); }).isEmpty()) out.append(Item::fromJson(item));
    }
    return out;
  }
  static Json write(const std::optional<QList<Item>>& items) {
    if (!items) return nullptr;
    Json out = Json::array();
    for (const auto& item : *items) out.push_back(item.toJson());
    return out;
  }
};

struct Numbered : wire::NumberedPage<Item> {
  TARVO_WIRE_PAGE(Numbered, "numbered page")
};
struct NumberedList : wire::NumberedPage<Item, QList<Item>> {
  TARVO_WIRE_PAGE(NumberedList, "numbered list page")
};
struct Next : wire::NextPage<Item> {
  TARVO_WIRE_PAGE(Next, "next page")
};
struct Cursor : wire::CursorPage<Item> {
  TARVO_WIRE_PAGE(Cursor, "cursor page")
};
struct SkippingCursor : wire::CursorPage<Item, SkipUnreadable{}> {
  TARVO_WIRE_PAGE(SkippingCursor, "skipping page")
};
struct Listing : wire::ResultList<Item> {
  TARVO_WIRE_PAGE(Listing, "listing")
};

template <class Page>
std::function<QString()> again(const char* body) {
  return [body] { return jsonText(Page::fromJson(Json::parse(body)).toJson()); };
}

}  // namespace wire_page_test

using namespace wire_page_test;

TEST(WirePage, EachFormReadsItsKeysAndWritesThemBackInItsOrder) {
  const struct {
    const char* name;
    std::function<QString()> written;
    const char* expected;
  } cases[] = {
      {"numbered", again<Numbered>(R"({"results": [{"size": 2.9, "id": "a"}], "previous": null,
                                       "next": 3.5, "count": 10, "extra": true})"),
       R"({"count":10,"next":3,"previous":null,"results":[{"id":"a","size":2}]})"},
      {"numbered, empty", again<Numbered>("{}"),
       R"({"count":null,"next":null,"previous":null,"results":null})"},
      {"numbered over a list", again<NumberedList>(R"({"results": [], "count": 0})"),
       R"({"count":0,"next":null,"previous":null,"results":[]})"},
      {"next", again<Next>(R"({"results": [{"id": "b"}], "next": 2.2})"),
       R"({"next":2,"results":[{"id":"b","size":null}]})"},
      {"next, empty", again<Next>(R"({"next": null})"), R"({"next":null,"results":null})"},
      {"cursor", again<Cursor>(R"({"next_cursor": "c2", "results": [{"id": "a"}]})"),
       R"({"results":[{"id":"a","size":null}],"next_cursor":"c2"})"},
      {"cursor, empty", again<Cursor>("{}"), R"({"results":null,"next_cursor":null})"},
      {"cursor with its own rule",
       again<SkippingCursor>(R"({"results": [{"id": 5}, {"id": "a"}, {"size": 1}]})"),
       R"({"results":[{"id":"a","size":null}],"next_cursor":null})"},
      {"listing", again<Listing>(R"({"results": [{"id": "c", "size": 7}]})"),
       R"({"results":[{"id":"c","size":7}]})"},
      {"listing, empty", again<Listing>(R"({"results": null})"), R"({"results":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written(), QString::fromUtf8(c.expected)) << c.name;
}

TEST(WirePage, AWronglyShapedFieldIsRefusedNamingThePageOrItsItem) {
  const struct {
    std::function<void()> read;
    const char* error;
  } cases[] = {
      {[] { Numbered::fromJson(Json::parse(R"({"count": "10"})")); },
       "numbered page: field \"count\" is a string, not a number"},
      {[] { Numbered::fromJson(Json::parse(R"({"results": {}})")); },
       "numbered page: field \"results\" is an object, not an array"},
      {[] { Numbered::fromJson(Json::parse(R"({"results": [{"id": 1}]})")); },
       "item: field \"id\" is an integer, not a string"},
      {[] { Next::fromJson(Json::parse(R"({"next": "2"})")); },
       "next page: field \"next\" is a string, not a number"},
      {[] { Cursor::fromJson(Json::parse(R"({"next_cursor": 5})")); },
       "cursor page: field \"next_cursor\" is an integer, not a string"},
      {[] { Cursor::fromJson(Json::parse(R"({"results": [{"size": 1}]})")); },
       "item: field \"id\" is missing"},
      {[] { Listing::fromJson(Json::parse("[]")); }, "listing: expected an object, found an array"},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonRefusal(c.read), QString::fromUtf8(c.error));
}

TEST(WirePage, APageComparesAndPrintsByItsFieldsUnderItsOwnName) {
  const auto page = Numbered::fromJson(Json::parse(R"({"count": 1, "results": [{"id": "a"}]})"));
  EXPECT_EQ(page.toString(),
            "Numbered(count: 1, next: null, previous: null, results: [Item(id: a, size: null)])");
  EXPECT_EQ(Cursor::fromJson(Json::parse(R"({"next_cursor": "n"})")).toString(),
            "Cursor(results: null, nextCursor: n)");
  EXPECT_EQ(Numbered::fromJson(page.toJson()), page);
  EXPECT_EQ(Numbered::fromJson(page.toJson()).hash(), page.hash());
  Numbered later = page;
  later.next = 2;
  EXPECT_NE(later, page);
  Numbered other = page;
  other.results = ReadOnlyList<Item>(QList<Item>{Item{"b", std::nullopt}});
  EXPECT_NE(other, page);
}
