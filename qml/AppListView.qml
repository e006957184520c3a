import QtQuick
import QtQuick.Controls
import org.tavrin.ytk
import org.tavrin.startgrid 1.0
import "categories.js" as Categories

// The application list of the windowed frame, in sections by letter or by category.
FocusScope {
    id: appList

    property alias model: listView.model
    readonly property alias listView: listView
    readonly property bool alphabetical: CategorizedSortProxyModel.sortRoleName === "transliterated"
    // The sections follow the sort role only once the view has taken in the
    // new order: a section change while the reorder is still pending makes
    // the view lay out items it has just released. The first order's are
    // there as the view is made, so that it lays out its rows once.
    property string sectionRole: CategorizedSortProxyModel.sortRoleName
    readonly property bool sectionsAlphabetical: sectionRole === "transliterated"

    // the current row's frame also while the keyboard is elsewhere (the
    // first search result while typing)
    property bool showCurrent: false
    // Up on the first row and Down on the last leave the list
    property bool leaveAtEnds: false

    signal sectionHeaderClicked(int categoryType)
    signal leftAtEnd()

    function positionViewAtBeginning() {
        listView.positionViewAtBeginning()
    }

    // Puts the item's top expectedHighlightBegin pixels below the list's top.
    // Measured from the item itself: an item's position in the view includes
    // the heading above it.
    function scrollToIndex(index, expectedHighlightBegin) {
        if (index < 0 || index >= listView.count)
            return
        listView.positionViewAtIndex(index, ListView.Beginning)
        const item = listView.itemAtIndex(index)
        if (!item)
            return
        const maxY = listView.originY + Math.max(0, listView.contentHeight - listView.height)
        listView.contentY = Math.max(listView.originY, Math.min(maxY, item.y - expectedHighlightBegin))
    }

    function scrollToAlphabetCategory(character) {
        const model = CategorizedSortProxyModel
        const rows = model.rowCount()
        for (let i = 0; i < rows; ++i) {
            const transliterated = String(model.data(model.index(i, 0), 4096) || "")
            if (transliterated.charAt(0).toUpperCase() === character) {
                listView.currentIndex = i
                // after the view has followed its new current item, which would
                // otherwise undo the scroll
                Qt.callLater(appList.scrollToIndex, i, 35)
                return
            }
        }
    }

    function followSortRole() {
        listView.forceLayout()
        sectionRole = CategorizedSortProxyModel.sortRoleName
    }

    // from here on set by a change of order only
    Component.onCompleted: sectionRole = CategorizedSortProxyModel.sortRoleName

    Connections {
        target: CategorizedSortProxyModel
        function onCategoryTypeChanged() {
            appList.followSortRole()
        }
    }

    ListView {
        id: listView
        objectName: "appListView"
        anchors.fill: parent
        clip: true
        focus: true
        activeFocusOnTab: true
        highlightFollowsCurrentItem: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Applications")

        section.property: appList.sectionRole
        section.criteria: appList.sectionsAlphabetical ? ViewSection.FirstCharacter : ViewSection.FullString
        section.labelPositioning: ViewSection.InlineLabels
        // headings and highlight work on the list; Qt 6.4's lint sees no ids
        // from inside a delegate
        // qmllint disable unqualified
        section.delegate: ToolButton {
            id: sectionHeading
            required property string section

            width: listView.width
            height: 35
            focusPolicy: Qt.NoFocus
            enabled: appList.sectionsAlphabetical
            // a heading is not a disabled control even where it cannot be clicked
            ColorSelector.disabled: false
            onClicked: appList.sectionHeaderClicked(CategorizedSortProxyModel.categoryType)
            Accessible.name: headingLabel.text

            // its parts have ids, so it is made at once, as it always was
            contentItem: Row { // qmllint disable deferred-property-id
                spacing: 3
                leftPadding: 4
                Label {
                    id: headingLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: appList.sectionsAlphabetical ? sectionHeading.section.toUpperCase()
                                               : Categories.categoryName(sectionHeading.section)
                    font: LauncherController.boldFont(YTK.fontManager.t6)
                    color: sectionHeading.palette.windowText
                }
            }
        }

        highlight: Item {
            FocusBoxBorder {
                anchors.fill: parent
                anchors.margins: 4
                radius: 4
                color: listView.palette.highlight
                visible: listView.activeFocus || appList.showCurrent
            }
        }
        // qmllint enable unqualified

        ScrollBar.vertical: ScrollBar {}

        Keys.onPressed: function (event) {
            if (appList.leaveAtEnds && event.modifiers === Qt.NoModifier
                    && ((event.key === Qt.Key_Up && currentIndex <= 0)
                        || (event.key === Qt.Key_Down && currentIndex >= count - 1))) {
                appList.leftAtEnd()
                event.accepted = true
                return
            }
            if (!appList.alphabetical)
                return
            // the text too: a letter with Ctrl held is a shortcut, not a jump
            const isLetter = event.key >= Qt.Key_A && event.key <= Qt.Key_Z && /^[a-zA-Z]$/.test(event.text)
            if (isLetter || event.text === "#" || event.text === "&") {
                appList.scrollToAlphabetCategory(event.text.toUpperCase())
                event.accepted = true
            }
        }

        onActiveFocusChanged: {
            if (!activeFocus)
                return
            if (currentIndex < 0 && count > 0)
                currentIndex = 0
            appList.scrollToIndex(currentIndex, 0)
        }
    }
}
