#include "program/platform/surfaces/surface_disposal.h"

#include <utility>
#include <vector>

#include "program/platform/surfaces/surface.h"

namespace velquin {
namespace {

int holds = 0;
// At namespace scope, so that it outlives the program-wide managers made on
// first use, whose destructors at exit may still dispose of pictures.
std::vector<Surface*> waiting;

}  // namespace

void HoldSurfaceDeletions() {
    ++holds;
}

void ReleaseSurfaceDeletions() {
    if (holds == 0 || --holds > 0) {
        return;
    }
    std::vector<Surface*> doomed = std::move(waiting);
    waiting.clear();
    for (Surface* image : doomed) {
        delete image;
    }
}

void DisposeSurface(Surface* image) {
    if (holds > 0 && image != nullptr) {
        waiting.push_back(image);
    } else {
        delete image;
    }
}

}  // namespace velquin
