// What the window-manager tests need of X that the command-line tools lack:
//
//   xhelper panel dock|desktop X Y W H RRGGBB
//       maps a window of that EWMH type, filled with the colour; a dock
//       reserves its edge with a strut. Prints its id, lives until stdin
//       closes or SIGTERM.
//   xhelper probe MS X,Y [X,Y ...]
//       reads those screen pixels as fast as the server answers for MS
//       milliseconds and prints "micros RRGGBB ..." whenever one changes.
//       Prints "ready" after the first sample; ends early when stdin closes.
//   xhelper owner SELECTION
//       prints the selection's owner window, 0x0 when none.

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
}

void setAtoms(xcb_connection_t *c, xcb_window_t w, const char *property, const std::vector<const char *> &values)
{
    std::vector<xcb_atom_t> atoms;
    for (const char *v : values)
        atoms.push_back(atom(c, v));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, property), XCB_ATOM_ATOM, 32, atoms.size(),
                        atoms.data());
}

int panel(xcb_connection_t *c, xcb_screen_t *screen, char **argv)
{
    const std::string type = argv[0];
    const int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]);
    const uint32_t pixel = strtoul(argv[5], nullptr, 16);
    const xcb_window_t win = xcb_generate_id(c);
    const uint32_t values[] = { pixel, XCB_EVENT_MASK_EXPOSURE };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, x, y, w, h, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const std::string title = "xhelper-" + type;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, title.size(),
                        title.data());
    setAtoms(c, win, "_NET_WM_WINDOW_TYPE",
             { type == "dock" ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_DESKTOP" });
    // WM_NORMAL_HINTS with a user position, so the manager keeps it where it is asked
    uint32_t hints[18] = {};
    hints[0] = 1 | 2 | 16 | 32; // USPosition, USSize, PMinSize, PMaxSize
    hints[1] = x, hints[2] = y, hints[3] = w, hints[4] = h;
    hints[5] = hints[7] = w, hints[6] = hints[8] = h;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    if (type == "dock") {
        // left, right, top, bottom, then the start and end of each
        uint32_t strut[12] = {};
        const int sw = screen->width_in_pixels, sh = screen->height_in_pixels;
        if (y + h >= sh && w > h) {
            strut[3] = sh - y, strut[10] = x, strut[11] = x + w - 1;
        } else if (y <= 0 && w > h) {
            strut[2] = y + h, strut[8] = x, strut[9] = x + w - 1;
        } else if (x <= 0) {
            strut[0] = x + w, strut[4] = y, strut[5] = y + h - 1;
        } else {
            strut[1] = sw - x, strut[6] = y, strut[7] = y + h - 1;
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                            32, 12, strut);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                            strut);
        setAtoms(c, win, "_NET_WM_STATE", { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" });
    }
    xcb_map_window(c, win);
    xcb_flush(c);
    printf("0x%x\n", win);
    fflush(stdout);
    // stdin closing (the test ending) or the connection going ends us
    char buf[64];
    while (fread(buf, 1, sizeof buf, stdin) > 0) {
    }
    return 0;
}

int probe(xcb_connection_t *c, xcb_screen_t *screen, int ms, char **points, int count)
{
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (sscanf(points[i], "%d,%d", &x, &y) != 2)
            return 2;
        at.emplace_back(x, y);
    }
    std::vector<uint32_t> last(at.size(), 0xFFFFFFFF);
    const auto start = std::chrono::steady_clock::now();
    bool first = true;
    std::vector<xcb_get_image_cookie_t> cookies(at.size());
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const long long us = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
        if (us > ms * 1000LL)
            break;
        pollfd in = { STDIN_FILENO, POLLIN, 0 };
        char byte;
        if (!first && poll(&in, 1, 0) > 0 && read(STDIN_FILENO, &byte, 1) <= 0)
            break;
        for (size_t i = 0; i < at.size(); ++i)
            cookies[i] = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, at[i].first, at[i].second, 1,
                                       1, ~0u);
        bool changed = false;
        std::vector<uint32_t> now_px(at.size(), 0);
        for (size_t i = 0; i < at.size(); ++i) {
            xcb_get_image_reply_t *r = xcb_get_image_reply(c, cookies[i], nullptr);
            if (!r)
                return 1;
            uint32_t px = 0;
            memcpy(&px, xcb_get_image_data(r), std::min<int>(4, xcb_get_image_data_length(r)));
            free(r);
            now_px[i] = px & 0xFFFFFF;
            changed |= now_px[i] != last[i];
        }
        if (changed) {
            last = now_px;
            printf("%lld", us);
            for (uint32_t px : now_px)
                printf(" %06x", px);
            printf("\n");
        }
        if (first) {
            printf("ready\n");
            fflush(stdout);
            first = false;
        }
    }
    printf("end\n");
    return 0;
}

int owner(xcb_connection_t *c, const char *selection)
{
    xcb_get_selection_owner_reply_t *r =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, selection)), nullptr);
    printf("0x%x\n", r ? r->owner : 0);
    free(r);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int rc = 2;
    if (argc == 8 && strcmp(argv[1], "panel") == 0)
        rc = panel(c, screen, argv + 2);
    else if (argc == 3 && strcmp(argv[1], "owner") == 0)
        rc = owner(c, argv[2]);
    else if (argc >= 4 && strcmp(argv[1], "probe") == 0)
        rc = probe(c, screen, atoi(argv[2]), argv + 3, argc - 3);
    else
        fprintf(stderr, "usage: xhelper panel dock|desktop X Y W H RRGGBB | probe MS X,Y... | owner SELECTION\n");
    xcb_disconnect(c);
    return rc;
}
