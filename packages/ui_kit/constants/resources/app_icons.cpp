/*
 * Turns the names of icons, pictures and flags into images of a wanted size. The static table of
 * SVG files is combined with fixed tints and widths into the list behind all(), and find() looks
 * names up in it. renderIcon applies these fixed values and draws through render(), or passes a
 * name it does not know to renderPicture. renderFlag draws a flag file and falls back to
 * renderRegionFlag, which uses the emoji font. Icons and pictures are fitted inside the box, flags
 * cover it; a failed lookup or load gives a null image.
 */
#include "ui_kit/constants/resources/app_icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// One row of the icon table. Both texts are read as Latin-1.
struct AppIconEntry {
  // The key for find(), compared exactly and with case.
  const char* name;
  // Path relative to prefix(); some files lie in a subfolder such as "options/".
  const char* file;
};

// Names must be unique, and case counts: "whatsApp" and "whatsapp" are two icons with different
// files. If a name were repeated, find() would return the later row, because inserting into the
// index replaces the earlier position. all() keeps the order of this table.
const AppIconEntry kIcons[] = {
    {"addIcon", "add_icon.svg"},
    {"addReaction", "add_reaction.svg"},
    {"alarmClock", "alarm_clock.svg"},
    {"apple", "apple.svg"},
    {"appNetworkingIcon", "app_networking_icon.svg"},
    {"arrowBack", "arrow-back.svg"},
    {"arrowDown", "arrow_down.svg"},
    {"arrowRightIcon", "arrow_right_icon.svg"},
    {"arrowUp", "arrow_up.svg"},
    {"attachCamera", "attach_camera.svg"},
    {"attachDocument", "attach_document.svg"},
    {"attachMedia", "attach_media.svg"},
    {"bellOff", "bell_off.svg"},
    {"bellRing", "bell_ring.svg"},
    {"bin", "bin.svg"},
    {"bolt", "bolt.svg"},
    {"book", "book.svg"},
    {"bookMarkIcon", "book_mark_icon.svg"},
    {"bookmark", "bookmark.svg"},
    {"boxIcon", "box_icon.svg"},
    {"briefcase", "options/briefcase.svg"},
    {"briefcaseInteraction", "briefcase_interaction.svg"},
    {"building4", "building-4.svg"},
    {"calendar", "calendar.svg"},
    {"calendar2", "calendar-2.svg"},
    {"calendarBroken", "calendar_broken.svg"},
    {"calendarCrossed", "calendar_crossed.svg"},
    {"calendarEdit", "calendar_edit.svg"},
    {"calendarIcon", "calendar_icon.svg"},
    {"calendarOption", "options/calendar_option.svg"},
    {"calendarTick", "calendar-tick.svg"},
    {"calendarToday", "calendar_today.svg"},
    {"call", "options/call.svg"},
    {"category", "options/category.svg"},
    {"callEnd", "call_end.svg"},
    {"callIncoming", "call_incoming.svg"},
    {"callMissed", "call_missed.svg"},
    {"callOutgoing", "call_outgoing.svg"},
    {"channelMegaphone", "channel_megaphone.svg"},
    {"chart", "chart.svg"},
    {"chatActionCall", "chat_action_call.svg"},
    {"chatActionMute", "chat_action_mute.svg"},
    {"chatActionVideo", "chat_action_video.svg"},
    {"chatBlob", "chat_blob.svg"},
    {"chatMuted", "chat_muted.svg"},
    {"chatSimpleIcon", "options/chat_simple_icon.svg"},
    {"checkCircleFilled", "check_circle_filled.svg"},
    {"checklist", "checklist.svg"},
    {"chevronDown", "chevron_down.svg"},
    {"chevronLeftThin", "chevron_left_thin.svg"},
    {"chevronPrev", "chevron_prev.svg"},
    {"chevronRight", "chevron_right.svg"},
    {"chevronRightThin", "chevron_right_thin.svg"},
    {"chevronUp", "chevron_up.svg"},
    {"circleChecked", "circle_checked.svg"},
    {"circleCheckedBlue", "circle_checked_blue.svg"},
    {"circleUnchecked", "circle_unchecked.svg"},
    {"circleUncheckedIcon", "circle_unchecked_icon.svg"},
    {"clockAvailability", "clock_availability.svg"},
    {"clockIcon", "clock_icon.svg"},
    {"closeCircle", "options/close-circle.svg"},
    {"closeCircleFilled", "close_circle_filled.svg"},
    {"closeCircleThin", "options/close-circle-thin.svg"},
    {"closeSquare", "close-square.svg"},
    {"closeSquareIcon", "close_square_icon.svg"},
    {"closeSquareOption", "close-square-option.svg"},
    {"closeThin", "close_thin.svg"},
    {"closeX", "close_x.svg"},
    {"cloudOff", "cloud_off.svg"},
    {"collapse", "collapse.svg"},
    {"composerMic", "composer_mic.svg"},
    {"composerSend", "composer_send.svg"},
    {"composerTrash", "composer_trash.svg"},
    {"connection", "options/connection.svg"},
    {"connectionIcon", "connection_icon.svg"},
    {"copy", "copy.svg"},
    {"cpuChip", "cpu_chip.svg"},
    {"crmContactsIcon", "crm_contacts_icon.svg"},
    {"desktopDeviceIcon", "desktop_device_icon.svg"},
    {"deviceShareIcon", "device_share_icon.svg"},
    {"dialogIcon", "dialog_icon.svg"},
    {"documentText", "options/document-text.svg"},
    {"dotsIcon", "dots_icon.svg"},
    {"dragGrip", "drag_grip.svg"},
    {"edit2", "edit-2.svg"},
    {"editSmsIcon", "edit_sms_icon.svg"},
    {"en", "en.svg"},
    {"errorCircle", "error_circle.svg"},
    {"exclamation", "exclamation.svg"},
    {"expand", "expand.svg"},
    {"expandedCheckmark", "expanded_checkmark.svg"},
    {"expandVertical", "expand_vertical.svg"},
    {"eyeHiddenIcon", "eye_hidden_icon.svg"},
    {"eyeShownIcon", "eye_shown_icon.svg"},
    {"factory", "factory.svg"},
    {"fingerprintIcon", "fingerprint_icon.svg"},
    {"flag", "flag.svg"},
    {"forum", "forum.svg"},
    {"forwardCurved", "forward_curved.svg"},
    {"gallery", "gallery.svg"},
    {"global", "global.svg"},
    {"globeIcon", "globe_icon.svg"},
    {"google", "google.svg"},
    {"headerEdit", "header_edit.svg"},
    {"headerMore", "header_more.svg"},
    {"headerPlus", "header_plus.svg"},
    {"headerSearch", "header_search.svg"},
    {"history", "history.svg"},
    {"homeActive", "nav_bar_images/home_active.svg"},
    {"homeInactive", "nav_bar_images/home_inactive.svg"},
    {"inbox", "inbox.svg"},
    {"infoCircle", "info-circle.svg"},
    {"languageSquare", "options/language-square.svg"},
    {"layers", "layers.svg"},
    {"link", "link.svg"},
    {"linkedin", "linkedin.svg"},
    {"lock", "lock.svg"},
    {"lockOption", "options/lock_option.svg"},
    {"logoMark", "logo_mark.svg"},
    {"logoPlaceholder", "logo_placeholder.svg"},
    {"logoutIcon", "logout_icon.svg"},
    {"logoutMainIcon", "logout_main_icon.svg"},
    {"logoutSettings", "options/logout_settings.svg"},
    {"magicStar", "magic_star.svg"},
    {"mailIcon", "mail_icon.svg"},
    {"meetIcon", "meet_icon.svg"},
    {"message", "options/message.svg"},
    {"messageIcon", "message_icon.svg"},
    {"messageQuestion", "options/message-question.svg"},
    {"microphone", "microphone.svg"},
    {"microsoftIcon", "microsoft_icon.svg"},
    {"mobileDeviceIcon", "mobile_device_icon.svg"},
    {"moon", "moon.svg"},
    {"moreSquare", "more-square.svg"},
    {"navConversations", "nav_conversations.svg"},
    {"navHome", "nav_home.svg"},
    {"navOffice", "nav_office.svg"},
    {"navTasks", "nav_tasks.svg"},
    {"nextIcon", "next_icon.svg"},
    {"noteEdit", "note_edit.svg"},
    {"notification", "options/notification.svg"},
    {"openInNew", "open_in_new.svg"},
    {"pairDevicesIcon", "pair_devices_icon.svg"},
    {"paperclip", "paperclip.svg"},
    {"payments", "payments.svg"},
    {"penIcon", "pen_icon.svg"},
    {"pen", "pen.svg"},
    {"penUnderline", "pen_underline.svg"},
    {"people", "people.svg"},
    {"person", "person.svg"},
    {"personFilled", "person_filled.svg"},
    {"personSearch", "person_search.svg"},
    {"phoneIcon", "phone_icon.svg"},
    {"phoneLine", "phone_line.svg"},
    {"pinFilled", "pin_filled.svg"},
    {"pinOutline", "pin_outline.svg"},
    {"place", "place.svg"},
    {"placeholderImageIcon", "placeholder_image_icon.svg"},
    {"playRecordIcon", "options/play_record_icon.svg"},
    {"plusIcon", "plus_icon.svg"},
    {"plusLine", "plus_line.svg"},
    {"plusRoundedIcon", "plus-rounded-icon.svg"},
    {"profile2user", "options/profile-2user.svg"},
    {"profile2userActive", "nav_bar_images/profile-2user-active.svg"},
    {"profileAdd", "profile_add.svg"},
    {"profileAddIcon", "profile-add_icon.svg"},
    {"profileInactive", "nav_bar_images/profile_inactive.svg"},
    {"profilePicPlaceholder", "profile_pic_placeholder.svg"},
    {"profileTick", "profile-tick.svg"},
    {"questionIcon", "question_icon.svg"},
    {"redoArrow", "redo_arrow.svg"},
    {"refresh", "refresh.svg"},
    {"repeat", "repeat.svg"},
    {"replyCurved", "reply_curved.svg"},
    {"robot", "options/robot.svg"},
    {"scanIcon", "scan_icon.svg"},
    {"searchIcon", "search_icon.svg"},
    {"searchNormal", "search-normal.svg"},
    {"seenAllIcon", "seen_all_icon.svg"},
    {"selectAllIcon", "select_all_icon.svg"},
    {"selectCircle", "select_circle.svg"},
    {"selectIcon", "select_icon.svg"},
    {"sendIcon", "send_icon.svg"},
    {"send", "send.svg"},
    {"settingsDevices", "settings_devices.svg"},
    {"settingsLanguage", "settings_language.svg"},
    {"settingsLearn", "settings_learn.svg"},
    {"settingsLogout", "settings_logout.svg"},
    {"settingsNotifications", "settings_notifications.svg"},
    {"settingsPrivacy", "settings_privacy.svg"},
    {"settingsRecorder", "settings_recorder.svg"},
    {"settingsResources", "settings_resources.svg"},
    {"settingsSecurity", "settings_security.svg"},
    {"settingsSupport", "settings_support.svg"},
    {"settingsWorkspace", "settings_workspace.svg"},
    {"shareIcon", "share_icon.svg"},
    {"sheetBack", "sheet_back.svg"},
    {"shield", "shield.svg"},
    {"shieldCheck", "shield_check.svg"},
    {"shieldCheckFilled", "shield_check_filled.svg"},
    {"simpleCheckMark", "simple_check_mark.svg"},
    {"slidersIcon", "sliders_icon.svg"},
    {"smileFace", "smile_face.svg"},
    {"smsFilled", "sms_filled.svg"},
    {"smsIcon", "sms_icon.svg"},
    {"smsIconBold", "sms_icon_bold.svg"},
    {"smsInteraction", "sms_interaction.svg"},
    {"smsPosition", "sms_position.svg"},
    {"smsTracking", "sms_tracking.svg"},
    {"sound", "sound.svg"},
    {"soundWave", "sound_wave.svg"},
    {"sparkle", "sparkle.svg"},
    {"squareBrandCheckedIcon", "square_brand_checked_icon.svg"},
    {"squareCheckedIcon", "square_checked_icon.svg"},
    {"squareUncheckedIcon", "square_unchecked_icon.svg"},
    {"star", "options/star.svg"},
    {"stopSquare", "stop_square.svg"},
    {"stickyNote", "sticky_note.svg"},
    {"subdirectoryArrow", "subdirectory_arrow.svg"},
    {"swapHorizontal", "swap_horizontal.svg"},
    {"swapVertical", "swap_vertical.svg"},
    {"sync", "options/sync.svg"},
    {"syncTime", "sync_time.svg"},
    {"tagPrice", "options/tag_price.svg"},
    {"tagPriceBold", "options/tag_price_bold.svg"},
    {"target", "target.svg"},
    {"taskDone", "task_done.svg"},
    {"teacher", "options/teacher.svg"},
    {"telegram", "telegram.svg"},
    {"tickCircle", "tick-circle.svg"},
    {"tileCalendar", "tile_calendar.svg"},
    {"tileChat", "tile_chat.svg"},
    {"tileCrm", "tile_crm.svg"},
    {"tileDefault", "tile_default.svg"},
    {"tileHrm", "tile_hrm.svg"},
    {"tileNetworking", "tile_networking.svg"},
    {"tileSquad", "tile_squad.svg"},
    {"timerIcon", "timer_icon.svg"},
    {"title", "title.svg"},
    {"trendUp", "trend_up.svg"},
    {"toolIcon", "tool_icon.svg"},
    {"touchIcon", "touch_icon.svg"},
    {"twoPeople", "two_people.svg"},
    {"undoArrow", "undo_arrow.svg"},
    {"unplugIcon", "unplug_icon.svg"},
    {"unselectCircle", "unselect_circle.svg"},
    {"user", "options/user.svg"},
    {"userFilled", "user_filled.svg"},
    {"viber", "viber.svg"},
    {"videoCamera", "video_camera.svg"},
    {"videoCameraOff", "video_camera_off.svg"},
    {"voicePause", "voice_pause.svg"},
    {"voicePlay", "voice_play.svg"},
    {"warning", "warning.svg"},
    {"whatsApp", "whats_app.svg"},
    {"whatsapp", "options/whatsapp.svg"},
    {"whatsAppIcon", "whats_app_icon.svg"},
    {"widgetIcon", "widget_icon.svg"},
    {"xSocialIcon", "options/x_social_icon.svg"},
    {"tileMail", "tile_mail.svg"},
    {"tileTasks", "tile_tasks.svg"},
    {"tileOffice", "tile_office.svg"},
};

// Gives the colour an icon is drawn in whatever tint the caller asks for, or nothing when the
// caller may choose.
std::optional<QRgb> fixedTint(const QString& name) {
  // Filled by the lambda at the first call and only read afterwards.
  static const QHash<QString, QRgb> tints = [] {
    QHash<QString, QRgb> t;
    // Assigns one colour to a list of names. A name put into two lists would keep the colour of
    // the later call.
    auto set = [&t](QRgb colour, std::initializer_list<const char*> names) {
      for (const char* n : names) t.insert(QString::fromLatin1(n), colour);
    };
    set(0xFFFFFFFF,
        {"attachCamera", "attachDocument", "attachMedia", "composerMic", "logoutIcon",
         "penUnderline", "simpleCheckMark", "tileHrm", "tileNetworking", "tileSquad", "touchIcon",
         "user", "voicePause", "voicePlay", "whatsApp", "tileMail", "tileTasks"});
    set(0xFF000000, {"apple"});
    set(0xFF5B6675,
        {"penIcon", "settingsDevices", "settingsLanguage", "settingsLearn", "settingsLogout",
         "settingsNotifications", "settingsPrivacy", "settingsRecorder", "settingsResources",
         "settingsSecurity", "settingsSupport", "settingsWorkspace", "sheetBack"});
    set(0xFF8A95A4, {"chevronRightThin", "tileCalendar", "tileDefault", "tileOffice"});
    set(0xFF99A5B3, {"arrowRightIcon", "calendarBroken", "connection", "copy", "global",
                     "moreSquare", "playRecordIcon", "profileInactive", "tagPriceBold"});
    set(0xFF0F766E, {"eyeHiddenIcon", "eyeShownIcon", "sendIcon", "smsTracking", "tileChat"});
    set(0xFF115E59, {"magicStar", "syncTime", "toolIcon"});
    set(0xFF054C47,
        {"calendar2", "calendarTick", "editSmsIcon", "people", "profileTick", "timerIcon"});
    set(0xFF0F2B27, {"homeActive", "profile2userActive"});
    set(0xFFE5F4F1, {"bookMarkIcon", "widgetIcon"});
    set(0xFF23205A, {"clockAvailability", "userFilled"});
    set(0xFF0FB16C, {"messageIcon"});
    set(0xFFEF4444, {"composerTrash"});
    set(0xFF229ED9, {"telegram"});
    return t;
  }();
  // A missing name must stay distinct from a colour. A default of 0 would be a fully transparent
  // tint and would make the icon vanish.
  const auto it = tints.find(name);
  if (it == tints.end()) return std::nullopt;
  return *it;
}

}  // namespace

// Root of icons and pictures in Qt's resource system. It ends in a slash, so file names are
// appended directly; flags have another root, in flagPath.
QString AppIcons::prefix() { return QStringLiteral(":/packages/ui_kit/res/assets/images/"); }

const QList<IconSpec>& AppIcons::all() {
  // Joins each table row with its fixed tint, once per process. Only "penUnderline" also gets a
  // fixed width, 32.
  static const QList<IconSpec> specs = [] {
    QList<IconSpec> list;
    for (const AppIconEntry& e : kIcons) {
      const QString name = QString::fromLatin1(e.name);
      list.append(
          {name, QString::fromLatin1(e.file), fixedTint(name),
           name == QLatin1String("penUnderline") ? std::optional<qreal>(32) : std::nullopt});
    }
    return list;
  }();
  return specs;
}

std::optional<IconSpec> AppIcons::find(const QString& name) {
  // Maps each name to its position in all(). The positions stay valid because that list never
  // changes after it is built.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> i;
    for (int n = 0; n < all().size(); ++n) i.insert(all()[n].name, n);
    return i;
  }();
  const auto it = index.find(name);
  // An unknown name is a normal outcome: renderIcon then tries the raster pictures.
  if (it == index.end()) return std::nullopt;
  return all()[*it];
}

// Accepts either case: "RO" gives ":/res/assets/images/flags/ro.svg". Whether the file exists is
// not checked here; renderFlag finds out when it loads it.
QString AppIcons::flagPath(const QString& code) {
  return QStringLiteral(":/res/assets/images/flags/") + code.toLower() + QStringLiteral(".svg");
}

// Draws an SVG centred and undistorted inside the wanted size and leaves the rest transparent. A
// width or height of 0 or less means "not given" and is derived from the drawing.
QImage AppIcons::render(const QString& path, QSize size, std::optional<QRgb> tint) {
  QSvgRenderer svg(path);
  // A file that is missing or cannot be parsed ends here with a null image.
  if (!svg.isValid()) return {};
  // A drawing without a usable size counts as 24 by 24. This also keeps the divisions below from
  // dividing by zero.
  const QSizeF own = svg.defaultSize().isEmpty() ? QSizeF(24, 24) : QSizeF(svg.defaultSize());
  QSize target = size;
  // With neither side given the drawing's own size is used; with one given, the other follows its
  // proportions. For a 24 by 12 drawing and a size of (48, 0), the height becomes 48 * 12 / 24 =
  // 24. The minimum of 1 keeps a very flat drawing from rounding to an empty image.
  if (target.width() <= 0 && target.height() <= 0)
    target = own.toSize();
  else if (target.height() <= 0)
    target.setHeight(qMax(1, qRound(target.width() * own.height() / own.width())));
  else if (target.width() <= 0)
    target.setWidth(qMax(1, qRound(target.height() * own.width() / own.height())));
  QImage image(target, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before anything is drawn over it.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The largest size with the drawing's proportions that fits the target. A 24 by 24 icon in a 60
  // by 40 target becomes 40 by 40, and the box below starts at x = 10, y = 0.
  QSizeF fitted = own.scaled(QSizeF(target), Qt::KeepAspectRatio);
  const QRectF box((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2,
                   fitted.width(), fitted.height());
  svg.render(&painter, box);
  if (tint) {
    // SourceIn takes the colour from the fill and multiplies its alpha by that of the pixels
    // already drawn. The shape and its soft edges remain, the empty margins stay transparent, and
    // a drawing of several colours becomes one flat colour. This must therefore come after the
    // drawing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor::fromRgba(*tint));
  }
  return image;
}

// Names and files of the bitmap pictures, with paths relative to prefix(). renderIcon reaches them
// only for names that are not in the icon table.
const QList<std::pair<QString, QString>>& AppIcons::rasterPictures() {
  static const QList<std::pair<QString, QString>> pictures{
      {QStringLiteral("remindersExample"), QStringLiteral("reminders_example.png")},
      {QStringLiteral("interactionsExample"), QStringLiteral("interactions_example.png")},
      {QStringLiteral("promoBanner"), QStringLiteral("promo_banner.png")},
      {QStringLiteral("inactiveButtonImage"), QStringLiteral("inactive_button_image.png")},
      {QStringLiteral("buttonImage"), QStringLiteral("button_image.png")},
  };
  return pictures;
}

// Scales a bitmap by the same size rules as render(): a missing side is derived, and the picture
// is fitted and centred.
QImage AppIcons::renderPicture(const QString& name, QSize size) {
  static QHash<QString, QImage> loaded;  // each file read once for the process
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    QString file;
    for (const auto& [n, f] : rasterPictures())
      if (n == name) file = f;
    // Returns before anything is stored, so unknown names do not fill the cache.
    if (file.isEmpty()) return {};
    // A file that fails to load is stored too, as a null image, so it is not read again; the check
    // below then returns null each time.
    it = loaded.insert(name, QImage(prefix() + file));
  }
  const QImage& own = *it;
  if (own.isNull()) return {};
  QSize target = size;
  // Without a wanted size the cached image itself is returned; QImage shares its pixels, so this
  // copies none.
  if (target.width() <= 0 && target.height() <= 0) return own;
  // The conversion to qreal avoids integer division. A 300 by 200 picture at width 100 gets height
  // 66.67, rounded to 67, where integers would give 66.
  if (target.height() <= 0)
    target.setHeight(qMax(1, qRound(target.width() * qreal(own.height()) / own.width())));
  else if (target.width() <= 0)
    target.setWidth(qMax(1, qRound(target.height() * qreal(own.width()) / own.height())));
  QImage image(target, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Smooths the scaled pixels; the antialiasing hint used for SVG concerns the edges of shapes
  // instead.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSizeF fitted = QSizeF(own.size()).scaled(QSizeF(target), Qt::KeepAspectRatio);
  painter.drawImage(
      QRectF((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2,
             fitted.width(), fitted.height()),
      own);
  return image;
}

// Entry point for a name that may be an icon or a picture. The tint affects icons only, since
// renderPicture takes none.
QImage AppIcons::renderIcon(const QString& name, QSize size, std::optional<QRgb> tint) {
  const auto icon = find(name);
  if (!icon) return renderPicture(name, size);
  // The icon's own tint wins over the caller's.
  if (icon->fixedTint) tint = icon->fixedTint;
  // A fixed width replaces the whole wanted size; the height of 0 makes render() derive it from
  // the drawing. "penUnderline" is thus 32 wide whatever size is asked for.
  if (icon->fixedWidth) size = QSize(qRound(*icon->fixedWidth), 0);
  return render(prefix() + icon->file, size, tint);
}

// Fills the whole box with the flag and lets the excess fall outside, unlike render(), which
// leaves margins.
QImage AppIcons::renderFlag(const QString& code, QSize size) {
  QSvgRenderer svg(flagPath(code));
  // Without a usable file for the code, the flag is drawn from the emoji font.
  if (!svg.isValid()) return renderRegionFlag(code, size);
  // One missing side is enough to discard the wanted size: (40, 0) gives the file's own size, and
  // no side is derived.
  if (size.isEmpty()) size = svg.defaultSize();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The smallest size with the flag's proportions that covers the box. A 30 by 20 flag in a 40 by
  // 40 box becomes 60 by 40 and is drawn from x = -10, so 10 pixels are cut off on either side.
  const QSizeF covered =
      QSizeF(svg.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatioByExpanding);
  svg.render(&painter,
             QRectF((size.width() - covered.width()) / 2, (size.height() - covered.height()) / 2,
                    covered.width(), covered.height()));
  return image;
}

// Draws the flag of a two-letter region code as an emoji, crops it to its visible pixels and makes
// it cover the box. A null image means that the code is malformed or that nothing was drawn.
QImage AppIcons::renderRegionFlag(const QString& code, QSize size) {
  const QString region = code.toUpper();
  // A letter no greater than 'Z' can only be A to Z, which the offset below relies on. Digits fail
  // the letter test, and letters of other scripts lie above 'Z'.
  if (region.size() != 2 || !region[0].isLetter() || !region[1].isLetter() ||
      region[0].unicode() > 'Z' || region[1].unicode() > 'Z')
    return {};
  // A region's flag is the pair of regional indicator symbols of its letters, which the colour
  // emoji font draws as the flag.
  QString flag;
  for (const QChar letter : region) {
    // The indicator symbols run in alphabetical order from A at 0x1F1E6. For "RO", R is 17
    // further, 0x1F1F7, and O is 14 further, 0x1F1F4.
    const char32_t indicator = 0x1F1E6 + (letter.unicode() - u'A');
    // The symbols lie beyond 16 bits, so each takes two QChars; fromUcs4 makes the pair.
    flag += QString::fromUcs4(&indicator, 1);
  }
  // There is no file to supply a default size here, so a fixed one is used.
  if (size.isEmpty()) size = QSize(64, 48);
  // Drawn large, then scaled to cover the box as the pictures do.
  const int glyph = 128;
  // The canvas is 192 by 192 for a 128 pixel font, which leaves room around the glyph.
  QImage drawn(QSize(glyph * 3 / 2, glyph * 3 / 2), QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixels are read below.
    QPainter painter(&drawn);
    // Qt substitutes another font when this family is not installed, and the result then depends
    // on what that font draws for the two symbols.
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(glyph);
    painter.setFont(font);
    painter.drawText(drawn.rect(), Qt::AlignCenter, flag);
  }
  // Grows into the smallest rectangle around all pixels that are not fully transparent. Without
  // this crop the empty canvas around the glyph would count as part of the flag when it is scaled.
  QRect used;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qAlpha(drawn.pixel(x, y)) > 0) used |= QRect(x, y, 1, 1);
  // Copying with a null rectangle would return the whole canvas, so a blank drawing has to end
  // here.
  if (used.isEmpty()) return {};
  // Scales until both sides reach the box. A visible area of 150 by 100 for a 64 by 48 box becomes
  // 72 by 48.
  const QImage covered =
      drawn.copy(used).scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // Cuts the box out of the middle; in that example the cut starts at x = (72 - 64) / 2 = 4.
  return covered.copy(QRect(
      QPoint((covered.width() - size.width()) / 2, (covered.height() - size.height()) / 2), size));
}
