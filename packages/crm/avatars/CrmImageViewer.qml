import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
import Tarvo.Localization
// A message's picture over black, fitted and zoomable (wheel or pinch), with close and download.
Rectangle {
    id: viewer
    objectName: "crmImageViewer"
    property string imageUrl
    property string title
    property string downloadAddress
    color: CrmAvatars.viewerBackground
    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: Math.max(width, picture.width * picture.scale)
        contentHeight: Math.max(height, picture.height * picture.scale)
        clip: true
        PinchArea {
            width: flick.contentWidth; height: flick.contentHeight
            pinch.target: picture; pinch.minimumScale: 1; pinch.maximumScale: 5
            CustomNetworkImage {
                id: picture
                width: flick.width; height: flick.height
                anchors.centerIn: parent
                fillMode: Image.PreserveAspectFit
                imageUrl: CrmAvatars.photoAddress(viewer.imageUrl)
                placeholder: Component { AppIcon { width: 48; height: 48; name: "placeholderImageIcon"; color: CrmAvatars.viewerDim } }
            }
            WheelHandler { onWheel: (event) => picture.scale = Math.max(1, Math.min(5, picture.scale * (event.angleDelta.y > 0 ? 1.1 : 0.9))) }
        }
    }
    Item {
        width: parent.width; height: ScreenUtil.r(52)
        Item {
            x: ScreenUtil.r(8); width: ScreenUtil.r(40); height: parent.height
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(20); height: width; name: "closeX"; color: Theme.textOnAccent }
            CrmTapArea { name: I18n.t("close"); onTapped: Router.pop() }
        }
        Text { x: ScreenUtil.r(56); width: parent.width - 2 * x; anchors.verticalCenter: parent.verticalCenter; text: viewer.title; textFormat: Text.PlainText; elide: Text.ElideRight; font.bold: true; font.pixelSize: ScreenUtil.r(15); color: Theme.textOnAccent }
        Item {
            visible: viewer.downloadAddress.length > 0
            anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(8); width: ScreenUtil.r(40); height: parent.height
            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(20); height: width; name: "arrowUp"; rotation: 180; color: Theme.textOnAccent }
            CrmTapArea { name: I18n.t("crm_download"); onTapped: CrmNav.join(viewer.downloadAddress) }
        }
    }
}
