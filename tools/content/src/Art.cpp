// Pictures and sprite sheets drawn as SVG, listed in sources/art/manifest.txt, and the
// check of the rig sketches against the sheets they draw their parts from.

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "Catalogue.h"
#include "Figures.h"
#include "Generators.h"
#include "Image.h"
#include "Rigs.h"

namespace content {

namespace {

// Returns where each sprite was cut from the drawing, for the figures made of them.
SheetLayout WriteSheet(const Paths& paths, const std::string& resource, const Svg& svg,
                       double scale) {
    if (svg.SpriteIds().empty())
        throw ContentError(resource + ": the drawing has no <g id=... class=\"sprite\"> groups");
    SheetBuilder sheet;
    SheetLayout layout;
    layout.scale = scale;
    for (const std::string& id : svg.SpriteIds()) {
        double ox = 0, oy = 0;
        Surface part = svg.RenderPart(id, scale, kPartPadding, &ox, &oy);
        layout.parts.push_back({id, ox, oy, Width(part) / scale, Height(part) / scale});
        sheet.Add(id, std::move(part), ox, oy);
    }
    sheet.Write(paths, resource);
    return layout;
}

std::vector<std::string> NamesOf(const SheetLayout& layout) {
    std::vector<std::string> names;
    for (const SheetPart& p : layout.parts)
        names.push_back(p.name);
    return names;
}

// The map's letter pads: for each letter its part and its centre, in the part picture's
// pixels (from the top-left) and in world units from the part's centre (y up).
void WritePads(const Paths& paths, const std::string& resource, const fs::path& file, double scale,
               double partWidth) {
    std::string text = ReadText(file);
    Svg svg(file);
    std::regex pad(R"re(<circle id="pad_([A-Z])" cx="([-0-9.]+)" cy="([-0-9.]+)")re");
    nlohmann::json letters = nlohmann::json::array();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pad);
         it != std::sregex_iterator(); ++it) {
        double x = std::stod((*it)[2].str()), y = std::stod((*it)[3].str());
        int part = static_cast<int>(x / partWidth);
        double px = (x - part * partWidth) * scale, py = y * scale;
        double w = partWidth * scale, h = svg.Height() * scale;
        letters.push_back({{"letter", (*it)[1].str()},
                           {"part", part},
                           {"pixels", {std::round(px), std::round(py)}},
                           {"units",
                            {std::round((px - w / 2)) / kPixelsPerUnit,
                             std::round((h / 2 - py)) / kPixelsPerUnit}}});
    }
    if (letters.size() != 26) throw ContentError(file.string() + ": expected 26 letter pads");
    nlohmann::json doc{{"partSize", {partWidth * scale, svg.Height() * scale}},
                       {"letters", letters}};
    WriteFile(paths.resources / (resource + ".json"), doc.dump(1) + "\n");
}

}  // namespace

void GenerateArt(const Paths& paths) {
    Info("art: animals, scenery and interface");
    fs::path art = paths.sources / "art";
    std::map<std::string, std::vector<std::string>> sheets;  // resource -> sprite names
    std::map<std::string, SheetLayout> layouts;              // the sheets figures can use
    std::vector<std::string> lines = SourceLines(ReadText(art / "manifest.txt"));
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string where = "manifest.txt:" + std::to_string(n + 1);
        std::vector<std::string> w = SplitWords(lines[n]);
        if (w.empty()) continue;
        if (w[0] == "picture" && w.size() == 5) {
            // picture RESOURCE FILE WIDTH HEIGHT: the whole drawing fitted into the size.
            Svg svg(art / w[2]);
            Surface s = svg.RenderFit(static_cast<int>(ToNumber(w[3], where)),
                                      static_cast<int>(ToNumber(w[4], where)));
            WritePicture(paths, w[1], s);
            sheets[w[1]] = {fs::path(w[1]).filename().string()};
        } else if (w[0] == "sheet" && w.size() == 4) {
            // sheet RESOURCE FILE SCALE: every sprite group, SCALE pixels per drawing unit.
            Svg svg(art / w[2]);
            layouts[w[1]] = WriteSheet(paths, w[1], svg, ToNumber(w[3], where));
            sheets[w[1]] = NamesOf(layouts[w[1]]);
        } else if (w[0] == "tiles" && w.size() == 5) {
            // tiles PREFIX FILE SCALE TILEWIDTH: the drawing cut into pictures PREFIX0, PREFIX1,
            // ... side by side, so neighbouring tiles line up exactly.
            Svg svg(art / w[2]);
            double scale = ToNumber(w[3], where);
            int tile = static_cast<int>(std::lround(ToNumber(w[4], where) * scale));
            Surface whole = svg.Render(scale);
            for (int i = 0; i * tile < Width(whole); ++i) {
                Surface part = NewSurface(tile, Height(whole));
                Context cr = NewContext(part);
                cairo_set_source_surface(cr.get(), whole.get(), -i * tile, 0);
                cairo_paint(cr.get());
                std::string name = w[1] + std::to_string(i);
                WritePicture(paths, name, part);
                sheets[name] = {fs::path(name).filename().string()};
            }
        } else if (w[0] == "pads" && w.size() == 5) {
            WritePads(paths, w[1], art / w[2], ToNumber(w[3], where), ToNumber(w[4], where));
        } else {
            throw ContentError(where + ": expected picture, sheet, pictures or pads");
        }
    }
    // The animals: a still picture and the sheet of its parts, both at the drawing's size;
    // the review sheet docs/animals.png shows the 26 stills side by side.
    const int columns = 7, cellW = 280, cellH = 210, label = 30;
    Surface contact = NewSurface(columns * cellW, 4 * (cellH + label));
    Context cc = NewContext(contact);
    cairo_set_source_rgb(cc.get(), 1, 1, 1);
    cairo_paint(cc.get());
    int index = 0;
    for (const char* name : kAnimals) {
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        Svg svg(paths.sources / "animals" / (file + ".svg"));
        Surface still = svg.Render(1.0);
        WritePicture(paths, std::string("Animals/Stills/") + name, still);
        {
            cairo_t* cr = cc.get();
            double ox = (index % columns) * cellW, oy = (index / columns) * (cellH + label);
            cairo_save(cr);
            cairo_translate(cr, ox, oy + label);
            cairo_scale(cr, static_cast<double>(cellW) / Width(still),
                        static_cast<double>(cellH) / Height(still));
            cairo_set_source_surface(cr, still.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.25, 0.3, 0.38);
            SelectFont(cr, 20);
            CentredText(cr, std::string(1, static_cast<char>('A' + index)) + "  " + name,
                        ox + cellW / 2.0, oy + label / 2.0 + 2);
            ++index;
        }
        std::string sheet = std::string("Animals/Parts/") + name;
        layouts[sheet] = WriteSheet(paths, sheet, svg, 1.0);
        sheets[sheet] = NamesOf(layouts[sheet]);
    }
    WriteFile(paths.docs / "animals.png", EncodePng(contact));
    std::vector<Rig> rigs = ReadRigs(paths.sources / "rigs");
    for (const Rig& rig : rigs) {
        auto it = sheets.find(rig.sheet);
        if (it == sheets.end())
            throw ContentError(rig.source + ": no sheet '" + rig.sheet + "' is made");
        CheckRig(rig, it->second);
    }
    for (const char* name : kAnimals)
        if (std::none_of(rigs.begin(), rigs.end(), [&](const Rig& r) { return r.figure == name; }))
            throw ContentError(std::string("no rig sketch for ") + name);
    Info("art: " + std::to_string(sheets.size()) + " pictures and sheets, " +
         std::to_string(rigs.size()) + " rig sketches checked");
    std::set<std::string> made;
    for (const auto& [resource, names] : sheets)
        made.insert(resource);
    WriteFigures(paths, rigs, layouts, made);
}

}  // namespace content
