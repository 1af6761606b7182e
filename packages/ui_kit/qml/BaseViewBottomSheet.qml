import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The standard frame of a sheet: handle (not in the desktop dialog), the kit's toolbar with back,
// title and close (or "more" when `detailsAction` is set) or a header of the sheet's own, the body,
// and an optional cancel / save row.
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
    // A header of the sheet's own in place of the toolbar.
    property Component topWidget: null
    // The icons of the toolbar's back and close buttons.
    property string backIcon: "arrowBack"
    property string closeIcon: "closeSquareOption"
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
        // A header of the sheet's own replaces the toolbar, 12 below the gap.
        Item { width: 1; height: sheet.topWidget !== null ? 12 : 0 }
        Loader {
            objectName: "sheetTopWidget"
            active: sheet.topWidget !== null
            visible: active
            width: parent.width
            sourceComponent: sheet.topWidget
        }
        // A toolbar with no title and neither back nor close would be an empty row: a sheet whose
        // content draws its own header goes without it.
        ToolbarWidget {
            objectName: "sheetToolbar"
            visible: sheet.topWidget === null
                     && (sheet.titleKey.length > 0 || sheet.showBack || sheet.showCancelButton)
            width: parent.width
            titleKey: sheet.titleKey
            showBackButton: sheet.showBack
            showCloseButton: sheet.showCancelButton
            onMore: sheet.detailsAction
            backIcon: sheet.backIcon
            closeIcon: sheet.closeIcon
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
