#include "support/sdp_edits.h"

#include <QRegularExpression>
#include <QStringList>

QString withOpusDtx(const QString& sdp) {
  static const QRegularExpression sectionStart(QStringLiteral("(?=^m=)"),
                                               QRegularExpression::MultilineOption);
  static const QRegularExpression opus(QStringLiteral("a=rtpmap:(\\d+) opus/48000[^\r\n]*"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Section by section: each names its own payload types.
  QStringList sections = sdp.split(sectionStart);
  for (QString& section : sections) {
    const QRegularExpressionMatch rtpmap = opus.match(section);
    if (!rtpmap.hasMatch()) continue;
    const QRegularExpression fmtp(QStringLiteral("a=fmtp:%1 [^\r\n]*").arg(rtpmap.captured(1)));
    if (const QRegularExpressionMatch parameters = fmtp.match(section); parameters.hasMatch())
      section.insert(parameters.capturedEnd(), QStringLiteral(";usedtx=1"));
    else
      section.insert(rtpmap.capturedEnd(),
                     QStringLiteral("\r\na=fmtp:%1 usedtx=1").arg(rtpmap.captured(1)));
  }
  return sections.join(QString());
}
