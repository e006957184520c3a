'''Stand-in for the dock daemon: where it sits and what it docks.'''

import dbus

BUS_NAME = 'org.tavrin.kyx.daemon.Dock1'
MAIN_OBJ = '/org/tavrin/kyx/daemon/Dock1'
MAIN_IFACE = 'org.tavrin.kyx.daemon.Dock1'
SYSTEM_BUS = False


def load(mock, parameters):
    # Position: 0 top, 1 right, 2 bottom, 3 left
    rect = parameters.get('rect', [0, 1040, 1920, 40])
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'Position': dbus.Int32(parameters.get('position', 2)),
        'FrontendWindowRect': dbus.Struct([dbus.Int32(v) for v in rect], signature='iiii'),
        'WindowMargin': dbus.UInt32(parameters.get('margin', 10)),
        'DockedApps': dbus.Array([], signature='s'),
    }, signature='sv'))
    mock.AddMethods(MAIN_IFACE, [
        ('IsDocked', 's', 'b', 'ret = args[0] in self.Get("%s", "DockedApps")' % MAIN_IFACE),
        ('RequestDock', 'si', 'b',
         'self.Set("%s", "DockedApps", self.Get("%s", "DockedApps") + [args[0]]); ret = True'
         % (MAIN_IFACE, MAIN_IFACE)),
        ('RequestUndock', 's', 'b',
         # no comprehension: method code runs in exec(), whose locals a comprehension cannot see
         'self.Set("%s", "DockedApps", dbus.Array(filter(args[0].__ne__, self.Get("%s", "DockedApps")), '
         'signature="s")); ret = True'
         % (MAIN_IFACE, MAIN_IFACE)),
        # Moves the dock: new edge and rectangle, announced as the dock does.
        ('MoveTo', 'iiiii', '',
         'rect = dbus.Struct(args[1:5], signature="iiii", variant_level=1); '
         'self.props["%s"]["Position"] = dbus.Int32(args[0]); '
         'self.props["%s"]["FrontendWindowRect"] = rect; '
         'self.EmitSignal("org.freedesktop.DBus.Properties", "PropertiesChanged", "sa{sv}as", '
         '["%s", {"Position": dbus.Int32(args[0], variant_level=1), "FrontendWindowRect": rect}, []])'
         % (MAIN_IFACE, MAIN_IFACE, MAIN_IFACE)),
    ])
