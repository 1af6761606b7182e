import QtQuick
import QtQuick.Dialogs
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The photo of the contact form: the round photo (the initials while there is none) with a plus
// badge at its lower right. A tap runs `onTap` (the form opens the file dialog at once while there
// is no photo, else offers to update or remove it); `pick()` opens the file dialog, then the
// square crop with a circular frame. `picked(path)` hands over the prepared file.
BouncingWidget {
    id: picker
    property string name
    property string photoUrl
    property var onTap: null
    signal picked(string path)
    width: 80; height: 80
    Accessible.name: I18n.t(picker.photoUrl.length > 0 ? "update" : "add_photo") + I18n.refresh
    onPressed: if (picker.onTap) picker.onTap()
    function pick() { dialog.parentWindow = picker.Window.window; dialog.open() }

    UserAvatarWidget {
        objectName: "contactPhotoPicture"
        size: 80; fontSize: 28
        initialsColor: Theme.neutralAlt; initialsTextColor: Theme.accent
        name: picker.name; photoUrl: picker.photoUrl
    }
    Rectangle {
        objectName: "contactPhotoBadge"
        width: 28; height: 28; radius: 14
        x: picker.width + 8 - width; y: picker.height + 8 - height
        color: Theme.surface
        border.width: 1; border.color: Theme.borderRest
        AppIcon { anchors.centerIn: parent; name: "plusIcon"; width: 14; height: 14; color: Theme.textInk }
    }

    FileDialog {
        id: dialog
        objectName: "photoFileDialog"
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
