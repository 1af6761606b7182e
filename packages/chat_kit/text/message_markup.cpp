#include "chat_kit/text/message_markup.h"

#include <QUrl>
#include <QVector>

#include <optional>

namespace {

bool isAsciiWord(QChar c) {
  const ushort u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The length check comes first, so a prefix that would run past the end of the text is simply not
// there.
bool startsWithCi(const QString& text, qsizetype at, QLatin1StringView prefix) {
  if (at + prefix.size() > text.size()) return false;
  return QStringView(text).mid(at, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

// Length of a web-address prefix ("http://", "https://", "www.", any letter case) at `at`; 0 when
// there is none.
qsizetype addressPrefix(const QString& text, qsizetype at) {
  if (startsWithCi(text, at, QLatin1StringView("https://"))) return 8;
  if (startsWithCi(text, at, QLatin1StringView("http://"))) return 7;
  if (startsWithCi(text, at, QLatin1StringView("www."))) return 4;
  return 0;
}

// How much of a bare address written in text is the address, as common chat programs read it:
// trailing punctuation is the sentence's, and so is a closing bracket the address did not open
// ("(see https://a/b)." links https://a/b; "https://w/Foo_(bar)" keeps its bracket).
qsizetype bareAddressLength(const QString& address) {
  static const QString punctuation = QStringLiteral(".,;:!?'");
  static const QString closers = QStringLiteral(")]}");
  static const QString openers = QStringLiteral("([{");
  qsizetype unopened[3] = {0, 0, 0};  // closings without their opening, per bracket kind
  for (const QChar c : address) {
    if (const qsizetype k = closers.indexOf(c); k >= 0) ++unopened[k];
    if (const qsizetype k = openers.indexOf(c); k >= 0) --unopened[k];
  }
  qsizetype keep = address.size();
  while (keep > 0) {
    const QChar c = address[keep - 1];
    const qsizetype k = closers.indexOf(c);
    if (k >= 0 && unopened[k] > 0) {
      // Each bracket dropped uses up one unmatched closing, so a matched one further left ends the
      // trimming.
      --unopened[k];
    } else if (k >= 0 || !punctuation.contains(c)) {
      break;
    }
    --keep;
  }
  return keep;
}

// next[p] = the first index >= p where `stop` holds, or n. Built backwards in one pass, so every
// question "where does this run end" costs one look-up instead of a walk.
template <class Stop>
QVector<qsizetype> nextWhere(const QString& text, Stop stop) {
  const qsizetype n = text.size();
  // The two extra entries hold n, so callers may look up to two places behind the last character
  // without a check of their own. For "a]b" with a stop at "]" the table is 1, 1, 3, 3, 3.
  QVector<qsizetype> next(n + 2, n);
  for (qsizetype p = n - 1; p >= 0; --p) next[p] = stop(p) ? p : next[p + 1];
  return next;
}

// Finds the formatted run that opens at a position: "**", "__" or "~~" up to the next equal pair
// (at least one character inside), or a single "_" that starts a word up to a "_" that ends one.
// The tables of where each kind of closing could be are built on first use only (most texts hold
// no markup at all) and answer every later question with one look-up.
class MarkerFinder {
public:
  explicit MarkerFinder(const QString& text) : text_(text), n_(text.size()) {}

  struct Run {
    qsizetype markerLength = 0;
    qsizetype end = 0;  // just behind the closing marker
  };

  // Needs i inside the text. Double markers are tried before the single "_", and an opening
  // without a closing gives no run, which leaves its characters as ordinary text.
  std::optional<Run> at(qsizetype i) {
    const QChar c = text_[i];
    if (i + 1 < n_ && text_[i + 1] == c &&
        (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~'))) {
      const auto& next = table(
          c == QLatin1Char('*')   ? stars_
          : c == QLatin1Char('_') ? unders_
                                  : tildes_,
          [this, c](qsizetype p) { return p + 1 < n_ && text_[p] == c && text_[p + 1] == c; });
      // The closing is sought from i + 3 because two characters are the marker and one must be
      // inside. "**a**" closes at 3 and ends at 5, while "****" finds no pair from 3 on and stays
      // text.
      const qsizetype close = i + 3 <= n_ ? next[i + 3] : n_;
      if (close < n_) return Run{2, close + 2};
    }
    // "_" counts as a word character here, so the second one of an unclosed "__" cannot open an
    // italic run, and neither can the underscores in "snake_case_name".
    if (c == QLatin1Char('_') && (i == 0 || !isAsciiWord(text_[i - 1])) && i + 1 < n_ &&
        text_[i + 1] != QLatin1Char('_') && !text_[i + 1].isSpace()) {
      // A closing has neither a space nor "_" before it and no word character behind it. In
      // "_a_b_" the middle one is followed by "b", so the run goes on to the last one and its
      // inside is "a_b".
      const auto& next = table(italicCloses_, [this](qsizetype p) {
        if (p < 1 || text_[p] != QLatin1Char('_')) return false;
        const QChar before = text_[p - 1];
        if (before == QLatin1Char('_') || before.isSpace()) return false;
        return p + 1 >= n_ || !isAsciiWord(text_[p + 1]);
      });
      const qsizetype close = i + 2 <= n_ ? next[i + 2] : n_;
      if (close < n_) return Run{1, close + 1};
    }
    return std::nullopt;
  }

private:
  template <class Stop>
  const QVector<qsizetype>& table(std::optional<QVector<qsizetype>>& slot, Stop stop) {
    // Once a slot is filled, the predicate passed in is ignored. Each slot must therefore belong
    // to one predicate, which is why the three double markers have a table each.
    if (!slot) slot = nextWhere(text_, stop);
    return *slot;
  }

  // Held by reference, so the text must outlive the finder and stay unchanged, or the tables would
  // no longer fit it.
  const QString& text_;
  const qsizetype n_;
  std::optional<QVector<qsizetype>> stars_, unders_, tildes_, italicCloses_;
};

// What the enclosing markup adds up to at a point in the text. Each nesting level copies it and
// switches on one more flag: "_**a**_" ends as the run "a" with italic and bold both set.
struct Style {
  bool bold = false, italic = false, underline = false, strike = false, link = false;
};

class Formatter {
public:
  Formatter(const QVariantMap& mentions, const QString& allLabel, bool tokensOn = true)
      : mentions_(mentions), allLabel_(allLabel), tokensOn_(tokensOn) {}

  // Appends to runs in reading order. The recursion ends because the inside of a link or marker
  // pair is shorter than the text it was cut from.
  void formatted(const QString& text, const Style& style, const QString& enclosingLink) {
    const qsizetype n = text.size();
    if (n == 0) return;
    // Where a link's parts could end: the first "]" or line break (a label's end), the first
    // character an address cannot hold. Built on first use only, like the marker tables.
    const auto lazy = [&](auto stop) {
      // The table lives inside the returned closure, hence the mutable. It refers to the text of
      // this call and must not be kept beyond it.
      return [&text, stop,
              table = std::optional<QVector<qsizetype>>()]() mutable -> const QVector<qsizetype>& {
        if (!table) table = nextWhere(text, stop);
        return *table;
      };
    };
    auto nextLabelEnd = lazy([&text](qsizetype p) {
      return text[p] == QLatin1Char(']') || text[p] == QLatin1Char('\n');
    });
    auto nextAddressStop = lazy([&text](qsizetype p) {
      const QChar c = text[p];
      return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') ||
             c == QLatin1Char('<') || c == QLatin1Char('>');
    });
    MarkerFinder markers(text);

    // Everything before a is already in runs, and the stretch from a to i is plain so far and
    // waits to be handed to tokens.
    qsizetype a = 0;
    qsizetype i = 0;
    while (i < n) {
      const QChar c = text[i];
      qsizetype end = -1;
      QString inner;
      Style innerStyle = style;
      QString innerLink = enclosingLink;
      if (c == QLatin1Char('[')) {
        // If a line break comes before the "]", the look-up lands on it and the next test fails,
        // so a label cannot span lines.
        const qsizetype close = nextLabelEnd()[i + 1];
        if (close < n && text[close] == QLatin1Char(']') && close > i + 1 && close + 1 < n &&
            text[close + 1] == QLatin1Char('(')) {
          const qsizetype addrStart = close + 2;
          const qsizetype prefix = addressPrefix(text, addrStart);
          if (prefix > 0) {
            const qsizetype stop = nextAddressStop()[addrStart + prefix];
            if (stop > addrStart + prefix && stop < n && text[stop] == QLatin1Char(')')) {
              end = stop + 1;
              inner = text.mid(i + 1, close - i - 1);
              innerStyle.link = true;
              innerLink = text.mid(addrStart, stop - addrStart);
            }
          }
        }
      }
      if (end < 0) {
        if (const auto run = markers.at(i)) {
          end = run->end;
          // Cuts off both markers: for "**a**" this is one character from 2, since 5 - 0 - 4 is 1.
          inner = text.mid(i + run->markerLength, end - i - 2 * run->markerLength);
          if (run->markerLength == 1)
            innerStyle.italic = true;
          else if (c == QLatin1Char('*'))
            innerStyle.bold = true;
          else if (c == QLatin1Char('_'))
            innerStyle.underline = true;
          else
            innerStyle.strike = true;
        }
      }
      if (end < 0) {
        ++i;
        continue;
      }
      // The plain stretch has to go out before the inner text, or the runs would be out of order.
      if (i > a) tokens(text.mid(a, i - a), style, enclosingLink);
      formatted(inner, innerStyle, innerLink);
      a = i = end;
    }
    if (a < n) tokens(text.mid(a), style, enclosingLink);
  }

  QList<TextRun> runs;

private:
  TextRun run(const QString& text, const Style& style) const {
    TextRun r;
    r.text = text;
    r.bold = style.bold;
    r.italic = style.italic;
    r.underline = style.underline;
    r.strike = style.strike;
    r.linkStyle = style.link;
    return r;
  }

  void plainRun(const QString& text, const Style& style) {
    // Lets callers pass whatever lies between two finds, even when that is nothing.
    if (text.isEmpty()) return;
    runs.append(run(text, style));
  }

  void tokens(const QString& text, const Style& style, const QString& enclosingLink) {
    // The way plain works: addresses and mentions are left unread, so the text comes out exactly
    // as typed.
    if (!tokensOn_) {
      plainRun(text, style);
      return;
    }
    // Inside a label the whole piece is one run with the label's address. Addresses and mentions
    // in it are not looked for, so a run has one target at most.
    if (!enclosingLink.isEmpty()) {
      TextRun r = run(text, style);
      r.link = enclosingLink;
      runs.append(r);
      return;
    }
    const qsizetype n = text.size();
    std::optional<QVector<qsizetype>> tokenStops, mentionStops;
    const auto nextTokenStop = [&]() -> const QVector<qsizetype>& {
      if (!tokenStops)
        tokenStops = nextWhere(text, [&](qsizetype p) {
          const QChar c = text[p];
          return c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                 c == QLatin1Char('"');
        });
      return *tokenStops;
    };
    const auto nextMentionStop = [&]() -> const QVector<qsizetype>& {
      if (!mentionStops)
        mentionStops = nextWhere(
            text, [&](qsizetype p) { return text[p] == QLatin1Char('>') || text[p].isSpace(); });
      return *mentionStops;
    };
    qsizetype a = 0;
    qsizetype i = 0;
    while (i < n) {
      const qsizetype prefix = addressPrefix(text, i);
      if (prefix > 0) {
        const qsizetype stop = nextTokenStop()[i + prefix];
        if (stop > i + prefix) {
          plainRun(text.mid(a, i - a), style);
          QString address = text.mid(i, stop - i);
          const qsizetype keep = bareAddressLength(address);
          const QString tail = address.mid(keep);
          address.truncate(keep);
          Style linked = style;
          linked.link = true;
          TextRun r = run(address, linked);
          r.link = address;
          if (!address.isEmpty()) runs.append(r);
          plainRun(tail, style);
          // Goes on behind the tail as well, which holds only punctuation and brackets and cannot
          // begin another address.
          a = i = stop;
          continue;
        }
      }
      if (text[i] == QLatin1Char('<') && i + 1 < n) {
        if (text[i + 1] == QLatin1Char('@')) {
          const qsizetype stop = nextMentionStop()[i + 2];
          // "<@42>" has its stop at 4 and gives the id "42". With "<@>" the stop is right behind
          // the "@", so it is no mention, and a space before the ">" rules it out too.
          if (stop < n && text[stop] == QLatin1Char('>') && stop > i + 2) {
            plainRun(text.mid(a, i - a), style);
            const QString id = text.mid(i + 2, stop - i - 2);
            const QVariant name = mentions_.value(id);
            // An id missing from the map gives an invalid value, and the mention is then kept with
            // its brackets.
            if (name.isValid()) {
              TextRun r = run(QStringLiteral("@") + name.toString(), style);
              r.mentionStyle = true;
              r.mentionId = id;
              runs.append(r);
            } else {
              plainRun(text.mid(i, stop + 1 - i), style);
            }
            a = i = stop + 1;
            continue;
          }
        } else if (startsWithCi(text, i, QLatin1StringView("<!all>"))) {
          plainRun(text.mid(a, i - a), style);
          TextRun r = run(QStringLiteral("@") + allLabel_, style);
          // The member id stays empty here, so toHtml colours this run but makes no anchor for it.
          r.mentionStyle = true;
          runs.append(r);
          // Six is the length of "<!all>".
          a = i = i + 6;
          continue;
        }
      }
      ++i;
    }
    plainRun(text.mid(a), style);
  }

  // References as well: both arguments must outlive the Formatter, so a temporary must not be
  // passed to its constructor.
  const QVariantMap& mentions_;
  const QString& allLabel_;
  bool tokensOn_ = true;
};

}  // namespace

namespace MessageMarkup {

QList<TextRun> format(const QString& text, const QVariantMap& mentions, const QString& allLabel) {
  Formatter f(mentions, allLabel);
  f.formatted(text, Style{}, QString());
  return f.runs;
}

QList<FormatSpan> formatSpans(const QString& text) {
  QList<FormatSpan> out;
  MarkerFinder markers(text);
  qsizetype i = 0;
  while (i < text.size()) {
    const auto run = markers.at(i);
    if (!run) {
      ++i;
      continue;
    }
    // For "a **b** _c_" this gives "**" from 2 to 7 and "_" from 8 to 11.
    out.append({text.mid(i, run->markerLength), i, run->end});
    // Jumping behind the closing marker skips the runs nested inside, so spans do not overlap.
    i = run->end;
  }
  return out;
}

QString plain(const QString& text) {
  // Only the markup goes; mentions and bare addresses are kept as written.
  const QVariantMap none;
  // A named local because the Formatter keeps a reference to it.
  const QString noLabel;
  Formatter f(none, noLabel, false);
  f.formatted(text, Style{}, QString());
  QString out;
  for (const TextRun& r : f.runs) out += r.text;
  return out;
}

QList<LabelledLink> labelledLinks(const QString& text) {
  QList<LabelledLink> out;
  const qsizetype n = text.size();
  const auto nextLabelEnd = nextWhere(text, [&](qsizetype p) {
    return text[p] == QLatin1Char(']') || text[p] == QLatin1Char('\n');
  });
  const auto nextAddressStop = nextWhere(text, [&](qsizetype p) {
    const QChar c = text[p];
    return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('<') ||
           c == QLatin1Char('>');
  });
  qsizetype i = 0;
  while (i < n) {
    if (text[i] != QLatin1Char('[')) {
      ++i;
      continue;
    }
    const qsizetype close = nextLabelEnd[i + 1];
    if (close < n && text[close] == QLatin1Char(']') && close > i + 1 && close + 1 < n &&
        text[close + 1] == QLatin1Char('(')) {
      const qsizetype addrStart = close + 2;
      const qsizetype prefix = addressPrefix(text, addrStart);
      if (prefix > 0) {
        const qsizetype stop = nextAddressStop[addrStart + prefix];
        if (stop > addrStart + prefix && stop < n && text[stop] == QLatin1Char(')')) {
          out.append(LabelledLink{i, close, stop + 1, text.mid(i + 1, close - i - 1),
                                  text.mid(addrStart, stop - addrStart)});
          i = stop + 1;
          continue;
        }
      }
    }
    ++i;
  }
  return out;
}

// Fits both element text and attribute values in double quotes. The apostrophe is left as it is,
// so attributes built from this must keep to double quotes. "a<b" becomes "a&lt;b".
QString escape(const QString& text) {
  QString out;
  out.reserve(text.size() + 16);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&':
        out += QStringLiteral("&amp;");
        break;
      case '<':
        out += QStringLiteral("&lt;");
        break;
      case '>':
        out += QStringLiteral("&gt;");
        break;
      case '"':
        out += QStringLiteral("&quot;");
        break;
      case '\n':
        out += QStringLiteral("<br/>");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString toHtml(const QList<TextRun>& runs, const HtmlStyle& style) {
  const QString linkColor = style.linkColor.name(QColor::HexRgb);
  // Without pre-wrap, repeated spaces in a message would collapse into one.
  QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
  for (const TextRun& r : runs) {
    QStringList css;
    // The mention weight wins over bold, so a mention inside "**" stays at 600.
    if (r.mentionStyle)
      css << QStringLiteral("font-weight:600");
    else if (r.bold)
      css << QStringLiteral("font-weight:700");
    if (r.italic) css << QStringLiteral("font-style:italic");
    // Both lines go into a single property, because a second text-decoration would replace the
    // first.
    QStringList decoration;
    if (r.underline || r.linkStyle) decoration << QStringLiteral("underline");
    if (r.strike) decoration << QStringLiteral("line-through");
    css << QStringLiteral("text-decoration:") +
               (decoration.isEmpty() ? QStringLiteral("none") : decoration.join(QLatin1Char(' ')));
    if (r.linkStyle || r.mentionStyle) css << QStringLiteral("color:") + linkColor;
    const QString span = QStringLiteral("<span style=\"") + css.join(QLatin1Char(';')) +
                         QStringLiteral("\">") + escape(r.text) + QStringLiteral("</span>");
    QString href;
    // An address comes before a mention id. The id is percent-encoded, so characters with a
    // meaning in an address do not change the href.
    if (!r.link.isEmpty())
      href = r.link;
    else if (!r.mentionId.isEmpty() && style.mentionsTappable)
      href = QStringLiteral("mention:") + QString::fromUtf8(QUrl::toPercentEncoding(r.mentionId));
    if (href.isEmpty()) {
      html += span;
    } else {
      // The address is escaped too: "?a=1&b=2" has to be written with "&amp;", and a quote in it
      // would end the attribute.
      html += QStringLiteral("<a href=\"") + escape(href) +
              QStringLiteral("\" style=\"text-decoration:none\">") + span + QStringLiteral("</a>");
    }
  }
  // Qt reads eight digits with alpha first, so this colour is fully transparent while the
  // characters still take up width.
  if (!style.trailingSpace.isEmpty())
    html += QStringLiteral("<span style=\"color:#00000000\">") + escape(style.trailingSpace) +
            QStringLiteral("</span>");
  html += QStringLiteral("</span>");
  return html;
}

}  // namespace MessageMarkup
