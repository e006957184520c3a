#!/usr/bin/python3
"""The fixture data directory of the fullscreen tests: 60 desktop entries
(three pages of 28) with coloured scalable icons in the hicolor theme. The UI
test writes it into its own data directory; the build writes it for the
Qt Quick tests, given the directory."""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'uitest'))
import desktopentries  # noqa: E402

APPS = [
    # (id, name, freedesktop categories)
    ("aurora-browser", "Aurora Browser", "Network;WebBrowser;"),
    ("beacon-mail", "Beacon Mail", "Network;Email;"),
    ("cobalt-chat", "Cobalt Chat", "Network;InstantMessaging;"),
    ("delta-feeds", "Delta Feeds", "Network;News;"),
    ("ember-torrent", "Ember Torrent", "Network;FileTransfer;P2P;"),
    ("fjord-ftp", "Fjord FTP", "Network;FileTransfer;"),
    ("garnet-irc", "Garnet IRC", "Network;IRCClient;"),
    ("harbor-video-call", "Harbor Video Call", "Network;VideoConference;"),
    ("iris-music", "Iris Music", "AudioVideo;Audio;Player;"),
    ("jade-recorder", "Jade Recorder", "AudioVideo;Audio;Recorder;"),
    ("kestrel-radio", "Kestrel Radio", "AudioVideo;Audio;Music;"),
    ("lumen-player", "Lumen Player", "AudioVideo;Video;Player;"),
    ("meridian-cut", "Meridian Cut", "AudioVideo;Video;AudioVideoEditing;"),
    ("nimbus-tv", "Nimbus TV", "AudioVideo;Video;TV;"),
    ("onyx-paint", "Onyx Paint", "Graphics;RasterGraphics;2DGraphics;"),
    ("prism-photos", "Prism Photos", "Graphics;Photography;Viewer;"),
    ("quartz-draw", "Quartz Draw", "Graphics;VectorGraphics;"),
    ("raven-scan", "Raven Scan", "Graphics;Scanning;"),
    ("sable-3d", "Sable 3D", "Graphics;3DGraphics;"),
    ("tidal-viewer", "Tidal Viewer", "Graphics;Viewer;"),
    ("umber-chess", "Umber Chess", "Game;BoardGame;"),
    ("vesper-cards", "Vesper Cards", "Game;CardGame;"),
    ("willow-puzzle", "Willow Puzzle", "Game;LogicGame;"),
    ("xenon-racer", "Xenon Racer", "Game;ActionGame;"),
    ("yarrow-mines", "Yarrow Mines", "Game;LogicGame;"),
    ("zephyr-blocks", "Zephyr Blocks", "Game;BlocksGame;"),
    ("alder-writer", "Alder Writer", "Office;WordProcessor;"),
    ("birch-sheets", "Birch Sheets", "Office;Spreadsheet;"),
    ("cedar-slides", "Cedar Slides", "Office;Presentation;"),
    ("dune-calendar", "Dune Calendar", "Office;Calendar;"),
    ("elm-contacts", "Elm Contacts", "Office;ContactManagement;"),
    ("fern-notes", "Fern Notes", "Office;Utility;"),
    ("grove-reader", "Grove Reader", "Office;Viewer;"),
    ("hazel-books", "Hazel Books", "Education;Literature;"),
    ("ivy-dictionary", "Ivy Dictionary", "Office;Dictionary;"),
    ("juniper-ide", "Juniper IDE", "Development;IDE;"),
    ("kiln-debugger", "Kiln Debugger", "Development;Debugger;"),
    ("larch-git", "Larch Git", "Development;RevisionControl;"),
    ("maple-profiler", "Maple Profiler", "Development;Profiling;"),
    ("nettle-designer", "Nettle Designer", "Development;GUIDesigner;"),
    ("oak-terminal", "Oak Terminal", "System;TerminalEmulator;"),
    ("pine-monitor", "Pine Monitor", "System;Monitor;"),
    ("quince-disks", "Quince Disks", "System;Filesystem;"),
    ("rowan-files", "Rowan Files", "System;FileManager;"),
    ("spruce-settings", "Spruce Settings", "Settings;DesktopSettings;"),
    ("teak-backup", "Teak Backup", "System;Archiving;"),
    ("upas-printer", "Upas Printer", "Settings;Printing;"),
    ("vine-archive", "Vine Archive", "Utility;Archiving;Compression;"),
    ("wisteria-calc", "Wisteria Calculator", "Utility;Calculator;"),
    ("xylem-clock", "Xylem Clock", "Utility;Clock;"),
    ("yew-editor", "Yew Text Editor", "Utility;TextEditor;"),
    ("zinnia-screenshot", "Zinnia Screenshot", "Utility;"),
    ("amber-weather", "Amber Weather", "Utility;"),
    ("basalt-maps", "Basalt Maps", "Education;Geography;"),
    ("coral-stars", "Coral Stars", "Education;Astronomy;"),
    ("dahlia-math", "Dahlia Math", "Education;Math;"),
    ("elder-keys", "Elder Keys", "Utility;Accessibility;"),
    ("flint-fonts", "Flint Fonts", "Graphics;Viewer;"),
    ("gale-podcasts", "Gale Podcasts", "AudioVideo;Audio;"),
    ("heron-comics", "Heron Comics", "Office;Viewer;"),
]

SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{light}"/>
      <stop offset="1" stop-color="{dark}"/>
    </linearGradient>
  </defs>
  <rect x="4" y="4" width="56" height="56" rx="14" fill="url(#g)"/>
  <circle cx="32" cy="32" r="{r}" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.9"/>
  <text x="32" y="40" font-family="sans-serif" font-size="22" font-weight="bold"
        text-anchor="middle" fill="#ffffff">{letter}</text>
</svg>
"""


def hexcolour(h, l, s):
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def write(out):
    icons = os.path.join(out, "icons", "hicolor", "scalable", "apps")
    os.makedirs(icons, exist_ok=True)
    entries = {}
    for i, (app_id, name, categories) in enumerate(APPS):
        hue = (i * 0.137) % 1.0
        with open(os.path.join(icons, "fixture-%s.svg" % app_id), "w") as f:
            f.write(SVG.format(light=hexcolour(hue, 0.62, 0.75), dark=hexcolour(hue, 0.38, 0.8),
                               r=10 + (i % 4) * 3, letter=name[0]))
        entries["fixture-%s.desktop" % app_id] = desktopentries.entry(
            name, "/bin/true " + app_id, "fixture-" + app_id, categories)
    desktopentries.install(entries, out)
    # hicolor needs its index for the theme lookup to consider the directory
    with open(os.path.join(out, "icons", "hicolor", "index.theme"), "w") as f:
        f.write("[Icon Theme]\nName=Hicolor\nComment=Fallback icon theme\nDirectories=scalable/apps\n\n"
                "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nContext=Applications\nType=Scalable\n")


if __name__ == "__main__":
    write(sys.argv[1])
