import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.private as P
import "categories.js" as Categories

// One application or folder of a grid: icon over a caption of at most two lines.
Control {
    id: root

    // folder: the icon names of its first applications; undefined: an application
    property var icons: undefined
    property string iconSource
    property string text
    property bool dndEnabled: false
    // the windowed frame's compact cell rather than the fullscreen one
    property bool isWindowedMode: false
    readonly property bool isFolder: icons !== undefined && icons !== null
    readonly property string caption: Categories.caption(text)
    // the frame's item that carries a drag of this one
    property DragProxy dragProxy: null
    readonly property string dragImageSource: isFolder
        ? "image://folder-icon/" + (Array.isArray(icons) ? icons : Array.from(icons)).join(":")
        : "image://app-icon/" + YTK.platformTheme.iconThemeName + "/" + iconSource
    readonly property alias dragging: dragHandler.active
    // how many items a folder holds, for the accessibility bus
    property int folderItemCount: 0
    // set while a key asks for the menu, so that it opens at the item
    property bool menuFromKeyboard: false

    signal folderClicked()
    signal itemClicked()
    signal menuTriggered()

    function activate() {
        if (isFolder)
            folderClicked()
        else
            itemClicked()
    }

    function requestMenu(fromKeyboard) {
        menuFromKeyboard = fromKeyboard
        menuTriggered()
        menuFromKeyboard = false
    }

    width: 96
    height: 96
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    // the button inside is the cell on the accessibility bus
    Accessible.name: caption
    Accessible.ignored: true

    Keys.onSpacePressed: activate()
    Keys.onReturnPressed: activate()
    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Menu
                || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            requestMenu(true)
            event.accepted = true
        }
    }
    // the focus goes on to the button, which a screen reader then reads
    onActiveFocusChanged: {
        if (activeFocus)
            button.forceActiveFocus()
    }

    // its parts have ids, so it is made at once, as it always was
    contentItem: ToolButton { // qmllint disable deferred-property-id
        id: button
        focusPolicy: Qt.NoFocus
        padding: 0
        hoverEnabled: true
        onClicked: root.activate()
        Accessible.name: root.caption
        Accessible.description: !root.isFolder ? ""
                                : root.folderItemCount === 1 ? qsTr("Folder, 1 item")
                                : qsTr("Folder, %1 items").arg(root.folderItemCount)
        Accessible.onPressAction: root.activate()

        // its parts have ids, so it is made at once, as it always was
        contentItem: Column { // qmllint disable deferred-property-id
            id: column

            // A windowed cell is too small for h / 9 above the icon and two
            // caption lines below it: the space above gives way first, then
            // the gap under the icon, so a wrapped caption stays in the cell.
            readonly property real captionRoom: 2 * captionMetrics.lineSpacing
            readonly property real freeHeight: height - iconArea.height - captionRoom
            readonly property real gap: root.isWindowedMode ? Math.max(2, Math.min(8, freeHeight / 2)) : 20

            Item {
                width: 1
                height: root.isWindowedMode ? Math.max(0, Math.min(root.height / 9, column.freeHeight - column.gap))
                                            : root.height / 9
            }

            Item {
                id: iconArea
                objectName: "iconArea"
                readonly property int side: root.isWindowedMode ? 48 : Math.floor(column.width / 2)
                anchors.horizontalCenter: parent.horizontalCenter
                width: side
                height: side

                Image {
                    objectName: "folderIcon"
                    anchors.fill: parent
                    visible: root.isFolder
                    source: root.isFolder ? root.dragImageSource : ""
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
                AppIcon {
                    objectName: "appIcon"
                    anchors.fill: parent
                    visible: !root.isFolder
                    name: root.isFolder ? "" : root.iconSource
                }
            }

            Item {
                width: 1
                height: column.gap
            }

            Label {
                id: captionLabel
                objectName: "caption"
                width: column.width
                leftPadding: 2
                rightPadding: 2
                // Text elides in the middle only on a single line: when two lines
                // do not hold the caption, show it elided to about two lines' width.
                text: fullCaption.truncated ? middleElided.elidedText : root.caption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: fullCaption.truncated ? Text.WrapAnywhere : Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: YTK.fontManager.t8
                color: root.palette.windowText

                // Over the fullscreen frame's wallpaper the text needs a
                // backdrop of its own to stand out whatever the picture.
                Rectangle {
                    objectName: "captionBackdrop"
                    z: -1
                    visible: !root.isWindowedMode && captionLabel.text.length > 0
                    // wide enough around every glyph, ascenders included
                    width: Math.min(captionLabel.width + 4, captionLabel.contentWidth + 16)
                    height: captionLabel.contentHeight + 8
                    x: (captionLabel.width - width) / 2
                    y: captionLabel.topPadding - 4
                    radius: 8
                    color: Qt.rgba(0, 0, 0, 0.45)
                }
            }
        }

        // Made while the button is hovered, pressed or focused: at rest the
        // flat panel draws nothing, yet costs a page of cells as much as its
        // icons. Qt 6.4's lint sees no ids from inside the component.
        // qmllint disable unqualified
        background: Loader {
            active: button.hovered || button.down || button.visualFocus
            sourceComponent: P.ButtonPanel {
                // the panel's own property would hide the button's id
                button: root.contentItem as T.Button
                outsideBorderColor: null
                radius: root.isWindowedMode ? 8 : 18
            }
        }
        // qmllint enable unqualified
    }

    // The whole caption on two lines, to tell whether they hold it: made
    // only for a caption wider than one line, which most are not.
    // qmllint disable unqualified
    Loader {
        id: fullCaption
        readonly property bool truncated: item !== null && (item as Text).truncated
        active: middleElided.advanceWidth > captionLabel.width - captionLabel.leftPadding
                - captionLabel.rightPadding - 1
        visible: false
        sourceComponent: Text {
            width: captionLabel.width
            leftPadding: captionLabel.leftPadding
            rightPadding: captionLabel.rightPadding
            text: root.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            font: captionLabel.font
        }
    }
    // qmllint enable unqualified

    FontMetrics {
        id: captionMetrics
        font: captionLabel.font
    }

    TextMetrics {
        id: middleElided
        font: captionLabel.font
        text: root.caption
        elide: Text.ElideMiddle
        // two lines, less a character's worth of slack where the line breaks
        elideWidth: Math.max(0, 2 * (captionLabel.width - 4) - 1.5 * captionLabel.font.pixelSize)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.requestMenu(false)
    }

    // The frame's proxy carries the drag: this delegate may be destroyed
    // (its page unloads, its folder closes) while the drag goes on.
    DragHandler {
        id: dragHandler
        target: null
        enabled: root.dndEnabled
        acceptedButtons: Qt.LeftButton
        onActiveChanged: {
            if (!active)
                return
            const proxy = root.dragProxy
            const mimeData = root.Drag.mimeData
            const dragId = mimeData ? mimeData["text/x-kyx-launcher-dnd-desktopId"] : undefined
            if (!proxy || dragId === undefined) {
                console.warn("drag without proxy or payload:", root.caption)
                return
            }
            proxy.currentlyDraggedId = String(dragId)
            proxy.Drag.imageSource = root.dragImageSource
            proxy.Drag.hotSpot = Qt.point(32, 32)
            Qt.callLater(function () {
                proxy.Drag.mimeData = mimeData
                // an automatic drag starts on activation, any other needs the call
                proxy.Drag.active = true
                if (proxy.Drag.dragType !== Drag.Automatic)
                    proxy.Drag.startDrag()
            })
        }
    }

    states: State {
        name: "dragged"
        when: dragHandler.active
        PropertyChanges {
            target: root
            explicit: true
            x: root.x
            y: root.y
        }
    }
}
