/*
 * Finds out whether translucent windows are blended, and on X11 keeps the answer current. The
 * constructor reads the platform and the present owner of the compositing selection, then asks
 * XFixes to report owner changes. Those reports arrive in nativeEventFilter(), which passes them
 * to setActive(), and that emits activeChanged() only on a real change.
 */
#include "yquickcompositing.h"

#include <QByteArray>
#include <QDebug>
#include <QGuiApplication>

#ifdef YTK_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#endif

YQuickCompositing *YQuickCompositing::instance()
{
    // The first call needs an existing QGuiApplication: the constructor reads its platform name
    // and becomes its child.
    static YQuickCompositing *compositing = new YQuickCompositing;
    return compositing;
}

YQuickCompositing::YQuickCompositing()
    : QObject(qGuiApp)
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) {
        m_active = true;
        return;
    }
#ifdef YTK_HAVE_XCB
    // On platforms other than Wayland and X11 the answer stays false.
    if (platform != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *conn = x11 ? x11->connection() : nullptr;
    if (!conn)
        return;
    int screenNumber = 0;
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    // Only a dot after the last colon separates a screen number: ":0.1" gives 1, while ":0" and
    // "my.host:0" give 0.
    if (dot > display.lastIndexOf(':'))
        screenNumber = display.mid(dot + 1).toInt();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    // The iterator runs out when DISPLAY names a screen the server does not have.
    if (!it.rem)
        return;
    const xcb_window_t root = it.data->root;

    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
    // The 0 makes the server create the atom if needed, so the selection can be watched before any
    // compositor has run.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, name.size(), name.constData()), nullptr);
    if (!atom)
        return;
    m_selection = atom->atom;
    // xcb hands its replies over to the caller, who has to free them.
    free(atom);

    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        conn, xcb_get_selection_owner(conn, m_selection), nullptr);
    // A failed request gives a null reply and counts as no compositor.
    m_active = owner && owner->owner != XCB_NONE;
    free(owner);

    // Without XFixes the state read now is all there is.
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(conn, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        qWarning() << "no XFixes: compositor changes are not followed";
        return;
    }
    // XFixes requires a client to announce its version before other requests; the answer itself is
    // not needed.
    xcb_xfixes_query_version_reply_t *version = xcb_xfixes_query_version_reply(
        conn, xcb_xfixes_query_version(conn, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr);
    free(version);
    // The server assigns extension event codes at run time, so the code is an offset from
    // first_event. Zero means that nothing is followed.
    m_selectionNotifyEvent = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    // The two masks besides the owner change report a compositor that quits or crashes without
    // handing the selection on.
    xcb_xfixes_select_selection_input(conn, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // No reply is awaited here, so the request could otherwise stay in the output buffer.
    xcb_flush(conn);
    qGuiApp->installNativeEventFilter(this);
#endif
}

bool YQuickCompositing::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef YTK_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !m_selectionNotifyEvent)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client: code 87 may also arrive as 215.
    if ((event->response_type & ~0x80) != m_selectionNotifyEvent)
        return false;
    auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
    // Other selections share this event code. Any subtype but a new owner means that the owner is
    // gone.
    if (notify->selection == m_selection)
        setActive(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER
                  && notify->owner != XCB_NONE);
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    // Qt watches selections of its own; leave the event to it too.
    return false;
}

void YQuickCompositing::setActive(bool active)
{
    // One compositor taking over directly from another causes no signal.
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged(active);
}
