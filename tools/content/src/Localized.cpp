// The pictures with words in every interface language (sources/localized.txt): the
// title and the word buttons, drawn with Cairo in Andika Bold.

#include <cmath>
#include <map>
#include <sstream>

#include "Generators.h"
#include "Image.h"

namespace content {

namespace {

constexpr int kTitleWidth = 1000, kTitleHeight = 240;
constexpr int kButtonWidth = 420, kButtonHeight = 150;
const char* const kLetterColours[] = {"#ff5a5f", "#ff9f1c", "#f5c400",
                                      "#3bb273", "#2e86de", "#8e5cd9"};

// The UTF-8 characters of `text`, one string each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The paw of the logo, centred on (cx, cy).
void Paw(cairo_t* cr, double cx, double cy) {
    SetColor(cr, ParseColor("#a0673c"));
    const double toes[4][2] = {{-26, -34}, {-8, -46}, {12, -46}, {28, -32}};
    auto ellipse = [&](double x, double y, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    };
    ellipse(cx, cy, 22, 26);
    for (const auto& t : toes)
        ellipse(cx + t[0], cy + t[1], 10, 12);
}

// Selects Andika Bold at the largest size from `size` down (in steps of 2, not below
// `smallest`) at which `fits` holds for the words; `e` gets their extents.
template <class Fits>
double FitFont(cairo_t* cr, const std::string& words, double size, double smallest,
               cairo_text_extents_t& e, Fits fits) {
    for (;; size -= 2) {
        SelectFont(cr, size);
        cairo_text_extents(cr, words.c_str(), &e);
        if (fits(e) || size <= smallest) return size;
    }
}

// The title: a paw, then the words with each letter in the next colour, white-edged,
// as large as fits (100 at most).
Surface Title(const std::string& words) {
    Surface s = NewSurface(kTitleWidth, kTitleHeight);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    cairo_text_extents_t e;
    const double size = FitFont(cr, words, 100, 40, e, [](const cairo_text_extents_t& t) {
        return t.x_advance <= kTitleWidth - 200;
    });
    const double x0 = (kTitleWidth - e.x_advance + 120) / 2, baseline = 170;
    Paw(cr, x0 - 70, 140);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double x = x0;
    int colour = 0;
    for (const std::string& ch : Characters(words)) {
        cairo_text_extents_t ce;
        cairo_text_extents(cr, ch.c_str(), &ce);
        if (ch != " ") {
            cairo_move_to(cr, x, baseline);
            cairo_text_path(cr, ch.c_str());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, size * 0.16);
            cairo_stroke_preserve(cr);
            SetColor(cr, ParseColor(kLetterColours[colour++ % 6]));
            cairo_fill(cr);
        }
        x += ce.x_advance;
    }
    return s;
}

// A wide button in `colour` with its words in white; pressed: darker, lowered, no shadow
// (as the icon buttons of UI/Buttons).
Surface WordButton(const std::string& words, const Rgba& colour, bool pressed) {
    Surface s = NewSurface(kButtonWidth, kButtonHeight);
    Context c = NewContext(s);
    cairo_t* cr = c.get();
    const double x = 10, w = kButtonWidth - 20, h = kButtonHeight - 30, r = h / 2;
    const double y = pressed ? 16 : 10;
    if (!pressed) {
        RoundedRect(cr, x, y + 8, w, h, r);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
        cairo_fill(cr);
    }
    Rgba fill = colour;
    if (pressed) fill.r *= 0.85, fill.g *= 0.85, fill.b *= 0.85;
    RoundedRect(cr, x, y, w, h, r);
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    RoundedRect(cr, x - 5, y - 5, w + 10, h + 10, r + 5);
    SetColor(cr, ParseColor("#4a3b36"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_text_extents_t e;
    FitFont(cr, words, 64, 24, e, [&](const cairo_text_extents_t& t) { return t.width <= w - 70; });
    cairo_set_source_rgb(cr, 1, 1, 1);
    CentredText(cr, words, x + w / 2, y + h / 2);
    return s;
}

// The drawing `svgText` with the words of its sprite group `id` (its first <text>)
// replaced by `words` and its font size times `shrink`, so a translation is drawn as the
// original words are.
std::string WithWords(const std::string& svgText, const std::string& id, const std::string& words,
                      double shrink, const std::string& where) {
    const size_t group = svgText.find("<g id=\"" + id + "\" class=\"sprite\"");
    const size_t text = group == std::string::npos ? group : svgText.find("<text", group);
    const size_t open = text == std::string::npos ? text : svgText.find('>', text);
    const size_t close = open == std::string::npos ? open : svgText.find("</text>", open);
    if (close == std::string::npos)
        throw ContentError(where + ": no sprite group '" + id + "' with a <text> in the drawing");
    std::string tag = svgText.substr(text, open - text);
    const std::string key = "font-size=\"";
    const size_t size = tag.find(key);
    if (size == std::string::npos)
        throw ContentError(where + ": the <text> of '" + id + "' has no font-size");
    const size_t end = tag.find('"', size + key.size());
    const double points = ToNumber(tag.substr(size + key.size(), end - size - key.size()), where);
    std::ostringstream scaled;
    scaled << points * shrink;
    tag.replace(size + key.size(), end - size - key.size(), scaled.str());
    std::string escaped;
    for (char c : words) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else
            escaped += c;
    }
    return svgText.substr(0, text) + tag + ">" + escaped + svgText.substr(close);
}

// The sprite group `id` of art/`drawing` with `words`, cut to its ink as the art part cuts
// its sheets; ox, oy: the cut's top-left corner in the drawing.
Surface DrawWords(const Paths& paths, const std::string& drawing, const std::string& id,
                  const std::string& words, double shrink, const std::string& where,
                  double* ox = nullptr, double* oy = nullptr) {
    const fs::path scratch = paths.work / "localized" / drawing;
    fs::create_directories(scratch.parent_path());
    WriteFile(scratch,
              WithWords(ReadText(paths.sources / "art" / drawing), id, words, shrink, where));
    return Svg(scratch).RenderPart(id, 1, kPartPadding, ox, oy);
}

// The words of a `words` line in one language. Without a box: cut to their ink, and no
// wider than `widest` (the first language's words), drawn smaller where they would be.
// With a box (x, y, width, height in the drawing): the box of the drawing, the words
// where the drawing puts them, so every language lands in one place.
Surface BoxedPart(const Paths& paths, const std::string& svgText, const std::string& id,
                  const std::vector<std::string>& box, const std::string& what,
                  const std::string& where);

Surface LocalizedWords(const Paths& paths, const std::vector<std::string>& head,
                       const std::string& words, int widest, const std::string& where) {
    const std::string& name = head[2];
    const std::string& drawing = head[3];
    if (head.size() == 4) {
        Surface part = DrawWords(paths, drawing, name, words, 1, where);
        for (double shrink = 1; widest > 0 && Width(part) > widest;) {
            shrink *= 0.98 * (widest - 2.0 * kPartPadding) / (Width(part) - 2.0 * kPartPadding);
            part = DrawWords(paths, drawing, name, words, shrink, where);
        }
        return part;
    }
    return BoxedPart(paths,
                     WithWords(ReadText(paths.sources / "art" / drawing), name, words, 1, where),
                     name, {head[4], head[5], head[6], head[7]}, words, where);
}

// The splash's title in another language, as the splash drawing draws the English one
// (art/splash_title.svg: the title in the 1024 x 768 units of the splash drawing, scaled
// by 2): each letter in the next colour, white-edged, the paw before the words and the
// pencil after them, the words centred where the English ones are and made smaller when
// the whole would not fit across.
std::string SplashTitleSvg(const std::string& drawing, const std::string& english,
                           const std::string& words, const std::string& where) {
    const size_t open = drawing.find("<g transform=\"scale(2)\">");
    const size_t close = drawing.rfind("</g></g>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        throw ContentError(where + ": the title drawing has no <g transform=\"scale(2)\"> group");
    constexpr double kSize = 95, kEdge = 15, kBaseline = 360, kEnglishStart = 206;
    constexpr double kPawFromStart = -57, kLeftmost = 20, kRightmost = 1004;
    Surface scratch = NewSurface(4, 4);
    Context c = NewContext(scratch);
    auto advance = [&](const std::string& text, double size) {
        SelectFont(c.get(), size);
        cairo_text_extents_t e;
        cairo_text_extents(c.get(), text.c_str(), &e);
        return e.x_advance;
    };
    const double englishWidth = advance(english, kSize);
    const double middle = kEnglishStart + englishWidth / 2;
    double size = kSize, width = advance(words, size);
    // The pencil stands clear of the last letter's ink (its white edge included): its tip,
    // 32 units left of its place, keeps kPencilGap off. It reaches 45 units right of its
    // place, the paw 78 before the words.
    constexpr double kPencilGap = 12, kPencilTip = 32 + 3;
    const double reach = 78 + kEdge / 2 + kPencilGap + kPencilTip + 45;
    if (width + reach > kRightmost - kLeftmost) {
        size *= (kRightmost - kLeftmost - reach) / width;
        width = advance(words, size);
    }
    const double start = std::max(kLeftmost + 78, middle - width / 2);
    std::ostringstream g;
    g.setf(std::ios::fixed);
    g.precision(1);
    double x = start, inkRight = start;
    int colour = 0;
    for (const std::string& ch : Characters(words)) {
        if (ch != " ") {
            g << "<text x=\"" << x << "\" y=\"" << kBaseline
              << "\" font-family=\"Andika\" font-weight=\"bold\" font-size=\"" << size
              << "\" fill=\"" << kLetterColours[colour++ % 6]
              << "\" stroke=\"#ffffff\" stroke-width=\"" << kEdge * size / kSize
              << "\" stroke-linejoin=\"round\" paint-order=\"stroke\">"
              << (ch == "&"   ? "&amp;"
                  : ch == "<" ? "&lt;"
                              : ch)
              << "</text>";
        }
        if (ch != " ") {
            SelectFont(c.get(), size);
            cairo_text_extents_t e;
            cairo_text_extents(c.get(), ch.c_str(), &e);
            inkRight = x + e.x_bearing + e.width + kEdge * size / kSize / 2;
        }
        x += advance(ch, size);
    }
    const double pencil = inkRight + kPencilGap + kPencilTip;
    g << "<g transform=\"translate(" << pencil << " 294) rotate(35) scale(0.95)\">"
      << "<rect x=\"-12\" y=\"-60\" width=\"24\" height=\"90\" rx=\"4\" fill=\"#ffd43b\" "
         "stroke=\"#4a3b36\" stroke-width=\"6\" stroke-linejoin=\"round\" "
         "stroke-linecap=\"round\"/>"
      << "<path d=\"M-12 30 l12 26 l12 -26 z\" fill=\"#ffe0c2\" stroke=\"#4a3b36\" "
         "stroke-width=\"6\" "
         "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>"
      << "<path d=\"M-4 48 l4 8 l4 -8 z\" fill=\"#4a3b36\"/></g>";
    const double paw = start + kPawFromStart;
    const double toes[5][4] = {{0, 332, 21, 25},
                               {-25, 299, 10, 11},
                               {-8, 288, 10, 11},
                               {11, 288, 10, 11},
                               {27, 301, 10, 11}};
    for (const auto& t : toes) {
        g << "<ellipse cx=\"" << paw + t[0] << "\" cy=\"" << t[1] << "\" rx=\"" << t[2]
          << "\" ry=\"" << t[3] << "\" fill=\"#a0673c\"/>";
    }
    const size_t inner = open + std::string("<g transform=\"scale(2)\">").size();
    return drawing.substr(0, inner) + g.str() + drawing.substr(close);
}

// The boxed picture of `svgText`'s sprite group `id`: the box (x, y, w, h in the drawing)
// with the group where the drawing puts it.
Surface BoxedPart(const Paths& paths, const std::string& svgText, const std::string& id,
                  const std::vector<std::string>& box, const std::string& what,
                  const std::string& where) {
    const fs::path scratch = paths.work / "localized" / (id + ".svg");
    fs::create_directories(scratch.parent_path());
    WriteFile(scratch, svgText);
    double ox = 0, oy = 0;
    Surface part = Svg(scratch).RenderPart(id, 1, kPartPadding, &ox, &oy);
    const double bx = ToNumber(box[0], where), by = ToNumber(box[1], where);
    const int bw = static_cast<int>(ToNumber(box[2], where));
    const int bh = static_cast<int>(ToNumber(box[3], where));
    if (ox < bx || oy < by || ox + Width(part) > bx + bw || oy + Height(part) > by + bh)
        throw ContentError(where + ": '" + what + "' reaches out of the box");
    Surface boxed = NewSurface(bw, bh);
    Context c = NewContext(boxed);
    cairo_set_source_surface(c.get(), part.get(), ox - bx, oy - by);
    cairo_paint(c.get());
    return boxed;
}

// "FOLDER NAME [COLOUR] | words | words ..." split at the bars.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, '|'))
        out.push_back(Trim(part));
    return out;
}

}  // namespace

void GenerateLocalized(const Paths& paths) {
    Info("localized: pictures with words per language");
    std::vector<std::string> lines = SourceLines(ReadText(paths.sources / "localized.txt"));
    std::vector<std::string> languages;
    std::map<std::string, SheetBuilder> baseSheets;  // folder -> the English word buttons
    int made = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string where = "localized.txt:" + std::to_string(n + 1);
        std::vector<std::string> fields = Fields(lines[n]);
        std::vector<std::string> head = SplitWords(fields.empty() ? "" : fields[0]);
        if (head.empty()) continue;
        if (head[0] == "languages") {
            languages.assign(head.begin() + 1, head.end());
            continue;
        }
        const bool title = head[0] == "title" && head.size() == 3;
        const bool button = head[0] == "button" && head.size() == 4;
        const bool drawn = head[0] == "words" && (head.size() == 4 || head.size() == 9);
        const bool splash = head[0] == "splash" && head.size() == 9;
        if (!title && !button && !drawn && !splash)
            throw ContentError(where + ": expected languages, title, button, words or splash");
        if (languages.empty() || fields.size() != languages.size() + 1)
            throw ContentError(where + ": one text per language (" +
                               std::to_string(languages.size()) + ") expected");
        const std::string& folder = head[1];
        const std::string& name = head[2];
        int widest = 0;
        for (size_t l = 0; l < languages.size(); ++l) {
            const std::string& words = fields[l + 1];
            const std::string dir = "LocalizedTextures/" + languages[l] + "/" + folder + "/";
            if (title) {
                WritePicture(paths, dir + name, Title(words));
                ++made;
                continue;
            }
            if (splash) {
                // splash FOLDER NAME DRAWING X Y W H BASE: the drawing's group NAME is the
                // first language's title as it stands; the others are laid out like it.
                const std::string drawing = ReadText(paths.sources / "art" / head[3]);
                Surface picture = BoxedPart(
                    paths, l == 0 ? drawing : SplashTitleSvg(drawing, fields[1], words, where),
                    name, {head[4], head[5], head[6], head[7]}, words, where);
                if (l == 0) WritePicture(paths, head[8] + "/" + name, picture);
                WritePicture(paths, dir + name, picture);
                ++made;
                continue;
            }
            if (drawn) {
                Surface picture = LocalizedWords(paths, head, words, widest, where);
                if (l == 0) {
                    widest = Width(picture);
                    if (head.size() == 9) WritePicture(paths, head[8] + "/" + name, picture);
                }
                WritePicture(paths, dir + name, picture);
                ++made;
                continue;
            }
            const Rgba colour = ParseColor("#" + head[3]);
            WritePicture(paths, dir + name, WordButton(words, colour, false));
            WritePicture(paths, dir + name + "_pressed", WordButton(words, colour, true));
            made += 2;
            if (l == 0) {
                baseSheets[folder].Add(name, WordButton(words, colour, false));
                baseSheets[folder].Add(name + "_pressed", WordButton(words, colour, true));
            }
        }
    }
    for (const auto& [folder, sheet] : baseSheets)
        sheet.Write(paths, folder + "/WordButtons");
    Info("localized: " + std::to_string(made) + " pictures in " + std::to_string(languages.size()) +
         " languages");
}

}  // namespace content
