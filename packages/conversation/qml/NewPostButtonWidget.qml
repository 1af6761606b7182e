import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A channel's new-post button on narrow windows: a round accent button at the bottom right whose
// tap opens the post editor as a sheet. It keeps 60 + 2 × 16 free under the chat list, once.
Item {
    id: widget
    objectName: "newPostButtonWidget"
    property var chatModel: null
    property var tapAction: null
    readonly property real size: ScreenUtil.w(60)
    readonly property real gap: ScreenUtil.w(16)
    anchors { left: parent ? parent.left : undefined; right: parent ? parent.right : undefined; bottom: parent ? parent.bottom : undefined }
    height: size + 2 * gap
    Component.onCompleted: Qt.callLater(() => { if (widget.visible && chatModel) chatModel.composerHeight = size + 2 * gap })
    BouncingWidget {
        objectName: "newPostFab"
        anchors { right: parent.right; bottom: parent.bottom; margins: widget.gap }
        width: widget.size; height: widget.size
        onPressed: if (widget.tapAction) widget.tapAction()
        Accessible.name: I18n.t("new_post") + I18n.refresh
        SoftShadow { target: button; offsetY: 3; blur: 10; strength: 0.2 }
        Rectangle {
            id: button
            width: widget.size; height: widget.size; radius: width / 2; color: Theme.accent
            AppIcon { anchors.centerIn: parent; width: 24; height: 24; name: "pen"; color: Theme.textOnAccent }
        }
    }
}
