/*
 * Parses one complete JSON text into a Json value by recursive descent, and compares two Json
 * values more strictly than their own equality does. read() sets a cursor over the caller's bytes
 * and value() picks a parser from the byte found there; object() and array() call back into
 * value() for what they hold. The parsers move that one cursor forward and return false at the
 * first error, which read() turns into an empty result. Members and elements of containers still
 * open wait on two stacks shared by all nesting levels, so one reader can serve only one read at a
 * time.
 */
#include "realtime/quick_json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace realtime_frame {

namespace {

// A byte a JSON text may hold as it is: printable ASCII other than the quote and the backslash.
bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The length of the well-formed UTF-8 sequence at `p` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0. The same ranges Json::parse accepts.
int sequenceLength(const unsigned char* p, const unsigned char* end) {
  // Tests the byte i places after the lead, checking first that it lies before the end, so a
  // sequence cut off by the end of the text is refused rather than read past.
  auto next = [&](int i, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return end - p > i && p[i] >= low && p[i] <= high;
  };
  const unsigned char lead = p[0];
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) return next(1) ? 2 : 0;
  if (lead == 0xE0) return next(1, 0xA0) && next(2) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return next(1) && next(2) ? 3 : 0;
  // ED followed by A0 or above would encode a surrogate, U+D800 to U+DFFF, hence the lower top
  // limit.
  if (lead == 0xED) return next(1, 0x80, 0x9F) && next(2) ? 3 : 0;
  if (lead == 0xF0) return next(1, 0x90) && next(2) && next(3) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return next(1) && next(2) && next(3) ? 4 : 0;
  if (lead == 0xF4) return next(1, 0x80, 0x8F) && next(2) && next(3) ? 4 : 0;
  return 0;
}

// Four hex digits as a number, or -1.
int hex4(const char*& at, const char* end) {
  // The cursor is taken by reference and moves past the digits read, even when a later one is bad;
  // callers give up on -1, so it is not put back.
  if (end - at < 4) return -1;
  int code = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = *at++;
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  return code;
}

// Expects a code that is no surrogate and at most U+10FFFF, which escape() ensures. U+1F600 takes
// the last branch and becomes F0 9F 98 80.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::optional<Json> QuickJsonReader::read(std::string_view text) {
  at_ = text.data();
  end_ = at_ + text.size();
  // A failed read leaves its unfinished items on the stacks, so they are emptied here before each
  // new one.
  members_.clear();
  elements_.clear();
  Json result;
  skipSpace();
  if (!value(result, 0)) return std::nullopt;
  skipSpace();
  // Text left after the first value refuses the whole input, which is also how "truex" or "01"
  // fails at the top level.
  if (at_ != end_) return std::nullopt;
  return result;
}

// On false, out may already hold a partial or wrong value, so callers must drop it.
bool QuickJsonReader::value(Json& out, int depth) {
  if (at_ == end_) return false;
  switch (*at_) {
    case '{':
      // Bounds the recursion, and so the stack use, on deeply nested input: kMaxDepth open
      // containers are accepted, one more is refused.
      return depth < kMaxDepth && object(out, depth + 1);
    case '[':
      return depth < kMaxDepth && array(out, depth + 1);
    case '"':
      out = Json::value_t::string;
      // The text is built directly inside the Json string, with no temporary to copy.
      return string(out.get_ref<std::string&>());
    case 't':
      out = true;
      return word("true");
    case 'f':
      out = false;
      return word("false");
    case 'n':
      out = nullptr;
      return word("null");
    default:
      // Any other byte lands here, a stray bracket or comma included, and number() refuses it.
      return number(out);
  }
}

// The items of an object or an array, from its opening bracket to `close`: each read by
// `readItem`, commas between them.
template <class ReadItem>
bool QuickJsonReader::items(char close, ReadItem readItem) {
  ++at_;  // the opening bracket
  skipSpace();
  // An empty container is recognised only here, before the first item. After a comma an item must
  // follow, so "[1,]" fails when readItem meets the bracket.
  if (at_ != end_ && *at_ == close) {
    ++at_;
    return true;
  }
  for (;;) {
    if (!readItem()) return false;
    skipSpace();
    if (at_ == end_) return false;
    if (*at_ == close) {
      ++at_;
      return true;
    }
    if (*at_ != ',') return false;
    ++at_;
    skipSpace();
  }
}

bool QuickJsonReader::object(Json& out, int depth) {
  // This object's members start here; those below belong to enclosing objects still being read. An
  // index is kept because nested reads may grow the vector and invalidate iterators.
  const size_t first = members_.size();
  const bool read = items('}', [&] {
    std::string key;
    if (at_ == end_ || *at_ != '"' || !string(key)) return false;
    skipSpace();
    if (at_ == end_ || *at_ != ':') return false;
    ++at_;
    skipSpace();
    Json item;
    if (!value(item, depth)) return false;
    // A repeated key keeps its first place and takes the last value, as Json::parse does.
    auto same = std::find_if(members_.begin() + std::ptrdiff_t(first), members_.end(),
                             [&](const auto& member) { return member.first == key; });
    // The search began at this object's own first member, so an equal key in an enclosing object
    // is untouched. {"a":1,"b":2,"a":3} yields a=3, then b=2.
    if (same != members_.end())
      same->second = std::move(item);
    else
      members_.emplace_back(std::move(key), std::move(item));
    return true;
  });
  if (!read) return false;
  out = Json::object();
  auto& map = out.get_ref<Json::object_t&>();
  map.reserve(members_.size() - first);
  for (auto it = members_.begin() + std::ptrdiff_t(first); it != members_.end(); ++it)
    map.emplace_back(std::move(it->first), std::move(it->second));
  // Removes only this object's emptied entries, so the enclosing object finds its own members on
  // top again.
  members_.resize(first);
  return true;
}

bool QuickJsonReader::array(Json& out, int depth) {
  // Same stacking as in object(). For [1,[2,3]] the inner array starts at index 1, takes 2 and 3
  // off, and the outer one then pushes it as its second element.
  const size_t first = elements_.size();
  const bool read = items(']', [&] {
    Json item;
    if (!value(item, depth)) return false;
    elements_.push_back(std::move(item));
    return true;
  });
  if (!read) return false;
  out = Json::array();
  auto& list = out.get_ref<Json::array_t&>();
  list.reserve(elements_.size() - first);
  std::move(elements_.begin() + std::ptrdiff_t(first), elements_.end(), std::back_inserter(list));
  elements_.resize(first);
  return true;
}

bool QuickJsonReader::string(std::string& out) {
  ++at_;  // "
  for (;;) {
    const char* run = at_;
    while (at_ != end_ && plain(static_cast<unsigned char>(*at_))) ++at_;
    // Unescaped stretches are appended in one go rather than byte by byte.
    out.append(run, size_t(at_ - run));
    if (at_ == end_) return false;
    const auto c = static_cast<unsigned char>(*at_);
    if (c == '"') {
      ++at_;
      return true;
    }
    if (c == '\\') {
      if (!escape(out)) return false;
      continue;
    }
    // A control character, or the start of a UTF-8 sequence.
    const int length = c < 0x80 ? 0
                                : sequenceLength(reinterpret_cast<const unsigned char*>(at_),
                                                 reinterpret_cast<const unsigned char*>(end_));
    if (length == 0) return false;
    out.append(at_, size_t(length));
    at_ += length;
  }
}

bool QuickJsonReader::escape(std::string& out) {
  ++at_;  // backslash
  if (at_ == end_) return false;
  switch (*at_++) {
    case '"':
      out += '"';
      return true;
    case '\\':
      out += '\\';
      return true;
    case '/':
      out += '/';
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
  }
  const int code = hex4(at_, end_);
  // A low surrogate with no high one before it is refused, as are bad hex digits.
  if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
  if (code < 0xD800 || code > 0xDBFF) {
    appendUtf8(out, char32_t(code));
    return true;
  }
  // A high surrogate counts only with the low one escaped right after it.
  if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
  at_ += 2;
  const int low = hex4(at_, end_);
  // Also catches the -1 that hex4() returns for bad digits.
  if (low < 0xDC00 || low > 0xDFFF) return false;
  appendUtf8(out, char32_t(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00)));
  return true;
}

bool QuickJsonReader::number(Json& out) {
  const char* start = at_;
  if (at_ != end_ && *at_ == '-') ++at_;
  if (at_ == end_ || *at_ < '0' || *at_ > '9') return false;
  // A leading zero stands alone: in "01" the 1 stays unread, and the caller refuses it because it
  // expects a comma, a closing bracket or the end.
  if (*at_ == '0')
    ++at_;
  else
    digits();
  bool integral = true;
  if (at_ != end_ && *at_ == '.') {
    ++at_;
    if (!digits()) return false;
    integral = false;
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    if (!digits()) return false;
    integral = false;
  }
  // Json::parse keeps an integer exact when it fits 64 bits (unsigned unless negative) and
  // reads it as a double otherwise.
  if (integral && *start == '-') {
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(start, at_, v);
    if (error == std::errc() && end == at_) {
      out = Json::number_integer_t(v);
      return true;
    }
  } else if (integral) {
    // 18446744073709551615 still fits here; one more overflows from_chars and falls through to the
    // double below.
    std::uint64_t v = 0;
    const auto [end, error] = std::from_chars(start, at_, v);
    if (error == std::errc() && end == at_) {
      out = Json::number_unsigned_t(v);
      return true;
    }
  }
  double v = 0;
  const auto [end, error] = std::from_chars(start, at_, v);
  // A number too large for a double, such as 1e400, fails the read instead of becoming infinity.
  if (error != std::errc() || end != at_ || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool QuickJsonReader::word(std::string_view text) {
  if (size_t(end_ - at_) < text.size() || std::string_view(at_, text.size()) != text) return false;
  at_ += text.size();
  return true;
}

bool QuickJsonReader::digits() {
  const char* start = at_;
  while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
  return at_ != start;
}

void QuickJsonReader::skipSpace() {
  while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

bool identicalJson(const Json& a, const Json& b) {
  // The kind of number counts too: 1 read as an unsigned integer and 1.0 read as a double differ
  // here, though == calls them equal.
  if (a.type() != b.type()) return false;
  // 0.0 and -0.0 compare equal with ==, so the sign is checked separately.
  if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
    return false;
  if (!a.is_structured()) return a == b;
  if (a.size() != b.size()) return false;
  // The equal sizes checked above let j advance with i without its own end test. Members are
  // compared in stored order, and key() is asked only of objects because it throws on array
  // iterators.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if ((a.is_object() && i.key() != j.key()) || !identicalJson(*i, *j)) return false;
  return true;
}

}  // namespace realtime_frame
