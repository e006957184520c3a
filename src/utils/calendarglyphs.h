#pragma once

// Vector outlines of the calendar icon's texts, fitted to the 96x96 page.
namespace CalendarGlyphs {

struct Glyph
{
    const char *pathData;
    double centreX;
    double centreY;
};

extern const Glyph Days[31];    // "1" .. "31"
extern const Glyph Months[12];  // JAN .. DEC
extern const Glyph Weekdays[7]; // MON .. SUN, ISO order

} // namespace CalendarGlyphs
