import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// A section of the new-meeting sheet: its caption in upper case, its content, and its help text
// in small grey type when it has one.
Column {
    id: section
    property string captionKey
    property string helpKey
    default property alias content: body.data
    spacing: 6
    Text {
        textFormat: Text.PlainText
        text: (I18n.t(section.captionKey) + I18n.refresh).toUpperCase()
        font: TextStyles.bold(Theme.fontCaption)
        color: Theme.textSecondary
    }
    Column {
        id: body
        width: section.width
        spacing: 8
    }
    Text {
        textFormat: Text.PlainText
        visible: section.helpKey.length > 0
        width: section.width
        text: I18n.t(section.helpKey) + I18n.refresh
        wrapMode: Text.Wrap
        font: TextStyles.regular(Theme.fontCaption)
        color: Theme.textSecondary
    }
}
