'''Stand-in for the application manager: one object per application id.'''

import re

import dbus

BUS_NAME = 'org.desktopspec.ApplicationManager1'
MAIN_OBJ = '/org/desktopspec/ApplicationManager1'
MAIN_IFACE = 'org.desktopspec.ApplicationManager1'
SYSTEM_BUS = False

APP_IFACE = 'org.desktopspec.ApplicationManager1.Application'


def object_path(desktop_id):
    stem = desktop_id[:-len('.desktop')] if desktop_id.endswith('.desktop') else desktop_id
    return MAIN_OBJ + '/' + re.sub('[^a-zA-Z0-9]', lambda m: '_%x' % ord(m.group(0)), stem)


def load(mock, parameters):
    for desktop_id in parameters.get('apps', []):
        mock.AddObject(object_path(desktop_id), APP_IFACE, {
            'ID': dbus.String(desktop_id),
            'AutoStart': dbus.Boolean(False),
            'ScaleFactor': dbus.Double(0.0),
            'isOnDesktop': dbus.Boolean(False),
        }, [
            ('Launch', 'sasa{sv}', 'o', 'ret = dbus.ObjectPath("/")'),
            ('SendToDesktop', '', 'b', 'ret = True'),
            ('RemoveFromDesktop', '', 'b', 'ret = True'),
        ])
