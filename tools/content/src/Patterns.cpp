// The letters' pattern objects, "Prefabs/Patterns/A" .. "Z": one template per letter made
// from the same strokes as the letter pictures, so curves, picture and markers agree.
//
//   A (LetterTask)                       at scale 1; the task grows it to 1.5 while traced
//     Animal Preview (SpriteRenderer)    Animals/Stills/NAME, transparent until the page fades it
//     in Letter                             at kLetterScale: the letter's own frame
//       Picture (SpriteRenderer)         Letters/A
//       Stroke k (BezierCurve)           anchors P0.. with their handles; Start k under the
//                                        first anchor, End k under the last (the markers)
//       Pattern k (WritingPattern)       pieces of the theme laid evenly by length along the
//                                        stroke, each with its Progress; Cursor Parent/Cursor
//     Word NAME (WordController)         the name's letters of Words/Letters at scale 0.5
//
// Stroke points (letter units, y up) map to the letter's frame as (x - 500, y - 500) x
// 0.006 world units, the picture's mapping.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Catalogue.h"
#include "Generators.h"
#include "Letters.h"

namespace content {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kUnit = 0.006;         // world units per letter unit
constexpr double kLetterScale = 0.75;   // the letter frame inside the pattern object
constexpr double kPieceScale = 0.85;    // pieces (0.86 units) a little wider than the track
constexpr double kPieceSpacing = 0.66;  // world units of the letter frame between pieces
constexpr double kWordScale = 0.5;      // as WordBuilder makes the words
constexpr int kLengthChords = 30;       // BezierCurve::resolution
constexpr int kSpanChords = 10;         // the chords GetPointAt spreads t by

// The pieces of each theme's pattern figures (Patterns/Figures/NAME1..3).
const char* PieceFigure(const std::string& theme) {
    if (theme == "meadow") return "flower";
    if (theme == "river") return "fish";
    if (theme == "childroom") return "toy";
    if (theme == "circus") return "balloon";
    if (theme == "space") return "star";
    return "shell";
}

double Round(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}
Json Vec3(double x, double y, double z = 0) {
    return Json::array({Round(x), Round(y), Round(z)});
}
Json Ref(int id) {
    return Json{{"ref", id}};
}

Point World(Point p) {
    return {(p.x - 500.0) * kUnit, (p.y - 500.0) * kUnit};
}

double ChordLength(const Anchor& a, const Anchor& b, int chords) {
    double total = 0;
    Point last = SegmentPoint(a, b, 0);
    for (int i = 1; i <= chords; ++i) {
        Point p = SegmentPoint(a, b, static_cast<double>(i) / chords);
        total += std::hypot(p.x - last.x, p.y - last.y);
        last = p;
    }
    return total * kUnit;
}

// The game's mapping of a stroke parameter t to a point (BezierCurve::GetPointAt): t is
// spread over the segments by their 10-chord lengths against the 30-chord total.
struct GameCurve {
    const Stroke& stroke;
    double length = 0;
    std::vector<double> spans;

    explicit GameCurve(const Stroke& s) : stroke(s) {
        for (size_t i = 0; i + 1 < s.anchors.size(); ++i) {
            length += ChordLength(s.anchors[i], s.anchors[i + 1], kLengthChords);
            spans.push_back(ChordLength(s.anchors[i], s.anchors[i + 1], kSpanChords));
        }
    }
    Point At(double t) const {
        const auto& a = stroke.anchors;
        if (t <= 0) return World({a.front().x, a.front().y});
        if (t >= 1) return World({a.back().x, a.back().y});
        double s = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            double f = spans[i] / length;
            if (s + f > t) return World(SegmentPoint(a[i], a[i + 1], (t - s) / f));
            s += f;
        }
        return World({a.back().x, a.back().y});
    }
};

struct Piece {
    Point at;
    double progress;
};

// The direction of segment i at its local parameter u (letter units).
Point Direction(const Stroke& s, size_t i, double u) {
    const double h = 1e-4;
    const double u0 = std::max(0.0, u - h), u1 = std::min(1.0, u + h);
    Point p = SegmentPoint(s.anchors[i], s.anchors[i + 1], u0);
    Point q = SegmentPoint(s.anchors[i], s.anchors[i + 1], u1);
    const double d = std::hypot(q.x - p.x, q.y - p.y);
    return d > 0 ? Point{(q.x - p.x) / d, (q.y - p.y) / d} : Point{1, 0};
}

// Interior anchors where the stroke turns sharply (more than kCornerDegrees).
constexpr double kCornerDegrees = 35.0;
bool IsCorner(const Stroke& s, size_t anchor) {
    if (anchor == 0 || anchor + 1 >= s.anchors.size()) return false;
    const Point in = Direction(s, anchor - 1, 1.0), out = Direction(s, anchor, 0.0);
    const double cosine = std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0);
    return std::acos(cosine) * 180.0 / 3.14159265358979 > kCornerDegrees;
}

// Pieces at equal distances along the stroke, with the game parameter at which the pen
// reaches each. The stroke is cut at its sharp corners, and each corner carries a piece,
// so the pieces on either side of a corner keep their distance instead of crowding into
// it; the stroke's own ends are half a step away (a piece at T 1 would never be reached:
// the stroke is over at 97 %).
std::vector<Piece> LayPieces(const GameCurve& curve) {
    constexpr int kSamples = 4000;
    std::vector<double> run(kSamples + 1, 0.0);
    std::vector<Point> pts(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        pts[i] = curve.At(static_cast<double>(i) / kSamples);
        if (i > 0)
            run[i] = run[i - 1] + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    // The game parameter of a distance along the stroke, and back.
    auto tAt = [&](double distance) {
        size_t k = std::lower_bound(run.begin() + 1, run.end(), distance) - run.begin();
        k = std::min(k, run.size() - 1);
        const double d = run[k] - run[k - 1];
        const double u = d > 0 ? std::clamp((distance - run[k - 1]) / d, 0.0, 1.0) : 0;
        return (static_cast<double>(k - 1) + u) / kSamples;
    };
    auto distanceAt = [&](double t) {
        const double x = t * kSamples;
        const size_t k = std::min(static_cast<size_t>(x), static_cast<size_t>(kSamples - 1));
        return run[k] + (run[k + 1] - run[k]) * (x - static_cast<double>(k));
    };
    // Where the runs between corners start and end, as distances.
    std::vector<double> cuts{0.0};
    double spanStart = 0;
    for (size_t i = 0; i + 1 < curve.stroke.anchors.size(); ++i) {
        spanStart += curve.spans[i] / curve.length;
        if (IsCorner(curve.stroke, i + 1)) cuts.push_back(distanceAt(spanStart));
    }
    cuts.push_back(run.back());

    std::vector<double> at;
    for (size_t r = 0; r + 1 < cuts.size(); ++r) {
        const double length = cuts[r + 1] - cuts[r];
        const bool fromEnd = r == 0, toEnd = r + 2 == cuts.size();
        // From a stroke end the first piece is half a step in, from a corner a whole
        // step (the corner's own piece closes the run before); towards a corner the last
        // piece sits on it, towards the stroke's end half a step short.
        const double offset = fromEnd ? 0.5 : 1.0, tail = toEnd ? 0.5 : 0.0;
        const int count =
            std::max(1, static_cast<int>(std::lround(length / kPieceSpacing + 1 - offset - tail)));
        const double step = length / (count - 1 + offset + tail);
        for (int j = 0; j < count; ++j)
            at.push_back(cuts[r] + (j + offset) * step);
    }
    std::vector<Piece> pieces;
    for (double d : at) {
        const double t = tAt(d);
        pieces.push_back({curve.At(t), t});
    }
    return pieces;
}

Json Renderer(const Json& sprite, int order, Json color = nullptr) {
    Json fields = Json::object();
    if (!sprite.is_null()) fields["sprite"] = sprite;
    fields["sortingOrder"] = order;
    if (!color.is_null()) fields["color"] = color;
    return Json{{"type", "SpriteRenderer"}, {"fields", fields}};
}

// `word` is spelled with the sheet "Words/" + folder + "Letters" ("Words/Small/Letters"
// for the numbers' names too); `still` may be empty (zero counts nothing).
Json LetterTemplate(const Letter& letter, const CharacterSet& set, const std::string& spelled,
                    const std::string& still) {
    int nextId = 1;
    auto id = [&] { return nextId++; };
    const std::string name(1, letter.letter);
    const std::string theme = ThemeOf(letter.letter);
    const std::string folder = set.folder;
    const std::string wordSheet =
        std::string("Words/") + (folder == "Numbers/" ? "Small/" : folder) + "Letters";
    const std::string figure = PieceFigure(theme);

    const int rootId = id(), taskId = id();
    const int pictureId = id(), pictureRendererId = id();
    const int previewId = id(), previewRendererId = id();

    Json letterChildren = Json::array();
    letterChildren.push_back(
        {{"name", "Picture"},
         {"id", pictureId},
         {"components", Json::array({Renderer("Letters/" + folder + name, 0)})}});
    letterChildren.back()["components"][0]["id"] = pictureRendererId;

    Json curveRefs = Json::array(), patternRefs = Json::array();
    std::vector<Json> patterns;
    for (size_t k = 0; k < letter.strokes.size(); ++k) {
        const Stroke& stroke = letter.strokes[k];
        const std::string number = std::to_string(k + 1);
        const int strokeId = id(), curveId = id();
        Json anchors = Json::array(), pointRefs = Json::array();
        for (size_t i = 0; i < stroke.anchors.size(); ++i) {
            const Anchor& a = stroke.anchors[i];
            const int pointId = id();
            Point p = World({a.x, a.y});
            Json anchor{{"name", "P" + std::to_string(i)},
                        {"id", pointId},
                        {"transform", {{"localPosition", Vec3(p.x, p.y)}}},
                        {"components",
                         Json::array({{{"type", "BezierPoint"},
                                       {"fields",
                                        {{"curve", Ref(curveId)},
                                         {"handleStyle", "Broken"},
                                         {"handle1", Vec3(a.inX * kUnit, a.inY * kUnit)},
                                         {"handle2", Vec3(a.outX * kUnit, a.outY * kUnit)}}}}})}};
            Json markers = Json::array();
            // Start marker first: the task takes the curve's first two renderers as
            // marker 0 (start) and 1 (end).
            if (i == 0)
                markers.push_back(
                    {{"name", "Start" + number},
                     {"components", Json::array({Renderer(
                                        {{"asset", "Letters/Markers"}, {"name", "Start" + number}},
                                        4, Json::array({1, 1, 1, 0}))})}});
            if (i + 1 == stroke.anchors.size())
                markers.push_back(
                    {{"name", "End" + number},
                     {"components", Json::array({Renderer(
                                        {{"asset", "Letters/Markers"}, {"name", "End" + number}}, 4,
                                        Json::array({1, 1, 1, 0}))})}});
            if (!markers.empty()) anchor["children"] = markers;
            anchors.push_back(anchor);
            pointRefs.push_back(Ref(pointId));
        }
        letterChildren.push_back(
            {{"name", "Stroke " + number},
             {"id", strokeId},
             {"components", Json::array({{{"id", curveId},
                                          {"type", "BezierCurve"},
                                          {"fields", {{"points", pointRefs}}}}})},
             {"children", anchors}});
        curveRefs.push_back(Ref(curveId));

        // The stroke's pattern: pieces of the theme in turn, then the cursor.
        const GameCurve curve(stroke);
        const std::vector<Piece> pieces = LayPieces(curve);
        const int patternObjectId = id(), patternId = id();
        Json parts = Json::array(), partRefs = Json::array();
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int partObjectId = id(), partId = id();
            const std::string skeleton =
                "Patterns/Figures/" + std::string(figure) + std::to_string(i % 3 + 1);
            parts.push_back(
                {{"name", "Piece " + std::to_string(i + 1)},
                 {"id", partObjectId},
                 {"transform",
                  {{"localPosition", Vec3(pieces[i].at.x, pieces[i].at.y)},
                   {"localScale", Vec3(kPieceScale, kPieceScale, 1)}}},
                 {"components",
                  Json::array({{{"type", "SkeletonAnimation"},
                                {"fields",
                                 {{"skeletonData", skeleton},
                                  {"startingLoop", false},
                                  {"sortingOrder", 2}}}},
                               {{"id", partId},
                                {"type", "PatternPart"},
                                {"fields", {{"Progress", Round(pieces[i].progress)}}}}})}});
            partRefs.push_back(Ref(partId));
        }
        const int cursorParentId = id(), cursorId = id(), cursorSkeletonId = id();
        parts.push_back(
            {{"name", "Cursor Parent"},
             {"id", cursorParentId},
             {"children",
              Json::array(
                  {{{"name", "Cursor"},
                    {"id", cursorId},
                    {"transform", {{"localScale", Vec3(0.8, 0.8, 1)}}},
                    {"components", Json::array({{{"id", cursorSkeletonId},
                                                 {"type", "SkeletonAnimation"},
                                                 {"fields",
                                                  {{"skeletonData", "Patterns/Figures/Cursor"},
                                                   {"startingAnimation", "animation"},
                                                   {"startingLoop", true},
                                                   {"color", Json::array({1, 1, 1, 0})},
                                                   {"sortingOrder", 5}}}}})}}})}});
        patterns.push_back(
            {{"name", "Pattern " + number},
             {"id", patternObjectId},
             {"components", Json::array({{{"id", patternId},
                                          {"type", "WritingPattern"},
                                          {"fields",
                                           {{"PatternParts", partRefs},
                                            {"CursorAnimation", Ref(cursorSkeletonId)},
                                            {"CursorAnimationParent", Ref(cursorParentId)}}}}})},
             {"children", parts}});
        patternRefs.push_back(Ref(patternId));
    }
    for (Json& p : patterns)
        letterChildren.push_back(std::move(p));

    // The word, as WordBuilder lays it out: the first letter on the word's origin, the
    // rest under Moving Part; a space is a renderer without a sprite, the last one muted.
    const int wordId = id(), controllerId = id(), movingId = id();
    Json moving = Json::array(), letterRefs = Json::array();
    Json first;
    Json muted = nullptr;
    for (size_t i = 0; i < spelled.size(); ++i) {
        const char c = spelled[i];
        const int objectId = id(), rendererId = id();
        Json fields{{"sortingOrder", 20}};
        if (c != ' ') fields["sprite"] = {{"asset", wordSheet}, {"name", std::string(1, c)}};
        Json object{
            {"name", c == ' ' ? std::string("Space") : std::string(1, c)},
            {"id", objectId},
            {"components",
             Json::array({{{"id", rendererId}, {"type", "SpriteRenderer"}, {"fields", fields}}})}};
        if (c == ' ') muted = Ref(rendererId);
        letterRefs.push_back(Ref(rendererId));
        if (i == 0)
            first = object;
        else
            moving.push_back(object);
    }
    Json word{
        {"name", "Word " + spelled},
        {"id", wordId},
        {"transform", {{"localScale", Vec3(kWordScale, kWordScale, 1)}}},
        {"components", Json::array({{{"id", controllerId},
                                     {"type", "WordController"},
                                     {"fields",
                                      {{"MutedSprite", muted},
                                       {"LetterSprites", letterRefs},
                                       {"MovingPart", Ref(movingId)}}}}})},
        {"children",
         Json::array({first, {{"name", "Moving Part"}, {"id", movingId}, {"children", moving}}})}};

    Json preview{{"name", "Animal Preview"},
                 {"id", previewId},
                 {"components",
                  Json::array({Renderer(still.empty() ? Json() : Json("Animals/Stills/" + still),
                                        -1, Json::array({1, 1, 1, 0}))})}};
    preview["components"][0]["id"] = previewRendererId;

    Json root{{"name", name},
              {"id", rootId},
              {"components", Json::array({{{"id", taskId},
                                           {"type", "LetterTask"},
                                           {"fields",
                                            {{"LetterSprite", Ref(pictureRendererId)},
                                             {"BackgroundSprite", "Backgrounds/" + theme},
                                             {"NextAnimalPreview", Ref(previewRendererId)},
                                             {"Curves", curveRefs},
                                             {"WritingPatterns", patternRefs},
                                             {"WordController", Ref(controllerId)},
                                             {"SFXSoundsCount", letter.variants}}}}})},
              {"children",
               Json::array({preview,
                            {{"name", "Letter"},
                             {"transform", {{"localScale", Vec3(kLetterScale, kLetterScale, 1)}}},
                             {"children", letterChildren}},
                            word})}};
    return Json{{"format", "tracewild-template"}, {"version", 1}, {"objects", Json::array({root})}};
}

}  // namespace

void GeneratePatterns(const Paths& paths) {
    size_t count = 0;
    for (const CharacterSet& set : kSets) {
        for (const Letter& l : ReadLetters(paths.sources / set.source, set.characters)) {
            std::string word, still;
            if (l.letter >= '0' && l.letter <= '9') {
                word = kNumberNames[static_cast<size_t>(l.letter - '0')];
                still = kNumberAnimals[static_cast<size_t>(l.letter - '0')];
            } else {
                const bool small = l.letter >= 'a';
                still = kAnimals[static_cast<size_t>(l.letter - (small ? 'a' : 'A'))];
                word = still;
                if (small)
                    for (char& c : word)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            WriteFile(paths.resources / ("Prefabs/Patterns/" + std::string(set.folder) +
                                         std::string(1, l.letter) + ".template.json"),
                      LetterTemplate(l, set, word, still).dump(1) + "\n");
            ++count;
        }
    }
    Info("patterns: " + std::to_string(count) + " letter templates");
}

}  // namespace content
