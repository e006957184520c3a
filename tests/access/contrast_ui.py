#!/usr/bin/python3
'''Contrast of the captions and the search placeholders, measured on
screenshots: the fullscreen frame over a near-white and a near-black
wallpaper, the windowed frame in the light and the dark palette. The text
colour is the core of the glyphs, the background the pixels right around
them; WCAG AA asks for 4.5:1. Text boxes are found on the accessibility bus.'''

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accesssession import Failure, SCREEN_H, log, run_script, wait_for  # noqa: E402
import atspitree as at  # noqa: E402
import pyatspi  # noqa: E402

AA = 4.5


def linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(la, lb):
    la, lb = max(la, lb), min(la, lb)
    return (la + 0.05) / (lb + 0.05)


def pixels(shot, box):
    '''The pixels of a screen rectangle as rows of RGB tuples.'''
    x, y, w, h = box
    raw = subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', '-depth', '8',
                          'rgb:-'], stdout=subprocess.PIPE, check=True, timeout=30).stdout
    if len(raw) != w * h * 3:
        raise Failure('cropped %d bytes for %r' % (len(raw), box))
    return [[tuple(raw[(j * w + i) * 3:(j * w + i) * 3 + 3]) for i in range(w)] for j in range(h)]


def text_contrast(grid):
    '''Glyph cores against the ring of pixels 2 to 3 pixels away from them.'''
    h, w = len(grid), len(grid[0])
    lum = [[luminance(p) for p in row] for row in grid]
    flat = sorted(v for row in lum for v in row)
    median = flat[len(flat) // 2]
    # the text is the extreme farther from the bulk of the box
    low, high = flat[int(len(flat) * 0.01)], flat[int(len(flat) * 0.995)]
    light = high - median > median - low
    extreme = high if light else low
    core = [[(v >= extreme - 0.15 * (extreme - median)) if light else (v <= extreme + 0.15 * (median - extreme))
             for v in row] for row in lum]
    glyph = [(i, j) for j in range(h) for i in range(w) if core[j][i]]
    if not glyph:
        raise Failure('no text found')

    def near(i, j, d):
        for dj in range(-d, d + 1):
            for di in range(-d, d + 1):
                ii, jj = i + di, j + dj
                if 0 <= ii < w and 0 <= jj < h and core[jj][ii]:
                    return True
        return False
    ring = sorted(lum[j][i] for j in range(h) for i in range(w) if near(i, j, 3) and not near(i, j, 1))
    if not ring:
        raise Failure('no background around the text')
    # glyph cores (the fringes of subpixel rendering aside) against the
    # typical pixel around them; between close strokes the ring still holds
    # some of the glyphs' own edges, so not its extremes
    cores = sorted(lum[j][i] for i, j in glyph)
    text = cores[int(len(cores) * 0.9)] if light else cores[int(len(cores) * 0.1)]
    background = ring[len(ring) // 2]
    return contrast(text, background), text, background


def extents(acc, inset=0):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x + inset, e.y + inset, e.width - 2 * inset, e.height - 2 * inset)


def check(s, shot, what, box):
    ratio, text, background = text_contrast(pixels(shot, box))
    log('%s: %.2f:1 (luminance of the text %.3f, around it %.3f)' % (what, ratio, text, background))
    if ratio < AA:
        raise Failure('%s: contrast %.2f:1 below %.1f:1' % (what, ratio, AA))


def fullscreen(s, colour, name):
    wallpaper = s.write_wallpaper(colour)
    s.start_standins(wallpaper)
    s.set_frame('FullscreenFrame')
    s.start_launcher()
    s.show()
    page = at.wait_find('list', 'Page 1 of 2')
    # the folder and three applications; the pointer kept off them
    cells = at.find_all(page, 'push button')[:4]
    s.move_pointer(0, SCREEN_H - 1)
    # the wallpaper under the frame's veil of black at half opacity
    veiled = int(colour[1:3], 16) * 0.5
    wait_for(lambda: abs(pixels(s.shot('probe'), (5, 540, 1, 1))[0][0][0] - veiled) < 6,
             'the wallpaper behind the frame')
    shot = s.shot('fullscreen-' + name)
    for cell in cells:
        label = at.children(cell, 'label')[0]
        x, y, w, h = extents(label)
        # the middle of the caption's line, clear of the current cell's focus frame
        check(s, shot, 'caption %r over %s' % (cell.name, name), (x + w // 5, y - 2, w - 2 * (w // 5), h + 4))
    search = at.find(at.wait_find('frame', 'kyx-startgrid'), 'text', 'Search')
    check(s, shot, 'search placeholder over %s' % name, extents(search, 3))
    s.type_text('qqq')
    empty = at.wait_find('label', 'No search results')
    check(s, s.shot('fullscreen-no-results-' + name), '"No search results" over %s' % name, extents(empty))
    s.stop_launcher()
    s.cleanup_standins()


def windowed(s, scheme):
    s.start_standins()
    s.set_frame('WindowedFrame')
    s.start_launcher(extra_env={'YTK_COLOR_SCHEME': scheme})
    s.show()
    search = at.wait_find('text', 'Search')
    at.wait_find('list', 'Applications')
    shot = s.shot('windowed-' + scheme)
    check(s, shot, 'windowed search placeholder, %s palette' % scheme, extents(search, 3))
    s.stop_launcher()
    s.cleanup_standins()


def scenario(s):
    s.write_fixture('FullscreenFrame')
    s.start_x()
    s.start_accessibility_bus()
    fullscreen(s, '#f4f4f4', 'near-white')
    fullscreen(s, '#0b0b0b', 'near-black')
    windowed(s, 'light')
    windowed(s, 'dark')


def main():
    return run_script('contrast', scenario)


if __name__ == '__main__':
    sys.exit(main())
