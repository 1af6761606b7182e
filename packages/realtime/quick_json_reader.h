#pragma once
// A quick reader for the JSON text the realtime channel receives: many small objects of short
// texts and integers per second. nlohmann's parser feeds every character through its lexer one
// at a time and grows each object and array member by member; this reader copies texts in runs
// and builds each object and array once, at its final size.
//
// It is a fast path, never the judge: where it gives a value, that value is the one Json::parse
// gives for the same text, with the same key order, the same kind of every number (unsigned,
// signed, floating) and the same handling of a repeated key (the last value, at the first key's
// place). Text it does not read itself gives nothing: malformed text, a byte-order mark, nesting
// deeper than kMaxDepth, a number beyond a double's range. The caller then hands the text to
// Json::parse, which decides whether it is JSON and words the error.
#include "common/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace realtime_frame {

class QuickJsonReader {
public:
  static constexpr int kMaxDepth = 64;

  // One JSON text, whitespace around it allowed. A reader may be used for many texts in turn.
  std::optional<Json> read(std::string_view text);

private:
  bool value(Json& out, int depth);
  bool object(Json& out, int depth);
  bool array(Json& out, int depth);
  template <class ReadItem>
  bool items(char close, ReadItem readItem);
  bool string(std::string& out);
  bool escape(std::string& out);
  bool number(Json& out);
  bool word(std::string_view text);
  bool digits();
  void skipSpace();

  const char* at_ = nullptr;
  const char* end_ = nullptr;
  // The members and elements read so far of the objects and arrays still open, innermost last.
  // Each container takes its own from the end once it closes, so it is allocated only once.
  std::vector<std::pair<std::string, Json>> members_;
  std::vector<Json> elements_;
};

// Equal values of equal kinds all the way down: the sameness the reader promises. (Json's == is
// looser: it takes 1, 1u and 1.0 for one value, and -0.0 for 0.)
bool identicalJson(const Json& a, const Json& b);

}  // namespace realtime_frame
