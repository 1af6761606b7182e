#pragma once
// The picture and document codecs the file compressor needs beside Qt's own: HEIF through libheif
// and PDF through qpdf. They live in a module of their own (`tarvo_attachment_codecs`, beside the
// program), which the compressor loads the first time a HEIF picture or a PDF document is
// compressed: the two libraries and the dozen they bring (the video codecs, GnuTLS) cost every
// start memory and loading time that a start without such an attachment does not need.
#include <QByteArray>
#include <QImage>
#include <QString>

enum class PdfResave { saved, unreadable, noPages };

struct AttachmentCodecs {
  // The picture with its stored rotation and mirroring applied; a null image when unreadable.
  QImage (*decodeHeif)(const QString& file);
  // The picture as HEIC at `quality`; empty when it cannot be encoded.
  QByteArray (*encodeHeif)(const QImage& image, int quality);
  // The document saved again at the strongest compression into `saved`.
  PdfResave (*resavePdf)(const QByteArray& bytes, QByteArray& saved);
};

// The module's entry: its codecs, for as long as the module is loaded.
using AttachmentCodecsEntry = const AttachmentCodecs* (*)();
inline constexpr const char* kAttachmentCodecsEntry = "tarvoAttachmentCodecs";
