import QtQuick
import Tarvo.UiKit

// The update strip at the top of the main window: one line per updater status, sliding open and
// shut. `manager` is the UpdateManager; `tr` translates a key with its arguments (the English
// texts serve until the application's translator is handed in).
Item {
    id: root

    property var manager
    property var tr: function (key, args) {
        const english = {
            "app_update_available": "Version {} is available",
            "app_update_downloading": "Downloading update",
            "app_update_ready": "Update ready",
            "app_update_ready_hint": "Restart to finish installing",
            "app_update_failed": "Update failed",
            "app_update_later": "Later",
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
    // Lengths are laid out at 85 % of their nominal size; text styles apply 80 % of theirs.
    property real scale: 0.85
    readonly property real textScale: 0.8 * scale

    // UpdateStatus: 0 initial, 1 checking, 2 updateAvailable, 3 updating, 4 readyToRestart, 5 error.
    readonly property int status: manager ? manager.status : 0
    readonly property string stage: status === 2 ? "available"
                                  : status === 3 ? "downloading"
                                  : status === 4 ? "ready"
                                  : status === 5 ? "failed" : ""
    readonly property bool required: manager ? manager.updateRequired === true : false
    readonly property real progress: manager ? Math.max(0, Math.min(1, manager.progress)) : 0

    objectName: "updateStrip"
    implicitWidth: 900
    implicitHeight: stage === "" ? 0 : banner.height
    height: implicitHeight
    clip: true
    Behavior on implicitHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    function megabytes(bytes) {
        const mb = bytes / 1024 / 1024;
        return mb < 1 ? "" : mb.toFixed(1) + " MB";
    }

    Rectangle {
        id: banner
        objectName: "updateBanner"
        visible: root.stage !== ""
        width: root.width
        height: 52 * root.scale
        color: Theme.surface

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.dividerBanner
        }

        Row {
            id: texts
            anchors { left: parent.left; leftMargin: 16 * root.scale; verticalCenter: parent.verticalCenter }
            width: Math.max(0, buttons.x - x - 16 * root.scale)
            spacing: Theme.spacingSm * root.scale
            clip: true

            Text {
                id: title
                objectName: "updateTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: root.stage === "available" ? root.tr("app_update_available", [root.manager.version])
                    : root.stage === "downloading" ? root.tr("app_update_downloading")
                    : root.stage === "ready" ? root.tr("app_update_ready")
                    : root.stage === "failed" ? root.tr("app_update_failed") : ""
                font.pixelSize: 15 * root.textScale
                font.weight: Font.Bold
                color: Theme.textTitle
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                objectName: "requiredTag"
                visible: root.stage === "available" && root.required
                anchors.verticalCenter: parent.verticalCenter
                width: tagText.implicitWidth + 12 * root.scale
                height: tagText.implicitHeight + 4 * root.scale
                radius: height / 2
                color: Theme.warningSoft
                Text {
                    id: tagText
                    anchors.centerIn: parent
                    text: root.tr("required")
                    font.pixelSize: 12 * root.textScale
                    font.weight: Font.Medium
                    color: Theme.warning
                }
            }
            Text {
                objectName: "updateDetail"
                anchors.verticalCenter: parent.verticalCenter
                text: root.stage === "available" ? root.megabytes(root.manager.fileSize)
                    : root.stage === "downloading" ? Math.round(root.progress * 100) + "%"
                    : root.stage === "ready" ? root.tr("app_update_ready_hint")
                    : root.stage === "failed" ? (root.manager.errorMessage !== "" ? root.manager.errorMessage : "Unknown error")
                    : ""
                font.pixelSize: 14 * root.textScale
                color: Theme.textBody
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "releaseNotes"
                readonly property string notes: root.manager ? root.manager.releaseNotes.trim() : ""
                visible: root.stage === "available" && notes !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 360 * root.scale)
                text: notes
                font.pixelSize: 14 * root.textScale
                color: Theme.textBody
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Row {
            id: buttons
            anchors { right: parent.right; rightMargin: 16 * root.scale; verticalCenter: parent.verticalCenter }
            spacing: Theme.spacingS * root.scale

            BannerButton {
                objectName: "laterButton"
                visible: root.stage === "available" && root.manager.updateRequired === false
                label: root.tr("app_update_later")
                onClicked: root.manager.requestDismiss()
            }
            BannerButton {
                objectName: "updateButton"
                visible: root.stage === "available"
                primary: true
                label: root.tr("update")
                onClicked: root.manager.requestUpdate()
            }
            BannerButton {
                objectName: "restartButton"
                visible: root.stage === "ready"
                primary: true
                label: "\u21BB  " + root.tr("app_update_restart")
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
            objectName: "progressBar"
            visible: root.stage === "downloading"
            anchors { left: parent.left; bottom: parent.bottom }
            height: 3 * root.scale
            width: parent.width * root.progress
            color: Theme.accent
            Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
        }
    }

    component BannerButton: Rectangle {
        id: button
        property string label
        property bool primary: false
        signal clicked()
        width: buttonText.implicitWidth + 24 * root.scale
        height: 32 * root.scale
        radius: Theme.radiusS * root.scale
        color: primary ? Theme.accent : Theme.surface
        border.width: primary ? 0 : 1
        border.color: Theme.borderStrong
        Text {
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            font.pixelSize: 14 * root.textScale
            font.weight: Font.DemiBold
            color: button.primary ? Theme.textOnAccent : Theme.textPrimary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }
}
