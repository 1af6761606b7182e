import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// The documents waiting in the composer: one chip per file with its name and size, and a button
// that takes it out again.
Flow {
    id: strip
    objectName: "composerDocuments"
    property var documents: []        // [{id, name, size}]
    property var removeAction: null   // (document id)
    spacing: 8
    visible: documents.length > 0
    Repeater {
        model: strip.documents
        delegate: Rectangle {
            id: chip
            required property var modelData
            objectName: "pendingDocument_" + modelData.name
            width: Math.min(strip.width, content.implicitWidth + 24)
            height: 48
            radius: Theme.radiusM
            color: Theme.backgroundMiniApp
            border.color: Theme.border
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.name
            Row {
                id: content
                x: 10; anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "documentText"; color: Theme.textSecondary }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        textFormat: Text.PlainText
                        objectName: "pendingDocumentName"
                        width: Math.min(implicitWidth, strip.width - 90)
                        text: chip.modelData.name
                        font: TextStyles.medium(Theme.fontCaption); color: Theme.textPrimary
                        elide: Text.ElideMiddle
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "pendingDocumentSize"
                        // A size that could not be read (-1) leaves the name alone.
                        visible: text.length > 0
                        text: ChatKit.fileSize(chip.modelData.size)
                        font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                    }
                }
                Rectangle {
                    objectName: "pendingDocumentRemove"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20; height: 20; radius: 10; color: Theme.contrastFill
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("delete") + I18n.refresh
                    AppIcon { anchors.centerIn: parent; width: 10; height: 10; name: "closeX"; color: Theme.textOnAccent }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: if (strip.removeAction) strip.removeAction(chip.modelData.id) }
                }
            }
        }
    }
}
