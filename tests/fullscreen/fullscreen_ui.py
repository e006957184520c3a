#!/usr/bin/python3
'''Drives the fullscreen frame as a user would: an X server of its own at
1920 x 1080, a stand-in appearance service on the private bus serving a real
wallpaper file, the 60 fixture applications (three pages), pointer and keys
through xdotool, the launcher's bus service through gdbus. Checks what the
user sees by sampling the screen and what the launcher stores in
"item-arrangement.ini"; saves a screenshot of every state it reaches.

Run through tests/run-test.sh, which provides the private bus and the
temporary XDG directories.'''

import argparse
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402
import uisession  # noqa: E402
from uisession import (SCREEN_H, SCREEN_W, Failure, bus_has, hold, launcher_call, launcher_visible,  # noqa: E402
                       region_digest, require_tools, run, wait_for, wait_settled)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fixture  # noqa: E402
SCREEN = (0, 0, SCREEN_W, SCREEN_H)
BLANK = uisession.blank_digest(SCREEN_W, SCREEN_H)
# the wheel-flip limiter's 400 ms after a flip, which nothing outside shows
WHEEL_LIMIT = 0.6
GRAPHICS = 4  # the category number of "Graphics"

# The frame's layout on this screen: header 10 + 36, search field 36 and the
# bottom padding 20 leave a content area from y 46 to 1024; pages of 7 x 4
# cells of 211 with one padding column each side, centred in it.
CONTENT_TOP, CONTENT_BOTTOM = 46, 1024
CELL = 211
GRID_X, GRID_Y = (SCREEN_W - 7 * CELL) / 2, (CONTENT_TOP + CONTENT_BOTTOM) / 2 - 2 * CELL
DOT_Y = 28
# the search results grid, laid out as the pages are, decides the flip margins
FLIP_MARGIN = (SCREEN_W - 7 * CELL) / 2
# the drag image: a 64 px icon held at its centre
DRAG_IMAGE, DRAG_HOTSPOT = 64, 32


def log(*args):
    print('[fullscreen-ui]', *args, flush=True)


def cell_centre(index):
    row, column = divmod(index % 28, 7)
    return int(GRID_X + (column + 0.5) * CELL), int(GRID_Y + (row + 0.5) * CELL)


def read_arrangement(path):
    '''The arrangement as {group: {key: value}}, string lists as lists.'''
    groups = {}
    section = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('[') and line.endswith(']'):
                section = line[1:-1]
                continue
            if '=' not in line or section is None:
                continue
            key, value = line.split('=', 1)
            parts = (section + '\\' + key).split('\\')
            group, name = '/'.join(parts[:-1]), parts[-1]
            if len(parts) >= 2 and parts[-2] == 'pageItems':
                group, name = '/'.join(parts[:-2]), 'pageItems/' + parts[-1]
                value = [] if value == '@Invalid()' else [v.strip() for v in value.split(',') if v.strip()]
            groups.setdefault(group, {})[name] = value
    return groups


def top_level_pages(arrangement):
    top = arrangement.get('fullscreen/toplevel', {})
    return [top.get('pageItems/%d' % k, []) for k in range(int(top.get('pageCount', 0)))]


class Session(uisession.Session):
    def __init__(self, args):
        super().__init__(args.binary, log)
        self.shots = args.shots
        self.config_dir = os.path.join(os.environ['XDG_CONFIG_HOME'], 'tavrin', 'kyx-startgrid')
        self.arrangement_file = os.path.join(self.config_dir, 'item-arrangement.ini')
        self.shot_count = 0

    # -- fixture ----------------------------------------------------------------

    def write_fixture(self):
        fixture.write(os.environ['XDG_DATA_HOME'])
        # the fixture icons sit in hicolor, which every theme falls back to
        desktopentries.link_icon_themes()
        desktopentries.write_settings(self.config_dir, 'FullscreenFrame')
        # a colourful wallpaper: four corner colours blended, two bright discs
        self.wallpaper = os.path.join(self.top, 'wallpaper.png')
        run('convert', '-size', '%dx%d' % (SCREEN_W, SCREEN_H), 'xc:', '-sparse-color', 'Shepards',
            '0,0 #ff3d6e  1919,0 #ffc400  0,1079 #2962ff  1919,1079 #00c853',
            '-fill', '#ffffffb0', '-draw', 'circle 520,360 520,560',
            '-fill', '#7c4dffd0', '-draw', 'circle 1450,760 1450,1010', self.wallpaper,
            timeout=30)

    # -- processes ----------------------------------------------------------------

    def start_appearance(self):
        cmd = ['/usr/bin/python3', '-m', 'dbusmock', '--session', '-t',
               os.path.join(HERE, 'standins', 'appearance.py'),
               '-p', json.dumps({'wallpaper': 'file://' + self.wallpaper})]
        self.start(cmd)
        wait_for(lambda: bus_has('org.tavrin.kyx.Appearance1'), 'the appearance stand-in')

    # -- what the user sees and does -----------------------------------------------

    def visible(self):
        return launcher_visible()

    def window_shown(self):
        out = run('xdotool', 'search', '--onlyvisible', '--name', '^kyx-startgrid$', check=False)
        for wid in out.split():
            geo = run('xdotool', 'getwindowgeometry', '--shell', wid, check=False)
            values = dict(line.split('=', 1) for line in geo.splitlines() if '=' in line)
            if values.get('WIDTH') == str(SCREEN_W) and values.get('HEIGHT') == str(SCREEN_H):
                return wid
        return None

    def shot(self, name):
        '''A screenshot once the screen holds still (animations of 250 ms have ended).'''
        self.shot_count += 1
        path = uisession.shot(os.path.join(self.shots, '%02d-%s.png' % (self.shot_count, name)), settle=SCREEN)
        log('screenshot', path)
        return path

    def act(self, action, *args, **kwargs):
        '''Does what changes the screen and waits until the change has been drawn.'''
        before = region_digest(*SCREEN)
        action(*args, **kwargs)
        wait_settled(SCREEN, 'the screen to change after ' + action.__name__, changed_from=before)

    def pixels(self, points, path=None):
        '''RGB of each point of a screenshot (a fresh one when no path).'''
        if path is None:
            path = os.path.join(self.top, 'probe.png')
            run('import', '-window', 'root', path)
        fmt = ''.join('%%[pixel:p{%d,%d}]\\n' % p for p in points)
        out = run('convert', path, '-colorspace', 'sRGB', '-format', fmt, 'info:', timeout=30)
        colours = []
        for line in out.splitlines():
            inner = line[line.index('(') + 1:line.index(')')]
            values = [float(v.rstrip('%')) * (2.55 if v.endswith('%') else 1) for v in inner.split(',')[:3]]
            colours.append(tuple(values))
        return colours

    def brightness(self, points, path=None):
        return [sum(c) / 3 for c in self.pixels(points, path)]

    def current_page(self, path=None):
        '''The marked dot of three, or None when none stands out.'''
        dots = self.brightness([(SCREEN_W // 2 + 20 * (i - 1), DOT_Y) for i in range(3)], path)
        best = max(range(3), key=lambda i: dots[i])
        others = [dots[i] for i in range(3) if i != best]
        return best if dots[best] > max(others) + 40 else None

    def wait_page(self, index, what):
        wait_for(lambda: self.current_page() == index, what + ': page %d marked' % (index + 1), timeout=5)

    def move(self, x, y):
        run('xdotool', 'mousemove', '--sync', str(int(x)), str(int(y)))

    click = staticmethod(uisession.click)

    def wheel(self, button, times=1):
        run('xdotool', 'click', '--repeat', str(times), '--delay', '60', str(button))

    def drag(self, start, waypoints, hold=None):
        '''Press at start, move through each waypoint in small steps, release
        at the last. hold maps a waypoint index to seconds spent there, or
        to what to do there.'''
        self.move(*start)
        run('xdotool', 'mousedown', '1')
        x, y = start
        for i, (tx, ty) in enumerate(waypoints):
            steps = max(4, int(max(abs(tx - x), abs(ty - y)) / 25))
            for s in range(1, steps + 1):
                run('xdotool', 'mousemove', str(int(x + (tx - x) * s / steps)), str(int(y + (ty - y) * s / steps)))
                time.sleep(0.02)
            x, y = tx, ty
            # the pause is the gesture's: X drag and drop answers each position in its own time
            pause = (hold or {}).get(i, 0.15)
            if callable(pause):
                pause()
            else:
                time.sleep(pause)
        run('xdotool', 'mouseup', '1')

    def arrangement(self):
        return read_arrangement(self.arrangement_file)

    def wait_arrangement(self, predicate, what):
        def check():
            try:
                a = self.arrangement()
            except OSError:
                return None
            return a if predicate(a) else None
        return wait_for(check, what, timeout=5)


def scenario(s):
    window = wait_for(s.window_shown, 'the fullscreen window', timeout=20)
    log('window', window)
    wait_for(lambda: 'Got wallpaper URL from dbus' in s.launcher_output() or s.pixels([(5, 540)]),
             'the wallpaper request', timeout=10)
    # the background follows the wallpaper: the left edge is blue-ish below and red-ish above
    def wallpaper_shown():
        top, bottom = s.pixels([(5, 100), (5, 1000)])
        return top[0] > top[2] and bottom[2] > bottom[0]
    wait_for(wallpaper_shown, 'the blurred wallpaper behind the grid', timeout=20)
    first = s.shot('page1')
    if s.current_page(first) != 0:
        raise Failure('the first page is not marked at start')

    # -- flipping pages: wheel, then the indicator -----------------------------------
    s.move(SCREEN_W / 2, SCREEN_H / 2)
    s.wheel(5)
    s.wait_page(1, 'wheel down')
    flipped = time.monotonic()
    s.shot('page2-by-wheel')
    # a fast turn of three notches flips one page, once the last flip's limiter has run out
    time.sleep(max(0.0, flipped + WHEEL_LIMIT - time.monotonic()))
    s.wheel(5, 3)
    s.wait_page(2, 'a fast wheel turn')
    hold(lambda: s.current_page() == 2, 'a fast wheel turn flips one page only')
    s.shot('page3-by-wheel')
    s.click(SCREEN_W // 2 - 20, DOT_Y)
    s.wait_page(0, 'a click on the first dot')
    s.shot('page1-by-indicator')

    # -- what a held drag shows before the release --------------------------------------
    before = top_level_pages(s.arrangement())
    if len(before) != 3 or [len(p) for p in before] != [28, 28, 4]:
        raise Failure('unexpected first arrangement %r' % [len(p) for p in before])
    strip = (SCREEN_W // 2, int((CONTENT_TOP + GRID_Y) / 2))
    later = cell_centre(3)

    def drag_image_see_through():
        # over the plain background the image's transparent corners show it,
        # as the pixels just outside the image do, without a compositor too
        inset, out = DRAG_HOTSPOT - 1, DRAG_HOTSPOT + 5
        signs = [(-1, -1), (1, -1), (-1, 1), (1, 1)]
        corners = [(strip[0] + dx * inset - (dx > 0), strip[1] + dy * inset - (dy > 0)) for dx, dy in signs]
        outside = [(strip[0] + dx * out, strip[1] + dy * out) for dx, dy in signs]

        def alike():
            colours = s.pixels(corners + outside)
            return all(sum(abs(a - b) for a, b in zip(colours[i], colours[i + 4])) < 40 for i in range(4))
        wait_for(alike, 'the drag image corners showing the background (%r)' % s.pixels(corners + outside),
                 timeout=5)
        s.shot('drag-image')

    # the marker stands at the right side of the later item: the dragged
    # one, coming from before it, lands after it
    marker = (int(GRID_X + 4 * CELL - 3), later[1])
    marker_before = s.brightness([marker], first)[0]

    def marker_shown():
        wait_for(lambda: s.brightness([marker])[0] > max(200, marker_before + 60),
                 'the insertion marker beside the held item', timeout=5)
        s.shot('drag-insertion-marker')

    # the highlight fills the cell around the item
    lit = (int(later[0] - CELL / 2 + 14), int(later[1] - CELL / 2 + 40))
    lit_before = s.brightness([lit], first)[0]

    def highlight_shown():
        wait_for(lambda: s.brightness([lit])[0] > lit_before + 15, 'the folder highlight on the held-over item',
                 timeout=5)
        if s.brightness([marker])[0] > 200:
            raise Failure('the insertion marker shows over the centre of an item')
        s.shot('drag-folder-highlight')

    # released on its own cell, where a drop changes nothing
    s.drag(cell_centre(1), [strip, (int(later[0] - CELL * 0.4), later[1]), later, cell_centre(1)],
           hold={0: drag_image_see_through, 1: marker_shown, 2: highlight_shown})
    time.sleep(0.5)
    if top_level_pages(s.arrangement()) != before:
        raise Failure('a drop on its own cell changed the arrangement')
    if s.brightness([lit])[0] > lit_before + 10 or s.brightness([marker])[0] > 200:
        raise Failure('the drop feedback stays after the release')

    # -- a folder made by dragging one application onto another ----------------------
    page = before[0]
    target_index = next(i for i, app in enumerate(page) if i > 0 and app in GRAPHICS_APPS)
    dragged_index = 0
    dragged, target = page[dragged_index], page[target_index]
    log('dragging', dragged, 'onto', target)
    s.drag(cell_centre(dragged_index), [cell_centre(target_index)])
    after = s.wait_arrangement(lambda a: dragged not in top_level_pages(a)[0], 'the new folder in the file')
    pages = top_level_pages(after)
    slot = target_index - 1
    folder_id = pages[0][slot]
    if not folder_id.startswith('internal/folders/'):
        raise Failure('the target place holds %r, not a folder' % folder_id)
    number = folder_id[len('internal/folders/'):]
    expected = [x for x in page if x != dragged]
    expected[slot] = folder_id
    if pages[0] != expected:
        raise Failure('first page after the drop: %r' % pages[0])
    group = after.get('fullscreen/' + number, {})
    if group.get('name') != 'internal/category/%d' % GRAPHICS or group.get('pageItems/0') != [dragged, target]:
        raise Failure('folder group %r' % group)
    s.shot('folder-made')

    # -- the folder: open, rename, drag an application out -----------------------------
    s.click(*cell_centre(slot))
    wait_for(lambda: '[default] open folder id: ' + number in s.launcher_output(), 'the folder to open', timeout=5)
    # the first blur of the popup may take a while to set up
    wait_for(lambda: s.brightness([POPUP_CORNER])[0] > s.brightness([POPUP_CORNER], first)[0] + 5,
             'the folder popup to show', timeout=10)
    s.shot('folder-open')
    s.click(SCREEN_W / 2, POPUP_NAME_Y)
    s.key('ctrl+a')
    s.type_text('Tools')
    s.key('Return')
    s.wait_arrangement(lambda a: a.get('fullscreen/' + number, {}).get('name') == 'Tools', 'the new folder name')
    s.shot('folder-renamed')
    # out of the popup onto the empty strip above the page's cells
    s.drag(POPUP_FIRST_CELL, [(SCREEN_W / 2, (CONTENT_TOP + GRID_Y) / 2)])
    out = s.wait_arrangement(lambda a: a.get('fullscreen/' + number, {}).get('pageItems/0') == [target],
                             'the application to leave the folder')
    if top_level_pages(out)[0][-1] != dragged:
        raise Failure('the application did not land at the end of the page: %r' % top_level_pages(out)[0])
    s.shot('dragged-out-of-folder')

    # -- held at the right edge, the drag flips pages; the source page unloads ---------
    moving = top_level_pages(out)[0][1]
    third = top_level_pages(out)[2]
    edge = (SCREEN_W - FLIP_MARGIN / 2, SCREEN_H / 2)
    header = (SCREEN_W - FLIP_MARGIN / 2, 20)
    last_cell = cell_centre(len(third) - 1)
    drop_point = (last_cell[0] - CELL * 0.4, last_cell[1])
    def at_edge():
        # the page has not flipped yet: the source cell is empty, its icon under the pointer
        arrived = time.monotonic()
        page = s.current_page()
        if page != 0 and time.monotonic() - arrived < 1.0:
            raise Failure('the page flipped before the drag was held at the edge for a second')
        s.shot('dragging-at-edge')
        wait_for(lambda: s.current_page() == 1, 'the edge flip to the second page', timeout=3)

    def flipped_again():
        wait_for(lambda: s.current_page() == 2, 'the second edge flip to the third page', timeout=5)
    s.drag(cell_centre(1), [edge, header, edge, (SCREEN_W / 2, SCREEN_H / 2), drop_point],
           hold={0: at_edge, 1: 0.3, 2: flipped_again})
    moved = s.wait_arrangement(lambda a: moving in top_level_pages(a)[2], 'the application on the third page')
    expected_third = third[:-1] + [moving, third[-1]]
    if top_level_pages(moved)[2] != expected_third:
        raise Failure('third page after the edge drag: %r' % top_level_pages(moved)[2])
    if s.current_page() != 2:
        raise Failure('the edge drag did not end on the third page')
    s.shot('dropped-after-edge-flips')

    # -- search ---------------------------------------------------------------------
    s.click(SCREEN_W // 2, DOT_Y)  # back to page 2 by the indicator
    s.wait_page(1, 'a click on the second dot')
    s.act(s.type_text, 'lumen')
    results = s.shot('search-results')
    one_dot = s.brightness([(SCREEN_W // 2 - 20, DOT_Y), (SCREEN_W // 2, DOT_Y), (SCREEN_W // 2 + 20, DOT_Y)],
                           results)
    marked = max(s.brightness([(SCREEN_W // 2 - 20, DOT_Y)], first))
    if not (one_dot[1] > one_dot[0] + 20 and one_dot[1] < marked - 40):
        raise Failure('the indicator does not show one unmarked dot: %r' % one_dot)
    s.act(s.type_text, 'qq')
    s.shot('no-search-results')

    # -- hiding and showing resets the frame --------------------------------------------
    launcher_call('Hide')
    wait_for(lambda: not s.visible(), 'the launcher to hide')
    launcher_call('Show')
    wait_for(s.window_shown, 'the window again')
    s.wait_page(0, 'showing again after a search')
    shown = s.shot('shown-after-search')
    if s.brightness([cell_centre(3)], shown)[0] == s.brightness([cell_centre(3)], results)[0]:
        raise Failure('the search results still show')

    s.click(*cell_centre(top_level_pages(s.arrangement())[0].index(folder_id)))
    wait_for(lambda: s.brightness([POPUP_CORNER])[0] > s.brightness([POPUP_CORNER], shown)[0] + 5,
             'the folder popup')
    s.shot('folder-open-before-hiding')
    launcher_call('Hide')
    wait_for(lambda: not s.visible(), 'the launcher to hide')
    launcher_call('Show')
    wait_for(s.window_shown, 'the window again')
    wait_settled(SCREEN, 'the window to paint', changed_from=BLANK)
    again = s.shot('shown-after-folder')
    if abs(s.brightness([POPUP_CORNER], again)[0] - s.brightness([POPUP_CORNER], shown)[0]) > 3:
        raise Failure('the folder popup is still open after hiding and showing')
    if s.current_page(again) != 0:
        raise Failure('not on the first page after showing')


# The folder popup on this screen: 4 x 211 + 20 by 3 x 211 + 130, centred,
# content inset by 10; the name 40 high; folder cells of 206.
POPUP_X, POPUP_Y = (SCREEN_W - 864) / 2, (SCREEN_H - 763) / 2
POPUP_NAME_Y = POPUP_Y + 10 + 5 + 5 + 20
# near its top, in the gap between two columns of page icons behind it
POPUP_CORNER = (int(GRID_X + 2 * CELL - 1), int(POPUP_Y + 30))
POPUP_FIRST_CELL = (int(SCREEN_W / 2 - 1.5 * 206), int(POPUP_Y + 10 + 5 + 5 + 40 + 5 + 10 + 103))

GRAPHICS_APPS = {'fixture-%s.desktop' % n for n in
                 ('onyx-paint', 'prism-photos', 'quartz-draw', 'raven-scan', 'sable-3d', 'tidal-viewer')}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--shots', required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    for old in os.listdir(args.shots):
        if old.endswith('.png'):
            os.remove(os.path.join(args.shots, old))
    s = Session(args)
    try:
        require_tools('Xvfb', 'xdotool', 'gdbus', 'import', 'convert')
        s.write_fixture()
        s.start_x()
        s.start_appearance()
        s.start_launcher('--show')
        scenario(s)
    except Failure as e:
        log('FAIL:', e)
        try:
            s.shot('failure')
        except Failure:
            pass
        sys.stdout.write(s.launcher_output()[-4000:])
        return 1
    finally:
        s.cleanup()
        if s.launcher_log:
            shutil.copy(s.launcher_log, os.path.join(args.shots, 'launcher.log'))
    log('PASS')
    return 0


if __name__ == '__main__':
    sys.exit(main())
