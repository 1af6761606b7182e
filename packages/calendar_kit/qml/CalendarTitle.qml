import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// A calendar page's title: "Calendar" over "Today: <d MMMM>".
Column {
    Text {
        width: parent.width
        elide: Text.ElideRight
        text: I18n.t("calendar") + I18n.refresh
        font: TextStyles.bold(26)
        color: Theme.textPrimary
    }
    Text {
        textFormat: Text.PlainText
        width: parent.width
        elide: Text.ElideRight
        text: I18n.t("today") + ": " + CalendarLook.format(CalendarLook.todayKey(), "d MMMM") + I18n.refresh
        font: TextStyles.regular(14)
        color: Theme.textSecondary
    }
}
