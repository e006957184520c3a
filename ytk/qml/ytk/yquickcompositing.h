#pragma once

// Whether windows with an alpha channel are composited over what lies behind
// them (a compositing manager on X11; always on Wayland).
class YQuickCompositing
{
public:
    static bool isActive();
};
