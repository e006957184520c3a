pragma Singleton
import QtQuick

// Metrics of the toolkit's look, shared by the controls and the scene. Each
// group has a type of its own, so that a use such as `Style.menu.radius` is
// checked when the QML is compiled.
QtObject {
    readonly property ControlMetrics control: ControlMetrics {}
    readonly property ButtonMetrics button: ButtonMetrics {}
    readonly property ToolButtonMetrics toolButton: ToolButtonMetrics {}
    readonly property ItemDelegateMetrics itemDelegate: ItemDelegateMetrics {}
    readonly property EditMetrics edit: EditMetrics {}
    readonly property SwitchButtonMetrics switchButton: SwitchButtonMetrics {}
    readonly property CheckBoxMetrics checkBox: CheckBoxMetrics {}
    readonly property DialogWindowMetrics dialogWindow: DialogWindowMetrics {}
    readonly property PageIndicatorMetrics pageIndicator: PageIndicatorMetrics {}
    readonly property PopupMetrics popup: PopupMetrics {}
    readonly property MenuMetrics menu: MenuMetrics {}
    readonly property ScrollBarMetrics scrollBar: ScrollBarMetrics {}
    readonly property ToolTipMetrics toolTip: ToolTipMetrics {}
    readonly property BehindWindowBlurMetrics behindWindowBlur: BehindWindowBlurMetrics {}

    component ControlMetrics: QtObject {
        readonly property int radius: 8
        readonly property int height: 36
        readonly property int padding: 8
        readonly property int spacing: 8
        readonly property int iconSize: 16
        readonly property int focusBorderWidth: 2
        readonly property int animationDuration: 150
    }

    component ButtonMetrics: QtObject {
        readonly property int width: 120
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int hPadding: 16
        readonly property int vPadding: 6
    }

    component ToolButtonMetrics: QtObject {
        readonly property int width: 36
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int iconSize: 16
    }

    component ItemDelegateMetrics: QtObject {
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int iconSize: 24
        readonly property int spacing: 10
        readonly property int hPadding: 10
        readonly property int vPadding: 4
    }

    component EditMetrics: QtObject {
        readonly property int width: 200
        readonly property int height: 36
        readonly property int radius: 8
        readonly property int hPadding: 10
        readonly property int iconSize: 16
    }

    component SwitchButtonMetrics: QtObject {
        readonly property int width: 44
        readonly property int height: 24
        readonly property int handleMargin: 3
    }

    component CheckBoxMetrics: QtObject {
        readonly property int size: 18
        readonly property int radius: 5
    }

    component DialogWindowMetrics: QtObject {
        readonly property int width: 380
        readonly property int contentHMargin: 20
        readonly property int titleBarHeight: 50
        readonly property int iconSize: 32
        readonly property int closeButtonSize: 36
        readonly property int radius: 12
    }

    component PageIndicatorMetrics: QtObject {
        readonly property int width: 10
        readonly property int height: 10
        readonly property int spacing: 10
    }

    component PopupMetrics: QtObject {
        readonly property int width: 240
        readonly property int height: 160
        readonly property int radius: 18
        readonly property int padding: 10
    }

    component MenuMetrics: QtObject {
        readonly property int width: 200
        readonly property int radius: 12
        readonly property int padding: 6
        readonly property int itemHeight: 32
        readonly property int itemRadius: 6
        readonly property int separatorHeight: 9
    }

    component ScrollBarMetrics: QtObject {
        readonly property int width: 6
        readonly property int activeWidth: 9
        readonly property int padding: 2
        readonly property int minimumLength: 36
    }

    component ToolTipMetrics: QtObject {
        readonly property int radius: 6
        readonly property int hPadding: 10
        readonly property int vPadding: 5
        readonly property int delay: 1000
    }

    component BehindWindowBlurMetrics: QtObject {
        readonly property real lightAlpha: 0.82
        readonly property real darkAlpha: 0.86
    }
}
