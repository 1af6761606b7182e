#pragma once
// A session description cut into its session part and its media sections, for the few edits the
// bridge makes to what webrtcbin writes (telephone events, redundant audio).
#include <QList>
#include <QString>
#include <QStringList>

namespace sdp_sections {
inline const QString kLineEnd = QStringLiteral("\r\n");
}  // namespace sdp_sections

// A description cut into its session part and its media sections, each a list of lines.
struct SdpSections {
  QStringList session;
  QList<QStringList> media;
  bool endsWithLineEnd = false;

  explicit SdpSections(const QString& sdp) {
    QStringList lines = sdp.split(sdp_sections::kLineEnd);
    endsWithLineEnd = sdp.endsWith(sdp_sections::kLineEnd);
    if (endsWithLineEnd) lines.removeLast();
    for (const QString& line : std::as_const(lines)) {
      if (line.startsWith(QLatin1String("m=")))
        media.append(QStringList{line});
      else if (media.isEmpty())
        session.append(line);
      else
        media.last().append(line);
    }
  }
  QString text() const {
    QStringList lines = session;
    for (const QStringList& section : media) lines += section;
    return lines.join(sdp_sections::kLineEnd) +
           (endsWithLineEnd ? sdp_sections::kLineEnd : QString());
  }
};

// An audio section that is not rejected (port 0).
inline bool activeAudio(const QStringList& section) {
  const QStringList m = section.first().split(QLatin1Char(' '));
  return m.size() > 3 && m.at(0) == QLatin1String("m=audio") && m.at(1) != QLatin1String("0");
}
