import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The contact form: the photo (and, for the member's own profile, the company logo), the main
// section (names, phone, e-mail, company, groups, tags), then a panel that folds the details and
// the address. Each field writes its text back to the controller; errors show under their fields
// and the form scrolls to the first section in error.
Flickable {
    id: form
    property ContactFormController controller
    contentHeight: body.height + ScreenUtil.h(24)
    clip: true
    Component.onCompleted: Qt.callLater(function() { if (form.controller) form.controller.initItems() })

    Connections {
        target: form.controller
        function onPickWanted() { photoPicker.pick() }
        function onScrollToSection(index) { form.contentY = index === 0 ? 0 : Math.max(0, Math.min(details.y, form.contentHeight - form.height)) }
    }

    component FieldList: Column {
        id: list
        property var fields: []
        width: parent.width
        spacing: ScreenUtil.h(12)
        Repeater {
            model: VariantRowsModel { key: "keyId"; rows: list.fields }
            // The birthday is the kit's date field over the day picker; the others are text fields.
            delegate: Loader {
                id: field
                required property var row
                width: list.width
                sourceComponent: field.row.keyId === "birthday" ? dateField : textField
                Component {
                    id: textField
                    EditTextRoundedWidget {
                        objectName: "contactField_" + field.row.keyId
                        width: list.width
                        keyId: field.row.keyId
                        labelKey: field.row.labelKey
                        hintKey: field.row.hintKey
                        text: field.row.text
                        errorMessageKey: field.row.error
                        enabled: field.row.enabled
                        isRequired: field.row.required
                        keyboardType: field.row.keyboard
                        rightIconName: field.row.rightIcon
                        type: field.row.selectable ? "selectable" : "none"
                        onChanged: function(text, keyId) { form.controller.setText(keyId, text) }
                    }
                }
                Component {
                    id: dateField
                    SelectDateRoundedWidget {
                        objectName: "contactField_" + field.row.keyId
                        width: list.width
                        date: ({ labelKey: field.row.labelKey,
                                 item: { value: field.row.text.length > 0 ? field.row.text : null,
                                         text: field.row.dateText, error: field.row.error } })
                        // The form's day picker, which can also clear the birthday; the
                        // controller keeps the day and the field shows it from there.
                        openPicker: function() { form.controller.pickBirthday() }
                    }
                }
            }
        }
    }

    Column {
        id: body
        x: ScreenUtil.w(24); width: form.width - 2 * x
        spacing: ScreenUtil.h(12)
        visible: form.controller && form.controller.ready

        Row {
            objectName: "contactPictures"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: ScreenUtil.w(24)
            PicturePickerWidget {
                id: photoPicker
                objectName: "contactPhoto"
                name: form.controller ? form.controller.displayName : ""
                photoUrl: form.controller ? form.controller.photoUrl : ""
                onTap: function() { form.controller.tapPicture() }
                onPicked: function(path) { form.controller.onImagePicked(path) }
            }
            // The company logo is shown only: no badge, and a tap does nothing.
            Rectangle {
                objectName: "contactCompanyLogo"
                visible: form.controller && form.controller.profileMode
                width: 80; height: 80; radius: 13
                color: Theme.surface; border.width: 1; border.color: Theme.borderSoft
                RoundPhoto {
                    id: companyLogo
                    anchors.fill: parent; anchors.margins: 2
                    radius: parent.radius - 2
                    fit: "contain"
                    showsLoading: true
                    address: form.controller ? form.controller.companyLogoUrl : ""
                }
                AppIcon { visible: !companyLogo.ready; anchors.centerIn: parent; name: "building4"; width: 32; height: 32; color: Theme.iconMuted }
            }
        }
        Column {
            visible: form.controller && form.controller.profileMode
            width: parent.width
            spacing: ScreenUtil.h(12)
            Rectangle { width: parent.width; height: 1; color: Theme.borderSoft }
            Text {
                objectName: "contactDetailsCaption"
                textFormat: Text.PlainText
                text: I18n.t("contact_details") + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
            }
        }
        FieldList { objectName: "contactMainFields"; fields: form.controller ? form.controller.mainFields.slice(0, 2) : [] }
        PhoneNumberWidget { objectName: "contactPhone"; width: parent.width; phone: form.controller ? form.controller.phone : null }
        FieldList { fields: form.controller ? form.controller.mainFields.slice(2) : [] }
        GroupSelectWidget {
            objectName: "contactGroupsField"
            visible: form.controller && !form.controller.profileMode
            width: parent.width
            labelKey: "groups"
            groups: form.controller ? form.controller.groups : []
            onTap: function() { form.controller.chooseGroups() }
        }
        TagSelectWidget {
            objectName: "contactTagsField"
            visible: form.controller && !form.controller.profileMode
            width: parent.width
            tags: form.controller ? form.controller.tags : []
            onTap: function() { form.controller.chooseTags() }
        }
        BouncingWidget {
            id: details
            objectName: "contactDetailsToggle"
            readonly property bool expanded: form.controller ? form.controller.detailsExpanded : true
            anchors.horizontalCenter: parent.horizontalCenter
            width: toggleRow.width; height: toggleRow.height + ScreenUtil.h(24)
            Accessible.name: toggleText.text
            onPressed: form.controller.detailsExpanded = !details.expanded
            Row {
                id: toggleRow
                anchors.centerIn: parent
                spacing: 8
                Text {
                    id: toggleText
                    textFormat: Text.PlainText
                    text: I18n.t(details.expanded ? "view_less" : "view_more") + I18n.refresh
                    font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk
                }
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: details.expanded ? "chevronUp" : "chevronDown"; width: 16; height: 16; color: Theme.textInk }
            }
        }
        Item {
            objectName: "contactDetailsPanel"
            visible: details.expanded
            width: parent.width; height: visible ? detailColumn.height : 0
            Column {
                id: detailColumn
                width: parent.width
                spacing: ScreenUtil.h(12)
                FieldList { objectName: "contactDetailFields"; fields: form.controller ? form.controller.detailFields : [] }
                // A section's title, bold 14 in grey.
                Text { objectName: "contactAddressTitle"; textFormat: Text.PlainText; text: I18n.t("address") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textSecondary }
                FieldList { objectName: "contactAddressFields"; fields: form.controller ? form.controller.addressFields : [] }
            }
        }
    }
}
