/*
 * Checks that disposed surfaces are deleted at once unless a hold is active, and that holds nest:
 * pictures wait for the last release, then go together.
 */
#include "program/platform/surfaces/surface_disposal.h"

#include <gtest/gtest.h>

#include "tests/program/platform/surface_fixture.h"

namespace velquin {
namespace {

using testing::CountedPicture;

TEST(SurfaceDisposal, PicturesWaitUntilTheLastHoldIsGivenBack) {
    int deletions = 0;
    DisposeSurface(new CountedPicture(&deletions));
    EXPECT_EQ(deletions, 1) << "without a hold: at once";
    HoldSurfaceDeletions();
    HoldSurfaceDeletions();
    DisposeSurface(new CountedPicture(&deletions));
    DisposeSurface(new CountedPicture(&deletions));
    // Null is accepted and adds nothing to the waiting pictures.
    DisposeSurface(nullptr);
    ReleaseSurfaceDeletions();
    EXPECT_EQ(deletions, 1);
    ReleaseSurfaceDeletions();
    EXPECT_EQ(deletions, 3);
    // A release without a hold holds nothing back afterwards.
    ReleaseSurfaceDeletions();
    DisposeSurface(new CountedPicture(&deletions));
    EXPECT_EQ(deletions, 4);
}

}  // namespace
}  // namespace velquin
