// Attachment upload: announce, stream the bytes in one PUT, confirm.
#include "chat_fixture.h"

#include <QFile>

namespace {

// Reads the highest resident size the process has reached, in kB, from the status text Linux keeps
// for it. A line such as "VmHWM:   51200 kB" loses its six-character label, is trimmed and cut at
// the space, giving 51200. The result is -1 where the file or the line is absent.
qint64 peakResidentKb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// Starts a new peak: the kernel resets VmHWM to the present resident size.
void resetPeak() {
  // Without the reset, a higher peak left by earlier work would hide what the measured step adds.
  // The byte is flushed when `clear` is destroyed, so the reset has happened by the time the
  // function returns.
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Two fake servers take part: the inherited `chat`, and `storage` for uploads sent elsewhere. A
// test picks the second by setting `chat.uploadBase`; left alone, the bytes go to the chat host.
class ChatUpload : public ChatFixture {
protected:
  // A file of `bytes` written a chunk at a time, never held whole in memory.
  QString makeFile(const QString& name, qint64 bytes) {
    QString path = dir.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray chunk(1 << 20, 'x');
    // The last pass writes what is left and takes `left` to zero or below: 2000 bytes need one
    // pass of min(2000, 1048576), and 50 MiB needs exactly fifty full ones.
    for (qint64 left = bytes; left > 0; left -= chunk.size())
      f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    return path;
  }
  FakeChatService storage;  // a storage host on another origin
};

TEST_F(ChatUpload, AFiftyMegabyteFileStreamsToAForeignHostWithoutTokens) {
  constexpr qint64 size = 50LL * 1024 * 1024;
  const QString path = makeFile("report.pdf", size);
  chat.uploadBase = storage.baseUrl() + "upload/";
  // The file is written before the reset, so the measured growth covers the upload and not the
  // making of its input.
  resetPeak();
  const qint64 before = peakResidentKb();
  const AttachmentEntity a = valueOf(repository->uploadAttachment(path, std::nullopt, false));
  const qint64 grownKb = peakResidentKb() - before;
  RecordProperty("peak_growth_kb", std::to_string(grownKb));
  // A reading of -1 on both sides would give a growth of 0 and pass the limit below, so the test
  // stops unless the first reading was real.
  ASSERT_GT(before, 0);
#ifndef __SANITIZE_ADDRESS__
  // AddressSanitizer keeps freed memory in quarantine to catch later uses, so there the peak
  // grows with everything the upload ever allocated.
  EXPECT_LT(grownKb, 16 * 1024) << "peak memory grew by " << grownKb << " kB for a 51200 kB file";
#endif

  // The count is asserted because the next line indexes the list.
  ASSERT_EQ(storage.uploads.size(), 1);
  EXPECT_EQ(storage.uploads[0].bytes, size);
  const RecordedRequest& put = storage.requests.last();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.path, "/upload/" + a.id);
  EXPECT_EQ(put.header("content-type"), "application/pdf");
  // The length is announced in full, 52428800 bytes, although the body is streamed.
  EXPECT_EQ(put.header("content-length"), QByteArray::number(size));
  for (const char* header : {"Authorization", "SAAS-APP-TOKEN", "app-platform"})
    EXPECT_FALSE(put.hasHeader(header)) << header;
  // Only the network library's own default agent, never the application's.
  EXPECT_FALSE(put.header("user-agent").contains("Tarvo"));
  const RecordedRequest* announce = chat.last("POST", "/api/attachments/");
  ASSERT_NE(announce, nullptr);
  // Compared as text, so key order counts, and a file that is not a voice recording must send
  // neither `kind` nor `duration_ms`.
  EXPECT_EQ(
      QString::fromUtf8(announce->body),
      QString(R"({"filename":"report.pdf","content_type":"application/pdf","size":%1})").arg(size));
  EXPECT_EQ(chat.confirmedAttachments, QStringList{a.id});
  const RecordedRequest* confirm = chat.last("POST", "/api/attachments/" + a.id + "/confirm/");
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(confirm->body.isEmpty());
  AttachmentEntity expected;
  expected.id = a.id;
  expected.filename = "report.pdf";
  expected.contentType = "application/pdf";
  expected.size = size;
  EXPECT_EQ(a, expected);

  // The measure can fail: holding the file in memory shows up in the peak.
  resetPeak();
  // Reading all 51200 kB at once must raise the peak by more than 40960 kB, well above the 16384
  // kB allowed to the upload.
  const qint64 control = peakResidentKb();
  QFile whole(path);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray all = whole.readAll();
  EXPECT_EQ(all.size(), size);
  EXPECT_GT(peakResidentKb() - control, 40 * 1024);
}

TEST_F(ChatUpload, OnTheChatHostARepeatAfterATokenRefreshSendsTheWholeFileAgain) {
  constexpr qint64 size = 8LL * 1024 * 1024;
  const QString path = makeFile("clip.mp4", size);
  chat.tokenRejectionsForUploads = 1;
  const AttachmentEntity a = valueOf(repository->uploadAttachment(path, std::nullopt, false));
  // Both attempts must arrive whole, 8388608 bytes each. A repeat that went on from where the
  // first read ended would have nothing left to send.
  ASSERT_EQ(chat.uploads.size(), 2);
  EXPECT_EQ(chat.uploads[0].bytes, size);
  EXPECT_EQ(chat.uploads[1].bytes, size);
  const auto puts = chat.requestsTo("PUT", "/upload/" + a.id);
  ASSERT_EQ(puts.size(), 2);
  EXPECT_EQ(puts[0].header("Authorization"), "Bearer access-1");
  EXPECT_EQ(puts[1].header("Authorization"), "Bearer access-2");
  EXPECT_EQ(puts[1].header("SAAS-APP-TOKEN"), "chat-app-token");
  EXPECT_EQ(puts[1].header("content-type"), "video/mp4");
  EXPECT_EQ(core.requestCount(), 1);  // one refresh
  EXPECT_EQ(chat.confirmedAttachments, QStringList{a.id});
}

TEST_F(ChatUpload, AVoiceRecordingWithoutExtension) {
  const QString path = makeFile("recording", 1000);
  // 2,999,999 microseconds, kept in whole milliseconds.
  const AttachmentEntity a =
      valueOf(repository->uploadAttachment(path, Duration{2999999 / 1000}, true));
  // With no extension to go by, the type falls back to the general binary one. The voice flag adds
  // `kind` and `duration_ms` to the announcement.
  EXPECT_EQ(chat.last("POST", "/api/attachments/")->json(),
            (Json{{"filename", "recording"},
                  {"content_type", "application/octet-stream"},
                  {"size", 1000},
                  {"kind", "voice"},
                  {"duration_ms", 2999}}));
  EXPECT_EQ(a.duration, Duration{2999});
  // The returned entity does not echo the `kind` that was sent; it stays empty, as do the address
  // and the status.
  EXPECT_FALSE(a.kind.has_value());
  EXPECT_FALSE(a.url.has_value());
  EXPECT_FALSE(a.status.has_value());
}

TEST_F(ChatUpload, TheAnnouncedNameIsTheOneGivenElseTheFilesOwn) {
  const QString path = makeFile("dropped_1734000000000000_0_notes.txt", 10);
  struct Case {
    QString given;
    std::string announced;
  };
  // A given name is trimmed before use. One that is null or only spaces counts as not given, and
  // the name on disk is announced.
  const QList<Case> cases{
      {QStringLiteral("notes.txt"), "notes.txt"},
      {QStringLiteral("  spaced name.txt "), "spaced name.txt"},
      {QString(), "dropped_1734000000000000_0_notes.txt"},
      {QStringLiteral("   "), "dropped_1734000000000000_0_notes.txt"},
  };
  for (const Case& c : cases) {
    const AttachmentEntity a =
        valueOf(repository->uploadAttachment(path, std::nullopt, false, c.given));
    EXPECT_EQ(a.filename, QString::fromStdString(c.announced)) << c.given.toStdString();
    const RecordedRequest* announce = chat.last("POST", "/api/attachments/");
    ASSERT_NE(announce, nullptr);
    EXPECT_EQ(announce->json().value("filename", ""), c.announced) << c.given.toStdString();
    // The type still comes from the file that is sent.
    EXPECT_EQ(announce->json().value("content_type", ""), "text/plain");
  }
}

TEST_F(ChatUpload, FailuresStopTheLaterSteps) {
  const QString path = makeFile("a.png", 2000);
  chat.uploadBase = storage.baseUrl() + "upload/";
  // The store refuses the bytes, so the upload fails with the store's own status and no
  // confirmation reaches the chat.
  storage.uploadStatus = 403;
  const Failure refused = failureOf(repository->uploadAttachment(path, std::nullopt, false));
  ASSERT_TRUE(refused.is<ServerFailure>());
  EXPECT_EQ(refused.as<ServerFailure>()->statusCode, 403);
  EXPECT_TRUE(chat.confirmedAttachments.isEmpty());

  storage.uploadStatus.reset();
  chat.override("POST", QRegularExpression("/api/attachments/[^/]+/confirm/"),
                [](const RecordedRequest&) {
                  return StubResponse::json(Json{{"detail", "no"}}, 400);
                });
  const Failure unconfirmed = failureOf(repository->uploadAttachment(path, std::nullopt, false));
  ASSERT_TRUE(unconfirmed.is<ServerFailure>());
  EXPECT_EQ(unconfirmed.as<ServerFailure>()->statusCode, 400);
  // The count includes the PUT refused with 403 above: one from that attempt and one from this.
  EXPECT_EQ(storage.uploads.size(), 2);  // the bytes were stored all the same

  // A file that can't be opened must fail before anything is announced, so the chat's request
  // count may not move.
  const int sent = int(chat.requests.size());
  EXPECT_TRUE(
      failureOf(repository->uploadAttachment(dir.path() + "/missing.png", std::nullopt, false))
          .is<OtherFailure>());
  EXPECT_EQ(chat.requests.size(), sent);

  // The announcement now succeeds but its reply has no `upload_url`, which ends as an
  // `OtherFailure`, not a server one.
  chat.override("POST", QRegularExpression("/api/attachments/"), [](const RecordedRequest&) {
    return StubResponse::json(Json{{"attachment_id", "a"}});
  });
  EXPECT_TRUE(
      failureOf(repository->uploadAttachment(path, std::nullopt, false)).is<OtherFailure>());
}

}  // namespace
