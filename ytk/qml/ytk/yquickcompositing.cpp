#include "yquickcompositing.h"

#include <QByteArray>
#include <QGuiApplication>

#ifdef YTK_HAVE_XCB
#include <xcb/xcb.h>
#endif

bool YQuickCompositing::isActive()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
#ifdef YTK_HAVE_XCB
    if (platform == QLatin1String("xcb")) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
        if (!conn)
            return false;
        int screen = 0;
        const QByteArray display = qgetenv("DISPLAY");
        const int dot = display.lastIndexOf('.');
        if (dot > display.lastIndexOf(':'))
            screen = display.mid(dot + 1).toInt();
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, name.size(), name.constData()), nullptr);
        if (!atom)
            return false;
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            conn, xcb_get_selection_owner(conn, atom->atom), nullptr);
        const bool active = owner && owner->owner != XCB_NONE;
        free(owner);
        free(atom);
        return active;
    }
#endif
    return false;
}
