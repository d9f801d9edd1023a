#pragma once
// The engine's figure files made from the rig sketches (docs/figures.md has the formats):
// a `figure` sketch becomes "<path>.skeleton.json"; an `animator` sketch becomes one clip
// per animation ("<path>/<animation>.clip.json"), the state machine that plays them
// ("<path>.animator.json") and the layout of the objects the clips animate
// ("<path>Parts.json").
//
// Conversion: the sketch is in the drawing's units with y down; figures are in sheet
// pixels with y up. The figure's origin is the sketch's `origin`, or else its first bone's
// joint. Turns are clockwise on the drawing in the sketch, counter-clockwise in the figure,
// so angles change sign.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Common.h"
#include "Rigs.h"

namespace content {

// Where a sprite of a sheet was cut from its drawing: the crop's top-left corner and
// size in drawing units (SVG, y down).
struct SheetPart {
    std::string name;
    double left = 0, top = 0, width = 0, height = 0;
};

struct SheetLayout {
    double scale = 1;              // sheet pixels per drawing unit
    std::vector<SheetPart> parts;  // in the drawing's order, which is the draw order
};

// The resource path a sketch is written to: animals go to "Animals/Figures/NAME", every
// other sketch names its path itself.
std::string FigureResource(const Rig& rig);

// Writes every sketch's files. `made` holds every picture and sheet path made, which a
// figure's path may not repeat (a sheet and a figure of one path could not be told
// apart when loaded by path alone).
void WriteFigures(const Paths& paths, const std::vector<Rig>& rigs,
                  const std::map<std::string, SheetLayout>& sheets,
                  const std::set<std::string>& made);

}  // namespace content
