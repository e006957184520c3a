import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.ytk

Item {
    id: root
    width: 400
    height: 300

    // a control-like item: the selector reads its state from these
    Item {
        id: control
        property bool hovered: false
        property bool pressed: false
        property Palette textColor: Palette {
            normal { common: "#101010"; crystal: "#202020" }
            normalDark { common: "#e0e0e0"; crystal: "#d0d0d0" }
            hovered { common: "#303030" }
            hoveredDark { common: "#c0c0c0" }
            pressed { common: "#404040"; crystal: "#505050" }
        }
        // a child without states of its own shows its control's state
        Item {
            id: child
            property Palette fill: Palette {
                normal.common: "#000001"
                hovered.common: "#000002"
                normal.crystal: "#000003"
            }
        }
    }

    Item {
        id: disabledControl
        enabled: false
        property bool hovered: false
        property Palette textColor: Palette {
            normal.common: "#123456"
            disabled.common: "#abcdef"
        }
    }

    Item {
        id: fadedControl
        enabled: false
        property bool hovered: false
        property Palette textColor: Palette { normal.common: "#ff0000" }
    }

    Button { id: button; text: "button" }
    Component { id: toolButtonComponent; ToolButton { text: "tool" } }
    Component { id: buttonComponent; Button { text: "push" } }
    Label { id: label; text: "label" }

    TestCase {
        name: "Palette"
        when: windowShown

        function cleanup() {
            ApplicationHelper.setPaletteType(ApplicationHelper.LightType)
            control.hovered = false
            control.pressed = false
            control.ColorSelector.family = undefined
            control.ColorSelector.controlState = undefined
            disabledControl.ColorSelector.disabled = undefined
        }

        function test_resolution_data() {
            return [
                { tag: "light common normal", family: ColorSelector.CommonColor, hovered: false, pressed: false, dark: false, expected: "#101010" },
                { tag: "light crystal normal", family: ColorSelector.CrystalColor, hovered: false, pressed: false, dark: false, expected: "#202020" },
                { tag: "dark common normal", family: ColorSelector.CommonColor, hovered: false, pressed: false, dark: true, expected: "#e0e0e0" },
                { tag: "dark crystal normal", family: ColorSelector.CrystalColor, hovered: false, pressed: false, dark: true, expected: "#d0d0d0" },
                { tag: "light hovered", family: ColorSelector.CommonColor, hovered: true, pressed: false, dark: false, expected: "#303030" },
                { tag: "dark hovered", family: ColorSelector.CommonColor, hovered: true, pressed: false, dark: true, expected: "#c0c0c0" },
                // crystal has no hovered colour of its own: the common one serves
                { tag: "crystal hovered falls back to common", family: ColorSelector.CrystalColor, hovered: true, pressed: false, dark: false, expected: "#303030" },
                { tag: "pressed wins over hovered", family: ColorSelector.CrystalColor, hovered: true, pressed: true, dark: false, expected: "#505050" },
                // no pressedDark: the dark hovered colour, never the light pressed one
                { tag: "dark pressed falls back to dark hovered", family: ColorSelector.CommonColor, hovered: false, pressed: true, dark: true, expected: "#c0c0c0" },
                // a light-only palette gives its light colours in the dark theme
                { tag: "light-only palette in dark", family: ColorSelector.CommonColor, hovered: false, pressed: false, dark: true, expected: "#000001", item: "child" },
            ]
        }

        function test_resolution(data) {
            ApplicationHelper.setPaletteType(data.dark ? ApplicationHelper.DarkType : ApplicationHelper.LightType)
            control.ColorSelector.family = data.family
            control.hovered = data.hovered
            control.pressed = data.pressed
            if (data.item === "child")
                compare(child.ColorSelector.fill, Qt.color(data.expected))
            else
                compare(control.ColorSelector.textColor, Qt.color(data.expected))
        }

        function test_stateFollowsControl() {
            compare(control.ColorSelector.controlState, YTK.NormalState)
            control.hovered = true
            compare(control.ColorSelector.controlState, YTK.HoveredState)
            compare(child.ColorSelector.controlState, YTK.HoveredState)
            compare(child.ColorSelector.fill, Qt.color("#000002"))
            control.pressed = true
            compare(control.ColorSelector.controlState, YTK.PressedState)
            // an explicit state overrides the control's
            control.ColorSelector.controlState = YTK.NormalState
            compare(control.ColorSelector.textColor, Qt.color("#101010"))
        }

        function test_familyIsInherited() {
            compare(child.ColorSelector.family, ColorSelector.CommonColor)
            control.ColorSelector.family = ColorSelector.CrystalColor
            compare(child.ColorSelector.family, ColorSelector.CrystalColor)
            compare(child.ColorSelector.fill, Qt.color("#000003"))
        }

        function test_paletteEditUpdatesColour() {
            control.textColor.normal.common = "#111111"
            compare(control.ColorSelector.textColor, Qt.color("#111111"))
            control.textColor.normal.common = "#101010"
        }

        function test_disabled() {
            compare(disabledControl.ColorSelector.controlState, YTK.DisabledState)
            compare(disabledControl.ColorSelector.textColor, Qt.color("#abcdef"))
            // a disabled control told it is not disabled keeps the normal look
            disabledControl.ColorSelector.disabled = false
            compare(disabledControl.ColorSelector.controlState, YTK.NormalState)
            compare(disabledControl.ColorSelector.textColor, Qt.color("#123456"))
            // without a disabled colour the normal one is faded
            const faded = fadedControl.ColorSelector.textColor
            compare(faded.r, 1)
            verify(faded.a > 0.2 && faded.a < 0.6, "alpha " + faded.a)
        }

        // A resting flat button draws no fill; hovered it does, and a raised
        // button always does. Making either must not loop in its bindings.
        function test_buttonPanelFill() {
            failOnWarning(/Binding loop detected/)
            const tool = createTemporaryObject(toolButtonComponent, root)
            const push = createTemporaryObject(buttonComponent, root, { y: 60 })
            verify(tool && push)
            compare(tool.background.filled, false)
            compare(push.background.filled, true)
            mouseMove(tool, tool.width / 2, tool.height / 2)
            tryCompare(tool.background, "filled", true)
            mouseMove(root, root.width - 1, root.height - 1)
            tryCompare(tool.background, "filled", false)
        }

        function test_switchingPalette() {
            ApplicationHelper.setPaletteType(ApplicationHelper.LightType)
            compare(YTK.themeType, ApplicationHelper.LightType)
            // copies: colours read from properties follow later changes
            const lightText = Qt.lighter(label.color, 1)
            const lightButton = Qt.lighter(button.palette.button, 1)
            verify(lightText.hslLightness < 0.5)

            ApplicationHelper.setPaletteType(ApplicationHelper.DarkType)
            compare(ApplicationHelper.paletteType, ApplicationHelper.DarkType)
            compare(YTK.themeType, ApplicationHelper.DarkType)
            verify(label.color.hslLightness > 0.5, "label text is light on dark")
            verify(button.palette.button.hslLightness < lightButton.hslLightness)
            compare(control.ColorSelector.textColor, Qt.color("#e0e0e0"))

            // UnknownType follows the system, which is light in this environment
            ApplicationHelper.setPaletteType(ApplicationHelper.UnknownType)
            compare(ApplicationHelper.paletteType, ApplicationHelper.UnknownType)
            compare(YTK.themeType, ApplicationHelper.LightType)
            compare(label.color, lightText)
        }
    }
}
