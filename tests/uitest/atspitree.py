'''The launcher's accessibility tree as a screen reader sees it, read through
pyatspi from the test's accessibility bus.'''

import pyatspi
from gi.repository import GLib

from uisession import Failure, click, wait_for


def launcher_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == 'kyx-startgrid':
            # states and names are asked afresh, not taken from an earlier walk
            app.clearCache()
            return app
    return None


def is_showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(acc, name):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            if not action.doAction(i):
                raise Failure('%s refused on %s %r' % (name, acc.getRoleName(), acc.name))
            return
    raise Failure('no action %s on %s %r (has %r)' % (name, acc.getRoleName(), acc.name, actions(acc)))


def walk(acc, showing_only=True):
    '''The node and its descendants; below a node that is not showing only when asked.
    A node that goes away while it is read (a closing popup) is left out.'''
    try:
        shown = acc.getRole() == pyatspi.ROLE_APPLICATION or is_showing(acc)
        kids = [acc.getChildAtIndex(i) for i in range(acc.childCount)] if shown or not showing_only else []
    except GLib.GError:
        return
    yield acc
    for child in kids:
        if child is not None:
            yield from walk(child, showing_only)


def find_all(root, role=None, name=None, showing_only=True):
    found = []
    for acc in walk(root, showing_only):
        try:
            if showing_only and acc.getRole() != pyatspi.ROLE_APPLICATION and not is_showing(acc):
                continue
            if (role is None or acc.getRoleName() == role) and (name is None or acc.name == name):
                found.append(acc)
        except GLib.GError:
            continue
    return found


def find(root, role=None, name=None):
    found = find_all(root, role, name)
    return found[0] if found else None


def wait_find(role, name, root=None, timeout=15):
    '''The first showing node of that role and name, waited for.'''
    def lookup():
        base = root or launcher_app()
        return find(base, role, name) if base is not None else None
    return wait_for(lookup, '%s %r on the accessibility bus' % (role, name), timeout=timeout)


def children(acc, role=None):
    result = []
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None and (role is None or child.getRoleName() == role):
            result.append(child)
    return result


def showing_names(acc, role):
    '''The names of the showing nodes of that role below acc, read afresh.'''
    launcher_app()
    return [c.name for c in find_all(acc, role) if c is not acc]


def focused():
    '''The node with the keyboard: the deepest of the focused chain (scopes
    around the focus item report focused too).'''
    app = launcher_app()
    if app is None:
        return None
    found = None
    for acc in walk(app):
        try:
            if acc.getState().contains(pyatspi.STATE_FOCUSED) and acc.getRole() != pyatspi.ROLE_FRAME:
                found = acc
        except GLib.GError:
            continue
    return found


def dump(acc, depth=0, out=None):
    '''The showing tree as text, for the log of a failure.'''
    out = [] if out is None else out
    out.append('%s%s %r %r %s %s' % ('  ' * depth, acc.getRoleName(), acc.name, acc.description,
                                     sorted(states(acc) & {'focused', 'enabled', 'checked'}), actions(acc)))
    if depth == 0 or is_showing(acc):
        for child in children(acc):
            dump(child, depth + 1, out)
    return out


def app():
    '''The launcher's node, waited for: the registry may briefly list it without.'''
    return wait_for(launcher_app, 'the launcher on the accessibility bus', timeout=5)


def centre(acc):
    '''The middle of the node on the screen.'''
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + w // 2, y + h // 2


def click_item(role, name, button=1):
    '''Clicks the middle of the showing node of that role and name, once it is
    there and in the same place twice in a row (an opening menu may still move).'''
    node = wait_find(role, name)
    last = [None]

    def resting():
        now = centre(node)
        done = now == last[0]
        last[0] = now
        return now if done else None
    click(*wait_for(resting, '%s %r to come to rest' % (role, name), interval=0.05), button=button)
    return node
