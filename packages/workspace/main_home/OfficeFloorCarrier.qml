import QtQuick
import Tarvo.Account
import Tarvo.Workspace
// Keeps the office floor shown across the layouts: a new office page, once its office is loaded,
// goes to the floor the other layout showed; from then on its own floor is the one kept. Its
// target is the office page's controller.
Connections {
    required property MainIncludedController controller
    property string wanted
    Component.onCompleted: wanted = controller.officeFloorId
    function onChanged() {
        const shown = target.floorId
        if (shown.length === 0) return
        if (wanted.length > 0 && shown !== wanted) {
            const floor = wanted
            wanted = ""
            target.openFloor(floor)
            return
        }
        wanted = ""
        controller.officeFloorId = shown
    }
}
