import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The home tab: the ask bar with its prompts (with a default AI agent), the member's main
// applications, the upcoming meetings and the latest messages (with chat), under the tab's own
// top bar. Pulled down, everything loads again.
Item {
    id: page
    objectName: "homePage"
    property string routeName
    // The host's actions (functions, or objects with call()); a link without one answers
    // "coming soon".
    property var onOpenChat: null
    property var onOpenAgents: null
    property var onOpenMeetings: null
    property bool homeSelected: false
    property bool showNavBar: true
    // Room the host's bottom tab bar takes.
    property real bottomInset: 84 + ScreenUtil.h(16)
    readonly property alias controller: home
    readonly property alias appLauncher: launcher

    AppLauncher {
        id: launcher
        openChatAction: page.onOpenChat
        openAgentsAction: page.onOpenAgents
    }
    HomeController { id: home; homeSelected: page.homeSelected }

    function run(action) {
        if (typeof action === "function") { action(); return true }
        if (action && typeof action.call === "function") { action.call(); return true }
        return false
    }
    function runOrSoon(action) { if (!run(action)) home.showComingSoon() }

    // ---- The attention loop: one 5-second cycle; each part moves during its own span of it ----
    property real loop: 0.99
    NumberAnimation {
        id: loopAnimation
        target: page; property: "loop"
        from: 0; to: 1; duration: 5000
        loops: Animation.Infinite
        running: !ReducedMotion.reduced && page.visible && home.hasDefaultAgent
        onRunningChanged: if (!running) page.loop = 0.99
    }
    function progress(phase, span) {
        const shifted = ((page.loop - phase) % 1 + 1) % 1
        return Math.max(0, Math.min(1, shifted / span))
    }
    function easeOut(t) { return 1 - (1 - t) * (1 - t) }
    function easeInOut(t) { return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2 }
    function tween(a, b, t) { return a + (b - a) * t }
    // The sparkle's turn in radians.
    function wiggle(p) {
        if (p < 0.2) return tween(0, 0.35, p / 0.2)
        if (p < 0.45) return tween(0.35, -0.3, (p - 0.2) / 0.25)
        if (p < 0.7) return tween(-0.3, 0.15, (p - 0.45) / 0.25)
        return tween(0.15, 0, (p - 0.7) / 0.3)
    }
    function pulse(p) {
        if (p < 0.3) return tween(1, 1.05, easeOut(p / 0.3))
        if (p < 0.6) return tween(1.05, 0.985, easeInOut((p - 0.3) / 0.3))
        return tween(0.985, 1, easeOut((p - 0.6) / 0.4))
    }

    // The light running around the ask bar: a tail of 16 pieces, fading and thinning towards its
    // end, whose head is at q x 1.35 of the outline so the whole tail runs out past the end.
    function paintTrace(ctx, w, h, radius, q, color) {
        const inset = 0.75
        const rw = w - 2 * inset, rh = h - 2 * inset
        const r = Math.max(0, Math.min(radius, rw / 2, rh / 2))
        const straightW = rw - 2 * r, straightH = rh - 2 * r, arc = Math.PI * r / 2
        const total = 2 * straightW + 2 * straightH + 4 * arc
        if (total <= 0) return
        // The outline from the top edge's left end, clockwise.
        function pointAt(d) {
            const parts = [
                [straightW, t => [inset + r + t, inset]],
                [arc, t => corner(inset + rw - r, inset + r, -Math.PI / 2 + t / r)],
                [straightH, t => [inset + rw, inset + r + t]],
                [arc, t => corner(inset + rw - r, inset + rh - r, t / r)],
                [straightW, t => [inset + rw - r - t, inset + rh]],
                [arc, t => corner(inset + r, inset + rh - r, Math.PI / 2 + t / r)],
                [straightH, t => [inset, inset + rh - r - t]],
                [arc, t => corner(inset + r, inset + r, Math.PI + t / r)]
            ]
            for (let i = 0; i < parts.length; ++i) {
                if (d <= parts[i][0] || i === parts.length - 1) return parts[i][1](Math.min(d, parts[i][0]))
                d -= parts[i][0]
            }
            return [inset, inset]
        }
        function corner(cx, cy, angle) { return [cx + r * Math.cos(angle), cy + r * Math.sin(angle)] }
        const head = q * total * 1.35, tail = 0.35 * total
        ctx.lineCap = "round"
        ctx.strokeStyle = color
        for (let i = 0; i < 16; ++i) {
            const from = Math.max(0, Math.min(total, head - (1 - i / 16) * tail))
            const to = Math.max(0, Math.min(total, head - (1 - (i + 1) / 16) * tail))
            if (to - from <= 0) continue
            ctx.globalAlpha = 0.9 * (i + 1) / 16
            ctx.lineWidth = 1 + (i + 1) / 16
            ctx.beginPath()
            const steps = 4
            for (let k = 0; k <= steps; ++k) {
                const pt = pointAt(from + (to - from) * k / steps)
                if (k === 0) ctx.moveTo(pt[0], pt[1]); else ctx.lineTo(pt[0], pt[1])
            }
            ctx.stroke()
        }
        ctx.globalAlpha = 1
    }

    Rectangle { anchors.fill: parent; color: Theme.backgroundAlt }

    // The bar; the page draws it unless its host shows it in a top bar of its own (`showNavBar`
    // off).
    readonly property Component navBar: Component { HomeNavBar { home: page.controller } }
    Loader { id: ownBar; width: parent.width; active: page.showNavBar; sourceComponent: page.navBar }

    Flickable {
        id: scroller
        objectName: "homeScroller"
        anchors { top: ownBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: column.height + Theme.spacingL + page.bottomInset
        clip: true
        // The gesture ends at once; the data come in later and the page follows them.
        PullToRefresh { flickable: scroller; endsAtOnce: true; onRefresh: home.refresh() }

        Column {
            id: column
            x: Theme.spacingL; y: Theme.spacingS
            width: scroller.width - 2 * Theme.spacingL
            spacing: Theme.spacingL

            // The ask bar and its prompts: announcements, each tap answers "coming soon".
            Column {
                objectName: "homeAsk"
                visible: home.hasDefaultAgent
                width: parent.width
                spacing: Theme.spacingM
                Item {
                    id: askBar
                    objectName: "homeAskBar"
                    width: parent.width; height: ScreenUtil.h(52)
                    readonly property real traceProgress: page.progress(0, 0.3)
                    Rectangle {
                        anchors.fill: parent
                        radius: ScreenUtil.r(16)
                        color: Theme.surface; border.width: 1; border.color: Theme.borderSoft
                    }
                    HomeTinted {
                        id: sparkle
                        objectName: "homeSparkle"
                        x: Theme.spacingM; anchors.verticalCenter: parent.verticalCenter
                        width: 22; height: 22
                        strokeWidth: 1.9
                        paths: ["M11 4l1.8 5.2L18 11l-5.2 1.8L11 18l-1.8-5.2L4 11l5.2-1.8z", "M18.5 3v4M16.5 5h4"]
                        rotation: page.wiggle(askBar.traceProgress) * 180 / Math.PI
                    }
                    Text {
                        anchors.left: sparkle.right; anchors.leftMargin: Theme.spacingS
                        anchors.right: send.left; anchors.rightMargin: Theme.spacingS
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight; maximumLineCount: 1
                        text: I18n.t("home_ask_hint") + I18n.refresh
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textHint
                    }
                    Rectangle {
                        id: send
                        anchors.right: parent.right; anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: ScreenUtil.r(36); height: width; radius: Theme.radiusS
                        color: Theme.surfaceMuted
                        HomeTinted {
                            anchors.centerIn: parent; width: 18; height: 18
                            strokeWidth: 2.2
                            paths: ["M5 12h14M13 6l6 6-6 6"]
                        }
                    }
                    Canvas {
                        id: trace
                        objectName: "homeAskTrace"
                        anchors.fill: parent
                        visible: askBar.traceProgress < 1
                        readonly property real eased: page.easeInOut(askBar.traceProgress)
                        readonly property real radius: ScreenUtil.r(16)
                        onEasedChanged: if (visible) requestPaint()
                        onRadiusChanged: requestPaint()
                        onVisibleChanged: requestPaint()
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            if (!visible) return
                            page.paintTrace(ctx, width, height, radius, eased, Theme.attention)
                        }
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: home.showComingSoon() }
                }
                Flickable {
                    width: parent.width; height: promptRow.height + 8
                    contentWidth: promptRow.width
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    Row {
                        id: promptRow
                        y: 4; x: 2
                        spacing: ScreenUtil.w(8)
                        Repeater {
                            model: ["home_prompt_summary", "home_prompt_deals", "home_prompt_leave"]
                            Rectangle {
                                objectName: "homePrompt" + index
                                readonly property real p: page.progress(0.32 + 0.07 * index, 0.2)
                                width: promptText.implicitWidth + 28; height: 34; radius: height / 2
                                color: Theme.surface
                                border.width: 1
                                border.color: Qt.tint(Theme.borderSoft, Qt.rgba(Theme.attention.r, Theme.attention.g, Theme.attention.b, 0.55 * Math.sin(Math.PI * p)))
                                scale: page.pulse(p)
                                Text { id: promptText; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(modelData) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
                                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: home.showComingSoon() }
                            }
                        }
                    }
                }
                Item { width: 1; height: Theme.spacingXs }
            }

            // The main applications.
            Column {
                id: apps
                objectName: "homeApps"
                readonly property var tiles: home.mainApps(launcher.items)
                visible: tiles.length > 0
                width: parent.width
                spacing: Theme.spacingM
                Item {
                    width: parent.width; height: appsTitle.height
                    Text { id: appsTitle; text: I18n.t("apps") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                    Text {
                        objectName: "homeAllApps"
                        anchors.right: parent.right; anchors.verticalCenter: appsTitle.verticalCenter
                        text: I18n.t("desktop_all_apps") + I18n.refresh
                        font: TextStyles.bold(Theme.fontSmall); color: Theme.accent
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: home.openApps(page.onOpenAgents, page.onOpenChat) }
                    }
                }
                Flickable {
                    width: parent.width; height: tileRow.height
                    contentWidth: tileRow.width
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    Row {
                        id: tileRow
                        spacing: ScreenUtil.w(14)
                        Repeater {
                            model: apps.tiles
                            Item {
                                id: tile
                                property var item: modelData
                                readonly property bool opening: { launcher.openingRevision; return launcher.isOpening(tile.item) }
                                objectName: "homeAppTile"
                                width: Math.max(square.width, ScreenUtil.w(64)); height: square.height + 6 + nameText.height
                                Rectangle {
                                    id: square
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: ScreenUtil.r(56); height: width; radius: ScreenUtil.r(16)
                                    color: tile.item.color || Theme.launcherNeutral
                                    AppIcon { visible: !tile.opening; anchors.centerIn: parent; width: ScreenUtil.r(24); height: width; name: tile.item.icon || ""; color: tile.item.iconTint || Theme.transparent }
                                    LoadingIndicatorWidget { objectName: "homeAppTileLoading"; visible: tile.opening; anchors.centerIn: parent; radius: 9; color: Theme.textOnAccent }
                                }
                                CountBadge {
                                    visible: (tile.item.badge || 0) > 0
                                    text: home.countLabel(tile.item.badge || 0)
                                    ring: true
                                    x: square.x + square.width - width + 6; y: -6
                                }
                                Text {
                                    id: nameText
                                    textFormat: Text.PlainText
                                    anchors.horizontalCenter: parent.horizontalCenter; y: square.height + 6
                                    width: tile.width; horizontalAlignment: Text.AlignHCenter
                                    elide: Text.ElideRight; maximumLineCount: 1
                                    text: I18n.t(tile.item.name || "") + I18n.refresh
                                    font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary
                                }
                                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: launcher.open(tile.item) }
                            }
                        }
                    }
                }
            }

            // The upcoming meetings.
            HomeCard {
                objectName: "homeMeetings"
                visible: home.hasChat
                titleKey: "home_upcoming_meetings"
                countText: home.upcomingCount > 0 ? String(home.upcomingCount) : ""
                linkKey: "home_open_calendar"
                onLink: page.runOrSoon(page.onOpenMeetings)
                EmptyNote {
                    visible: home.meetingRows.length === 0
                    titleKey: "home_no_meetings_title"; textKey: "home_no_meetings_desc"
                }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: home.meetingRows }
                    CardRow {
                        id: meeting
                        required property var row
                        required property int index
                        last: index === home.meetingRows.length - 1
                        objectName: "homeMeetingRow"
                        onTapped: page.runOrSoon(page.onOpenMeetings)
                        Column {
                            id: when
                            width: ScreenUtil.w(86)
                            Text {
                                textFormat: Text.PlainText
                                objectName: "homeMeetingDay"
                                text: meeting.row.dayLabel
                                font: TextStyles.bold(Theme.fontCaption - 1)
                                color: meeting.row.tone === "now" ? Theme.critical : meeting.row.tone === "today" ? Theme.caution : Theme.textTertiary
                            }
                            Text { textFormat: Text.PlainText; text: meeting.row.time; font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary }
                        }
                        Rectangle { id: accentBar; x: when.width; width: 3; height: when.height; radius: 1.5; color: Theme.accent }
                        Column {
                            x: accentBar.x + accentBar.width + Theme.spacingM
                            width: parent.width - x - (button.visible ? button.width + Theme.spacingS : 0)
                            Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: meeting.row.title; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                            Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; text: meeting.row.detail; font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary }
                        }
                        Rectangle {
                            id: button
                            objectName: "homeMeetingButton"
                            visible: meeting.row.button.length > 0
                            anchors.right: parent.right; y: (when.height - height) / 2
                            width: buttonText.implicitWidth + 24; height: 30; radius: height / 2
                            color: Theme.accent
                            Text { id: buttonText; textFormat: Text.PlainText; anchors.centerIn: parent; text: meeting.row.button.length > 0 ? I18n.t(meeting.row.button) + I18n.refresh : ""; font: TextStyles.bold(Theme.fontSmall); color: Theme.textOnAccent }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: home.startCall(meeting.row.conversationId, meeting.row.title) }
                        }
                    }
                }
            }

            // The latest messages.
            HomeCard {
                objectName: "homeMessages"
                visible: home.hasChat
                titleKey: "home_latest_messages"
                badgeText: home.unreadCount > 0 ? I18n.ta("home_unread_count", [home.unreadCount]) + I18n.refresh : ""
                linkKey: "home_open_chat"
                onLink: page.runOrSoon(page.onOpenChat)
                EmptyNote { visible: home.messageRows.length === 0; titleKey: "no_messages" }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: home.messageRows }
                    CardRow {
                        id: message
                        required property var row
                        required property int index
                        last: index === home.messageRows.length - 1
                        objectName: "homeMessageRow"
                        onTapped: home.openConversation(message.row.id)
                        Accessible.role: Accessible.Button
                        Accessible.name: message.row.title
                        Accessible.description: message.row.line
                        Accessible.onPressAction: home.openConversation(message.row.id)
                        Item {
                            id: avatar
                            width: ScreenUtil.r(42); height: width
                            readonly property color tint: FormKit.colorForString(message.row.title)
                            UserAvatarWidget {
                                visible: message.row.kind === "person"
                                size: parent.width; fontSize: 15
                                name: message.row.title; photoUrl: message.row.photoUrl
                            }
                            Rectangle {
                                visible: message.row.kind !== "person"
                                anchors.fill: parent; radius: message.row.kind === "channel" ? Theme.radiusM : width / 2
                                color: avatar.tint
                                clip: true
                                AppIcon { anchors.centerIn: parent; width: parent.width * 0.5; height: width; name: message.row.kind === "channel" ? "channelMegaphone" : "people"; color: Theme.textOnAccent }
                                // The group's picture over its icon, cut to the circle once it loads.
                                RoundPhoto {
                                    objectName: "homeGroupPhoto"
                                    visible: message.row.kind === "group"
                                    anchors.fill: parent
                                    address: visible ? message.row.photoUrl : ""
                                }
                            }
                            Rectangle {
                                objectName: "homePresence"
                                visible: message.row.presence.length > 0
                                width: ScreenUtil.r(13); height: width; radius: width / 2
                                x: parent.width - width + 1; y: parent.height - height + 1
                                border.width: 2; border.color: Theme.surface
                                color: ({ inCall: Theme.danger, active: Theme.presenceOnline, idle: Theme.presenceIdle, offline: Theme.presenceOffline })[message.row.presence] || Theme.presenceOffline
                            }
                        }
                        Column {
                            x: avatar.width + Theme.spacingM
                            width: parent.width - x
                            spacing: 2
                            Item {
                                width: parent.width; height: titleText.height
                                Text {
                                    id: titleText
                                    textFormat: Text.PlainText
                                    width: parent.width - timeText.width - Theme.spacingS
                                    elide: Text.ElideRight; maximumLineCount: 1
                                    text: message.row.title
                                    font: message.row.unread ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody)
                                    color: Theme.textPrimary
                                }
                                Text {
                                    id: timeText
                                    textFormat: Text.PlainText
                                    anchors.right: parent.right; anchors.verticalCenter: titleText.verticalCenter
                                    text: message.row.time
                                    font: message.row.unread ? TextStyles.bold(Theme.fontCaption) : TextStyles.regular(Theme.fontCaption)
                                    color: message.row.unread ? Theme.accentStrong : Theme.textMuted
                                }
                            }
                            Item {
                                width: parent.width; height: lineText.height
                                Text {
                                    id: lineText
                                    textFormat: Text.PlainText
                                    width: parent.width - (unreadBadge.visible ? unreadBadge.width + Theme.spacingS : 0)
                                    elide: Text.ElideRight; maximumLineCount: 1
                                    text: message.row.line
                                    font: TextStyles.regular(Theme.fontSmall)
                                    color: message.row.unread ? Theme.textPrimary : Theme.textTertiary
                                }
                                Rectangle {
                                    id: unreadBadge
                                    objectName: "homeUnreadBadge"
                                    visible: message.row.unread
                                    anchors.right: parent.right; anchors.verticalCenter: lineText.verticalCenter
                                    width: Math.max(20, countLabel.implicitWidth + 10); height: 20; radius: 10
                                    color: message.row.muted ? Theme.borderStrong : Theme.accent
                                    Text { id: countLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: message.row.unreadCount; font: TextStyles.bold(Theme.fontCaption - 1); color: Theme.textOnAccent }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- Parts ----

    component CountBadge: Rectangle {
        property string text
        property bool ring: false
        property color fill: Theme.critical
        width: Math.max(20, label.implicitWidth + 10) + (ring ? 4 : 0); height: 20 + (ring ? 4 : 0); radius: height / 2
        color: fill
        border.width: ring ? 2 : 0; border.color: Theme.backgroundAlt
        Text { id: label; textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.text; font: TextStyles.bold(Theme.fontCaption - 1); color: Theme.textOnAccent }
    }

    component HomeCard: Rectangle {
        id: card
        property string titleKey
        property string countText
        property string badgeText
        property string linkKey
        signal link()
        default property alias rows: body.data
        width: parent ? parent.width : 0
        height: header.height + body.height
        radius: Theme.radiusL
        color: Theme.surface; border.width: 1; border.color: Theme.border
        clip: true
        Item {
            id: header
            width: parent.width; height: 48
            Row {
                x: Theme.spacingL; anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingS
                Text { textFormat: Text.PlainText; text: I18n.t(card.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                Text { textFormat: Text.PlainText; objectName: "homeCardCount"; visible: card.countText.length > 0; text: card.countText; font: TextStyles.medium(Theme.fontBody); color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                Rectangle {
                    objectName: "homeCardBadge"
                    visible: card.badgeText.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeLabel.implicitWidth + 14; height: 20; radius: 10; color: Theme.critical
                    Text { id: badgeLabel; textFormat: Text.PlainText; anchors.centerIn: parent; text: card.badgeText; font: TextStyles.bold(Theme.fontCaption - 1); color: Theme.textOnAccent }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.right: parent.right; anchors.rightMargin: Theme.spacingL; anchors.verticalCenter: parent.verticalCenter
                text: I18n.t(card.linkKey) + I18n.refresh
                font: TextStyles.bold(Theme.fontSmall); color: Theme.accent
                MouseArea { anchors.fill: parent; anchors.margins: -6; cursorShape: Qt.PointingHandCursor; onClicked: card.link() }
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
        }
        Column { id: body; y: header.height; width: card.width }
    }

    component EmptyNote: Column {
        property string titleKey
        property string textKey
        width: parent ? parent.width : 0
        topPadding: Theme.spacingL; bottomPadding: Theme.spacingL
        spacing: 4
        Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: I18n.t(parent.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textSecondary }
        Text {
            textFormat: Text.PlainText
            visible: parent.textKey.length > 0
            width: parent.width - 2 * Theme.spacingL; anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            text: parent.textKey.length > 0 ? I18n.t(parent.textKey) + I18n.refresh : ""
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted
        }
    }

    // A tappable row of a card, a line under it unless it is the last.
    component CardRow: Item {
        id: cardRow
        property bool last: false
        signal tapped()
        default property alias content: holder.data
        width: parent ? parent.width : 0
        height: holder.childrenRect.height + 2 * Theme.spacingM
        Rectangle { anchors.fill: parent; color: rowArea.pressed || rowArea.containsMouse ? Theme.surfaceNavBar : Theme.transparent }
        MouseArea { id: rowArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: cardRow.tapped() }
        Item { id: holder; x: Theme.spacingL; y: Theme.spacingM; width: parent.width - 2 * Theme.spacingL; height: childrenRect.height }
        Rectangle { visible: !cardRow.last; anchors.bottom: parent.bottom; x: Theme.spacingL; width: parent.width - 2 * Theme.spacingL; height: 1; color: Theme.dividerRow }
    }

}
