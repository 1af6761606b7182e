#pragma once
// A picture a form shows: either stored (an address and an attachment id) or picked on this
// device and not uploaded yet (a local file).
#include "ui_kit/view/view_items/edit_text_view_item.h"

#include <QString>
#include <optional>

struct PictureViewItem : BaseViewItem {
  std::optional<QString> url;
  std::optional<QString> file;
  bool display = true;  // false when mapped from stored data
  std::optional<qint64> attachmentId;
  std::optional<QString> text;

  bool hasPicture() const { return (url && !url->isEmpty()) || (file && !file->isEmpty()); }
  void removePicture() {
    url.reset();
    file.reset();
    attachmentId.reset();
  }
};
