import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One settings row: the kind's icon, the translated title and, at the right, a switch (when the
// setting has a switch value, which the switch keeps up to date), a value text, or a chevron.
// The whole row is one press target.
//
// `setting`: { id, titleKey, valueKey, type (the setting kind's position), switchValue }.
BouncingWidget {
    id: row
    objectName: "rowItem"
    property var setting: ({})
    property var onTap: null
    readonly property string iconName: FormKit.settingIcon(setting.type === undefined ? -1 : setting.type)
    readonly property bool hasSwitch: setting.switchValue === true || setting.switchValue === false
    width: parent ? parent.width : 360
    height: Math.max(title.implicitHeight, ScreenUtil.h(20)) + 2 * ScreenUtil.h(10)
    onPressed: if (row.onTap) row.onTap()
    Accessible.name: title.text
    Accessible.description: hasSwitch ? "" : (setting.valueKey || "").length > 0 ? I18n.t(setting.valueKey) + I18n.refresh : ""

    Item {
        width: row.width; height: row.height
        AppIcon {
            id: icon
            objectName: "rowItemIcon"
            visible: row.iconName.length > 0
            width: visible ? ScreenUtil.h(16) : 0; height: ScreenUtil.h(16)
            anchors.verticalCenter: parent.verticalCenter
            name: row.iconName
        }
        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "rowItemTitle"
            x: icon.width + (icon.visible ? 8 : 0)
            width: row.width - x - right.width - 8
            anchors.verticalCenter: parent.verticalCenter
            text: I18n.t(row.setting.titleKey || "") + I18n.refresh
            font: TextStyles.medium(ScreenUtil.h(16)); color: Theme.textPrimary; elide: Text.ElideRight
        }
        Item {
            id: right
            anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width; height: childrenRect.height
            SwitcherWidget {
                objectName: "rowItemSwitch"
                visible: row.hasSwitch
                value: row.setting.switchValue === true
                onChanged: function(v) { row.setting.switchValue = v }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "rowItemValue"
                visible: !row.hasSwitch && (row.setting.valueKey || "").length > 0
                text: visible ? I18n.t(row.setting.valueKey) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textQuiet; horizontalAlignment: Text.AlignRight
            }
            AppIcon {
                objectName: "rowItemChevron"
                visible: !row.hasSwitch && (row.setting.valueKey || "").length === 0
                width: ScreenUtil.h(16); height: width; name: "arrowRightIcon"
            }
        }
    }
}
