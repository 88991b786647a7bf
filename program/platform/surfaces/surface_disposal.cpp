#include "program/platform/surfaces/surface_disposal.h"

#include <utility>
#include <vector>

#include "program/platform/surfaces/surface.h"

namespace velquin {
namespace {

int holds = 0;

// Never destroyed: the program-wide managers may still dispose of pictures
// during the exit, and while a hold lasts past main they stay reachable here.
std::vector<Surface*>& Waiting() {
    static auto* waiting = new std::vector<Surface*>();
    return *waiting;
}

}  // namespace

void HoldSurfaceDeletions() {
    ++holds;
}

void ReleaseSurfaceDeletions() {
    if (holds == 0 || --holds > 0) {
        return;
    }
    std::vector<Surface*> doomed = std::move(Waiting());
    Waiting().clear();
    for (Surface* image : doomed) {
        delete image;
    }
}

void DisposeSurface(Surface* image) {
    if (holds > 0 && image != nullptr) {
        Waiting().push_back(image);
    } else {
        delete image;
    }
}

}  // namespace velquin
