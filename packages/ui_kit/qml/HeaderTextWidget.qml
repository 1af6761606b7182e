import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A big page header: optional icon (24 below it), the title, and the subtitle 8 below.
Column {
    id: header
    property string titleKey
    property string subtitleKey
    property int alignment: Text.AlignLeft
    property real titleSize: 36
    property string icon
    width: parent ? parent.width : implicitWidth
    AppIcon { visible: header.icon.length > 0; name: header.icon; width: 48; height: 48; anchors.horizontalCenter: header.alignment === Text.AlignHCenter ? parent.horizontalCenter : undefined }
    Item { visible: header.icon.length > 0; width: 1; height: 24 }
    Text { textFormat: Text.PlainText; objectName: "headerTitle"; Accessible.role: Accessible.Heading; Accessible.name: text; width: parent.width; text: I18n.t(header.titleKey) + I18n.refresh; font: TextStyles.bold(header.titleSize); color: Theme.textPrimary; horizontalAlignment: header.alignment; wrapMode: Text.Wrap }
    Item { visible: header.subtitleKey.length > 0; width: 1; height: 8 }
    Text { textFormat: Text.PlainText; objectName: "headerSubtitle"; Accessible.role: Accessible.StaticText; Accessible.name: text; visible: header.subtitleKey.length > 0; width: parent.width; text: I18n.t(header.subtitleKey) + I18n.refresh; font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textSecondary; horizontalAlignment: header.alignment; wrapMode: Text.Wrap }
}
