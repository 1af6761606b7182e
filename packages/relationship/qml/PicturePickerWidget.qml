import QtQuick
import QtQuick.Dialogs
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The photo of the contact form: the avatar, a button that opens the file dialog, a square crop
// with a circular frame, and remove. `picked(path)` hands over the prepared file.
Column {
    id: picker
    property string name
    property string photoUrl
    signal picked(string path)
    signal removed()
    spacing: ScreenUtil.h(6)

    UserAvatarWidget {
        anchors.horizontalCenter: parent.horizontalCenter
        size: ScreenUtil.h(72); name: picker.name; photoUrl: picker.photoUrl
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: ScreenUtil.w(8)
        ButtonWidget {
            objectName: "photoPickButton"
            mainAxisSize: "min"; buttonHeight: 28; fontSize: 12
            text: picker.photoUrl.length > 0 ? "update" : "add_photo"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            onPressed: { dialog.parentWindow = picker.Window.window; dialog.open() }
        }
        ButtonWidget {
            objectName: "photoRemoveButton"
            visible: picker.photoUrl.length > 0
            mainAxisSize: "min"; buttonHeight: 28; fontSize: 12
            text: "remove"
            backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
            onPressed: picker.removed()
        }
    }

    FileDialog {
        id: dialog
        nameFilters: ["Images (*.jpg *.jpeg *.png *.heic *.webp)"]
        onAccepted: {
            crop.source = selectedFile
            crop.visible = true
        }
    }

    // The square crop: the picture with a circular frame the member moves; confirming prepares it.
    Rectangle {
        id: crop
        objectName: "photoCrop"
        property url source
        visible: false
        parent: picker.Window.contentItem
        anchors.fill: parent ? parent : undefined
        color: Theme.scrim
        z: 1000
        Image {
            id: image
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) * 0.8; height: width
            fillMode: Image.PreserveAspectFit
            source: crop.source
            autoTransform: true
            readonly property real scaleFactor: paintedWidth > 0 ? sourceSize.width / paintedWidth : 1
            Rectangle {
                id: frame
                objectName: "photoCropFrame"
                width: Math.min(image.paintedWidth, image.paintedHeight); height: width
                x: (image.width - width) / 2; y: (image.height - height) / 2
                radius: width / 2
                color: Theme.transparent; border.color: Theme.textOnAccent; border.width: 2
                DragHandler {
                    xAxis.minimum: (image.width - image.paintedWidth) / 2
                    xAxis.maximum: (image.width + image.paintedWidth) / 2 - frame.width
                    yAxis.minimum: (image.height - image.paintedHeight) / 2
                    yAxis.maximum: (image.height + image.paintedHeight) / 2 - frame.height
                }
            }
        }
        TwoButtonsRowWidget {
            anchors.bottom: parent.bottom; anchors.bottomMargin: ScreenUtil.h(24)
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 48, 360)
            leftTextKey: "cancel"; rightTextKey: "save"
            onLeftPressed: function() { crop.visible = false }
            onRightPressed: function() {
                const left = frame.x - (image.width - image.paintedWidth) / 2
                const top = frame.y - (image.height - image.paintedHeight) / 2
                const side = frame.width * image.scaleFactor
                const path = PicturePicker.prepareFile(crop.source, Qt.rect(Math.round(left * image.scaleFactor), Math.round(top * image.scaleFactor), Math.round(side), Math.round(side)))
                crop.visible = false
                if (path.length > 0) picker.picked(path)
            }
        }
    }
}
