import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.ytk

// The style's controls take their text colour through ColorSelector: a palette
// set on the control, its colour family (own or inherited), an explicit state,
// the theme, and else the palette the scene gives the control's parents.
Item {
    id: root
    width: 400
    height: 300

    TestCase {
        name: "ControlText"
        when: windowShown

        readonly property string textPalette: 'textColor: Palette {
            normal { common: "#102030"; crystal: "#405060" }
            normalDark.common: "#d0e0f0"
            hovered.common: "#708090"
        }'

        function cleanup() {
            ApplicationHelper.setPaletteType(ApplicationHelper.LightType)
        }

        function test_textColour_data() {
            const cases = [
                { tag: "own palette", props: textPalette, expected: "#102030" },
                { tag: "crystal family", props: textPalette + "\nColorSelector.family: Palette.CrystalColor",
                  expected: "#405060" },
                { tag: "crystal family of a parent", props: textPalette,
                  parent: "Item { ColorSelector.family: Palette.CrystalColor; %1 }", expected: "#405060" },
                { tag: "hovered state", props: textPalette + "\nColorSelector.controlState: YTK.HoveredState",
                  expected: "#708090" },
                { tag: "dark theme", props: textPalette, dark: true, expected: "#d0e0f0" },
                // how a frame colours the controls inside it
                { tag: "palette of a parent", props: "",
                  parent: 'Control { palette.windowText: "#123456"; palette.buttonText: "#123456"; contentItem: %1 }',
                  expected: "#123456" },
            ]
            const data = []
            for (const type of ["ToolButton", "Button", "ItemDelegate", "MenuItem", "Label"]) {
                for (const c of cases)
                    data.push(Object.assign({}, c, { tag: type + ": " + c.tag, type: type }))
            }
            return data
        }

        function test_textColour(data) {
            if (data.dark)
                ApplicationHelper.setPaletteType(ApplicationHelper.DarkType)
            const control = data.type + ' { objectName: "control"; text: "text"; ' + data.props + ' }'
            const body = data.parent ? data.parent.replace("%1", control) : control
            const top = createTemporaryQmlObject(
                "import QtQuick; import QtQuick.Controls; import org.tavrin.ytk; " + body, root)
            const item = top.objectName === "control" ? top : findChild(top, "control")
            verify(item)
            const shown = data.type === "Label" ? item.color : item.contentItem.color
            compare(shown, Qt.color(data.expected))
        }

        function test_menuItemMarks() {
            const item = createTemporaryQmlObject(
                "import QtQuick; import QtQuick.Controls; import org.tavrin.ytk; "
                + 'MenuItem { checkable: true; checked: true; ColorSelector.family: Palette.CrystalColor; '
                + textPalette + ' }', root)
            compare(item.indicator.color, Qt.color("#405060"))
            compare(item.arrow.color, Qt.color("#405060"))
        }
    }
}
