import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
// The QR pane beside the sign-in form: the code a signed-in phone scans, what happened so far,
// and a way to a fresh code.
Column {
    id: pane
    objectName: "desktopQrSignIn"
    property string domainName
    property alias controller: qr
    signal approvedResult(var result)
    width: 260
    spacing: Theme.spacingM

    DesktopQrSignInController {
        id: qr
        objectName: "qrController"
        onApproved: function(result) { pane.approvedResult(result) }
    }
    Component.onCompleted: { qr.domainName = pane.domainName; qr.start(true) }
    Component.onDestruction: qr.dispose()
    onDomainNameChanged: qr.domainName = domainName

    Rectangle {
        objectName: "qrCodeBox"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 168; height: 168; radius: Theme.radiusL; color: Theme.codeBackground; border.color: Theme.borderSoft
        readonly property bool showsCode: qr.stage === "showing" || qr.stage === "scanned"
        LoadingIndicatorWidget {
            objectName: "qrProgress"
            anchors.centerIn: parent
            visible: qr.stage === "loading" || qr.stage === "signingIn"
            color: Theme.accentBright
        }
        Image {
            objectName: "qrImage"
            anchors.fill: parent; anchors.margins: 12
            visible: parent.showsCode && qr.hasSession
            opacity: qr.stage === "scanned" ? 0.15 : 1
            source: visible ? "image://qrcode/" + encodeURIComponent(qr.payload) : ""
            sourceSize.width: 144; sourceSize.height: 144
            fillMode: Image.PreserveAspectFit
            smooth: false
        }
        AppIcon {
            objectName: "qrScannedIcon"
            anchors.centerIn: parent
            visible: qr.stage === "scanned"
            name: "tickCircle"; color: Theme.accentBright; width: 48; height: 48
        }
        Row {
            objectName: "qrNewCode"
            anchors.centerIn: parent
            visible: qr.stage === "denied" || qr.stage === "failed"
            spacing: 6
            Text { text: "\u21bb"; color: Theme.accentBright; font: TextStyles.bold(Theme.fontSubtitle); anchors.verticalCenter: parent.verticalCenter }
            Text { text: I18n.t("qr_sign_in_new_code") + I18n.refresh; color: Theme.accentBright; font: TextStyles.bold(Theme.fontBody) }
        }
        MouseArea {
            objectName: "qrNewCodeButton"
            anchors.fill: parent
            enabled: qr.stage === "denied" || qr.stage === "failed"
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: qr.start(false)
        }
    }
    Text {
        objectName: "qrTitle"
        width: parent.width; horizontalAlignment: Text.AlignHCenter
        text: I18n.t("qr_sign_in_title") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
    }
    Text {
        objectName: "qrNote"
        width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        textFormat: Text.StyledText
        text: (qr.stage === "scanned"
               ? I18n.t("qr_sign_in_scanned") + " <a href=\"reset\"><u>" + I18n.t("qr_sign_in_reset") + "</u></a>"
               : I18n.t(qr.note)) + I18n.refresh
        color: qr.stage === "scanned" ? Theme.accentBright : Theme.textSubtle
        linkColor: Theme.accentBright
        font: TextStyles.regular(Theme.fontSmall)
        onLinkActivated: qr.start(false)
        HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : undefined }
    }
}
