import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The standard frame of a sheet: handle (not in the desktop dialog), a toolbar with back, title and
// close (or "more" when `detailsAction` is set), the body, and an optional cancel / save row.
Item {
    id: sheet
    objectName: "baseViewBottomSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string titleKey
    property bool showBack: false
    property bool showCancelButton: true
    property bool allowImplicitBack: true
    property bool showDivider: false
    property var detailsAction: null
    // The icons of the back and close buttons.
    property string backIcon: "arrowBack"
    property string closeIcon: "closeSquare"
    property var rightButtonAction: null
    property string rightButtonText: "save"
    property Component body: null
    implicitHeight: column.implicitHeight + 24

    Column {
        id: column
        y: 12
        width: parent.width
        spacing: 0
        Rectangle {
            objectName: "sheetHandle"
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: ScreenUtil.w(100); height: 5; radius: 2.5; color: Theme.borderStrong
        }
        Item { width: 1; height: (sheet.titleKey.length > 0 || sheet.showBack || sheet.showCancelButton) ? 16 : 0 }
        Item {
            objectName: "sheetToolbar"
            width: parent.width; height: 40
            Rectangle {
                visible: sheet.showBack
                x: 20; anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 28; radius: Theme.radiusS; border.color: Theme.divider; color: Theme.transparent
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: sheet.backIcon; color: Theme.iconMuted }
                MouseArea { anchors.fill: parent; onClicked: Router.pop() }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "sheetTitle"
                visible: sheet.titleKey.length > 0
                anchors.centerIn: parent
                width: parent.width - 160; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight
                text: I18n.t(sheet.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
            }
            AppIcon {
                objectName: "sheetRightButton"
                visible: sheet.showCancelButton
                anchors.right: parent.right; anchors.rightMargin: 20; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                name: sheet.detailsAction ? "moreSquare" : sheet.closeIcon; color: Theme.textSecondary
                function press() { if (sheet.detailsAction) sheet.detailsAction(); else Router.pop() }
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(sheet.detailsAction ? "more" : "close") + I18n.refresh
                Accessible.onPressAction: press()
                MouseArea { anchors.fill: parent; onClicked: parent.press() }
            }
        }
        Item { width: 1; height: sheet.showDivider ? 12 : 0 }
        Rectangle { visible: sheet.showDivider; width: parent.width; height: 1; color: Theme.divider }
        Item { width: 1; height: 16 }
        Loader { x: 16; width: parent.width - 32; sourceComponent: sheet.body }
        Row {
            objectName: "sheetButtons"
            visible: sheet.rightButtonAction !== null
            x: 16; topPadding: 12; spacing: Theme.spacingS
            ButtonWidget {
                objectName: "sheetCancel"
                width: (column.width - 32 - 8) / 2; buttonHeight: 40; height: ScreenUtil.h(40)
                text: "cancel"; fillColor: Theme.neutral; textColor: Theme.textPrimary
                onPressed: if (sheet.allowImplicitBack) Router.pop()
            }
            ButtonWidget {
                objectName: "sheetSave"
                width: (column.width - 32 - 8) / 2; buttonHeight: 40; height: ScreenUtil.h(40)
                text: sheet.rightButtonText; fillColor: Theme.accent
                onPressed: if (sheet.rightButtonAction) sheet.rightButtonAction()
            }
        }
    }
}
