/*
 * Turns a text description of letter shapes into the game's tracing data and pictures. ReadLetters
 * parses the source into letters made of strokes, whose anchors carry Bezier handles, and its
 * final checks are what let the drawing code index a stroke's first anchor without testing.
 * WriteLetters takes that list, draws pictures through Mapping and StrokePath, and saves the same
 * anchors as JSON, so what is drawn and what is traced come from one source. WriteMarkers supplies
 * the marker sprites that the JSON refers to by name. WriteWordLetters is independent of the
 * strokes and draws its letters from the font.
 */
#include "Letters.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "Image.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Also written to the JSON as centreLineColor, so picture and data stay in step.
const char* const kCentreColor = "#8FA3B8";
constexpr double kCentreWidth = 9.0;  // letter units
// On and off lengths in letter units, scaled to pixels in LetterPicture. The round caps lengthen a
// dash by half the line width at both ends: with width 9 a dash shows 34 + 9 = 43 units and the
// gap shrinks to 30 - 9 = 21.
const double kCentreDash[] = {34.0, 30.0};

// Bright colours for the strokes of the contact sheet, the map letters and the names.
const char* const kBright[] = {"#FF5A5F", "#FF9F1C", "#F5C400", "#3BB273", "#2E86DE", "#8E5CD9"};

// Tests one coordinate, in letter units; a difference of exactly 0.5 is not near.
bool Near(double a, double b) {
    return std::fabs(a - b) < 0.5;
}

// Adds an anchor unless it falls on the stroke's last one. In that case the old anchor keeps its
// position and incoming handle and takes over the new outgoing handle; the new position and
// incoming handle are dropped. With the last anchor at (100, 0), a new one at (100.3, 0) leaves
// the stroke at 100 and adds no anchor.
void AppendAnchor(Stroke& stroke, const Anchor& a) {
    if (!stroke.anchors.empty()) {
        Anchor& last = stroke.anchors.back();
        if (Near(last.x, a.x) && Near(last.y, a.y)) {
            // The arc starts where the stroke stands: one anchor, the arc's outgoing handle.
            last.outX = a.outX;
            last.outY = a.outY;
            return;
        }
    }
    stroke.anchors.push_back(a);
}

// Pieces of at most 90 degrees; each piece's handles have the standard length
// 4/3 tan(delta / 4) of the radius along the ellipse's tangent.
void AppendArc(Stroke& stroke, double cx, double cy, double rx, double ry, double from, double to) {
    double span = to - from;
    // The 1e-9 keeps rounding noise just above a multiple of 90 from adding a piece. A span of 180
    // gives 2 pieces and 360 gives 4; a zero span still gives 1, so the division below is defined.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(span) / 90.0 - 1e-9)));
    // The sign of the span is kept: when `to` is less than `from`, delta and k are negative, which
    // turns the handles round to follow the clockwise run.
    double delta = span / pieces * kPi / 180.0;
    double k = 4.0 / 3.0 * std::tan(delta / 4.0);
    // One more anchor than pieces. For a circle of radius 100 from 0 to 180 degrees, k is about
    // 0.5523, the anchors are (100, 0), (0, 100) and (-100, 0), and the first one's outgoing
    // handle is (0, 55.23).
    for (int i = 0; i <= pieces; ++i) {
        double t = (from + span * i / pieces) * kPi / 180.0;
        Anchor a;
        a.x = cx + rx * std::cos(t);
        a.y = cy + ry * std::sin(t);
        double dx = -rx * std::sin(t) * k,
               dy = ry * std::cos(t) * k;  // tangent in the running direction
        // The arc's first anchor gets no incoming handle and its last no outgoing one, so a
        // neighbouring straight segment is not bent by the arc.
        if (i > 0) {
            a.inX = -dx;
            a.inY = -dy;
        }
        if (i < pieces) {
            a.outX = dx;
            a.outY = dy;
        }
        // Round to 1/100 unit so the source's numbers stay readable in the output.
        for (double* v : {&a.x, &a.y, &a.inX, &a.inY, &a.outX, &a.outY})
            *v = std::round(*v * 100.0) / 100.0;
        // Just the first anchor may merge with what the stroke already holds; the later ones are
        // pushed directly, so the pieces of a very small arc are not swallowed.
        if (i == 0)
            AppendAnchor(stroke, a);
        else
            stroke.anchors.push_back(a);
    }
}

// A handle shorter than 1e-5 units counts as absent; the comparison is on squared length. (0, 0),
// the value left when the source names no handle, therefore means a straight or one-handled
// segment.
bool HasHandle(double x, double y) {
    return x * x + y * y >= 1e-10;
}

// Letter units run upwards from the box's lower left corner, Cairo's pixels downwards from the top
// left, so Y flips. With scale 0.5, margin 100 and height 600, letter point (0, 0) lands on pixel
// (50, 550) and (0, 1000) on (50, 50).
struct Mapping {
    double scale, margin, height;  // pixels per unit, margin in units, picture height in pixels
    double X(double x) const { return (x + margin) * scale; }
    double Y(double y) const { return height - (y + margin) * scale; }
};

// Adds the stroke to the current path without painting it; the caller sets the pen and strokes.
// Needs at least one anchor. The choice between line, one-handled curve and two-handled curve must
// match SegmentPoint, or points sampled there would leave the drawn line.
void StrokePath(cairo_t* cr, const Stroke& s, const Mapping& m) {
    const auto& a = s.anchors;
    cairo_move_to(cr, m.X(a[0].x), m.Y(a[0].y));
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const Anchor& p = a[i];
        const Anchor& q = a[i + 1];
        bool out = HasHandle(p.outX, p.outY), in = HasHandle(q.inX, q.inY);
        if (!out && !in) {
            cairo_line_to(cr, m.X(q.x), m.Y(q.y));
            continue;
        }
        double c1x, c1y, c2x, c2y;
        if (out && in) {
            c1x = p.x + p.outX, c1y = p.y + p.outY, c2x = q.x + q.inX, c2y = q.y + q.inY;
        } else {
            // With a single handle the segment is a quadratic curve, which Cairo lacks, so it is
            // raised to the equal cubic: both control points lie two thirds of the way from their
            // end to the handle point. From (0, 0) to (90, 0) with handle point (30, 60) they
            // become (20, 40) and (50, 40).
            double hx = out ? p.x + p.outX : q.x + q.inX, hy = out ? p.y + p.outY : q.y + q.inY;
            c1x = p.x + 2.0 / 3.0 * (hx - p.x), c1y = p.y + 2.0 / 3.0 * (hy - p.y);
            c2x = q.x + 2.0 / 3.0 * (hx - q.x), c2y = q.y + 2.0 / 3.0 * (hy - q.y);
        }
        cairo_curve_to(cr, m.X(c1x), m.Y(c1y), m.X(c2x), m.Y(c2y), m.X(q.x), m.Y(q.y));
    }
}

// Colour and dash pattern are taken from the context as the caller left them; only width, cap and
// join are set here. The width is in letter units. The round cap is also what makes MapLetter's
// zero-length dashes visible as dots.
void StrokeAll(cairo_t* cr, const Letter& l, const Mapping& m, double widthUnits) {
    cairo_set_line_width(cr, widthUnits * m.scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const Stroke& s : l.strokes) {
        StrokePath(cr, s, m);
        cairo_stroke(cr);
    }
}

// Samples along a stroke, evenly in each segment's own parameter.
std::vector<Point> Sample(const Stroke& s, int perSegment) {
    std::vector<Point> pts;
    // Segments after the first skip k = 0, which would repeat the anchor shared with the segment
    // before. Two segments at 40 steps give 81 points, not 82.
    for (size_t i = 0; i + 1 < s.anchors.size(); ++i)
        for (int k = (i == 0 ? 0 : 1); k <= perSegment; ++k)
            pts.push_back(
                SegmentPoint(s.anchors[i], s.anchors[i + 1], static_cast<double>(k) / perSegment));
    return pts;
}

// Gives 0 for fewer than two points, as the loop then has nothing to add.
double PolylineLength(const std::vector<Point>& p) {
    double len = 0;
    for (size_t i = 1; i < p.size(); ++i)
        len += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return len;
}

// The point at a fraction of the polyline's length and the direction there.
void AtFraction(const std::vector<Point>& p, double f, Point* at, Point* dir) {
    // Walks the pieces until the target length is reached, then interpolates inside that piece.
    // For (0, 0), (10, 0), (10, 30) and f = 0.5 the target is 20; the second piece starts at 10
    // and is 30 long, so u = 1/3 and the result is (10, 10), heading (0, 1).
    double target = PolylineLength(p) * f, run = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        double d = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        // The second condition settles on the last piece when rounding leaves the running sum just
        // short of the target, as can happen at f = 1.
        if (run + d >= target || i + 1 == p.size()) {
            double u = d > 0 ? std::clamp((target - run) / d, 0.0, 1.0) : 0;
            *at = {p[i - 1].x + (p[i].x - p[i - 1].x) * u, p[i - 1].y + (p[i].y - p[i - 1].y) * u};
            *dir = {(p[i].x - p[i - 1].x) / (d > 0 ? d : 1),
                    (p[i].y - p[i - 1].y) / (d > 0 ? d : 1)};
            return;
        }
        run += d;
    }
    *at = p.back();
    *dir = {1, 0};
}

// Paints three layers over one another, widest first: the border, the track, then the dashed
// centre line. What stays visible of the border is kBorderWidth on both sides of the track.
Surface LetterPicture(const Letter& l) {
    // WriteLetters computes the same expression for the size it records in the JSON; change both
    // together.
    int size = static_cast<int>(std::lround((kLetterBox + 2 * kPictureMargin) * kPictureScale));
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    Mapping m{kPictureScale, kPictureMargin, static_cast<double>(size)};
    SetColor(cr, ParseColor(kBorderColor));
    StrokeAll(cr, l, m, kTrackWidth + 2 * kBorderWidth);
    SetColor(cr, ParseColor(kTrackColor));
    StrokeAll(cr, l, m, kTrackWidth);
    SetColor(cr, ParseColor(kCentreColor));
    double dash[2] = {kCentreDash[0] * m.scale, kCentreDash[1] * m.scale};
    // A dash pattern stays in force for later strokes on the context, so it is set after the two
    // solid layers.
    cairo_set_dash(cr, dash, 2, 0);
    StrokeAll(cr, l, m, kCentreWidth);
    return s;
}

// Start markers are filled green discs carrying the stroke's number; end markers are
// white discs in an orange ring with an orange star, no number, so that only the start
// reads as "begin here".
Surface Marker(int number, bool start) {
    const int size = 84;
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    // Leaves room for outline and shadow. The disc's radius is 42 - 3 - 2 = 37; the end marker's
    // 8-pixel ring reaches 41 from the centre, inside the half size of 42, and the shadow, 2
    // pixels lower, ends at y = 81.
    double r = size / 2.0 - 3;
    cairo_arc(cr, size / 2.0, size / 2.0 + 2, r - 2, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    cairo_arc(cr, size / 2.0, size / 2.0, r - 2, 0, 2 * kPi);
    SetColor(cr, ParseColor(start ? "#2FB36B" : "#FFFFFF"));
    // The path is preserved so that the ring is stroked along the same circle.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, start ? 5 : 8);
    SetColor(cr, ParseColor(start ? "#FFFFFF" : "#FF8A1F"));
    cairo_stroke(cr);
    if (start) {
        SelectFont(cr, 46);
        SetColor(cr, ParseColor("#FFFFFF"));
        CentredText(cr, std::to_string(number), size / 2.0, size / 2.0);
        return s;
    }
    const double cx = size / 2.0, cy = size / 2.0;
    StarPath(cr, cx, cy, 22, 9.5);
    SetColor(cr, ParseColor("#FF8A1F"));
    cairo_fill(cr);
    return s;
}

// The arrow beside a stroke's start marker, pointing the way to go (+x, turned in the
// game): the start marker's green in a white outline.
Surface StartArrow() {
    const int size = 64;
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    // Built twice, since filling clears the path: first 2 pixels lower for the shadow, then in
    // place. The outline mirrors about y = 32, the middle of the 64-pixel picture, so the arrow's
    // axis passes through the centre when it is turned.
    auto path = [&](double dy) {
        cairo_move_to(cr, 6, 22 + dy);
        cairo_line_to(cr, 32, 22 + dy);
        cairo_line_to(cr, 32, 8 + dy);
        cairo_line_to(cr, 59, 32 + dy);
        cairo_line_to(cr, 32, 56 + dy);
        cairo_line_to(cr, 32, 42 + dy);
        cairo_line_to(cr, 6, 42 + dy);
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    path(0);
    SetColor(cr, ParseColor("#2FB36B"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, ParseColor("#FFFFFF"));
    cairo_stroke(cr);
    return s;
}

// A blue disc with a white rim over a shadow 4 pixels lower. The rim reaches 54 + 3.5 = 57.5 from
// the centre, within the half size of 64.
Surface Pen() {
    const int size = 128;
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    double cx = size / 2.0, cy = size / 2.0, r = 54;
    cairo_arc(cr, cx, cy + 4, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetColor(cr, ParseColor("#2E86DE"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 7);
    SetColor(cr, ParseColor("#FFFFFF"));
    cairo_stroke(cr);
    // A five-pointed star in the middle.
    StarPath(cr, cx, cy, 30, 13);
    SetColor(cr, ParseColor("#FFE066"));
    cairo_fill(cr);
    // The translucent highlight, up and to the left, goes on last so that it lies over both disc
    // and star.
    cairo_arc(cr, cx - 20, cy - 24, 10, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    return s;
}

// Radius 16 plus half of the 5-pixel outline makes 18.5, which fits the half size of 20.
Surface HintDot() {
    const int size = 40;
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_arc(cr, size / 2.0, size / 2.0, 16, 0, 2 * kPi);
    SetColor(cr, ParseColor("#FFFFFF"));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, ParseColor("#49A6F2"));
    cairo_stroke(cr);
    return s;
}

// A map button's letter: the strokes as a thick coloured track, white-edged; or its
// dotted outline: round dots along the centre line.
Surface MapLetter(const Letter& l, const std::string& color, bool dotted) {
    // Pixels per letter unit for the map's smaller pictures; the margin in letter units is the one
    // LetterPicture uses.
    const double scale = 0.19;
    int size = static_cast<int>(std::lround((kLetterBox + 2 * kPictureMargin) * scale));
    Surface s = NewSurface(size, size);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    Mapping m{scale, kPictureMargin, static_cast<double>(size)};
    if (dotted) {
        // Zero-length dashes with round caps become dots as wide as the line, one every 70 units.
        // Both passes share the pattern, so the 40-unit white dots sit centred on the 60-unit grey
        // ones and leave a grey ring 10 units wide. `color` plays no part in this branch.
        double dash[2] = {0.0, 70 * scale};
        cairo_set_dash(cr, dash, 2, 0);
        SetColor(cr, ParseColor("#5B6B7F"));
        StrokeAll(cr, l, m, 60);
        SetColor(cr, ParseColor("#FFFFFF"));
        StrokeAll(cr, l, m, 40);
        return s;
    }
    // The shadow's shift of 4 is in pixels; restoring afterwards puts the white edge and the
    // colour back in place. The two widths differ by 50 units, so 25 units of white show on both
    // sides, 4.75 pixels at this scale.
    cairo_save(cr);
    cairo_translate(cr, 0, 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    StrokeAll(cr, l, m, kTrackWidth + 60);
    cairo_restore(cr);
    SetColor(cr, ParseColor("#FFFFFF"));
    StrokeAll(cr, l, m, kTrackWidth + 60);
    SetColor(cr, ParseColor(color));
    StrokeAll(cr, l, m, kTrackWidth + 10);
    return s;
}

// (dx, dy) is a unit direction in pixel space, with y downwards, and the fill uses the current
// colour. At size 12 the tip lies 12 pixels ahead of (x, y), the base 7.2 behind it and the base
// corners 9 to either side.
void DrawArrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size) {
    double nx = -dy, ny = dx;
    cairo_move_to(cr, x + dx * size, y + dy * size);
    cairo_line_to(cr, x - dx * size * 0.6 + nx * size * 0.75,
                  y - dy * size * 0.6 + ny * size * 0.75);
    cairo_line_to(cr, x - dx * size * 0.6 - nx * size * 0.75,
                  y - dy * size * 0.6 - ny * size * 0.75);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws an overview of the whole character set for the docs folder: grey tracks with coloured
// centre lines, arrow heads for the direction and numbers for the stroke order.
void ContactSheet(const Paths& paths, const std::vector<Letter>& letters, const char* file) {
    const int columns = 7, cell = 300, label = 34;
    // Rounds up, so a part-filled last row gets its space: 26 letters make (26 + 6) / 7 = 4 rows
    // and a sheet of 2100 by 1336 pixels.
    int rows = static_cast<int>((letters.size() + columns - 1) / columns);
    Surface s = NewSurface(columns * cell, rows * (cell + label));
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < letters.size(); ++i) {
        const Letter& l = letters[i];
        double ox = static_cast<double>(i % columns) * cell,
               oy = static_cast<double>(i / columns) * (cell + label);
        cairo_save(cr);
        // Moves the origin to the cell's corner below its label strip, so the Mapping can work as
        // if the cell were a picture of its own. Letter 9 sits in column 2, row 1, with its cell
        // at (600, 334).
        cairo_translate(cr, ox, oy + label);
        const double scale = cell / (kLetterBox + 2 * kPictureMargin);
        Mapping m{scale, kPictureMargin, static_cast<double>(cell)};
        SetColor(cr, ParseColor("#ECEFF3"));
        StrokeAll(cr, l, m, kTrackWidth);
        for (size_t k = 0; k < l.strokes.size(); ++k) {
            const Stroke& st = l.strokes[k];
            // Set afresh for every stroke because the number's text leaves the source white. The
            // arrow heads and the number's disc are filled with this colour too.
            SetColor(cr, ParseColor(kBright[k % 6]));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            StrokePath(cr, st, m);
            cairo_stroke(cr);
            std::vector<Point> pts = Sample(st, 40);
            for (double f : {0.5, 1.0}) {
                Point at, dir;
                AtFraction(pts, f, &at, &dir);
                // The direction comes in letter units with y upwards, so its y is negated for
                // pixel space.
                DrawArrowHead(cr, m.X(at.x), m.Y(at.y), dir.x, -dir.y, 12);
            }
            // The number sits just beside the stroke's start, off the line.
            Point at, dir;
            AtFraction(pts, 0.0, &at, &dir);
            // Steps 24 pixels back against the running direction. For a stroke that starts
            // straight up, direction (0, 1), the number lands 24 pixels below the start, and its
            // disc of radius 13 stays 11 pixels clear of the start point.
            double bx = m.X(at.x) - dir.x * 24, by = m.Y(at.y) + dir.y * 24;
            cairo_arc(cr, bx, by, 13, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            SelectFont(cr, 17);
            CentredText(cr, std::to_string(k + 1), bx, by);
        }
        // Back to sheet coordinates, which the title's ox and oy are given in.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.25, 0.3, 0.38);
        SelectFont(cr, 24);
        std::string title = std::string(1, l.letter) + "  (" + std::to_string(l.strokes.size()) +
                            (l.strokes.size() == 1 ? " stroke)" : " strokes)");
        CentredText(cr, title, ox + cell / 2.0, oy + label / 2.0 + 4);
    }
    WriteFile(paths.docs / file, EncodePng(s));
}

nlohmann::json Vec(double x, double y) {
    return nlohmann::json::array({x, y});
}

}  // namespace

// Evaluates a segment at parameter u, clamped to 0..1: cubic with both handles, quadratic with
// one, straight with none. Handles are offsets from their own anchor. u is not a fraction of
// length on a curve; AtFraction measures that over samples. From (0, 0) to (90, 0) with one handle
// point at (30, 60), u = 0.5 gives (37.5, 30), the same point StrokePath's cubic passes through.
Point SegmentPoint(const Anchor& a, const Anchor& b, double u) {
    u = std::clamp(u, 0.0, 1.0);
    bool out = HasHandle(a.outX, a.outY), in = HasHandle(b.inX, b.inY);
    double v = 1 - u;
    if (out && in) {
        double p1x = a.x + a.outX, p1y = a.y + a.outY, p2x = b.x + b.inX, p2y = b.y + b.inY;
        return {v * v * v * a.x + 3 * u * v * v * p1x + 3 * u * u * v * p2x + u * u * u * b.x,
                v * v * v * a.y + 3 * u * v * v * p1y + 3 * u * u * v * p2y + u * u * u * b.y};
    }
    if (out || in) {
        double hx = out ? a.x + a.outX : b.x + b.inX, hy = out ? a.y + a.outY : b.y + b.inY;
        return {v * v * a.x + 2 * u * v * hx + u * u * b.x,
                v * v * a.y + 2 * u * v * hy + u * u * b.y};
    }
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

// Reads the source line by line; the first word picks the case, and a stroke, anchor or arc line
// extends the letter or stroke begun last. Any breach throws ContentError, so a caller gets either
// the full list in the order of `characters` or nothing.
std::vector<Letter> ReadLetters(const fs::path& file, const std::string& characters) {
    std::vector<std::string> lines = SourceLines(ReadText(file));
    std::vector<Letter> letters;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string where = file.filename().string() + ":" + std::to_string(n + 1);
        std::vector<std::string> w = SplitWords(lines[n]);
        if (w.empty()) continue;
        // Checks the index before reading the word, so a short line such as 'anchor 10' ends in an
        // error with its place.
        auto num = [&](size_t i) {
            if (i >= w.size()) throw ContentError(where + ": missing a number");
            return ToNumber(w[i], where);
        };
        if (w[0] == "letter") {
            if (w.size() != 4 || w[1].size() != 1 ||
                characters.find(w[1][0]) == std::string::npos || w[2] != "variants")
                throw ContentError(where + ": expected 'letter L variants N', L one of " +
                                   characters);
            Letter l;
            l.letter = w[1][0];
            // The cast cuts off a fraction: 2.7 becomes 2, and 0.5 becomes 0 and is refused below.
            l.variants = static_cast<int>(num(3));
            if (l.variants < 1)
                throw ContentError(where + ": a letter needs at least one tracing sound");
            letters.push_back(l);
        } else if (w[0] == "stroke") {
            if (letters.empty()) throw ContentError(where + ": stroke before any letter");
            Stroke s;
            // Drops the line's first six characters, the length of 'stroke', and keeps the rest as
            // the note; a bare 'stroke' gives an empty one.
            s.note = Trim(lines[n].substr(6));
            letters.back().strokes.push_back(s);
        } else if (w[0] == "anchor" || w[0] == "arc") {
            if (letters.empty() || letters.back().strokes.empty())
                throw ContentError(where + ": " + w[0] + " outside a stroke");
            Stroke& s = letters.back().strokes.back();
            if (w[0] == "arc") {
                if (w.size() != 7)
                    throw ContentError(where + ": expected 'arc CX CY RX RY FROM TO'");
                AppendArc(s, num(1), num(2), num(3), num(4), num(5), num(6));
                continue;
            }
            Anchor a;
            a.x = num(1);
            a.y = num(2);
            // Handles come in groups of three words, in either order, and both are optional. In
            // 'anchor 100 200 out 0 50' the word at 3 is 'out' and its numbers are at 4 and 5. A
            // repeated word overwrites the earlier handle.
            for (size_t i = 3; i < w.size(); i += 3) {
                if (w[i] == "in") {
                    a.inX = num(i + 1);
                    a.inY = num(i + 2);
                } else if (w[i] == "out") {
                    a.outX = num(i + 1);
                    a.outY = num(i + 2);
                } else {
                    throw ContentError(where + ": expected 'in' or 'out', found '" + w[i] + "'");
                }
            }
            AppendAnchor(s, a);
        } else {
            throw ContentError(where + ": unknown word '" + w[0] + "'");
        }
    }
    // Checked once all lines are read, because an anchor may still follow until then. Anchors
    // merged by AppendAnchor count as one, so two within half a unit of each other do not make a
    // stroke.
    for (const Letter& l : letters) {
        if (l.strokes.empty())
            throw ContentError(std::string("letter ") + l.letter + " has no strokes");
        for (const Stroke& s : l.strokes)
            if (s.anchors.size() < 2)
                throw ContentError(std::string("letter ") + l.letter +
                                   ": a stroke needs two anchors");
    }
    // Equal count and equal order together rule out missing, repeated and swapped characters. For
    // the set ABC, a file running A, C, B passes the count and fails at the second letter.
    if (letters.size() != characters.size())
        throw ContentError(file.string() + ": expected the " + std::to_string(characters.size()) +
                           " characters " + characters);
    for (size_t i = 0; i < letters.size(); ++i)
        if (letters[i].letter != characters[i])
            throw ContentError(file.string() + ": characters must run as " + characters);
    return letters;
}

void WriteLetters(const Paths& paths, const CharacterSet& set, const std::vector<Letter>& letters) {
    const std::string folder = set.folder;
    int pictureSize =
        static_cast<int>(std::lround((kLetterBox + 2 * kPictureMargin) * kPictureScale));
    nlohmann::json doc;
    doc["box"] = {{"width", kLetterBox}, {"height", kLetterBox}, {"yUp", true}};
    // The conversions a reader of the JSON needs to lay strokes over the picture. boxOriginPixels
    // is counted from the picture's lower left corner, where Mapping places letter point (0, 0);
    // the pivot is the middle of the box.
    doc["picture"] = {
        {"size", Vec(pictureSize, pictureSize)},
        {"pixelsPerLetterUnit", kPictureScale},
        {"boxOriginPixels", Vec(kPictureMargin * kPictureScale, kPictureMargin * kPictureScale)},
        {"pixelsPerUnit", kPixelsPerUnit},
        {"worldUnitsPerLetterUnit", kPictureScale / kPixelsPerUnit},
        {"pivotLetterUnits", Vec(kLetterBox / 2, kLetterBox / 2)},
        {"trackWidth", kTrackWidth},
        {"trackColor", kTrackColor},
        {"centreLineColor", kCentreColor},
        {"borderColor", kBorderColor}};
    doc["markers"] = "Letters/Markers";
    // Created as an array so that it is written as [] rather than null if nothing is added.
    nlohmann::json list = nlohmann::json::array();
    for (const Letter& l : letters) {
        std::string name(1, l.letter);
        WritePicture(paths, "Letters/" + folder + name, LetterPicture(l));
        nlohmann::json strokes = nlohmann::json::array();
        for (size_t k = 0; k < l.strokes.size(); ++k) {
            nlohmann::json anchors = nlohmann::json::array();
            // handle1 is the incoming and handle2 the outgoing handle, both stored as offsets from
            // the position, with (0, 0) for none.
            for (const Anchor& a : l.strokes[k].anchors)
                anchors.push_back({{"position", Vec(a.x, a.y)},
                                   {"handle1", Vec(a.inX, a.inY)},
                                   {"handle2", Vec(a.outX, a.outY)}});
            // Marker names count from 1 and must match the sprite names WriteMarkers gives.
            strokes.push_back({{"note", l.strokes[k].note},
                               {"startMarker", "Start" + std::to_string(k + 1)},
                               {"endMarker", "End" + std::to_string(k + 1)},
                               {"anchors", anchors}});
        }
        list.push_back({{"letter", name},
                        {"picture", "Letters/" + folder + name},
                        {"tracingSoundVariants", l.variants},
                        {"strokes", strokes}});
    }
    doc["letters"] = list;
    WriteFile(paths.resources / ("Letters/" + folder + "Strokes.json"), doc.dump(1) + "\n");

    // Both sheets follow the list's order. The solid letters take the six bright colours in turn,
    // so the seventh has the first one's colour again.
    SheetBuilder mapLetters, dotted;
    for (size_t i = 0; i < letters.size(); ++i) {
        std::string name(1, letters[i].letter);
        mapLetters.Add(name, MapLetter(letters[i], kBright[i % 6], false));
        dotted.Add(name + "_dotted", MapLetter(letters[i], "", true));
    }
    mapLetters.Write(paths, "Map/" + folder + "Letters");
    dotted.Write(paths, "Map/" + folder + "DottedLetters");

    ContactSheet(paths, letters, set.sheet);
}

// `strokes` must be at least the largest stroke count of any letter written, or the JSON names
// markers the sheet lacks. The end markers all look alike, as Marker ignores the number there, but
// they get a sprite per number so that the names resolve.
void WriteMarkers(const Paths& paths, size_t strokes) {
    SheetBuilder markers;
    for (size_t k = 1; k <= strokes; ++k) {
        markers.Add("Start" + std::to_string(k), Marker(static_cast<int>(k), true));
        markers.Add("End" + std::to_string(k), Marker(static_cast<int>(k), false));
    }
    markers.Write(paths, "Letters/Markers");
    WritePicture(paths, "Letters/Pen", Pen());
    WritePicture(paths, "Letters/HintDot", HintDot());
    WritePicture(paths, "Letters/StartArrow", StartArrow());
}

namespace {

void WriteWordSheet(const Paths& paths, char first, char last, const std::string& resourcePath) {
    const double fontSize = 230;
    // Every letter of the sheet shares one height and baseline, so letters laid out on one line
    // with centred pivots stand on the same baseline.
    Surface probe = NewSurface(8, 8);
    Context pc = NewContext(probe);
    SelectFont(pc.get(), fontSize);
    cairo_font_extents_t fe;
    cairo_font_extents(pc.get(), &fe);
    // Extents are relative to the baseline with y downwards, so the ink's top is negative. The
    // loop finds the highest top and the lowest bottom over the whole range.
    double top = 0, bottom = 0;
    for (char ch = first; ch <= last; ++ch) {
        std::string t(1, ch);
        cairo_text_extents_t e;
        cairo_text_extents(pc.get(), t.c_str(), &e);
        top = std::min(top, e.y_bearing);
        bottom = std::max(bottom, e.y_bearing + e.height);
    }
    const double outline = 14, pad = 6;
    // The last 8 pixels make room for the shadow, which is drawn 7 lower. With top -170 and bottom
    // 50 the height is 220 + 28 + 12 + 8 = 268.
    int height = static_cast<int>(std::ceil(bottom - top + 2 * outline + 2 * pad + 8));
    SheetBuilder sheet;
    for (char ch = first; ch <= last; ++ch) {
        std::string t(1, ch);
        cairo_text_extents_t e;
        cairo_text_extents(pc.get(), t.c_str(), &e);
        int width = static_cast<int>(std::ceil(e.width + 2 * outline + 2 * pad));
        Surface s = NewSurface(width, height);
        Context c = NewContext(s);
        cairo_t* cr = c.get();
        SelectFont(cr, fontSize);
        // Subtracting the bearing puts the letter's ink 20 pixels from the left edge. y depends on
        // the shared top, not on this letter, which keeps the baseline the same across the sheet:
        // 190 for a top of -170.
        double x = outline + pad - e.x_bearing, y = outline + pad - top;
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, x, y + 7);
        cairo_text_path(cr, t.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_set_line_width(cr, 2 * outline);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, t.c_str());
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The pen is centred on the outline, so a width of 28 puts 14 pixels outside the letter
        // and 14 inside. The coloured fill must come after it to cover the inner half.
        cairo_set_line_width(cr, 2 * outline);
        cairo_stroke_preserve(cr);
        SetColor(cr, ParseColor(kBright[(ch - first) % 6]));
        cairo_fill(cr);
        sheet.Add(t, std::move(s));
    }
    sheet.Write(paths, resourcePath);
}

}  // namespace

void WriteWordLetters(const Paths& paths) {
    WriteWordSheet(paths, 'A', 'Z', "Words/Letters");
    WriteWordSheet(paths, 'a', 'z', "Words/Small/Letters");
}

}  // namespace content
