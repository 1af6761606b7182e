import QtQuick
import Tarvo.UiKit
// The address-book request the main page shows before the member picks a vCard file: the shared
// message popup whose button tells the page (through `allow`) to open the file chooser. The page
// opens the chooser once this popup has closed, so the button closes it.
MessagePopup {
    objectName: "contactsPermissionPopup"
    property QtObject allow: null
    iconName: "connectionIcon"
    title: "request_contacts"
    description: "request_contacts_description"
    buttonText: "allow_access"
    buttonColor: Theme.accentStrong
    onTap: function() { if (allow) allow.call(); close() }
}
