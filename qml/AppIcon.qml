import QtQuick
import org.tavrin.ytk

// The icon of a desktop entry, whatever form its Icon key takes. Theme names
// are drawn by the toolkit icon as vectors at the screen's ratio; paths, data
// URLs, the dynamic calendar and names the theme lacks go through the
// launcher's icon provider, which also supplies the generic fallback.
Item {
    id: root

    property string name
    readonly property bool themeName: name.length > 0 && name.indexOf("/") < 0
                                      && !name.startsWith("data:") && name !== "kyx-calendar-dynamic"
    readonly property bool fromProvider: !themeName || themeIcon.status === YciIcon.Error
    readonly property alias themeIcon: themeIcon
    readonly property alias providerImage: providerImage

    implicitWidth: 48
    implicitHeight: 48

    YciIcon {
        id: themeIcon
        anchors.fill: parent
        visible: !root.fromProvider
        name: root.themeName ? root.name : ""
        sourceSize.width: width
        sourceSize.height: height
    }

    Image {
        id: providerImage
        anchors.fill: parent
        visible: root.fromProvider
        // the theme segment makes the URL change, and so reload, with the theme
        source: root.fromProvider
                ? "image://app-icon/" + YTK.platformTheme.iconThemeName + "/" + root.name : ""
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        asynchronous: false
        cache: true
    }
}
