// The member's own card and the visit card sheet: the card's information and social cards from
// the profile, and the visit card's e-mail handed to a stand-in `xdg-email` (first on PATH, it
// records its arguments) with the QR code the fake relationship service renders over TLS; and a
// contact's share dialog with the contact's code.
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "desktop/share_utils.h"
#include "localization/translations.h"
#include "networking_screen_fixture.h"
#include "networking_world.h"
#include "relationship/pages/method_utils.h"
#include "relationship/profile_card/profile_card_controller.h"
#include "relationship/profile_card/visit_card.h"
#include "relationship/routing/app_popup.h"
#include "ui_kit/tests/kit_view_fixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "support/async.h"
#include "support/qr_picture.h"

using namespace networking;

namespace {

AppUserViewModel member() {
  AppUserViewModel user;
  CurrentUserModel core;
  core.userId = 17;
  core.firstName = QStringLiteral("Ann");
  core.lastName = QStringLiteral("Lee");
  core.email = QStringLiteral("ann@example.org");
  user.coreUser = core;
  return user;
}

QStringList labels(const QVariantList& items) {
  QStringList out;
  for (const auto& item : items) out << item.toMap().value("label").toString();
  return out;
}

}  // namespace

TEST(ProfileCard, AddressLinesKeepOnlyWhatIsFilledWithTheZipCodeLast) {
  struct Case {
    AddressViewModel address;
    QString lines;
    bool shown;
  };
  const Case cases[] = {
      {{std::nullopt, "", "", "", "MD-2001", ""}, "MD-2001", true},
      {{std::nullopt, std::nullopt, "Chisinau", std::nullopt, std::nullopt, "Moldova"},
       "Chisinau, Moldova",
       true},
      {{std::nullopt, "1 Main St", "Iasi", "Iasi County", "700001", "Romania"},
       "1 Main St\nIasi, Iasi County, Romania\n700001",
       true},
      {{std::nullopt, "", "", "", "", ""}, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fullAddressProfileCard(c.address), c.lines);
    auto user = member();
    user.address = c.address;
    EXPECT_EQ(validateAddress(user), c.shown) << c.lines.toStdString();
    EXPECT_EQ(labels(profileInfoItems(user)).size(), c.shown ? 2 : 1) << c.lines.toStdString();
  }
  EXPECT_FALSE(validateAddress(std::nullopt));
}

TEST(ProfileCard, InformationAndSocialCardsFollowWhatTheProfileHolds) {
  // Without a phone: no mobile card and both messengers inert; the e-mail is always listed.
  auto user = member();
  user.coreUser->email.reset();
  user.website = QString();
  user.birthday = QStringLiteral("1990-02-03");
  const QVariantList items = profileInfoItems(user);
  EXPECT_EQ(labels(items), (QStringList{"email", "birthday"}));
  EXPECT_EQ(items[0].toMap().value("value").toString(), "");
  // The birthday is shown (and copied) exactly as stored.
  EXPECT_EQ(items[1].toMap().value("value").toString(), "1990-02-03");
  EXPECT_FALSE(socialCardValue(SocialCardType::whatsapp, user));
  EXPECT_FALSE(socialCardValue(SocialCardType::telegram, user));
  // An empty website leaves out its card, but X is selected by the value being there at all.
  EXPECT_EQ(socialCardValue(SocialCardType::x, user), QString());

  user.coreUser->phone = QStringLiteral("+40712345678");
  user.website = QStringLiteral("https://ann.example.org");
  user.linkedin = QStringLiteral("https://linkedin.example.org/ann");
  user.address = AddressViewModel{std::nullopt, "1 Main St", "", "", "", ""};
  const QVariantList full = profileInfoItems(user);
  ASSERT_EQ(labels(full).size(), 5);
  EXPECT_EQ(labels(full).mid(0, 4), (QStringList{"email", "mobile", "website", "birthday"}));
  EXPECT_EQ(labels(full)[4],
            Translations::instance().translate("address_type_label",
                                               {Translations::instance().translate("work")}));
  EXPECT_EQ(socialCardValue(SocialCardType::telegram, user), "+40712345678");
  EXPECT_EQ(socialCardValue(SocialCardType::linkedin, user), "https://linkedin.example.org/ann");

  EXPECT_TRUE(profileInfoItems(std::nullopt).isEmpty());
  EXPECT_TRUE(profileCardPerson(std::nullopt).isEmpty());
  EXPECT_FALSE(socialCardValue(SocialCardType::x, std::nullopt));
}

TEST(VisitCard, OnlyOnePlainAddressIsTakenAsTheRecipient) {
  struct Case {
    const char* text;
    bool taken;
  };
  const Case cases[] = {
      {"ann@example.org", true},
      {"a.b+c_d@mail.example.co.uk", true},
      {"", false},
      {"ann@example", false},
      {"ann@example.org,bob@example.org", false},
      {"ann@example.org bob@example.org", false},
      {"Ann <ann@example.org>", false},
      {"-attach@example.org", false},
      {"ann@example.org?cc=bob@example.org", false},
      {"ann&cc=bob@example.org", false},
      {"ann@exa mple.org", false},
      {"ann@@example.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSingleEmailAddress(c.text), c.taken) << c.text;
}

TEST(VisitCard, TheMailProgramGetsTheSubjectTheAttachmentThePlainBodyAndTheOneRecipient) {
  const QStringList arguments =
      visitCardMailArguments("/tmp/x/qr.png", "https://card.example.org/ann", "ann@example.org");
  ASSERT_EQ(arguments.size(), 8);
  EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--utf8", "--subject", "Visit card"}));
  EXPECT_EQ(arguments[3], "--body");
  // The card's own paragraphs as plain text: `xdg-email` passes no HTML on.
  EXPECT_EQ(arguments[4],
            "Hi,\n\nThis is my visit card from Tarvo.\n"
            "You can scan the QR code attached, or tap the link below:\n\n"
            "https://card.example.org/ann\n");
  EXPECT_EQ(arguments.mid(5), (QStringList{"--attach", "/tmp/x/qr.png", "ann@example.org"}));
  // An empty recipient is no argument at all: the mail program opens with the field empty.
  EXPECT_EQ(visitCardMailArguments("/tmp/x/qr.png", "", "").size(), 7);
}

// The member's stored code becomes `code` (synchronised from the service, as at start-up).
void storeMemberCode(NetworkingWorld& world, const QByteArray& code) {
  world.fake->shareCode = code;
  detachLogged(appUserController().syncAppUser(), "test");
  appUserController().streamCurrentUser();
  ASSERT_TRUE(waitUntil([&] {
    const auto& user = appUserController().appUser();
    return user && user->shareLink && user->shareLink->bytes == code;
  }));
}

class RecordingSheet : public ShareSheet {
public:
  void share(const QString& text, const QString&, const QString&) override { shared << text; }
  QStringList shared;
};

// The sheet's controller against the fake service's QR image and a recording `xdg-email`.
class VisitCardMail : public ::testing::Test {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    saved = world->fake->shareCode;
    ASSERT_TRUE(bin.isValid());
    record = bin.filePath("arguments");
    QFile script(bin.filePath("xdg-email"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\n")
            .arg(record)
            .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    AppRouter::setPresenter([this](const AppRouter::SnackBar& bar) { bars << bar.title; });
    ShareUtils::setShareSheet(shareSheet);
  }
  void TearDown() override {
    ShareUtils::setShareSheet(nullptr);
    qputenv("PATH", path);
    AppRouter::setPresenter({});
    world->fake->shareCode = saved;
  }
  void storeCode(const QByteArray& code) { storeMemberCode(*world, code); }
  // What the stand-in received, once it has run; empty when it did not.
  QStringList recorded() const {
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const auto& part : file.readAll().split('\0'))
      if (!part.isEmpty()) out << QString::fromUtf8(part);
    return out;
  }
  QString attachmentOf(const QStringList& arguments) const {
    const auto at = arguments.indexOf("--attach");
    return at < 0 ? QString() : arguments.value(at + 1);
  }

  NetworkingWorld* world = nullptr;
  QTemporaryDir bin;
  QString record;
  QByteArray path;
  QByteArray saved;
  QStringList bars;
  std::shared_ptr<RecordingSheet> shareSheet = std::make_shared<RecordingSheet>();
};

TEST_F(VisitCardMail, TheCodeGoesAsAPrivateAttachmentWithItsLinkInTheBody) {
  const QByteArray code = qrCodePicture("https://card.example.org/ann");
  storeCode(code);
  QRCodeController sheet;
  EXPECT_EQ(sheet.rightTitleKey(), "share_qr_code");
  EXPECT_TRUE(sheet.qrImage().startsWith("data:image/png;base64,"));
  // The code's own mode shares the link it holds.
  sheet.onSave();
  EXPECT_EQ(shareSheet->shared, QStringList{"https://card.example.org/ann"});
  sheet.setMode(1);
  EXPECT_EQ(sheet.rightTitleKey(), "send");
  sheet.setEmail("bob@example.org");
  sheet.setNotes("Nice to meet you");
  int sent = 0;
  QObject::connect(&sheet, &QRCodeController::sent, [&] { ++sent; });
  sheet.onSave();
  ASSERT_TRUE(waitUntil([&] { return sent == 1; }));
  EXPECT_EQ(bars, QStringList{Translations::instance().translate("shared_visit_card")});

  const QStringList arguments = recorded();
  ASSERT_EQ(arguments.size(), 8) << arguments.join('|').toStdString();
  EXPECT_EQ(arguments[2], "Visit card");
  EXPECT_EQ(arguments.last(), "bob@example.org");
  EXPECT_TRUE(arguments[4].contains("https://card.example.org/ann"));
  EXPECT_FALSE(arguments[4].contains("Nice to meet you")) << "the note stays on the sheet";
  // The attachment is the code itself, in a folder of its own that only this user may enter.
  const QFileInfo attachment(attachmentOf(arguments));
  EXPECT_EQ(attachment.fileName(), "qr.png");
  EXPECT_NE(attachment.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_EQ(QFileInfo(attachment.absolutePath()).permissions() & 0x0077, 0)
      << "group and others may not read the folder";
  QFile file(attachment.absoluteFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), code);
  file.close();

  // A second send replaces the file in the same place.
  const QByteArray other = qrCodePicture("https://card.example.org/ann-2");
  QFile::remove(record);
  bool done = false;
  sheet.sendEmailWithQR(other, "https://card.example.org/ann-2", "", [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
  const QStringList again = recorded();
  EXPECT_EQ(again.size(), 7) << "no recipient: the mail program asks for one";
  EXPECT_EQ(attachmentOf(again), attachment.absoluteFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), other);
}

TEST_F(VisitCardMail, ARecipientThatIsNotOneAddressStartsNothingAndAnUnreadableCodeStillGoes) {
  storeCode(qrCodePicture("https://card.example.org/ann"));
  QRCodeController sheet;
  sheet.setMode(1);
  int sent = 0;
  QObject::connect(&sheet, &QRCodeController::sent, [&] { ++sent; });
  sheet.setEmail("ann@example.org, eve@example.org");
  sheet.onSave();
  EXPECT_EQ(sheet.emailError(), "invalid_email");
  // Typing again clears the message.
  sheet.setEmail("ann@example.org");
  EXPECT_TRUE(sheet.emailError().isEmpty());

  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(recorded().isEmpty()) << recorded().join('|').toStdString();

  // A picture that holds no code: sharing says so and shares nothing; the e-mail still goes, the
  // picture attached and the body without a link.
  const QByteArray unreadable("\x89PNG\r\n\x1a\n-not-a-code", 19);
  storeCode(unreadable);
  sheet.setMode(0);
  sheet.onSave();
  EXPECT_TRUE(shareSheet->shared.isEmpty());
  EXPECT_EQ(bars, QStringList{Translations::instance().translate("error_qr_code")});
  sheet.setMode(1);
  sheet.setEmail("ann@example.org");
  sheet.onSave();
  ASSERT_TRUE(waitUntil([&] { return sent == 1; }));
  const QStringList arguments = recorded();
  ASSERT_EQ(arguments.size(), 8) << arguments.join('|').toStdString();
  EXPECT_EQ(arguments[4], visitCardBody(QString()));
  EXPECT_TRUE(arguments[4].endsWith("tap the link below:\n\n\n"));
  EXPECT_EQ(arguments.last(), "ann@example.org");
  QFile file(attachmentOf(arguments));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), unreadable);
}

// The visit card's rows are built anew at each switch of its mode: the code's rows leave and the
// e-mail's rows come, each coming to its full height, and what was typed there is gone once the
// member has been back to the code.
class VisitCardSheet : public NetworkingScreenTest {};

TEST_F(VisitCardSheet, SwitchingTheModeRebuildsItsRows) {
  const QByteArray saved = world->fake->shareCode;
  ASSERT_NO_FATAL_FAILURE(storeMemberCode(*world, qrCodePicture("https://card.example.org/ann")));
  view = QmlView::fromUrl(QUrl(AppPopup::contentUrl("QrCodePopupWidget")), {{"name", "Ann Lee"}},
                          engine.get());
  ASSERT_TRUE(view && view->root());
  view->window()->resize(460, 760);
  view->root()->setProperty("width", 460);
  view->show();
  const auto standsShown = [&](const QString& row) {
    return waitUntil([&] {
      QQuickItem* item = view->item(row);
      return item && item->height() > 0 && item->height() == item->property("rowHeight").toReal() &&
             item->opacity() == 1;
    });
  };
  const auto gone = [&](const QString& row) {
    return waitUntil([&] { return view->item(row) == nullptr; });
  };
  EXPECT_TRUE(standsShown("qrRow_codeHeader"));
  EXPECT_TRUE(standsShown("qrRow_code"));
  EXPECT_TRUE(view->property("qrCode", "hasCode").toBool());
  view->snapshot("relationship_visit_card_code");

  ASSERT_TRUE(view->clickWhenPressable("qrMode1"));
  EXPECT_TRUE(gone("qrRow_code"));
  EXPECT_TRUE(gone("qrRow_codeHeader"));
  for (const char* row : {"qrRow_messageHeader", "qrRow_email", "qrRow_notes"})
    EXPECT_TRUE(standsShown(row)) << row;
  auto* sheet = view->root()->property("controller").value<QRCodeController*>();
  ASSERT_NE(sheet, nullptr);
  sheet->setEmail("bob@example.org");
  view->settle();
  EXPECT_EQ(view->property("visitCardEmail", "shownText").toString(), "bob@example.org");
  view->snapshot("relationship_visit_card_message");

  ASSERT_TRUE(view->clickWhenPressable("qrMode0"));
  EXPECT_TRUE(gone("qrRow_email"));
  EXPECT_TRUE(standsShown("qrRow_code"));
  ASSERT_TRUE(view->clickWhenPressable("qrMode1"));
  EXPECT_TRUE(standsShown("qrRow_email"));
  EXPECT_EQ(view->property("visitCardEmail", "shownText").toString(), "")
      << "the e-mail typed before is gone";
  world->fake->shareCode = saved;
}

// A contact's "share" asks the service for its code and shows it in a centred dialog, whose
// button offers the link the code holds each time it is pressed; the close button or a tap outside
// the card closes it.
class ShareContactDialog : public NavigatorWindowFixture {
protected:
  void SetUp() override {
    world = &NetworkingWorld::get();
    saved = world->fake->shareCode;
    NavigatorWindowFixture::SetUp();
    ShareUtils::setShareSheet(shareSheet);
    showMainWindow();
  }
  void TearDown() override {
    NavigatorWindowFixture::TearDown();
    ShareUtils::setShareSheet(nullptr);
    world->fake->shareCode = saved;
  }
  NetworkingWorld* world = nullptr;
  QByteArray saved;
  std::shared_ptr<RecordingSheet> shareSheet = std::make_shared<RecordingSheet>();
};

TEST_F(ShareContactDialog, OpensCentredAndItsButtonOffersTheLinkEachTime) {
  world->fake->shareCode = qrCodePicture("https://cards.example.org/maria");
  const QString path = QStringLiteral("/contacts/101/qr-code-link/");
  const auto asked = world->fake->requestsTo("GET", path).size();
  const auto routes = [] { return DesktopWindows::instance().mainNavigator()->routes().size(); };

  // A contact the service does not know has no code: nothing is asked, nothing opens.
  MethodUtils().run(int(MenuItemType::share), QVariant(), {}, {}, {}, nullptr, "Maria Popescu");
  EXPECT_EQ(routes(), 0);
  EXPECT_EQ(world->fake->requestsTo("GET", path).size(), asked);

  struct Closing {
    const char* how;
    bool outside;
  };
  for (const Closing& c : {Closing{"the close button", false}, Closing{"a tap outside", true}}) {
    SCOPED_TRACE(c.how);
    shareSheet->shared.clear();
    const auto before = world->fake->requestsTo("GET", path).size();
    MethodUtils().run(int(MenuItemType::share), QVariant(qint64(101)), {}, {}, {}, nullptr,
                      "Maria Popescu");
    ASSERT_TRUE(waitUntil([&] { return view_->item("shareContactCard") != nullptr; }));
    EXPECT_EQ(world->fake->requestsTo("GET", path).size(), before + 1);
    view_->settle();
    QQuickItem* card = view_->item("shareContactCard");
    QQuickItem* window = view_->window()->contentItem();
    const QPointF centre = card->mapToItem(window, QPointF(card->width() / 2, card->height() / 2));
    EXPECT_NEAR(centre.x(), window->width() / 2, 1) << "the card stands in the window's middle";
    EXPECT_NEAR(centre.y(), window->height() / 2, 1);
    if (!c.outside) view_->snapshot("relationship_share_contact_dialog");

    // The window shows this dialog alone, so its two buttons are the only ones of their names.
    ASSERT_TRUE(view_->clickWhenPressable("twoButtonsLeft"));
    ASSERT_TRUE(view_->clickWhenPressable("twoButtonsLeft"));
    EXPECT_EQ(shareSheet->shared, QStringList(2, "https://cards.example.org/maria"));
    EXPECT_NE(view_->item("shareContactCard"), nullptr) << "sharing leaves the dialog open";

    if (c.outside)
      QTest::mouseClick(view_->window(), Qt::LeftButton, {}, QPoint(8, 8));
    else
      ASSERT_TRUE(view_->clickWhenPressable("twoButtonsRight"));
    EXPECT_TRUE(waitUntil([&] { return view_->item("shareContactCard") == nullptr; }));
    EXPECT_EQ(routes(), 0);
  }
}
