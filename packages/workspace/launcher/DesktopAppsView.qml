import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The launcher on the desktop: a title row, filter tabs and, per section, a grid of cards that
// wraps at as many columns as fit (one to six), at most 1060 wide.
Rectangle {
    id: view
    objectName: "desktopAppsView"
    property var apps: []
    property string workspaceName
    property bool isLoading: false
    // Whether a tile's application is being opened; `openingRevision` changes whenever that may
    // have changed.
    property var isOpening: null
    property int openingRevision: 0
    signal open(var item)
    signal customize()
    // -1: every section.
    property int filter: -1
    readonly property real gap: ScreenUtil.w(12)
    readonly property real minCard: ScreenUtil.w(230)
    color: Theme.surface

    function countOf(section) {
        let n = 0
        for (let i = 0; i < apps.length; ++i) if (apps[i].section === section) ++n
        return n
    }
    function tilesOf(section) {
        const list = []
        for (let i = 0; i < apps.length; ++i)
            if (apps[i].section === section && (view.filter < 0 || view.filter === section)) list.push(apps[i])
        return list
    }
    function opening(item) { view.openingRevision; return view.isOpening ? view.isOpening(item) : false }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: content.height + 2 * Theme.spacingXl
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: content
            x: Theme.spacingXl; y: Theme.spacingXl
            width: Math.min(1060, view.width - 2 * Theme.spacingXl)
            spacing: Theme.spacingL

            Item {
                width: parent.width; height: Math.max(titles.height, customizeButton.height)
                Column {
                    id: titles
                    spacing: 2
                    Text { objectName: "appsTitle"; text: I18n.t("apps") + I18n.refresh; font: TextStyles.bold(26); color: Theme.textPrimary }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "appsWorkspace"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        visible: view.workspaceName.length > 0
                        text: I18n.ta("workspace_name", [view.workspaceName]) + I18n.refresh
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary
                    }
                }
                Rectangle {
                    id: customizeButton
                    objectName: "appsCustomize"
                    anchors.right: parent.right; anchors.verticalCenter: titles.verticalCenter
                    width: customizeRow.width + 24; height: 36; radius: Theme.radiusS
                    color: customizeArea.containsMouse ? Theme.surfacePressed : Theme.surface
                    border.width: 1; border.color: Theme.borderButton
                    Row {
                        id: customizeRow
                        anchors.centerIn: parent; spacing: 6
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "slidersIcon"; color: Theme.textSecondary }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("customize_key") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary }
                    }
                    MouseArea { id: customizeArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: view.customize() }
                }
            }

            FilterTabBarWidget {
                objectName: "appsFilterTabs"
                width: parent.width
                currentIndex: view.filter + 1
                tabs: [
                    { label: I18n.t("all_key") + I18n.refresh, count: view.apps.length },
                    { label: I18n.t("pinned_key") + I18n.refresh, count: view.countOf(0) },
                    { label: I18n.t("more_apps") + I18n.refresh, count: view.countOf(1) },
                    { label: I18n.t("not_set_up") + I18n.refresh, count: view.countOf(2) }
                ]
                onTabSelected: index => view.filter = index - 1
            }

            Item {
                objectName: "appsLoading"
                visible: view.isLoading && view.apps.length === 0
                width: parent.width; height: visible ? 120 : 0
                LoadingIndicatorWidget { anchors.centerIn: parent; radius: 14 }
            }

            Repeater {
                model: view.isLoading && view.apps.length === 0 ? [] : [0, 1, 2]
                Column {
                    id: sectionBlock
                    objectName: "appsSection" + modelData
                    readonly property var tiles: view.tilesOf(modelData)
                    readonly property int columns: AppLauncherGrid.columns(width, view.gap, view.minCard)
                    readonly property real cardWidth: (width - (columns - 1) * view.gap) / columns
                    visible: tiles.length > 0
                    width: parent.width
                    spacing: Theme.spacingM
                    Text {
                        textFormat: Text.PlainText
                        text: I18n.t(["pinned_key", "more_apps", "not_set_up"][modelData]) + "  " + sectionBlock.tiles.length + I18n.refresh
                        font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
                    }
                    Flow {
                        width: parent.width
                        spacing: view.gap
                        Repeater {
                            model: sectionBlock.tiles
                            AppCard {
                                width: sectionBlock.cardWidth
                                item: modelData
                                isOpening: view.opening(modelData)
                                onOpen: view.open(modelData)
                            }
                        }
                    }
                }
            }
        }
    }

    BusyLayer { anchors.fill: parent; pendingIds: ["verifyRegisterPasskeyAuth", "initRegisterPasskeyAuth"] }

    component AppCard: Rectangle {
        id: card
        objectName: "appCard"
        property var item: ({})
        property bool isOpening: false
        signal open()
        readonly property bool notSetUp: item.section === 2
        // Assistive technology hears the card as one button named for its application.
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(card.item.name || "") + I18n.refresh
        // The badge's count, as the rail's tiles tell theirs; while the application is being
        // opened (its spinner turning), that it is loading.
        Accessible.description: card.isOpening ? I18n.t("loading") + I18n.refresh
                                : (card.item.badge || 0) > 0 ? String(card.item.badge) : ""
        Accessible.onPressAction: card.open()
        height: ScreenUtil.r(48) + 2 * 18 + nameText.height + descText.height + cta.height + 3 * 10
        radius: Theme.radiusM
        color: cardArea.containsMouse ? Theme.surfaceAlt : Theme.surface
        border.width: 1; border.color: Theme.border

        Rectangle {
            id: square
            x: 18; y: 18
            width: ScreenUtil.r(48); height: width; radius: ScreenUtil.r(12)
            color: card.item.color || Theme.launcherNeutral
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(22); height: width; name: card.item.icon || ""; color: card.item.iconTint || Theme.transparent }
        }
        Rectangle {
            objectName: "appCardBadge"
            visible: (card.item.badge || 0) > 0
            anchors.right: parent.right; anchors.rightMargin: 14; y: 18
            width: Math.max(height, badgeText.implicitWidth + 12); height: 20; radius: height / 2
            color: Theme.critical
            Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: String(card.item.badge || 0); font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
        }
        Text {
            id: nameText
            textFormat: Text.PlainText
            objectName: "appCardName"
            x: 18; y: square.y + square.height + 10; width: card.width - 36
            elide: Text.ElideRight; maximumLineCount: 1
            text: I18n.t(card.item.name || "") + I18n.refresh
            font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        Text {
            id: descText
            textFormat: Text.PlainText
            x: 18; y: nameText.y + nameText.height + 4; width: card.width - 36
            height: fontMetrics.lineSpacing * 2
            wrapMode: Text.Wrap; elide: Text.ElideRight; maximumLineCount: 2
            text: (card.item.description || "").length > 0 ? I18n.t(card.item.description) + I18n.refresh : ""
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary
            FontMetrics { id: fontMetrics; font: descText.font }
        }
        Rectangle {
            id: cta
            objectName: "appCardAction"
            x: 18; y: descText.y + descText.height + 10
            width: card.width - 36; height: 34; radius: Theme.radiusS
            color: card.notSetUp ? Theme.surface : Theme.accentSoft
            border.width: card.notSetUp ? 1 : 0; border.color: Theme.borderButton
            Row {
                anchors.centerIn: parent; spacing: 6
                LoadingIndicatorWidget { objectName: "appCardLoading"; visible: card.isOpening; radius: 7; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t(card.notSetUp ? "set_up_key" : "open_key") + I18n.refresh
                    font: TextStyles.bold(Theme.fontSmall)
                    color: card.notSetUp ? Theme.textSecondary : Theme.accentDeep
                }
            }
        }
        MouseArea { id: cardArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: card.open() }
    }
}
