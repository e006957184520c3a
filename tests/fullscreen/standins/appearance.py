'''Stand-in for the appearance service: answers the wallpaper of every monitor
with the file URL given as the parameter "wallpaper".'''

BUS_NAME = 'org.tavrin.kyx.Appearance1'
MAIN_OBJ = '/org/tavrin/kyx/Appearance1'
MAIN_IFACE = 'org.tavrin.kyx.Appearance1'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('GetCurrentWorkspaceBackgroundForMonitor', 's', 's', 'ret = %r' % parameters['wallpaper']),
    ])
