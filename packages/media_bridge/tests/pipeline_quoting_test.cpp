// Device names go into pipeline descriptions: whatever a name holds, it stays one property value.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include "media_bridge/host/gst_runtime.h"

TEST(PipelineQuoting, ANameWithQuotesBackslashesAndLinksStaysOneValue) {
  ensureGstreamer();
  const QString names[] = {QStringLiteral("alsa_input.usb-Mic_01"),
                           QStringLiteral("Studio \"Pro\" mic"), QStringLiteral("back\\slash\\"),
                           QStringLiteral("x\" ! fakesink name=injected ! fakesrc location=\"y"),
                           QStringLiteral("trailing quote\"")};
  for (const QString& name : names) {
    const QByteArray description =
        (QStringLiteral("filesrc name=probe location=") + pipelineQuoted(name)).toUtf8();
    GError* error = nullptr;
    GstElement* element = gst_parse_launch(description.constData(), &error);
    ASSERT_NE(element, nullptr) << name.toStdString();
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    if (error) g_error_free(error);
    // One element: the description did not grow a second one out of the name.
    EXPECT_FALSE(GST_IS_BIN(element)) << name.toStdString();
    gchar* location = nullptr;
    g_object_get(element, "location", &location, nullptr);
    EXPECT_EQ(QString::fromUtf8(location), name);
    g_free(location);
    gst_object_unref(element);
  }
}
