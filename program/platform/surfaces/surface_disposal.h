// Deleting pictures that a queued draw may still show. The draw layers keep
// plain references to the pictures of their commands until they are cleared,
// and the owners of those pictures (the sprite cache above all) may let go of
// them sooner. Owners delete pictures through DisposeSurface: while anyone
// holds deletions back, the pictures wait, and the last release deletes them.
#pragma once

namespace velquin {

class Surface;

void HoldSurfaceDeletions();
// Gives one hold back; the last one deletes every picture disposed of
// meanwhile. Without a hold it does nothing.
void ReleaseSurfaceDeletions();
// Deletes the picture now, or at the last release while deletions are held.
void DisposeSurface(Surface* image);

// For owners that keep their pictures in smart pointers.
struct SurfaceDisposer {
    void operator()(Surface* image) const { DisposeSurface(image); }
};

}  // namespace velquin
