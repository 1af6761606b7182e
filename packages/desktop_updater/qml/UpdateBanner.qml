import QtQuick
import QtQuick.Controls
import Tarvo.UiKit

// The update strip at the top of the main window: one line per updater status, sliding open and
// shut. `manager` is the UpdateManager; `tr` translates a key with its arguments (the English
// texts serve until the application's translator is handed in). `reduceMotion` (the desktop's
// "reduce animations" switch) stills the ripples around the update button.
Item {
    id: root

    property var manager
    property bool reduceMotion: ReducedMotion.reduced
    property var tr: function (key, args) {
        const english = {
            "app_update_available": "Version {} is available",
            "app_update_downloading": "Downloading update",
            "app_update_ready": "Update ready",
            "app_update_ready_hint": "Restart to finish installing",
            "app_update_failed": "Update failed",
            "app_update_later": "Later",
            "app_update_required": "Required",
            "app_update_whats_new": "What's new",
            "update": "Update",
            "app_update_restart": "Restart",
            "dismiss": "Dismiss",
            "try_again": "Try again"
        };
        let text = english[key] !== undefined ? english[key] : key;
        for (const a of (args || []))
            text = text.replace("{}", a);
        return text;
    }

    // UpdateStatus: 0 initial, 1 checking, 2 updateAvailable, 3 updating, 4 readyToRestart, 5 error.
    readonly property int status: manager ? manager.status : 0
    readonly property string stage: status === 2 ? "available"
                                  : status === 3 ? "downloading"
                                  : status === 4 ? "ready"
                                  : status === 5 ? "failed" : ""
    readonly property bool required: manager ? manager.updateRequired === true : false
    readonly property real progress: manager ? Math.max(0, Math.min(1, manager.progress)) : 0
    readonly property string notes: manager && manager.releaseNotes ? manager.releaseNotes.trim() : ""
    readonly property string subtitle: stage === "available" ? megabytes(manager.fileSize)
                                     : stage === "downloading" ? Math.round(progress * 100) + "%"
                                     : stage === "ready" ? tr("app_update_ready_hint")
                                     : stage === "failed" ? (manager.errorMessage !== "" ? manager.errorMessage : "Unknown error")
                                     : ""

    objectName: "updateStrip"
    implicitWidth: 900
    implicitHeight: stage === "" ? 0 : banner.height
    height: implicitHeight
    clip: true
    Behavior on implicitHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    function megabytes(bytes) {
        return bytes > 0 ? (bytes / 1024 / 1024).toFixed(1) + " MB" : "";
    }

    Rectangle {
        id: banner
        objectName: "updateBanner"
        visible: root.stage !== ""
        width: root.width
        height: 52
        color: Theme.surface

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.dividerBanner
        }

        Row {
            id: line
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: Math.max(0, buttons.x - x - (buttons.width > 0 ? 20 : 16))
            spacing: Theme.spacingSm
            // What the title and the subtitle share, the subtitle taking up to twice the title's.
            readonly property real textRoom: Math.max(0, width - mark.width - spacing * 4
                - (requiredTag.visible ? requiredTag.width : 0) - (whatsNew.visible ? whatsNew.width : 0))

            StageMark { id: mark; anchors.verticalCenter: parent.verticalCenter }
            Text {
                id: title
                textFormat: Text.PlainText
                objectName: "updateTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, detail.text === "" ? line.textRoom : Math.max(line.textRoom / 3, line.textRoom - detail.implicitWidth))
                text: root.stage === "available" ? root.tr("app_update_available", [root.manager.version])
                    : root.stage === "downloading" ? root.tr("app_update_downloading")
                    : root.stage === "ready" ? root.tr("app_update_ready")
                    : root.stage === "failed" ? root.tr("app_update_failed") : ""
                font: TextStyles.bold(15)
                color: Theme.textTitle
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: requiredTag
                objectName: "requiredTag"
                visible: root.stage === "available" && root.required
                anchors.verticalCenter: parent.verticalCenter
                width: tagText.implicitWidth + 12
                height: tagText.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(Theme.critical.r, Theme.critical.g, Theme.critical.b, 0.1)
                Text {
                    id: tagText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: root.tr("app_update_required")
                    font: TextStyles.bold(12)
                    color: Theme.critical
                }
            }
            TabularText {
                id: detail
                objectName: "updateDetail"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                maxWidth: Math.max(0, line.textRoom - title.width)
                text: root.subtitle
            }
            Text {
                id: whatsNew
                textFormat: Text.PlainText
                objectName: "whatsNew"
                visible: root.stage === "available" && root.notes !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: root.tr("app_update_whats_new")
                font: TextStyles.bold(14)
                color: Theme.accentMiniApp
                HoverHandler { id: notesHover; cursorShape: Qt.WhatsThisCursor }
                ToolTip {
                    id: notesTip
                    objectName: "releaseNotesTip"
                    visible: notesHover.hovered
                    delay: 200
                    y: whatsNew.height + 6
                    padding: 10
                    contentItem: Text {
                        textFormat: Text.PlainText
                        objectName: "releaseNotes"
                        width: Math.min(implicitWidth, 360 - 20)
                        text: root.notes
                        wrapMode: Text.Wrap
                        font: TextStyles.regular(13)
                        color: Theme.textOnAccent
                    }
                    background: Rectangle { radius: Theme.radiusS; color: Theme.contrastFill }
                }
            }
        }

        Row {
            id: buttons
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: Theme.spacingM

            BannerButton {
                objectName: "laterButton"
                visible: root.stage === "available" && root.manager.updateRequired === false
                label: root.tr("app_update_later")
                onClicked: root.manager.requestDismiss()
            }
            Item {
                visible: root.stage === "available"
                width: updateButton.width; height: updateButton.height
                Ripples {
                    objectName: "updateRipples"
                    anchors.centerIn: parent
                    target: updateButton
                    running: parent.visible && !root.reduceMotion
                }
                BannerButton {
                    id: updateButton
                    objectName: "updateButton"
                    primary: true
                    label: root.tr("update")
                    onClicked: root.manager.requestUpdate()
                }
            }
            BannerButton {
                objectName: "restartButton"
                visible: root.stage === "ready"
                primary: true
                icon: "refresh"
                label: root.tr("app_update_restart")
                onClicked: root.manager.requestRestart()
            }
            BannerButton {
                objectName: "dismissButton"
                visible: root.stage === "failed"
                label: root.tr("dismiss")
                onClicked: root.manager.requestDismiss()
            }
            BannerButton {
                objectName: "tryAgainButton"
                visible: root.stage === "failed"
                primary: true
                label: root.tr("try_again")
                onClicked: root.manager.requestUpdate()
            }
        }

        Rectangle {
            objectName: "progressTrack"
            visible: root.stage === "downloading"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 2
            color: Theme.accentTab
            Rectangle {
                objectName: "progressBar"
                height: parent.height
                width: parent.width * shownProgress
                color: Theme.accentMiniApp
                property real shownProgress: root.progress
                Behavior on shownProgress { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
            }
        }
    }

    // The round mark before the title: an arrow, the download's ring, a check or an exclamation
    // mark, cross-fading when the stage changes.
    component StageMark: Rectangle {
        id: markRoot
        objectName: "stageMark"
        readonly property bool failed: root.stage === "failed"
        readonly property color ink: failed ? Theme.critical : Theme.accentMiniApp
        width: 30; height: 30; radius: 15
        color: failed ? Qt.rgba(ink.r, ink.g, ink.b, 0.12) : Theme.accentTab

        MarkIcon { objectName: "markArrow"; shown: root.stage === "available"; name: "arrowDown"; color: markRoot.ink }
        Item {
            id: ring
            objectName: "markRing"
            readonly property bool shown: root.stage === "downloading"
            readonly property bool spinning: root.progress <= 0
            anchors.centerIn: parent
            width: 17; height: 17
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Canvas {
                id: ringCanvas
                anchors.fill: parent
                readonly property real sweep: ring.spinning ? 0.25 : root.progress
                readonly property color ink: markRoot.ink
                onSweepChanged: requestPaint()
                onInkChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    ctx.lineWidth = 2;
                    ctx.strokeStyle = Qt.rgba(ink.r, ink.g, ink.b, 0.2);
                    ctx.beginPath();
                    ctx.arc(width / 2, height / 2, width / 2 - 1, 0, 2 * Math.PI);
                    ctx.stroke();
                    ctx.strokeStyle = ink;
                    ctx.lineCap = "round";
                    ctx.beginPath();
                    ctx.arc(width / 2, height / 2, width / 2 - 1, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * sweep);
                    ctx.stroke();
                }
                RotationAnimation on rotation {
                    running: ring.visible && ring.spinning
                    from: 0; to: 360; duration: 900; loops: Animation.Infinite
                }
            }
        }
        MarkIcon { objectName: "markCheck"; shown: root.stage === "ready"; name: "expandedCheckmark"; color: markRoot.ink }
        MarkIcon { objectName: "markExclamation"; shown: markRoot.failed; name: "exclamation"; color: markRoot.ink }

    }

    // An icon of the set inside the stage mark, tinted in the mark's colour and faded in while its
    // stage shows.
    component MarkIcon: AppIcon {
        property bool shown
        anchors.centerIn: parent
        width: 17; height: 17
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    // Text whose figures all take the width of a zero, so a changing percentage or size keeps its
    // place (tabular figures, which the fonts' feature switch cannot give in this Qt).
    component TabularText: Item {
        id: tabular
        property string text
        property real maxWidth: 1e9
        readonly property real implicitTextWidth: glyphs.implicitWidth
        implicitWidth: Math.min(glyphs.implicitWidth, maxWidth)
        width: implicitWidth
        height: glyphs.implicitHeight
        clip: true
        FontMetrics { id: metrics; font: TextStyles.regular(14) }
        Row {
            id: glyphs
            Repeater {
                model: tabular.text.split("")
                delegate: Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    readonly property bool figure: modelData >= "0" && modelData <= "9"
                    width: figure ? metrics.advanceWidth("0") : implicitWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font: metrics.font
                    color: Theme.textBody
                }
            }
        }
    }

    // `icon` names a tintable icon of the catalogue, drawn in the label's colour before it.
    component BannerButton: Rectangle {
        id: button
        property string label
        property string icon
        property bool primary: false
        signal clicked()
        width: content.implicitWidth + 28
        height: 32
        radius: 8
        color: primary ? (area.containsMouse ? Theme.accentDeep : Theme.accentMiniApp)
                       : (area.containsMouse ? Theme.surfaceChip : Theme.transparent)
        Behavior on color { ColorAnimation { duration: 120 } }
        border.width: primary ? 0 : 1
        border.color: Theme.dividerBanner
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                objectName: button.objectName + "Icon"
                visible: button.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 17; height: 17
                name: button.icon
                color: buttonText.color
            }
            Text {
                id: buttonText
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                font: TextStyles.bold(14)
                color: button.primary ? Theme.textOnAccent : Theme.textTag
            }
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }

    // Two rings spreading from the update button, half a cycle apart: each grows by 8 units and
    // fades as it goes.
    component Ripples: Canvas {
        id: ripples
        property Item target
        property bool running: false
        property real phase
        width: target ? target.width + 20 : 0
        height: target ? target.height + 20 : 0
        z: -1
        onPhaseChanged: requestPaint()
        NumberAnimation on phase {
            id: cycle
            running: ripples.running
            from: 0; to: 1; duration: 1600; loops: Animation.Infinite
        }
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            if (!target)
                return;
            for (const offset of [0, 0.5]) {
                let t = (phase + offset) % 1;
                if (t !== 0 && t !== 1)
                    t = 1 - Math.pow(1 - t, 3);
                const grow = 8 * t;
                const w = target.width + 2 * grow, h = target.height + 2 * grow;
                const r = Math.min(8 + grow, target.height / 2 + grow);
                const x = (width - w) / 2, y = (height - h) / 2;
                ctx.lineWidth = 2 - t;
                ctx.strokeStyle = Qt.rgba(Theme.accentMiniApp.r, Theme.accentMiniApp.g, Theme.accentMiniApp.b, (1 - t) * 0.55);
                ctx.beginPath();
                ctx.roundedRect(x, y, w, h, r, r);
                ctx.stroke();
            }
        }
    }
}
