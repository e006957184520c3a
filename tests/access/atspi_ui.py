#!/usr/bin/python3
'''Both frames through the accessibility bus, as a screen reader uses them:
the roles, names, states and actions of the search field, the list rows, the
grid cells and folders, the sidebar, the menu and the uninstall dialog; and
applications launched by the Press action, seen by the stand-in application
manager.'''

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accesssession import FOLDER_NAME, Failure, gdbus_call, log, run_script, wait_for  # noqa: E402
import atspitree as at  # noqa: E402

DOCK = ('org.tavrin.kyx.daemon.Dock1', '/org/tavrin/kyx/daemon/Dock1', 'org.tavrin.kyx.daemon.Dock1')
SIDEBAR = ['Fullscreen', 'Sort by category', 'Sort by name', '桌面', '视频', '音乐', '图片', '文档', '下载',
           'Control Center', 'Power']


def expect(condition, what, tree=None):
    if not condition:
        if tree is not None:
            log('\n'.join(at.dump(tree)))
        raise Failure(what)


def windowed(s):
    log('windowed frame: the list, its headings and rows')
    s.show()
    applications = at.wait_find('list', 'Applications')
    frame = at.wait_find('frame', 'kyx-startgrid')
    rows = at.find_all(applications, 'list item')
    expect([r.name for r in rows][:3] == ['Browser', 'Calculator', 'Kite Painter'],
           'list rows %r' % [r.name for r in rows][:5], applications)
    for row in rows:
        expect('Press' in at.actions(row), 'no Press on the row %r' % row.name)
    headings = [b.name for b in at.find_all(applications, 'push button')]
    expect(headings[:3] == ['B', 'C', 'K'], 'section headings %r' % headings, applications)

    log('the sidebar: named, focusable buttons that press; the sort mode checked')
    buttons = {b.name: b for b in at.find_all(frame, 'push button')}
    for name in SIDEBAR:
        expect(name in buttons, 'no sidebar button %r' % name, frame)
        expect({'focusable', 'enabled'} <= at.states(buttons[name]), 'sidebar %r states %r'
               % (name, at.states(buttons[name])))
        expect('Press' in at.actions(buttons[name]), 'no Press on %r' % name)
    expect('checked' in at.states(buttons['Sort by name']), 'the letter mode is not checked')
    expect('checked' not in at.states(buttons['Sort by category']), 'the category mode is checked')

    log('favourites: cells are buttons with the application\'s name')
    favorites = at.wait_find('list', 'Favorites')
    cells = at.find_all(favorites, 'push button')
    expect([c.name for c in cells] == ['Terminal'], 'favourite cells %r' % [c.name for c in cells], favorites)
    expect('Press' in at.actions(cells[0]), 'no Press on the favourite cell')

    log('the search field is named; typing leaves one showing row and a named clear button')
    search = at.find(frame, 'text', 'Search')
    expect(search is not None, 'no search field named "Search"', frame)
    s.type_text('zeb')
    wait_for(lambda: at.showing_names(applications, 'list item') == ['Zebra Notes'],
             'only Zebra Notes showing in the list (reused rows must not show)', timeout=5)
    expect(at.find(frame, 'push button', 'Clear') is not None, 'no clear button named "Clear"', frame)

    log('the menu from the keyboard: entries named, hidden ones absent, Press acts')
    s.key('Down', 'Menu')
    menu = at.wait_find('menu item', 'Open')
    entries = [e.name for e in at.find_all(at.app(), 'menu item')]
    expect(entries == ['Open', 'Add to favorites', 'Send to desktop', 'Send to dock', 'Add to startup',
                       'Uninstall'], 'menu entries %r' % entries, at.app())
    expect('Press' in at.actions(menu), 'no Press on a menu entry')
    at.do_action(at.wait_find('menu item', 'Send to dock'), 'Press')
    wait_for(lambda: 'acc-zebra.desktop' in gdbus_call(DOCK[0], DOCK[1], 'org.freedesktop.DBus.Properties.Get',
                                                       DOCK[2], 'DockedApps'), 'Zebra Notes docked')

    wait_for(lambda: at.find(at.app(), 'menu item') is None, 'the menu to close')

    log('the uninstall dialog: a named dialog, focus on Cancel, a named close button')
    s.key('Menu')
    at.do_action(at.wait_find('menu item', 'Uninstall'), 'Press')
    dialog = at.wait_find('dialog', 'Uninstall Zebra Notes')
    expect(at.find(dialog, 'push button', 'Close') is not None, 'no close button named "Close"', dialog)
    cancel = at.find(dialog, 'push button', 'Cancel')
    expect(cancel is not None and at.find(dialog, 'push button', 'Confirm') is not None,
           'no Cancel and Confirm', dialog)
    wait_for(lambda: 'focused' in at.states(cancel), 'the keyboard on Cancel')
    at.do_action(cancel, 'Press')
    wait_for(lambda: at.find(at.app(), 'dialog', 'Uninstall Zebra Notes') is None, 'the dialog to close')

    log('a Press on a row launches through the application manager')
    s.show()
    s.type_text('zeb')
    row = at.wait_find('list item', 'Zebra Notes')
    at.do_action(row, 'Press')
    s.wait_launched('acc-zebra.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide after launching')

    log('the letter page: letters without applications are disabled')
    s.show()
    at.do_action(at.wait_find('push button', 'B', at.wait_find('list', 'Applications')), 'Press')
    letters = at.wait_find('list', 'Jump to letter')
    cells = {c.name: c for c in at.find_all(letters, 'push button')}
    expect('enabled' not in at.states(cells['&']) and 'enabled' not in at.states(cells['Q']),
           'absent letters report enabled', letters)
    expect('enabled' in at.states(cells['Z']) and 'enabled' in at.states(cells['S']),
           'present letters report disabled', letters)
    s.key('Escape')
    wait_for(lambda: not s.visible(), 'Escape to hide')

    log('the Fullscreen button pressed through the bus switches frames')
    s.show()
    at.do_action(at.wait_find('push button', 'Fullscreen'), 'Press')


def fullscreen(s):
    log('fullscreen frame: a page of named cells, the folder told apart with its count')
    page = at.wait_find('list', 'Page 1 of 2')
    cells = at.find_all(page, 'push button')
    names = [c.name for c in cells]
    expect(names[:3] == [FOLDER_NAME, 'Text Editor', 'Calculator'], 'page cells %r' % names[:5], page)
    folder = cells[0]
    expect(folder.description == 'Folder, 3 items', 'folder description %r' % folder.description, page)
    expect(cells[1].description == '', 'an application described as %r' % cells[1].description)
    for cell in cells:
        expect('Press' in at.actions(cell), 'no Press on the cell %r' % cell.name)
    frame = at.wait_find('frame', 'kyx-startgrid')
    expect(at.find(frame, 'push button', 'Exit fullscreen') is not None, 'no exit button', frame)
    expect(at.find(frame, 'text', 'Search') is not None, 'no search field', frame)

    log('the folder opens by Press: a dialog with its name field and items')
    at.do_action(folder, 'Press')
    popup = at.wait_find('dialog', FOLDER_NAME)
    expect(at.find(popup, 'text', 'Folder name') is not None, 'no folder name field', popup)
    inside = at.find(popup, 'list', FOLDER_NAME)
    expect(inside is not None and [c.name for c in at.find_all(inside, 'push button')]
           == ['Music Box', 'Kite Painter', 'Video Player'], 'folder items', popup)
    s.key('Escape')
    wait_for(lambda: at.find(at.app(), 'dialog', FOLDER_NAME) is None, 'the folder to close')

    log('search results: only the matches show; a Press launches')
    s.type_text('calc')
    results = at.wait_find('list', 'Search results')
    wait_for(lambda: at.showing_names(results, 'push button') == ['Calculator'],
             'one showing result, Calculator', timeout=5)
    at.do_action(at.find(results, 'push button', 'Calculator'), 'Press')
    s.wait_launched('acc-calculator.desktop')
    wait_for(lambda: not s.visible(), 'the launcher to hide after launching')


def scenario(s):
    s.write_fixture('WindowedFrame')
    with open(os.path.join(s.config_dir, 'favorited.ini'), 'w') as f:
        f.write('[General]\nfavorited=acc-terminal.desktop\n')
    s.start_x()
    s.start_accessibility_bus()
    s.start_standins()
    s.start_launcher()
    wait_for(at.launcher_app, 'the launcher on the accessibility bus')
    windowed(s)
    fullscreen(s)
    s.stop_launcher()


def main():
    return run_script('atspi', scenario)


if __name__ == '__main__':
    sys.exit(main())
