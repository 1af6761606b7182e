#pragma once
// The one look every screen draws with, given to QML as the `Theme` singleton (import
// Tarvo.UiKit).
//
// Colours are roles, named for what they colour, not for their shade: `Theme.surface` is the fill
// of cards, sheets and popups, `Theme.textPrimary` the text on it, `Theme.accent` the brand teal,
// `Theme.scrim` the shade behind a modal, and so on. Every role has a light and a dark value;
// `Theme.dark` picks one set, and every binding to a role follows when it changes (all roles
// notify through darkChanged). The light values are the colours the screens were drawn with
// before there was a theme. A view that needs a variant derives it from a role
// (Qt.darker(Theme.surface, 1.04), Qt.lighter(...)) rather than writing a colour of its own.
// Colours that arrive as data (a tint from a model, an organisation's badge) are not theme roles.
//
// Views of their own fixed look (the camera, a code to scan, the voice agent, the sign-in brand
// panel) have roles whose dark value is their light value.
//
// Tokens: spacing (spacingXs 4, spacingS 8, spacingSm 10, spacingM 12, spacingL 16, spacingXl 24),
// corner radii (radiusS 8, radiusM 12, radiusL 16, radiusPill for a fully round end) and font
// sizes for TextStyles (fontCaption 12, fontSmall 13, fontBody 14, fontBodyLarge 15,
// fontSubtitle 16, fontTitle 18, fontHeading 20). They are constants, the same in both sets.
//
// Which set shows: the app-wide dark-theme flag (followed through followAppTheme), unless the
// environment variable TARVO_THEME ("dark" or "light") forced one when the theme was first made;
// setDark (or writing Theme.dark) chooses it for good, for tests and snapshots.
#include <QtQml/qqml.h>
#include <QColor>
#include <QObject>
#include <QRgb>

class QJSEngine;
class QQmlEngine;

class Theme : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  // Page and card surfaces
  Q_PROPERTY(QColor background READ background NOTIFY darkChanged)
  Q_PROPERTY(QColor backgroundAlt READ backgroundAlt NOTIFY darkChanged)
  Q_PROPERTY(QColor backgroundMiniApp READ backgroundMiniApp NOTIFY darkChanged)
  Q_PROPERTY(QColor backgroundBody READ backgroundBody NOTIFY darkChanged)
  Q_PROPERTY(QColor backgroundConversation READ backgroundConversation NOTIFY darkChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceAlt READ surfaceAlt NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceField READ surfaceField NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceMuted READ surfaceMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceWeekend READ surfaceWeekend NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceNavBar READ surfaceNavBar NOTIFY darkChanged)
  // The page navigation bar's own: its default fill, the back capsule, the back arrow and the
  // hairline under it.
  Q_PROPERTY(QColor navBar READ navBar NOTIFY darkChanged)
  Q_PROPERTY(QColor navBarBack READ navBarBack NOTIFY darkChanged)
  Q_PROPERTY(QColor navBarArrow READ navBarArrow NOTIFY darkChanged)
  Q_PROPERTY(QColor navBarLine READ navBarLine NOTIFY darkChanged)
  Q_PROPERTY(QColor surfacePressed READ surfacePressed NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceChip READ surfaceChip NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceTabRest READ surfaceTabRest NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceFilterRest READ surfaceFilterRest NOTIFY darkChanged)
  Q_PROPERTY(QColor surfaceBubble READ surfaceBubble NOTIFY darkChanged)
  Q_PROPERTY(QColor neutral READ neutral NOTIFY darkChanged)
  Q_PROPERTY(QColor neutralAlt READ neutralAlt NOTIFY darkChanged)
  Q_PROPERTY(QColor neutralFaint READ neutralFaint NOTIFY darkChanged)
  Q_PROPERTY(QColor transparent READ transparent NOTIFY darkChanged)
  // Text and icons
  Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY darkChanged)
  Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY darkChanged)
  Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY darkChanged)
  Q_PROPERTY(QColor textSubtle READ textSubtle NOTIFY darkChanged)
  Q_PROPERTY(QColor textMuted READ textMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor iconMuted READ iconMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor textQuiet READ textQuiet NOTIFY darkChanged)
  Q_PROPERTY(QColor textHint READ textHint NOTIFY darkChanged)
  Q_PROPERTY(QColor textHintFaint READ textHintFaint NOTIFY darkChanged)
  Q_PROPERTY(QColor textCountdown READ textCountdown NOTIFY darkChanged)
  Q_PROPERTY(QColor placeholder READ placeholder NOTIFY darkChanged)
  Q_PROPERTY(QColor textDisabled READ textDisabled NOTIFY darkChanged)
  Q_PROPERTY(QColor inactive READ inactive NOTIFY darkChanged)
  Q_PROPERTY(QColor textFaint READ textFaint NOTIFY darkChanged)
  Q_PROPERTY(QColor textInk READ textInk NOTIFY darkChanged)
  Q_PROPERTY(QColor textLabel READ textLabel NOTIFY darkChanged)
  Q_PROPERTY(QColor iconStrong READ iconStrong NOTIFY darkChanged)
  Q_PROPERTY(QColor textIndigo READ textIndigo NOTIFY darkChanged)
  Q_PROPERTY(QColor textLavender READ textLavender NOTIFY darkChanged)
  Q_PROPERTY(QColor navBarDark READ navBarDark NOTIFY darkChanged)
  Q_PROPERTY(QColor textMenu READ textMenu NOTIFY darkChanged)
  Q_PROPERTY(QColor textTitle READ textTitle NOTIFY darkChanged)
  Q_PROPERTY(QColor textBody READ textBody NOTIFY darkChanged)
  Q_PROPERTY(QColor textTag READ textTag NOTIFY darkChanged)
  Q_PROPERTY(QColor textConversation READ textConversation NOTIFY darkChanged)
  Q_PROPERTY(QColor textOnAccent READ textOnAccent NOTIFY darkChanged)
  Q_PROPERTY(QColor textOnPale READ textOnPale NOTIFY darkChanged)
  Q_PROPERTY(QColor textOnPaleSecondary READ textOnPaleSecondary NOTIFY darkChanged)
  Q_PROPERTY(QColor textOnPaleMuted READ textOnPaleMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor initials READ initials NOTIFY darkChanged)
  Q_PROPERTY(QColor iconTint READ iconTint NOTIFY darkChanged)
  // Accent (brand teal)
  Q_PROPERTY(QColor accent READ accent NOTIFY darkChanged)
  Q_PROPERTY(QColor accentStrong READ accentStrong NOTIFY darkChanged)
  Q_PROPERTY(QColor accentBright READ accentBright NOTIFY darkChanged)
  // The brand's lighter teal: the end of a selected tile's gradient, one's own bubble tint.
  Q_PROPERTY(QColor accentTeal READ accentTeal NOTIFY darkChanged)
  Q_PROPERTY(QColor accentDeep READ accentDeep NOTIFY darkChanged)
  Q_PROPERTY(QColor accentMiniApp READ accentMiniApp NOTIFY darkChanged)
  Q_PROPERTY(QColor accentInk READ accentInk NOTIFY darkChanged)
  Q_PROPERTY(QColor accentGradientTop READ accentGradientTop NOTIFY darkChanged)
  Q_PROPERTY(QColor accentGradientBottom READ accentGradientBottom NOTIFY darkChanged)
  Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor accentTint READ accentTint NOTIFY darkChanged)
  Q_PROPERTY(QColor accentBadge READ accentBadge NOTIFY darkChanged)
  Q_PROPERTY(QColor accentMist READ accentMist NOTIFY darkChanged)
  Q_PROPERTY(QColor accentWash READ accentWash NOTIFY darkChanged)
  Q_PROPERTY(QColor selected READ selected NOTIFY darkChanged)
  Q_PROPERTY(QColor selectedAlt READ selectedAlt NOTIFY darkChanged)
  Q_PROPERTY(QColor accentFilter READ accentFilter NOTIFY darkChanged)
  Q_PROPERTY(QColor accentTab READ accentTab NOTIFY darkChanged)
  Q_PROPERTY(QColor accentBubble READ accentBubble NOTIFY darkChanged)
  Q_PROPERTY(QColor accentHalo READ accentHalo NOTIFY darkChanged)
  Q_PROPERTY(QColor accentVeil READ accentVeil NOTIFY darkChanged)
  Q_PROPERTY(QColor focus READ focus NOTIFY darkChanged)
  // Borders and dividers
  Q_PROPERTY(QColor border READ border NOTIFY darkChanged)
  Q_PROPERTY(QColor borderSoft READ borderSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor borderStrong READ borderStrong NOTIFY darkChanged)
  Q_PROPERTY(QColor borderChip READ borderChip NOTIFY darkChanged)
  Q_PROPERTY(QColor borderInput READ borderInput NOTIFY darkChanged)
  Q_PROPERTY(QColor borderField READ borderField NOTIFY darkChanged)
  Q_PROPERTY(QColor borderButton READ borderButton NOTIFY darkChanged)
  Q_PROPERTY(QColor borderRest READ borderRest NOTIFY darkChanged)
  Q_PROPERTY(QColor borderEmpty READ borderEmpty NOTIFY darkChanged)
  Q_PROPERTY(QColor borderRadio READ borderRadio NOTIFY darkChanged)
  Q_PROPERTY(QColor divider READ divider NOTIFY darkChanged)
  Q_PROPERTY(QColor dividerRow READ dividerRow NOTIFY darkChanged)
  Q_PROPERTY(QColor dividerBanner READ dividerBanner NOTIFY darkChanged)
  Q_PROPERTY(QColor hairline READ hairline NOTIFY darkChanged)
  // States
  Q_PROPERTY(QColor danger READ danger NOTIFY darkChanged)
  Q_PROPERTY(QColor dangerStrong READ dangerStrong NOTIFY darkChanged)
  Q_PROPERTY(QColor dangerText READ dangerText NOTIFY darkChanged)
  Q_PROPERTY(QColor dangerOnDark READ dangerOnDark NOTIFY darkChanged)
  Q_PROPERTY(QColor alert READ alert NOTIFY darkChanged)
  Q_PROPERTY(QColor success READ success NOTIFY darkChanged)
  Q_PROPERTY(QColor successSoft READ successSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor successStrong READ successStrong NOTIFY darkChanged)
  Q_PROPERTY(QColor successTint READ successTint NOTIFY darkChanged)
  Q_PROPERTY(QColor warning READ warning NOTIFY darkChanged)
  Q_PROPERTY(QColor warningSoft READ warningSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor highlight READ highlight NOTIFY darkChanged)
  Q_PROPERTY(QColor switchOn READ switchOn NOTIFY darkChanged)
  Q_PROPERTY(QColor switchOff READ switchOff NOTIFY darkChanged)
  // Overlays and shadows
  Q_PROPERTY(QColor scrim READ scrim NOTIFY darkChanged)
  Q_PROPERTY(QColor scrimTeal READ scrimTeal NOTIFY darkChanged)
  Q_PROPERTY(QColor tourShade READ tourShade NOTIFY darkChanged)
  // The full-screen video page: its backdrop, the shade under its bars, the progress track.
  Q_PROPERTY(QColor videoBackground READ videoBackground NOTIFY darkChanged)
  Q_PROPERTY(QColor videoShade READ videoShade NOTIFY darkChanged)
  Q_PROPERTY(QColor videoTrack READ videoTrack NOTIFY darkChanged)
  Q_PROPERTY(QColor shadow READ shadow NOTIFY darkChanged)
  // What a `SoftShadow` is made of, at the strength its owner gives.
  Q_PROPERTY(QColor shadowInk READ shadowInk NOTIFY darkChanged)
  Q_PROPERTY(QColor veil READ veil NOTIFY darkChanged)
  Q_PROPERTY(QColor veilLight READ veilLight NOTIFY darkChanged)
  Q_PROPERTY(QColor imageShade READ imageShade NOTIFY darkChanged)
  Q_PROPERTY(QColor glassFill READ glassFill NOTIFY darkChanged)
  Q_PROPERTY(QColor glassBorder READ glassBorder NOTIFY darkChanged)
  Q_PROPERTY(QColor roundLight READ roundLight NOTIFY darkChanged)
  Q_PROPERTY(QColor roundDark READ roundDark NOTIFY darkChanged)
  Q_PROPERTY(QColor roundGlass READ roundGlass NOTIFY darkChanged)
  Q_PROPERTY(QColor roundInk READ roundInk NOTIFY darkChanged)
  Q_PROPERTY(QColor roundBorder READ roundBorder NOTIFY darkChanged)
  Q_PROPERTY(QColor glow READ glow NOTIFY darkChanged)
  Q_PROPERTY(QColor glowRest READ glowRest NOTIFY darkChanged)
  Q_PROPERTY(QColor shine READ shine NOTIFY darkChanged)
  // Views of one look in both sets (the camera, a code to scan, the voice agent, the brand panel)
  Q_PROPERTY(QColor cameraBackdrop READ cameraBackdrop NOTIFY darkChanged)
  Q_PROPERTY(QColor codeBackground READ codeBackground NOTIFY darkChanged)
  Q_PROPERTY(QColor contrastFill READ contrastFill NOTIFY darkChanged)
  Q_PROPERTY(QColor brandPanel READ brandPanel NOTIFY darkChanged)
  Q_PROPERTY(QColor brandPanelText READ brandPanelText NOTIFY darkChanged)
  Q_PROPERTY(QColor brandPanelMuted READ brandPanelMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor agentBackground READ agentBackground NOTIFY darkChanged)
  Q_PROPERTY(QColor agentSurface READ agentSurface NOTIFY darkChanged)
  Q_PROPERTY(QColor agentBorder READ agentBorder NOTIFY darkChanged)
  Q_PROPERTY(QColor agentText READ agentText NOTIFY darkChanged)
  Q_PROPERTY(QColor agentTextSoft READ agentTextSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor agentTextMuted READ agentTextMuted NOTIFY darkChanged)
  Q_PROPERTY(QColor agentIdle READ agentIdle NOTIFY darkChanged)
  Q_PROPERTY(QColor agentDisabled READ agentDisabled NOTIFY darkChanged)
  Q_PROPERTY(QColor agentListening READ agentListening NOTIFY darkChanged)
  Q_PROPERTY(QColor agentAccent READ agentAccent NOTIFY darkChanged)
  // Illustration and avatar hues
  Q_PROPERTY(QColor avatar READ avatar NOTIFY darkChanged)
  Q_PROPERTY(QColor avatarBlue READ avatarBlue NOTIFY darkChanged)
  Q_PROPERTY(QColor avatarViolet READ avatarViolet NOTIFY darkChanged)
  Q_PROPERTY(QColor hueIndigo READ hueIndigo NOTIFY darkChanged)
  Q_PROPERTY(QColor hueSky READ hueSky NOTIFY darkChanged)
  Q_PROPERTY(QColor hueAmber READ hueAmber NOTIFY darkChanged)
  Q_PROPERTY(QColor huePink READ huePink NOTIFY darkChanged)
  // The desktop shell: counts and warnings on its rail and panels, presence, the chat pane's rest
  Q_PROPERTY(QColor critical READ critical NOTIFY darkChanged)
  Q_PROPERTY(QColor caution READ caution NOTIFY darkChanged)
  Q_PROPERTY(QColor accentChat READ accentChat NOTIFY darkChanged)
  Q_PROPERTY(QColor backgroundWarm READ backgroundWarm NOTIFY darkChanged)
  // Chat bubbles: the member's own bubble (phone and desktop), the time line of others' bubbles,
  // and message text.
  Q_PROPERTY(QColor chatBubbleOwn READ chatBubbleOwn NOTIFY darkChanged)
  Q_PROPERTY(QColor chatBubbleOwnDesktop READ chatBubbleOwnDesktop NOTIFY darkChanged)
  Q_PROPERTY(QColor chatMetaOther READ chatMetaOther NOTIFY darkChanged)
  Q_PROPERTY(QColor chatText READ chatText NOTIFY darkChanged)
  Q_PROPERTY(QColor presenceOnline READ presenceOnline NOTIFY darkChanged)
  // An agent's coloured hero (white veils over the agent's own gradient) and its placeholder
  Q_PROPERTY(QColor heroGlass READ heroGlass NOTIFY darkChanged)
  Q_PROPERTY(QColor heroGlassBorder READ heroGlassBorder NOTIFY darkChanged)
  Q_PROPERTY(QColor heroAvatar READ heroAvatar NOTIFY darkChanged)
  Q_PROPERTY(QColor heroAvatarBorder READ heroAvatarBorder NOTIFY darkChanged)
  Q_PROPERTY(QColor heroTextSoft READ heroTextSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor heroRing READ heroRing NOTIFY darkChanged)
  Q_PROPERTY(QColor heroRingFaint READ heroRingFaint NOTIFY darkChanged)
  Q_PROPERTY(QColor heroSlateStart READ heroSlateStart NOTIFY darkChanged)
  Q_PROPERTY(QColor heroSlateEnd READ heroSlateEnd NOTIFY darkChanged)
  // Status pills by tone (the orange, green and grey tones use warning, success and surfaceChip)
  Q_PROPERTY(QColor toneRed READ toneRed NOTIFY darkChanged)
  Q_PROPERTY(QColor toneRedSoft READ toneRedSoft NOTIFY darkChanged)
  Q_PROPERTY(QColor toneBlue READ toneBlue NOTIFY darkChanged)
  Q_PROPERTY(QColor toneBlueSoft READ toneBlueSoft NOTIFY darkChanged)

  // The launcher's tiles (icon squares of each kind of application), its badge, and the home
  // page's violet attention colour and presence dots
  Q_PROPERTY(QColor launcherNetworking READ launcherNetworking NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherSquad READ launcherSquad NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherCrm READ launcherCrm NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherChat READ launcherChat NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherHrm READ launcherHrm NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherMail READ launcherMail NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherCalendar READ launcherCalendar NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherOffice READ launcherOffice NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherNeutral READ launcherNeutral NOTIFY darkChanged)
  Q_PROPERTY(QColor launcherBadge READ launcherBadge NOTIFY darkChanged)
  Q_PROPERTY(QColor attention READ attention NOTIFY darkChanged)
  Q_PROPERTY(QColor presenceIdle READ presenceIdle NOTIFY darkChanged)
  Q_PROPERTY(QColor presenceOffline READ presenceOffline NOTIFY darkChanged)
  // Calls: the live-call band and its teal join pill, a call in progress, a missed call, and the
  // violet of "add this device".
  Q_PROPERTY(QColor liveCallBand READ liveCallBand NOTIFY darkChanged)
  Q_PROPERTY(QColor liveCallTeal READ liveCallTeal NOTIFY darkChanged)
  Q_PROPERTY(QColor callLive READ callLive NOTIFY darkChanged)
  Q_PROPERTY(QColor callMissed READ callMissed NOTIFY darkChanged)
  // The host's floating popups (the incoming call, the office knock)
  Q_PROPERTY(QColor surfacePopup READ surfacePopup NOTIFY darkChanged)
  Q_PROPERTY(QColor popupRim READ popupRim NOTIFY darkChanged)
  Q_PROPERTY(QColor popupClose READ popupClose NOTIFY darkChanged)
  Q_PROPERTY(QColor callAccept READ callAccept NOTIFY darkChanged)
  Q_PROPERTY(QColor callDecline READ callDecline NOTIFY darkChanged)
  Q_PROPERTY(QColor avatarDefault READ avatarDefault NOTIFY darkChanged)
  // The knock popup is a white card with its own inks in both sets.
  Q_PROPERTY(QColor knockCard READ knockCard NOTIFY darkChanged)
  Q_PROPERTY(QColor knockRim READ knockRim NOTIFY darkChanged)
  Q_PROPERTY(QColor knockInk READ knockInk NOTIFY darkChanged)
  Q_PROPERTY(QColor knockDoor READ knockDoor NOTIFY darkChanged)
  Q_PROPERTY(QColor knockOutline READ knockOutline NOTIFY darkChanged)
  Q_PROPERTY(QColor knockTeal READ knockTeal NOTIFY darkChanged)
  Q_PROPERTY(QColor knockPresence READ knockPresence NOTIFY darkChanged)
  Q_PROPERTY(QColor callViolet READ callViolet NOTIFY darkChanged)

  // Tokens
  Q_PROPERTY(int spacingXs READ spacingXs CONSTANT)
  Q_PROPERTY(int spacingS READ spacingS CONSTANT)
  Q_PROPERTY(int spacingSm READ spacingSm CONSTANT)
  Q_PROPERTY(int spacingM READ spacingM CONSTANT)
  Q_PROPERTY(int spacingL READ spacingL CONSTANT)
  Q_PROPERTY(int spacingXl READ spacingXl CONSTANT)
  Q_PROPERTY(int radiusS READ radiusS CONSTANT)
  Q_PROPERTY(int radiusM READ radiusM CONSTANT)
  Q_PROPERTY(int radiusL READ radiusL CONSTANT)
  Q_PROPERTY(int radiusPill READ radiusPill CONSTANT)
  Q_PROPERTY(int fontCaption READ fontCaption CONSTANT)
  Q_PROPERTY(int fontSmall READ fontSmall CONSTANT)
  Q_PROPERTY(int fontBody READ fontBody CONSTANT)
  Q_PROPERTY(int fontBodyLarge READ fontBodyLarge CONSTANT)
  Q_PROPERTY(int fontSubtitle READ fontSubtitle CONSTANT)
  Q_PROPERTY(int fontTitle READ fontTitle CONSTANT)
  Q_PROPERTY(int fontHeading READ fontHeading CONSTANT)

public:
  // Reads TARVO_THEME. Screens use instance(); tests may make their own.
  explicit Theme(QObject* parent = nullptr);
  // The one shared theme; QML gets this same object, owned by C++.
  static Theme& instance();
  static Theme* create(QQmlEngine*, QJSEngine*);

  bool dark() const { return dark_; }
  // Picks the set and keeps it: the app-wide flag is not followed any more.
  void setDark(bool dark);
  // The app-wide dark-theme flag; ignored once TARVO_THEME or setDark chose a set.
  void followAppTheme(bool dark);

  // Page and card surfaces
  QColor background() const { return pick(0xFFF6F8F9, 0xFF0E141B); }
  QColor backgroundAlt() const { return pick(0xFFF4F6F8, 0xFF0E141B); }
  QColor backgroundMiniApp() const { return pick(0xFFF5F6F8, 0xFF10161D); }
  QColor backgroundBody() const { return pick(0xFFEAEEF2, 0xFF0E141B); }
  QColor backgroundConversation() const { return pick(0xFFF8FAFC, 0xFF0E141B); }
  QColor surface() const { return pick(0xFFFFFFFF, 0xFF18202A); }
  QColor surfaceAlt() const { return pick(0xFFF6F7F9, 0xFF1C2530); }
  QColor surfaceField() const { return pick(0xFFF8FAFB, 0xFF141B23); }
  QColor surfaceMuted() const { return pick(0xFFEEF2F6, 0xFF232D39); }
  // The barely shaded ground of the phone week's Saturday and Sunday columns.
  QColor surfaceWeekend() const { return pick(0xFFFCFCFD, 0xFF1B232D); }
  QColor surfaceNavBar() const { return pick(0xFFF1F5F9, 0xFF1E2833); }
  QColor navBar() const { return pick(0xFFEAEEF2, 0xFF1E2833); }
  QColor navBarBack() const { return pick(0xFFDFE0E4, 0xFF2A323C); }
  QColor navBarArrow() const { return pick(0xFF0B1420, 0xFFF2F5F8); }
  // A dark top bar with light text and icons (the relationship mini-app's), dark in both themes.
  QColor navBarDark() const { return pick(0xFF000000, 0xFF05080B); }
  QColor navBarLine() const { return pick(0xFFDEE5EE, 0xFF313C49); }
  QColor surfacePressed() const { return pick(0xFFF1F4F6, 0xFF222C38); }
  QColor surfaceChip() const { return pick(0xFFF1F3F5, 0xFF222A33); }
  QColor surfaceTabRest() const { return pick(0xFFE9ECEF, 0xFF232A32); }
  QColor surfaceFilterRest() const { return pick(0xFFEEF0F2, 0xFF222931); }
  QColor surfaceBubble() const { return pick(0xFFE2E8F0, 0xFF222C38); }
  QColor neutral() const { return pick(0xFFE2E4E2, 0xFF2A323C); }
  QColor neutralAlt() const { return pick(0xFFDFE0E4, 0xFF2E3641); }
  QColor neutralFaint() const { return pick(0x4DE2E4E2, 0x4D2A323C); }
  QColor transparent() const { return pick(0x00000000, 0x00000000); }
  // Text and icons
  QColor textPrimary() const { return pick(0xFF0B1420, 0xFFE7ECF2); }
  QColor textSecondary() const { return pick(0xFF3F4A5A, 0xFFB4BDC9); }
  QColor textTertiary() const { return pick(0xFF5B6675, 0xFF9AA4B2); }
  QColor textSubtle() const { return pick(0xFF6B7685, 0xFF8E99A8); }
  QColor textMuted() const { return pick(0xFF8A94A3, 0xFF7F8A99); }
  QColor iconMuted() const { return pick(0xFF8A95A4, 0xFF808B9A); }
  QColor textQuiet() const { return pick(0xFF8D8A95, 0xFF8F8C97); }
  QColor textHint() const { return pick(0xFF99A5B3, 0xFF7A8594); }
  QColor textHintFaint() const { return pick(0x8099A5B3, 0x807A8594); }
  QColor textCountdown() const { return pick(0xFF9AA3AE, 0xFF6F7986); }
  QColor placeholder() const { return pick(0xFFA0A9B8, 0xFF6E7887); }
  QColor textDisabled() const { return pick(0xFFB2B8B1, 0xFF5E645D); }
  QColor inactive() const { return pick(0xFFB5BCC5, 0xFF5F6874); }
  QColor textFaint() const { return pick(0xFFC5CBD3, 0xFF55606C); }
  QColor textInk() const { return pick(0xFF000000, 0xFFF2F5F8); }
  QColor textLabel() const { return pick(0xFF3A3D3A, 0xFFC9CCC9); }
  QColor iconStrong() const { return pick(0xFF242524, 0xFFD8DAD8); }
  QColor textIndigo() const { return pick(0xFF4F4D7B, 0xFFB4B1DE); }
  // The pickers' search field: its label, its search and clear icons.
  QColor textLavender() const { return pick(0xFF8D8BB6, 0xFF9F9DC6); }
  QColor textMenu() const { return pick(0xFF111827, 0xFFE5E7EB); }
  QColor textTitle() const { return pick(0xFF1F2328, 0xFFE6E9ED); }
  QColor textBody() const { return pick(0xFF5B6470, 0xFFA3ABB5); }
  QColor textTag() const { return pick(0xFF3D4550, 0xFFC2C8D0); }
  QColor textConversation() const { return pick(0xFF0F172A, 0xFFE2E8F0); }
  QColor textOnAccent() const { return pick(0xFFFFFFFF, 0xFFFFFFFF); }
  // Text on a ground that stays pale in both sets (a calendar entry's soft colour): dark ink.
  QColor textOnPale() const { return pick(0xFF0B1420, 0xFF0B1420); }
  QColor textOnPaleSecondary() const { return pick(0xFF3F4A5A, 0xFF3F4A5A); }
  QColor textOnPaleMuted() const { return pick(0xFF5B6675, 0xFF5B6675); }
  QColor initials() const { return pick(0xFFDFE0E4, 0xFF3A4350); }
  // For a one-colour picture: none in light (it keeps its own dark ink), a light tint in dark.
  QColor iconTint() const { return pick(0x00000000, 0xFFB4BDC9); }
  // Accent (brand teal)
  QColor accent() const { return pick(0xFF0F766E, 0xFF14A396); }
  QColor accentStrong() const { return pick(0xFF115E59, 0xFF1B8F86); }
  QColor accentBright() const { return pick(0xFF0F9D8A, 0xFF2DBBA6); }
  QColor accentTeal() const { return pick(0xFF0D9488, 0xFF2DBBA6); }
  QColor accentDeep() const { return pick(0xFF0B5E48, 0xFF3CC7A0); }
  QColor accentMiniApp() const { return pick(0xFF0F7B5F, 0xFF1FA37F); }
  QColor accentInk() const { return pick(0xFF0F2B27, 0xFFCFEDE8); }
  QColor accentGradientTop() const { return pick(0xFF143E38, 0xFF143E38); }
  QColor accentGradientBottom() const { return pick(0xFF054C47, 0xFF054C47); }
  QColor accentSoft() const { return pick(0xFFE6F2F0, 0xFF15302E); }
  QColor accentTint() const { return pick(0xFFE5F4F1, 0xFF15302E); }
  QColor accentBadge() const { return pick(0xFFE6F4F1, 0xFF15302E); }
  QColor accentMist() const { return pick(0xFFEFF6F4, 0xFF1A2A2A); }
  QColor accentWash() const { return pick(0xFFECF8F5, 0xFF15302E); }
  QColor selected() const { return pick(0xFFE8F6F3, 0xFF15302E); }
  QColor selectedAlt() const { return pick(0xFFEEF6F4, 0xFF15302E); }
  QColor accentFilter() const { return pick(0xFFD5F2EC, 0xFF1A3F3A); }
  QColor accentTab() const { return pick(0xFFD3EBE2, 0xFF1A3F36); }
  QColor accentBubble() const { return pick(0xFFCCFBF1, 0xFF134E48); }
  QColor accentHalo() const { return pick(0x1A0F766E, 0x3314A396); }
  // The brand teal at a fifth: a picture drawn faintly over a frosted panel.
  QColor accentVeil() const { return pick(0x330F766E, 0x3314A396); }
  QColor focus() const { return pick(0x330F9D8A, 0x552DBBA6); }
  // Borders and dividers
  QColor border() const { return pick(0xFFE4E7EB, 0xFF2A333E); }
  QColor borderSoft() const { return pick(0xFFE3E8EE, 0xFF2A333E); }
  QColor borderStrong() const { return pick(0xFFD7DCE2, 0xFF3A4552); }
  QColor borderChip() const { return pick(0xFFD5DDE6, 0xFF364150); }
  QColor borderInput() const { return pick(0xFFD5DBE2, 0xFF364150); }
  QColor borderField() const { return pick(0xFFDBE4EF, 0xFF313C49); }
  QColor borderButton() const { return pick(0xFFDBE1E8, 0xFF313C49); }
  QColor borderRest() const { return pick(0xFFECECED, 0xFF2C3540); }
  QColor borderEmpty() const { return pick(0xFFCFD6DE, 0xFF3A4552); }
  QColor borderRadio() const { return pick(0xFFB8C0CA, 0xFF55606C); }
  QColor divider() const { return pick(0xFFE8ECF1, 0xFF26303B); }
  QColor dividerRow() const { return pick(0xFFEEF0F3, 0xFF242D37); }
  QColor dividerBanner() const { return pick(0xFFE1E5E9, 0xFF2A333E); }
  QColor hairline() const { return pick(0x1A000000, 0x1AFFFFFF); }
  // States
  QColor danger() const { return pick(0xFFEF4444, 0xFFF87171); }
  QColor dangerStrong() const { return pick(0xFFCF2A2A, 0xFFB42323); }
  QColor dangerText() const { return pick(0xFFD92D20, 0xFFF97066); }
  QColor dangerOnDark() const { return pick(0xFFFFB4A8, 0xFFFFB4A8); }
  QColor alert() const { return pick(0xFFFF5C33, 0xFFFF6A45); }
  QColor success() const { return pick(0xFF15803D, 0xFF4ADE80); }
  QColor successSoft() const { return pick(0xFFDCFCE7, 0xFF12331F); }
  QColor successStrong() const { return pick(0xFF0FB16C, 0xFF0E9A5F); }
  QColor successTint() const { return pick(0xFFD1FAE1, 0xFFD1FAE1); }
  QColor warning() const { return pick(0xFFC2410C, 0xFFFB923C); }
  QColor warningSoft() const { return pick(0xFFFFEDD5, 0xFF3B2A18); }
  QColor highlight() const { return pick(0xFFFDBA23, 0xFFFDBA23); }
  QColor switchOn() const { return pick(0xFF4CAF50, 0xFF4CAF50); }
  QColor switchOff() const { return pick(0xFF9E9E9E, 0xFF5E5E5E); }
  // Overlays and shadows
  QColor scrim() const { return pick(0x66000000, 0x99000000); }
  // The brand teal at half strength, behind the dialogs of the relationship network's graph.
  QColor scrimTeal() const { return pick(0x800F766E, 0x800F766E); }
  // Around a guided tour's highlight: dark enough for the tour's white texts.
  QColor tourShade() const { return pick(0xD90B1420, 0xD9000000); }
  QColor videoBackground() const { return pick(0xFF000000, 0xFF000000); }
  QColor videoShade() const { return pick(0x8C000000, 0x8C000000); }
  QColor videoTrack() const { return pick(0x3DFFFFFF, 0x3DFFFFFF); }
  QColor shadow() const { return pick(0x14000000, 0x40000000); }
  QColor shadowInk() const { return pick(0xFF111827, 0xFF000000); }
  QColor veil() const { return pick(0x59FFFFFF, 0x590E141B); }
  QColor veilLight() const { return pick(0x33FFFFFF, 0x330E141B); }
  QColor imageShade() const { return pick(0x334F4D7B, 0x334F4D7B); }
  QColor glassFill() const { return pick(0x1AFFFFFF, 0x1AFFFFFF); }
  QColor glassBorder() const { return pick(0x29FFFFFF, 0x29FFFFFF); }
  // The call screens' round buttons: white and near black, white glass on video, a black icon on
  // white, and the light grey ring of a plain one. The same in both themes: they sit on video.
  QColor roundLight() const { return pick(0xFFFFFFFF, 0xFFFFFFFF); }
  QColor roundDark() const { return pick(0xFF1C1C1E, 0xFF1C1C1E); }
  QColor roundGlass() const { return pick(0x24FFFFFF, 0x24FFFFFF); }
  QColor roundInk() const { return pick(0xFF000000, 0xFF000000); }
  QColor roundBorder() const { return pick(0xFFE4E7EB, 0xFFE4E7EB); }
  QColor glow() const { return pick(0x99B4B1DE, 0x99B4B1DE); }
  QColor glowRest() const { return pick(0x80FFFFFF, 0x33FFFFFF); }
  QColor shine() const { return pick(0x33EFEFF0, 0x33EFEFF0); }
  // Views of one look in both sets (the camera, a code to scan, the voice agent, the brand panel)
  QColor cameraBackdrop() const { return pick(0xFF0B1420, 0xFF0B1420); }
  // A code to scan stays dark on light.
  QColor codeBackground() const { return pick(0xFFFFFFFF, 0xFFFFFFFF); }
  QColor contrastFill() const { return pick(0xFF0B1420, 0xFF2A3440); }
  QColor brandPanel() const { return pick(0xFF0B3B36, 0xFF0B3B36); }
  QColor brandPanelText() const { return pick(0xFFB7D3CF, 0xFFB7D3CF); }
  QColor brandPanelMuted() const { return pick(0xFF8FB3AE, 0xFF8FB3AE); }
  QColor agentBackground() const { return pick(0xFF0B1220, 0xFF0B1220); }
  QColor agentSurface() const { return pick(0xFF1E293B, 0xFF1E293B); }
  QColor agentBorder() const { return pick(0xFF334155, 0xFF334155); }
  QColor agentText() const { return pick(0xFFF8FAFC, 0xFFF8FAFC); }
  QColor agentTextSoft() const { return pick(0xFFE2E8F0, 0xFFE2E8F0); }
  QColor agentTextMuted() const { return pick(0xFFCBD5E1, 0xFFCBD5E1); }
  QColor agentIdle() const { return pick(0xFF94A3B8, 0xFF94A3B8); }
  QColor agentDisabled() const { return pick(0xFF64748B, 0xFF64748B); }
  QColor agentListening() const { return pick(0xFF5EEAD4, 0xFF5EEAD4); }
  QColor agentAccent() const { return pick(0xFF14B8A6, 0xFF14B8A6); }
  // Illustration and avatar hues
  QColor avatar() const { return pick(0xFF3D4550, 0xFF4A5361); }
  QColor avatarBlue() const { return pick(0xFF2F6FED, 0xFF2F6FED); }
  QColor avatarViolet() const { return pick(0xFF7C3AED, 0xFF7C3AED); }
  QColor hueIndigo() const { return pick(0xFF6366F1, 0xFF6366F1); }
  QColor hueSky() const { return pick(0xFF0EA5E9, 0xFF0EA5E9); }
  QColor hueAmber() const { return pick(0xFFF59E0B, 0xFFF59E0B); }
  QColor huePink() const { return pick(0xFFEC4899, 0xFFEC4899); }
  // The desktop shell
  QColor critical() const { return pick(0xFFC9372C, 0xFFE5584D); }
  QColor caution() const { return pick(0xFFB54708, 0xFFF0A45D); }
  QColor accentChat() const { return pick(0xFF1F7A63, 0xFF2A9D80); }
  QColor backgroundWarm() const { return pick(0xFFFAF7F2, 0xFF141A21); }
  QColor chatBubbleOwn() const { return pick(0xFFD7F4E5, 0xFF1D4A3C); }
  QColor chatBubbleOwnDesktop() const { return pick(0xFFDCEFE7, 0xFF1F4438); }
  QColor chatMetaOther() const { return pick(0xFF8A95A4, 0xFF8A95A4); }
  QColor chatText() const { return pick(0xFF0A1F1D, 0xFFE6EEF0); }
  QColor presenceOnline() const { return pick(0xFF22A447, 0xFF3FBF63); }
  // An agent's hero
  QColor heroGlass() const { return pick(0x2EFFFFFF, 0x2EFFFFFF); }
  QColor heroGlassBorder() const { return pick(0x47FFFFFF, 0x47FFFFFF); }
  QColor heroAvatar() const { return pick(0x33FFFFFF, 0x33FFFFFF); }
  QColor heroAvatarBorder() const { return pick(0x66FFFFFF, 0x66FFFFFF); }
  QColor heroTextSoft() const { return pick(0xCCFFFFFF, 0xCCFFFFFF); }
  QColor heroRing() const { return pick(0x17FFFFFF, 0x17FFFFFF); }
  QColor heroRingFaint() const { return pick(0x12FFFFFF, 0x12FFFFFF); }
  QColor heroSlateStart() const { return pick(0xFF64748B, 0xFF475569); }
  QColor heroSlateEnd() const { return pick(0xFF334155, 0xFF1E293B); }
  // Status pills by tone
  QColor toneRed() const { return pick(0xFFB91C1C, 0xFFFCA5A5); }
  QColor toneRedSoft() const { return pick(0xFFFEE2E2, 0xFF3B1A1A); }
  QColor toneBlue() const { return pick(0xFF1E40FF, 0xFFA5B4FC); }
  QColor toneBlueSoft() const { return pick(0xFFE0E7FF, 0xFF1E2447); }
  // The launcher and the home page
  QColor launcherNetworking() const { return pick(0xFF0F766E, 0xFF14877E); }
  QColor launcherSquad() const { return pick(0xFF111827, 0xFF2F3A4A); }
  QColor launcherCrm() const { return pick(0xFF94A3F8, 0xFF7C8CE8); }
  QColor launcherChat() const { return pick(0xFFE6F2F0, 0xFF1B3A37); }
  QColor launcherHrm() const { return pick(0xFFB7AED9, 0xFF9A90C4); }
  QColor launcherMail() const { return pick(0xFF3B82F6, 0xFF3B82F6); }
  QColor launcherCalendar() const { return pick(0xFFFCEBD2, 0xFF3B2F1E); }
  QColor launcherOffice() const { return pick(0xFFDCEBFB, 0xFF1E2F45); }
  QColor launcherNeutral() const { return pick(0xFFF1F5F9, 0xFF232D39); }
  QColor launcherBadge() const { return pick(0xFFB91C1C, 0xFFDC2626); }
  QColor attention() const { return pick(0xFF5B21B6, 0xFFA78BFA); }
  QColor presenceIdle() const { return pick(0xFFF5A524, 0xFFF5A524); }
  QColor presenceOffline() const { return pick(0xFF9AA3AF, 0xFF6B7480); }
  QColor liveCallBand() const { return pick(0xFFE5F4F1, 0xFF173A34); }
  QColor liveCallTeal() const { return pick(0xFF0F766E, 0xFF14B8A6); }
  QColor callLive() const { return pick(0xFF8ACF56, 0xFF8ACF56); }
  QColor callMissed() const { return pick(0xFFEF4444, 0xFFF87171); }
  // The host's floating popups: a frosted card; the call buttons and the default avatar keep
  // their look in both sets.
  QColor surfacePopup() const { return pick(0xF2F4F4F6, 0xF218202A); }
  QColor popupRim() const { return pick(0x4DFFFFFF, 0x4DFFFFFF); }
  QColor popupClose() const { return pick(0xA6000000, 0xA6000000); }
  QColor callAccept() const { return pick(0xFF6BBF6B, 0xFF6BBF6B); }
  QColor callDecline() const { return pick(0xFFDB5445, 0xFFDB5445); }
  QColor avatarDefault() const { return pick(0xFF8E8E93, 0xFF8E8E93); }
  QColor knockCard() const { return pick(0xFFFFFFFF, 0xFFFFFFFF); }
  QColor knockRim() const { return pick(0x0F000000, 0x0F000000); }
  QColor knockInk() const { return pick(0xFF0B1420, 0xFF0B1420); }
  QColor knockDoor() const { return pick(0xFF8A95A4, 0xFF8A95A4); }
  QColor knockOutline() const { return pick(0xFFD7DCE2, 0xFFD7DCE2); }
  QColor knockTeal() const { return pick(0xFF0F766E, 0xFF0F766E); }
  QColor knockPresence() const { return pick(0xFF0E9F6E, 0xFF0E9F6E); }
  QColor callViolet() const { return pick(0xFF7C3AED, 0xFFA78BFA); }

  int spacingXs() const { return 4; }
  int spacingS() const { return 8; }
  int spacingSm() const { return 10; }
  int spacingM() const { return 12; }
  int spacingL() const { return 16; }
  int spacingXl() const { return 24; }
  int radiusS() const { return 8; }
  int radiusM() const { return 12; }
  int radiusL() const { return 16; }
  int radiusPill() const { return 999; }
  int fontCaption() const { return 12; }
  int fontSmall() const { return 13; }
  int fontBody() const { return 14; }
  int fontBodyLarge() const { return 15; }
  int fontSubtitle() const { return 16; }
  int fontTitle() const { return 18; }
  int fontHeading() const { return 20; }

signals:
  void darkChanged();

private:
  void apply(bool dark);
  QColor pick(QRgb light, QRgb dark) const { return QColor::fromRgba(dark_ ? dark : light); }

  bool dark_ = false;
  bool forced_ = false;
};

// QML's `Theme`: the one shared Theme. Qt makes a fresh object of a singleton type it can
// construct by default instead of calling its create(), so the shared one is handed over through
// this wrapper, whose create() Qt does call.
struct ThemeQmlSingleton {
  Q_GADGET
  QML_FOREIGN(Theme)
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
public:
  static Theme* create(QQmlEngine* engine, QJSEngine* js) { return Theme::create(engine, js); }
};
