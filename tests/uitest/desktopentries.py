'''Desktop entries and icon themes for the UI tests, written into the test's
private XDG data directory (or another data directory when given).'''
import os


def entry(name, exec_line='/bin/true', icon=None, categories=None):
    '''The text of a minimal entry that GIO accepts.'''
    text = '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' % (name, exec_line)
    if icon:
        text += 'Icon=%s\n' % icon
    if categories:
        text += 'Categories=%s\n' % categories
    return text


def data_home(data_dir=None):
    return data_dir or os.environ['XDG_DATA_HOME']


def install(entries, data_dir=None):
    '''Writes {desktop id: entry text} into the data directory's applications.'''
    apps_dir = os.path.join(data_home(data_dir), 'applications')
    os.makedirs(apps_dir, exist_ok=True)
    for desktop_id, text in entries.items():
        with open(os.path.join(apps_dir, desktop_id), 'w', encoding='utf-8') as f:
            f.write(text)


def link_icon_themes(data_dir=None):
    '''The system's icon themes, which the sealed XDG dirs hide: the whole
    directory, or each theme beside those the fixture brings itself.'''
    icons = os.path.join(data_home(data_dir), 'icons')
    if not os.path.exists(icons):
        os.symlink('/usr/share/icons', icons)
        return
    for theme in os.listdir('/usr/share/icons'):
        if not os.path.exists(os.path.join(icons, theme)):
            os.symlink(os.path.join('/usr/share/icons', theme), os.path.join(icons, theme))


def write_settings(config_dir, frame):
    '''The launcher's settings file, opening the given frame.'''
    os.makedirs(config_dir, exist_ok=True)
    with open(os.path.join(config_dir, 'settings.ini'), 'w') as f:
        f.write('[General]\ncurrent_frame=%s\n' % frame)
