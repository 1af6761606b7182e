import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
// The method section of the sign-in page: with the password form, the main button, an "or"
// divider and a row of compact method buttons; without it, compact buttons in a row (more than
// three) or full-size buttons in a column.
Column {
    id: section
    objectName: "socialAuthSection"
    property var controller
    width: parent ? parent.width : 360
    spacing: Theme.spacingL

    ButtonWidget {
        objectName: "mainButton"
        visible: section.controller.sectionLayout === "column"
        width: section.width
        text: section.controller.mainButtonKey
        busy: section.controller.isLoading
        onPressed: section.controller.onLoginUser()
    }
    Row {
        objectName: "orDivider"
        visible: section.controller.showDivider
        width: section.width; spacing: Theme.spacingM
        Rectangle { width: (section.width - orText.width - 24) / 2; height: 1; color: Theme.borderButton; anchors.verticalCenter: parent.verticalCenter }
        Text { id: orText; text: I18n.t("or_key") + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted }
        Rectangle { width: (section.width - orText.width - 24) / 2; height: 1; color: Theme.borderButton; anchors.verticalCenter: parent.verticalCenter }
    }
    Row {
        objectName: "compactRow"
        visible: section.controller.sectionLayout !== "buttons" && section.controller.sectionEntries.length > 0
        spacing: Theme.spacingS
        Repeater {
            model: section.controller.sectionLayout !== "buttons" ? section.controller.sectionEntries : []
            delegate: OauthButtonWidget {
                kind: modelData.kind
                compact: true
                width: (section.width - 8 * (section.controller.sectionEntries.length - 1)) / section.controller.sectionEntries.length
                onTapped: section.controller.tapMethod(kind)
            }
        }
    }
    Repeater {
        model: section.controller.sectionLayout === "buttons" ? section.controller.sectionEntries : []
        delegate: OauthButtonWidget {
            kind: modelData.kind
            width: section.width
            onTapped: section.controller.tapMethod(kind)
        }
    }
}
