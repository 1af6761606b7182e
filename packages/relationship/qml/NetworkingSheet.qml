import QtQuick
import Tarvo.UiKit
// The frame every sheet of the relationship mini-app opens in.
PopupSheetFrame {
    objectName: "networkingSheet"
}
