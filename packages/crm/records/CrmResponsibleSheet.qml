import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
import Tarvo.Localization
// Who is responsible: "unassigned" or one of the CRM users, read once, filtered here as typed, the
// current choice marked. Closes with {picked: true, id, label} (no id for "unassigned").
Rectangle {
    id: sheet
    objectName: "crmResponsibleSheet"
    property string routeName
    property bool inDesktopDialog: false
    property string currentName
    property bool unassigned: false
    readonly property CrmResponsibleModel rm: CrmResponsibleModel { currentName: sheet.currentName; unassigned: sheet.unassigned }
    color: Theme.surface
    radius: ScreenUtil.r(16)
    readonly property real windowHeight: sheet.Window.window ? sheet.Window.window.height : 800
    implicitHeight: windowHeight * 0.8
    Column {
        id: top
        x: ScreenUtil.r(16); y: sheet.inDesktopDialog ? ScreenUtil.r(16) : 0
        width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(10)
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { text: "Responsible"; font: MiniAppText.title(); color: MiniAppText.dark }
        MiniAppSearchField {
            objectName: "crmResponsibleSearch"
            width: parent.width
            hint: I18n.t("search") + I18n.refresh
            changeCallback: function(text) { sheet.rm.search(text) }
        }
    }
    Item {
        id: area
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.r(8); anchors.bottom: parent.bottom
        x: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(8)
        LoadingIndicatorWidget { visible: sheet.rm.state === "loading"; anchors.centerIn: parent }
        Column {
            visible: sheet.rm.state === "failed"
            anchors.centerIn: parent
            spacing: ScreenUtil.r(8)
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Couldn't load the users"; font: MiniAppText.body(14); color: MiniAppText.grey }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { anchors.margins: -ScreenUtil.r(8); name: parent.text; onTapped: sheet.rm.load() }
            }
        }
        ListView {
            id: list
            objectName: "crmResponsibleList"
            visible: sheet.rm.state === "rows"
            anchors.fill: parent
            clip: true
            model: VariantRowsModel { key: "id"; rows: sheet.rm.rows }
            delegate: Rectangle {
                id: person
                required property var row
                readonly property bool nobody: row.kind === "unassigned"
                readonly property string label: nobody ? I18n.t("unassigned") + I18n.refresh : row.label
                objectName: nobody ? "crmResponsibleNobody" : "crmResponsible_" + row.id
                width: list.width; height: ScreenUtil.r(56); radius: ScreenUtil.r(10)
                color: row.current ? CrmColors.paleGreen : Theme.transparent
                MiniAppAvatar {
                    x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                    size: 36; fontSize: 12
                    text: person.nobody ? "?" : CrmAvatars.initialsOf(person.row.label)
                    backgroundColor: person.nobody ? CrmColors.fallback : CrmAvatars.colorOf(person.row.colorKey)
                }
                Text {
                    x: ScreenUtil.r(56); width: parent.width - x - ScreenUtil.r(40); anchors.verticalCenter: parent.verticalCenter
                    text: person.label; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1
                    font: MiniAppText.rowTitle(person.row.current ? 700 : 400); color: MiniAppText.dark
                }
                AppIcon { visible: person.row.current; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: "expandedCheckmark"; color: CrmColors.accent }
                CrmTapArea { name: person.label; onTapped: Router.pop(person.nobody ? { picked: true } : { picked: true, id: person.row.id, label: person.row.label }) }
            }
            footer: Text {
                objectName: "crmResponsibleNoMatch"
                visible: sheet.rm.noMatch.length > 0
                width: list.width; height: visible ? implicitHeight : 0
                horizontalAlignment: Text.AlignHCenter
                topPadding: ScreenUtil.r(16); bottomPadding: ScreenUtil.r(16)
                text: sheet.rm.noMatch; textFormat: Text.PlainText
                font: MiniAppText.small(); color: MiniAppText.grey
            }
        }
    }
}
