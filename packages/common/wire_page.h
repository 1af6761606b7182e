#pragma once
// Pages of a listing, each wire form declared once. A package's page object derives from the form
// its service sends, over its item type, and says its own name and its name in error messages;
// all it adds is what maps it into the package's entities:
//
//   struct CrmMeetingsPageApiDto : wire::NumberedPage<CrmMeetingApiDto> {
//     TARVO_WIRE_PAGE(CrmMeetingsPageApiDto, "meetings page")
//     CrmMeetingsPageEntity toEntity() const;
//   };
//
// The page reads, writes, compares and prints like any described object (common/wire.h): its
// keys in the form's order, read strictly unless the form's rule for the items says otherwise,
// its text form under its own name. It needs no TARVO_WIRE_IO: the reader and writer are inline.
#include "common/wire.h"

namespace wire {

// A page the service numbers: how many items there are in all, the numbers of the next and the
// previous page (null at either end), each with any fraction cut off, then this page's items.
template <class Item, class List = ReadOnlyList<Item>>
struct NumberedPage {
  std::optional<qint64> count;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  std::optional<List> results;
  TARVO_STRICT_VALUE(NumberedPage, count, next, previous, results)
  TARVO_WIRE_FIELDS(NumberedPage, (count, "count", truncated), (next, "next", truncated),
                    (previous, "previous", truncated), (results, "results"))
};

// A page that names only the next one by number (null on the last page), then its items.
template <class Item, class List = ReadOnlyList<Item>>
struct NextPage {
  std::optional<qint64> next;
  std::optional<List> results;
  TARVO_STRICT_VALUE(NextPage, next, results)
  TARVO_WIRE_FIELDS(NextPage, (next, "next", truncated), (results, "results"))
};

// A page of items read by `rule`, then the opaque cursor of the next page (null on the last).
template <class Item, auto rule = strict, class List = QList<Item>>
struct CursorPage {
  std::optional<List> results;
  std::optional<QString> nextCursor;
  TARVO_VALUE(CursorPage, results, nextCursor)
  TARVO_WIRE_FIELDS(CursorPage, (results, "results", rule), (nextCursor, "next_cursor"))
};

// A listing sent whole: only its items, none when "results" is missing or null.
template <class Item, class List = ReadOnlyList<Item>>
struct ResultList {
  std::optional<List> results;
  TARVO_STRICT_VALUE(ResultList, results)
  TARVO_WIRE_FIELDS(ResultList, (results, "results"))
};

}  // namespace wire

// A page object's own name (its text form's), its name in error messages (`context`: "meetings
// page: field \"count\" is a string, not a number"), and its reader and writer.
#define TARVO_WIRE_PAGE(Class, context)                                         \
  static constexpr const char* valueTypeName = #Class;                          \
  static constexpr const char* wireContext = context;                           \
  QString toString() const { return value_type_detail::describe(*this); }       \
  static Class fromJson(const Json& json) { return ::wire::read<Class>(json); } \
  Json toJson() const { return ::wire::write(*this); }
