#pragma once
// What the member pastes from a web page: when the clipboard holds exactly one web link with a
// label, it becomes a markdown link "[label](address)" that the composer shows as a labelled link.
// Anything else is pasted as the plain text it is.
#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

struct PastedLinkResult {
  std::optional<QString> link;  // the markdown link, when one could be formed
  std::optional<QString> text;  // the clipboard's plain text
};

class PastedLink {
public:
  // Asks the host for the clipboard's HTML, link and title ("tarvo/clipboard", "link") and reads
  // its plain text. Never fails: a failure is logged and gives two empty values.
  static QCoro::Task<PastedLinkResult> read();

  // The markdown link of one web link whose label is all the plain text holds, else none.
  static std::optional<QString> link(const std::optional<QString>& html,
                                     const std::optional<QString>& plainText,
                                     const std::optional<QString>& title,
                                     const std::optional<QString>& url);
  struct SingleLink {
    QString address;
    QString text;  // the anchors' texts, joined by single spaces
  };
  // The one address the anchors of an HTML fragment point to; none without anchors or with two
  // different addresses.
  static std::optional<SingleLink> singleLink(const QString& html);
  // White-space runs made one space, then trimmed.
  static QString squash(const QString& text);
  // The few entities a copied anchor carries; "&amp;" last, so "&amp;lt;" stays "&lt;".
  static QString decode(const QString& text);
};
