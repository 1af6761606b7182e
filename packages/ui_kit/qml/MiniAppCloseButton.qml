import QtQuick
import Tarvo.UiKit
MiniAppRoundAction { objectName: "miniAppCloseButton"; icon: "closeThin"; iconSize: 20 }
