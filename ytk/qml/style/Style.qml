pragma Singleton
import QtQuick

// Metrics of the toolkit's look, shared by the controls and the scene.
QtObject {
    readonly property QtObject control: QtObject {
        readonly property int radius: 8
        readonly property int height: 36
        readonly property int padding: 8
        readonly property int spacing: 8
        readonly property int iconSize: 16
        readonly property int focusBorderWidth: 2
        readonly property int animationDuration: 150
    }
    readonly property QtObject button: QtObject {
        readonly property int width: 120
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int hPadding: 16
        readonly property int vPadding: 6
    }
    readonly property QtObject toolButton: QtObject {
        readonly property int width: 36
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int iconSize: 16
    }
    readonly property QtObject itemDelegate: QtObject {
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int iconSize: 24
        readonly property int spacing: 10
        readonly property int hPadding: 10
        readonly property int vPadding: 4
    }
    readonly property QtObject edit: QtObject {
        readonly property int width: 200
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int hPadding: 10
        readonly property int iconSize: 16
    }
    readonly property QtObject switchButton: QtObject {
        readonly property int width: 44
        readonly property int height: 24
        readonly property int handleMargin: 3
    }
    readonly property QtObject checkBox: QtObject {
        readonly property int size: 18
        readonly property int radius: 5
    }
    readonly property QtObject dialogWindow: QtObject {
        readonly property int width: 380
        readonly property int contentHMargin: 20
        readonly property int titleBarHeight: 50
        readonly property int iconSize: 32
        readonly property int closeButtonSize: 36
        readonly property int radius: 12
    }
    readonly property QtObject pageIndicator: QtObject {
        readonly property int width: 10
        readonly property int height: 10
        readonly property int spacing: 10
    }
    readonly property QtObject popup: QtObject {
        readonly property int width: 240
        readonly property int height: 160
        readonly property int radius: 18
        readonly property int padding: 10
    }
    readonly property QtObject menu: QtObject {
        readonly property int width: 200
        readonly property int radius: 12
        readonly property int padding: 6
        readonly property int itemHeight: 32
        readonly property int itemRadius: 6
        readonly property int separatorHeight: 9
    }
    readonly property QtObject scrollBar: QtObject {
        readonly property int width: 6
        readonly property int activeWidth: 9
        readonly property int padding: 2
        readonly property int minimumLength: 36
    }
    readonly property QtObject toolTip: QtObject {
        readonly property int radius: 6
        readonly property int hPadding: 10
        readonly property int vPadding: 5
        readonly property int delay: 1000
    }
    readonly property QtObject behindWindowBlur: QtObject {
        readonly property real lightAlpha: 0.82
        readonly property real darkAlpha: 0.86
    }
}
