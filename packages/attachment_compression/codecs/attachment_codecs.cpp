/*
 * Turns HEIF files into pictures, pictures into HEIC bytes and PDF bytes into recompressed PDF
 * bytes, behind one C entry point that hands out a table of three function pointers. No document
 * or picture is kept between calls: each function builds its own libheif context or QPDF document
 * and drops it on return. Library failures come back as a null image, empty bytes or a PdfResave
 * value.
 */
#include "attachment_compression/codecs/attachment_codecs.h"

#include <libheif/heif.h>
#include <QFile>
#include <cstring>
#include <exception>
#include <memory>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

// The owners are declared in order of dependence, so on return the image is released first, then
// the handle, then the context they came from.
QImage decodeHeif(const QString& file) {
  std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx(heif_context_alloc(),
                                                                  &heif_context_free);
  if (heif_context_read_from_file(ctx.get(), QFile::encodeName(file).constData(), nullptr).code !=
      heif_error_Ok)
    return {};
  heif_image_handle* handle = nullptr;
  if (heif_context_get_primary_image_handle(ctx.get(), &handle).code != heif_error_Ok) return {};
  std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handleOwner(
      handle, &heif_image_handle_release);
  heif_image* img = nullptr;
  // Decoding applies the stored rotation and mirroring.
  if (heif_decode_image(handle, &img, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
          .code != heif_error_Ok)
    return {};
  std::unique_ptr<heif_image, decltype(&heif_image_release)> imgOwner(img, &heif_image_release);
  int stride = 0;
  const uint8_t* data = heif_image_get_plane_readonly(img, heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(img, heif_channel_interleaved);
  const int h = heif_image_get_height(img, heif_channel_interleaved);
  if (!data || w <= 0 || h <= 0) return {};
  // The inner QImage merely points into libheif's plane, which imgOwner releases on return; copy()
  // gives the result pixels of its own.
  return QImage(data, w, h, stride, QImage::Format_RGBA8888).copy();
}

heif_error appendBytes(heif_context*, const void* data, size_t size, void* userdata) {
  static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

QByteArray encodeHeif(const QImage& source, int quality) {
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  std::unique_ptr<heif_context, decltype(&heif_context_free)> ctx(heif_context_alloc(),
                                                                  &heif_context_free);
  heif_encoder* encoder = nullptr;
  if (heif_context_get_encoder_for_format(ctx.get(), heif_compression_HEVC, &encoder).code !=
      heif_error_Ok)
    return {};
  std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoderOwner(
      encoder, &heif_encoder_release);
  heif_encoder_set_lossy_quality(encoder, quality);
  heif_image* img = nullptr;
  if (heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                        heif_chroma_interleaved_RGBA, &img)
          .code != heif_error_Ok)
    return {};
  std::unique_ptr<heif_image, decltype(&heif_image_release)> imgOwner(img, &heif_image_release);
  heif_image_add_plane(img, heif_channel_interleaved, image.width(), image.height(), 8);
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(img, heif_channel_interleaved, &stride);
  if (!plane) return {};
  // Rows are copied one by one because libheif may pad its rows: 100 pixels take 400 bytes here,
  // while stride can be larger.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(plane + qsizetype(y) * stride, image.constScanLine(y), size_t(image.width()) * 4);
  if (heif_context_encode_image(ctx.get(), img, encoder, nullptr, nullptr).code != heif_error_Ok)
    return {};
  QByteArray out;
  // libheif passes the finished file to appendBytes, with &out arriving there as userdata.
  heif_writer writer{1, &appendBytes};
  if (heif_context_write(ctx.get(), &writer, &out).code != heif_error_Ok) return {};
  return out;
}

PdfResave resavePdf(const QByteArray& bytes, QByteArray& saved) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // QPDF reads this memory in place, so bytes has to outlive pdf. The name is just a label for
    // messages.
    pdf.processMemoryFile("attachment.pdf", bytes.constData(), size_t(bytes.size()));
    if (QPDFPageDocumentHelper(pdf).getAllPages().empty()) return PdfResave::noPages;
    // The level is a process-wide setting and has to be in place before write() deflates the
    // streams.
    Pl_Flate::setCompressionLevel(9);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setStreamDataMode(qpdf_s_compress);
    // Without this, streams that are already deflated would be passed through as they are and the
    // level above would not reach them.
    writer.setRecompressFlate(true);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // Without a buffer, saved stays as the caller passed it, so callers check it for emptiness
    // even after PdfResave::saved.
    if (buffer)
      saved = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                         qsizetype(buffer->getSize()));
  } catch (const std::exception&) {
    return PdfResave::unreadable;
  }
  return PdfResave::saved;
}

}  // namespace

// C linkage keeps the symbol equal to the string kAttachmentCodecsEntry, by which the module's
// user looks it up; renaming one means renaming both.
extern "C" Q_DECL_EXPORT const AttachmentCodecs* tarvoAttachmentCodecs() {
  static const AttachmentCodecs codecs{&decodeHeif, &encodeHeif, &resavePdf};
  return &codecs;
}
