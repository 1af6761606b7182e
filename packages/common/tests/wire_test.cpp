// The one reader and writer of described transfer objects: what each rule reads, what a wrong
// value throws, and that a body read and written again keeps its keys, their order and its nulls.
#include "common/wire.h"

#include <gtest/gtest.h>

#include "support/json_refusal.h"

namespace wire_test {

struct Photo {
  std::optional<QString> url;
  TARVO_VALUE(Photo, url)
  TARVO_WIRE(Photo, "photo", (url, "url"))
};
TARVO_WIRE_IO(Photo)

// "avatar" is a text or an object holding "url"; it is written back as a text.
std::optional<QString> avatarOf(JsonFields& f, const char* key) {
  const Json& value = f.value(key);
  if (value.is_string()) return fromStd(value.get<std::string>());
  if (value.is_object() && value.contains("url")) return fromStd(value["url"].get<std::string>());
  return std::nullopt;
}
Json avatarJson(const std::optional<QString>& url) { return url ? Json(toStd(*url)) : Json(); }

struct Person {
  QString id;
  std::optional<QString> name;
  std::optional<qint64> age;
  std::optional<qint64> rank;
  std::optional<QString> note;
  std::optional<bool> active;
  std::optional<double> score;
  std::optional<Photo> photo;
  std::optional<QStringList> tags;
  std::optional<ReadOnlyList<Photo>> album;
  std::optional<ReadOnlyMap<QString, QString>> seen;
  std::optional<ReadOnlyMap<QString, ReadOnlyList<Photo>>> shelves;
  std::optional<QString> avatar;
  TARVO_VALUE(Person, id, name, age, rank, note, active, score, photo, tags, album, seen, shelves,
              avatar)
  TARVO_WIRE(Person, "person", (id, "id"), (name, "name"), (age, "age", wire::truncated),
             (rank, "rank", wire::lenient), (note, "note", wire::lenient), (active, "is_active"),
             (score, "score"), (photo, "photo"), (tags, "tags"), (album, "album"),
             (seen, "seen_at"), (shelves, "shelves"),
             (avatar, "avatar", wire::custom(avatarOf, avatarJson)))
};
TARVO_WIRE_IO(Person)

}  // namespace wire_test

// The test types live in a named namespace: their value tables would be unused in an unnamed one.
using namespace wire_test;

TEST(Wire, EachRuleReadsItsFieldAndTheBodyComesBackInTableOrder) {
  const Json body = Json::parse(R"({
    "shelves": {"a": [{"url": "u1"}], "b": []}, "id": "p1", "age": 41.9, "rank": "high",
    "note": 7, "is_active": true, "score": 2.5, "photo": {"url": "p.png"},
    "tags": ["x", "y"], "album": [{"url": null}], "seen_at": {"m1": "2024-01-01"},
    "avatar": {"url": "a.png"}, "unknown": 1})");
  const Person p = Person::fromJson(body);
  EXPECT_EQ(p.id, "p1");
  EXPECT_EQ(p.name, std::nullopt);
  EXPECT_EQ(p.age, 41);             // truncated
  EXPECT_EQ(p.rank, std::nullopt);  // lenient: a text is no integer
  EXPECT_EQ(p.note, std::nullopt);  // lenient: a number is no text
  EXPECT_EQ(p.active, true);
  EXPECT_EQ(p.score, 2.5);
  EXPECT_EQ(p.photo, Photo{"p.png"});
  EXPECT_EQ(p.tags, (QStringList{"x", "y"}));
  ASSERT_TRUE(p.album);
  EXPECT_EQ(p.album->at(0).url, std::nullopt);
  EXPECT_EQ(p.seen->value("m1"), "2024-01-01");
  EXPECT_EQ(p.shelves->value("a")->at(0).url, "u1");
  EXPECT_TRUE(p.shelves->value("b")->isEmpty());
  EXPECT_EQ(p.avatar, "a.png");

  EXPECT_EQ(jsonText(p.toJson()),
            R"({"id":"p1","name":null,"age":41,"rank":null,"note":null,"is_active":true,)"
            R"("score":2.5,"photo":{"url":"p.png"},"tags":["x","y"],"album":[{"url":null}],)"
            R"("seen_at":{"m1":"2024-01-01"},"shelves":{"a":[{"url":"u1"}],"b":[]},)"
            R"("avatar":"a.png"})");
  EXPECT_EQ(Person::fromJson(p.toJson()), p);
}

TEST(Wire, AValueOfTheWrongTypeThrowsNamingTheField) {
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"({"name": "n"})", "person: field \"id\" is missing"},
      {R"({"id": null})", "person: field \"id\" is missing"},
      {R"({"id": 5})", "person: field \"id\" is an integer, not a string"},
      {R"({"id": "p", "name": 1})", "person: field \"name\" is an integer, not a string"},
      {R"({"id": "p", "age": "41"})", "person: field \"age\" is a string, not a number"},
      {R"({"id": "p", "photo": "p.png"})", "person: field \"photo\" is a string, not an object"},
      {R"({"id": "p", "photo": {"url": 3}})", "photo: field \"url\" is an integer, not a string"},
      {R"({"id": "p", "album": [1]})",
       "person: field \"album\" is an array holding an integer, not only objects"},
      {R"({"id": "p", "seen_at": {"m1": 2}})", "seen_at.m1: an integer, not a string"},
      {R"({"id": "p", "shelves": {"a": {}}})", "shelves.a: an object, not an array"},
      {R"({"id": "p", "shelves": {"a": [2]}})", "shelves.a: an integer, not an object"},
      {R"([])", "person: expected an object, found an array"},
  };
  for (const auto& c : cases) {
    try {
      Person::fromJson(Json::parse(c.body));
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const JsonTypeError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.body;
    }
  }
}

namespace wire_test {
std::optional<QString> upperName(JsonFields& f, const char* key) {
  auto text = f.optString(key);
  return text ? std::optional(text->toUpper()) : std::nullopt;
}

struct Shelf {
  Photo cover;
  QList<Photo> photos;
  QList<Photo> extras;
  bool visible = false;
  qint64 rank = 0;
  std::optional<QString> name;
  TARVO_VALUE(Shelf, cover, photos, extras, visible, rank, name)
  TARVO_WIRE(Shelf, "shelf", (cover, "cover"), (photos, "photos"),
             (extras, "extras", wire::orEmpty), (visible, "visible", wire::orDefault(true)),
             (rank, "rank", wire::orDefault(qint64(7))), (name, "name", wire::reading(upperName)))
};
TARVO_WIRE_IO(Shelf)
}  // namespace wire_test

TEST(Wire, RequiredObjectsAndListsDefaultsAndOwnReaders) {
  const Shelf s = Shelf::fromJson(
      Json::parse(R"({"cover": {"url": "c"}, "photos": [{"url": "p"}], "name": "top"})"));
  EXPECT_EQ(s.cover.url, "c");
  ASSERT_EQ(s.photos.size(), 1);
  EXPECT_TRUE(s.extras.isEmpty());
  EXPECT_TRUE(s.visible);
  EXPECT_EQ(s.rank, 7);
  EXPECT_EQ(s.name, "TOP");  // read by its own reader, written as read
  EXPECT_EQ(jsonText(s.toJson()),
            R"({"cover":{"url":"c"},"photos":[{"url":"p"}],"extras":[],"visible":true,)"
            R"("rank":7,"name":"TOP"})");
  EXPECT_FALSE(Shelf::fromJson(Json::parse(R"({"cover": {}, "photos": [], "visible": false,
      "rank": null})"))
                   .visible);

  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"({"photos": []})", "photo: expected an object, found null"},
      {R"({"cover": {}})", "shelf: field \"photos\" is missing"},
      {R"({"cover": {}, "photos": [3]})", "photo: expected an object, found an integer"},
      {R"({"cover": {}, "photos": [], "visible": "yes"})",
       "shelf: field \"visible\" is a string, not a boolean"},
  };
  for (const auto& c : cases) {
    try {
      Shelf::fromJson(Json::parse(c.body));
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const JsonTypeError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.body;
    }
  }
}

namespace wire_test {
// What one picture reads as: "-" none, "@a" an address, "#4" an id, "#4@a" both, "! text" a
// refusal.
std::string photoRead(const Json& value, const wire::PhotoForms& forms) {
  try {
    const Json owner{{"photo", value}};
    JsonFields f(owner, QStringLiteral("owner"), JsonFields::OnError::Throw);
    const auto photo = wire::readPhoto(f, "photo", forms);
    if (!photo) return "-";
    std::string out;
    if (photo->id) out += "#" + std::to_string(*photo->id);
    if (photo->address) out += "@" + photo->address->toStdString();
    return out;
  } catch (const JsonTypeError& e) {
    return std::string("! ") + e.what();
  }
}
struct Owner {
  std::optional<QString> photo;
  TARVO_VALUE(Owner, photo)
  TARVO_WIRE(Owner, "owner", (photo, "photo", wire::photo({.addressKey = "file", .strict = true})))
};
}  // namespace wire_test

// One rule reads every service's pictures; each service's forms give what its own reader gave:
// the chat and call services (a text or an object's "url", never an error), the hiring service (a
// text or an object's "file", strictly) and the account service (an object with "id" and "file",
// or a bare id, strictly).
TEST(Wire, APictureReadsAsEachServiceSendsIt) {
  const wire::PhotoForms chat{.addressKey = "url"};
  const wire::PhotoForms hiring{.addressKey = "file", .strict = true};
  const wire::PhotoForms account{
      .addressKey = "file", .text = false, .identifier = true, .strict = true};
  struct Case {
    const char* value;
    std::string chat, hiring, account;
  };
  const Case cases[] = {
      {"null", "-", "-", "-"},
      {R"("p.png")", "@p.png", "@p.png", R"(! owner: field "photo" is a string, not a photo)"},
      {R"("")", "-", "@", R"(! owner: field "photo" is a string, not a photo)"},
      {R"({"url": "u.png", "large_url": "l"})", "@u.png", "-",
       R"(! owner.photo: field "id" is missing)"},
      {R"({"url": ""})", "-", "-", R"(! owner.photo: field "id" is missing)"},
      {R"({"url": 3})", "-", "-", R"(! owner.photo: field "id" is missing)"},
      {R"({"file": "f.png", "size": 4})", "-", "@f.png", R"(! owner.photo: field "id" is missing)"},
      {R"({"file": null})", "-", "-", R"(! owner.photo: field "id" is missing)"},
      {R"({"file": 5})", "-", R"(! owner.photo: field "file" is an integer, not a string)",
       R"(! owner.photo: field "id" is missing)"},
      {R"({"id": 4, "file": "f.png"})", "-", "@f.png", "#4@f.png"},
      {R"({"id": 2.9, "file": ""})", "-", "@", "#2@"},
      {R"({"id": 4})", "-", "-", R"(! owner.photo: field "file" is missing)"},
      {R"({"id": "4", "file": "f"})", "-", "@f",
       R"(! owner.photo: field "id" is a string, not a number)"},
      {"{}", "-", "-", R"(! owner.photo: field "id" is missing)"},
      {"42", "-", R"(! owner: field "photo" is an integer, not a photo)", "#42"},
      {"4.5", "-", R"(! owner: field "photo" is a number, not a photo)",
       R"(! owner: field "photo" is a number, not a photo)"},
      {"true", "-", R"(! owner: field "photo" is a boolean, not a photo)",
       R"(! owner: field "photo" is a boolean, not a photo)"},
      {R"(["p.png"])", "-", R"(! owner: field "photo" is an array, not a photo)",
       R"(! owner: field "photo" is an array, not a photo)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Json value = Json::parse(c.value);
    EXPECT_EQ(photoRead(value, chat), c.chat);
    EXPECT_EQ(photoRead(value, hiring), c.hiring);
    EXPECT_EQ(photoRead(value, account), c.account);
  }
}

// A row of the rule keeps the address and writes it back as the text.
TEST(Wire, APictureRowKeepsTheAddressAndWritesItAsText) {
  const auto owner = wire::read<Owner>(Json::parse(R"({"photo": {"file": "f.png"}})"));
  EXPECT_EQ(owner.photo, "f.png");
  EXPECT_EQ(jsonText(wire::write(owner)), R"({"photo":"f.png"})");
  EXPECT_EQ(jsonText(wire::write(Owner{})), R"({"photo":null})");
  EXPECT_THROW(wire::read<Owner>(Json::parse(R"({"photo": false})")), JsonTypeError);
}

namespace wire_test {
// A photo with the base's rows first: the derived object's own rules, rows and context.
struct FramedPhoto : Photo {
  std::optional<qint64> width;
  QString frame;
  TARVO_VALUE(FramedPhoto, url, width, frame)
  TARVO_WIRE_EXTENDS(FramedPhoto, Photo, "framed photo", (width, "width", wire::truncated),
                     (frame, "frame", wire::orDefault(QStringLiteral("none"))))
};
TARVO_WIRE_IO(FramedPhoto)
}  // namespace wire_test

TEST(Wire, AnObjectExtendingABaseReadsAndWritesTheBaseRowsFirst) {
  const FramedPhoto p =
      FramedPhoto::fromJson(Json::parse(R"({"width": 3.9, "frame": null, "url": "u"})"));
  EXPECT_EQ(p.url, "u");
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.frame, "none");
  EXPECT_EQ(jsonText(p.toJson()), R"({"url":"u","width":3,"frame":"none"})");
  EXPECT_EQ(FramedPhoto::fromJson(p.toJson()), p);
  EXPECT_NE(p, p.copyWith(&FramedPhoto::frame, QStringLiteral("gold")));

  auto refusal = [](const char* body) {
    return jsonRefusal([body] { FramedPhoto::fromJson(Json::parse(body)); });
  };
  // A base row's error names the object being read, not the base.
  EXPECT_EQ(refusal(R"({"url": 1})"), "framed photo: field \"url\" is an integer, not a string");
  EXPECT_EQ(refusal(R"({"width": "w"})"),
            "framed photo: field \"width\" is a string, not a number");
}

namespace wire_test {

// Its rows name its fields; equality, hash and text form take them from there.
struct Tag {
  QString id;
  std::optional<double> weight;
  TARVO_WIRE_STRICT_VALUE(Tag, "tag", (weight, "weight"),
                          (id, "id", wire::orDefault(QStringLiteral("none"))))
};
TARVO_WIRE_IO(Tag)

}  // namespace wire_test

TEST(Wire, AWireValueIsTheValueTypeOfItsTablesMembers) {
  using wire_test::Tag;
  const Tag tag{QStringLiteral("t1"), 0.0};
  // Strict rules: 0 equals -0, and the hash agrees.
  EXPECT_EQ(tag, (Tag{QStringLiteral("t1"), -0.0}));
  EXPECT_EQ(tag.hash(), (Tag{QStringLiteral("t1"), -0.0}).hash());
  EXPECT_NE(tag, (Tag{QStringLiteral("t2"), 0.0}));
  EXPECT_NE(tag, (Tag{QStringLiteral("t1"), std::nullopt}));
  EXPECT_EQ(tag.toString(), "Tag(weight: 0.0, id: t1)");
  EXPECT_EQ(Tag::fromJson(Json::parse(R"({"weight": 2})")), (Tag{QStringLiteral("none"), 2.0}));
  EXPECT_EQ(tag.toJson().dump(), R"({"weight":0.0,"id":"t1"})");
}
