#!/usr/bin/python3
'''Both frames from the keyboard alone (xdotool keys, no pointer): search and
Return, Down into the results, the context menu from the Menu key and
Shift+F10, the sidebar by Tab, the fullscreen page flip by PageDown, a folder
opened and renamed. Where the focus is, is read from the accessibility bus.'''

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accesssession import APPS, Failure, gdbus_call, log, run_script, wait_for  # noqa: E402
import atspitree as at  # noqa: E402

DOCK = ('org.tavrin.kyx.daemon.Dock1', '/org/tavrin/kyx/daemon/Dock1', 'org.tavrin.kyx.daemon.Dock1')


def focused_name():
    acc = at.focused()
    return acc.name if acc is not None else None


def focused_text():
    acc = at.focused()
    return '%s %r' % (acc.getRoleName(), acc.name) if acc is not None else 'nothing'


def wait_focus(name, what):
    try:
        wait_for(lambda: focused_name() == name, 'the keyboard on %r' % name, timeout=5)
    except Failure:
        raise Failure('%s: the keyboard is not on %r but on %s' % (what, name, focused_text()))


def favorites(s):
    path = os.path.join(s.config_dir, 'favorited.ini')
    if not os.path.exists(path):
        return []
    with open(path, encoding='utf-8') as f:
        return [line.split('=', 1)[1].strip() for line in f if line.startswith('favorited=')]


def docked():
    return gdbus_call(DOCK[0], DOCK[1], 'org.freedesktop.DBus.Properties.Get', DOCK[2], 'DockedApps')


def windowed(s):
    log('search, then Return launches the first result')
    s.show()
    at.wait_find('list', 'Applications')
    s.type_text('zeb')
    at.wait_find('list item', 'Zebra Notes')
    s.shot('windowed-search-first-highlighted')
    s.key('Return')
    s.wait_launched('acc-zebra.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide after Return')

    log('Down moves from the field into the results; Return launches the current row')
    s.show()
    s.type_text('sample 0')
    at.wait_find('list item', 'Sample 02')
    s.key('Down')
    wait_focus('Sample 01', 'Down from the search field')
    s.key('Down')
    wait_focus('Sample 02', 'Down in the list')
    s.key('Return')
    s.wait_launched('acc-sample02.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('the Menu key opens the menu at the row; Down passes the hidden entry')
    s.show()
    s.type_text('zeb')
    s.key('Down')
    wait_focus('Zebra Notes', 'Down onto the only result')
    s.key('Menu')
    at.wait_find('menu item', 'Open')
    s.shot('windowed-menu-by-key')
    # "Open", then the favourite entry: "Pin to Top" is hidden outside the favourites
    s.key('Down', 'Return')
    wait_for(lambda: 'acc-zebra.desktop' in ','.join(favorites(s)), 'Zebra Notes in the favourites')

    log('Shift+F10 opens it too; an entry further down acts')
    wait_for(lambda: at.find(at.app(), 'menu item') is None, 'the menu to close')
    s.key('shift+F10')
    at.wait_find('menu item', 'Send to dock')
    # "Open", favourite, desktop, dock
    s.key('Down', 'Down', 'Down', 'Return')
    wait_for(lambda: 'acc-zebra.desktop' in docked(), 'Zebra Notes docked')
    wait_for(lambda: at.find(at.app(), 'menu item') is None, 'the menu to close')
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('Tab reaches the sidebar; Return on a tool button acts')
    s.show()
    at.wait_find('list', 'Applications')
    for _ in range(4):
        s.key('Tab')
        if focused_name() == 'Sort by category':
            break
    wait_focus('Sort by category', 'Tab into the sidebar')
    s.shot('windowed-sidebar-focus')
    s.key('Return')
    wait_for(lambda: 'checked' in at.states(at.wait_find('push button', 'Sort by category')),
             'category mode after Return')
    s.key('shift+Tab')
    wait_focus('Fullscreen', 'Shift+Tab in the sidebar')
    s.key('Return')


def fullscreen(s):
    log('fullscreen: after showing, arrows and Return work at once')
    at.wait_find('list', 'Page 1 of 2')
    wait_focus('Media', 'the first cell after switching')
    s.hide()
    s.show()
    wait_focus('Media', 'the first cell after showing')
    s.key('Right')
    wait_focus('Text Editor', 'Right')
    s.shot('fullscreen-current-cell')
    s.key('Return')
    s.wait_launched('acc-editor.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('PageDown flips to the next page and the keyboard follows')
    s.show()
    wait_focus('Media', 'the first cell')
    s.key('Next')
    at.wait_find('list', 'Page 2 of 2')
    wait_focus('Sample 23', 'the first cell of the second page')
    s.shot('fullscreen-page-down')
    s.key('Return')
    s.wait_launched('acc-sample23.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide')

    log('a folder opened by Return and renamed with F2')
    s.show()
    wait_focus('Media', 'the folder cell')
    s.key('Return')
    at.wait_find('dialog', 'Media')
    wait_focus('Music Box', 'the first item of the open folder')
    s.key('F2')
    wait_focus('Folder name', 'F2 in the folder')
    s.type_text('Studio')
    s.shot('fullscreen-folder-rename')
    s.key('Return')
    wait_for(lambda: '1\\name=Studio' in open(os.path.join(s.config_dir, 'item-arrangement.ini'),
                                              encoding='utf-8').read(), 'the new name stored')
    wait_focus('Music Box', 'Return in the name field')
    s.key('Escape')
    wait_for(lambda: at.find(at.app(), 'dialog', 'Studio') is None, 'the folder to close')

    log('search, then Return; Down into the results, Right, Return')
    s.type_text('calc')
    at.wait_find('list', 'Search results')
    s.key('Return')
    s.wait_launched('acc-calculator.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide')
    s.show()
    s.type_text('sample 2')
    results = at.wait_find('list', 'Search results')
    # in the order of the catalogue, which is not the alphabet's
    order = wait_for(lambda: (lambda n: n if len(n) == 8 else None)(at.showing_names(results, 'push button')),
                     'the eight results of "sample 2"')
    s.key('Down')
    wait_focus(order[0], 'Down from the search field')
    s.key('Right')
    wait_focus(order[1], 'Right in the results')
    s.key('Return')
    s.wait_launched(next(i for i, name, _ in APPS if name == order[1]))


def scenario(s):
    s.write_fixture('WindowedFrame')
    s.start_x()
    s.start_accessibility_bus()
    s.start_standins()
    s.start_launcher()
    windowed(s)
    fullscreen(s)
    s.stop_launcher()


def main():
    return run_script('keyboard', scenario)


if __name__ == '__main__':
    sys.exit(main())
