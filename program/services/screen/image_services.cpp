// The image and screen drawing services: images of the current image table,
// drawn onto each other or onto the back buffer of the display every mode
// draws into. A handle without a record or surface does nothing and answers 0.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

// Byte arguments arrive as 32-bit values whose low byte counts.
bool ByteFlag(int32_t value) {
    // Bits above the low byte are dropped before the test, so 0x100 reads as false although it is
    // not zero, while 0x101 reads as true.
    return (value & 0xFF) != 0;
}

// Wraps instead of clamping: 300 becomes 44 and -1 becomes 255. LoadImageFile also uses it to cut
// its notSaved argument to the byte the record keeps.
uint8_t ColourByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// Only the type changes, not the bits, so the fill, line and clear services expect a colour
// already in pixel form, such as MakeColor returns, and not separate red, green and blue parts.
uint32_t PixelValue(int32_t colour) {
    return static_cast<uint32_t>(colour);
}

// Asked of the display anew on each call and not kept, so a caller gets the back buffer of the
// moment, or null while there is no display.
Surface* BackBuffer() {
    Display* display = ProgramModeDisplay();
    return display != nullptr ? display->GetBackBuffer() : nullptr;
}

// Turns a handle into its surface through the tables current at the time of the call. A missing
// table, an unknown handle and a record without a surface all end in the same null, so callers
// need a single test.
Surface* ImageSurface(uint32_t image) {
    ImageTable* images = CurrentWorldTables().images;
    const ImageRecord* record = images != nullptr ? images->Get(image) : nullptr;
    return record != nullptr ? record->image : nullptr;
}

// The sprite cache for one call. A picture is only handed out while the cache
// has another holder (the owner of the current tables): at the call's release
// the cache would otherwise delete it at once.
class CallSpriteCache {
  public:
    // The use taken here is given back by the destructor, on early returns too. Copying is ruled
    // out because a second destructor would give back a use that was never taken.
    CallSpriteCache() : cache_(AcquireSpriteCache(ProgramModeDisplay())) {}
    ~CallSpriteCache() { ReleaseSpriteCache(); }
    CallSpriteCache(const CallSpriteCache&) = delete;
    CallSpriteCache& operator=(const CallSpriteCache&) = delete;

    // The count includes this object's own use: 1 means nobody else holds the cache and gives
    // null, 2 or more gives the cache. Callers must test the result before using it.
    SpriteCache* Get() const { return SpriteCacheUseCount() > 1 ? cache_ : nullptr; }

  private:
    SpriteCache* cache_;
};

// Builds the record for a surface that is already in the sprite cache and returns the handle the
// table gives it. The record stores the bare surface pointer, so the sprite cache has to outlive
// the calling service's own use of it.
uint32_t AddRecord(ImageTable& images, Surface* image, std::optional<std::string> name,
                   uint8_t notSaved) {
    auto record = std::make_unique<ImageRecord>();
    record->image = image;
    record->name = std::move(name);
    record->notSaved = notSaved;
    return images.Add(std::move(record));
}

Surface* CreateRegisteredSurface(SpriteCache& cache, Display& display, int32_t width,
                                 int32_t height, int32_t depth, int32_t flags) {
    Surface* image = display.CreateSurface(width, height, depth, flags);
    // The order matters: the null test guards the read of valid, and only a valid surface is
    // offered to the cache. When any of the three fails, the surface has no handle yet and is
    // deleted here; deleting null does nothing.
    if (image == nullptr || !image->valid || !cache.AddSprite(image)) {
        delete image;
        return nullptr;
    }
    return image;
}

// Runs the draw when both handles hold a surface.
template <typename Draw>
void DrawOnto(uint32_t source, uint32_t destination, Draw&& draw) {
    // Both handles are looked up in the same current tables before anything is drawn. The draw
    // runs before this function returns, which is why the callers' lambdas may capture their
    // arguments by reference.
    Surface* from = ImageSurface(source);
    Surface* onto = ImageSurface(destination);
    if (from != nullptr && onto != nullptr) {
        draw(*from, onto);
    }
}

// The counterpart of DrawOnto for work on a single image: the draw runs at once on the handle's
// surface, or is skipped when there is none.
template <typename Draw>
void DrawInto(uint32_t image, Draw&& draw) {
    if (Surface* surface = ImageSurface(image)) {
        draw(*surface);
    }
}

// The kinds of DrawImage; unknown kinds draw opaquely.
void DrawByKind(Surface& image, Surface* screen, int x, int y, int32_t kind, bool centred) {
    // The pixel value of magenta depends on the target surface, so it is asked of the screen, and
    // only by kinds 7 and 8, which pass it on as their colour. The screen must not be null.
    const auto magenta = [screen] { return screen->RgbToPixel(255, 0, 255); };
    switch (kind) {
        case 1:
            image.DrawTransparent(screen, x, y, centred, 0);
            break;
        case 2:
            image.DrawHalf(screen, x, y, centred);
            break;
        case 3:
            image.DrawShadow(screen, x, y, centred);
            break;
        case 5:
            image.DrawAdditive(screen, x, y, centred);
            break;
        case 6:
            image.DrawSubtractive(screen, x, y, centred);
            break;
        case 7:
            image.DrawSilhouette(screen, x, y, centred, magenta());
            break;
        case 8:
            image.DrawTinted(screen, x, y, centred, magenta());
            break;
        case 9:
            image.DrawReflected(screen, x, y, centred);
            break;
        case 10:
            image.DrawTransparentReflected(screen, x, y, centred);
            break;
        case 11:
            image.DrawHalfReflected(screen, x, y, centred);
            break;
        // Kinds 0 and 4 have no case of their own and land here too, as would 12 or a negative
        // kind.
        default:
            image.Draw(screen, x, y, centred, 0);
            break;
    }
}

}  // namespace

uint32_t services::CreateBlankImage(int32_t width, int32_t height, int32_t depth, int32_t flags) {
    ImageTable* images = CurrentWorldTables().images;
    Display* display = ProgramModeDisplay();
    if (images == nullptr || display == nullptr) {
        return 0;
    }
    // Declared before the surface is made, so the cache is still held while the picture is
    // registered and its record added; the use is given back only on return.
    CallSpriteCache cache;
    if (cache.Get() == nullptr) {
        return 0;
    }
    Surface* image = CreateRegisteredSurface(*cache.Get(), *display, width, height, depth, flags);
    // A blank image has no file behind it, so its record carries no name and a notSaved of 0.
    return image != nullptr ? AddRecord(*images, image, std::nullopt, 0) : 0;
}

uint32_t services::LoadImageFile(const char* file, int32_t notSaved) {
    ImageTable* images = CurrentWorldTables().images;
    if (images == nullptr || file == nullptr) {
        return 0;
    }
    CallSpriteCache cache;
    if (cache.Get() == nullptr) {
        return 0;
    }
    Surface* image = cache.Get()->LoadImage(file, false);
    // The record keeps the file name exactly as passed in. Only the low byte of notSaved is
    // stored, so 256 is kept as 0.
    return image != nullptr ? AddRecord(*images, image, std::string(file), ColourByte(notSaved))
                            : 0;
}

void services::DeleteImage(uint32_t image) {
    if (ImageTable* images = CurrentWorldTables().images) {
        // Only the record's removal is requested here; the surface is neither deleted directly nor
        // taken out of the sprite cache by this service.
        images->Remove(image);
    }
}

void services::DrawImage(uint32_t image, int32_t x, int32_t y, int32_t kind, int32_t /*unused*/,
                         int32_t centred) {
    // Unlike the Blit services, the target is always the back buffer and the kind selects the way
    // of drawing. Both pointers are tested first because DrawByKind uses them unchecked.
    Surface* surface = ImageSurface(image);
    Surface* screen = BackBuffer();
    if (surface != nullptr && screen != nullptr) {
        DrawByKind(*surface, screen, x, y, kind, ByteFlag(centred));
    }
}

void services::FillScreenRectHalf(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  int32_t colour) {
    if (Surface* screen = BackBuffer()) {
        screen->FillRectHalf(left, top, right, bottom, PixelValue(colour));
    }
}

void services::FillImageRectHalf(uint32_t image, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t colour) {
    DrawInto(image, [&](Surface& surface) {
        surface.FillRectHalf(left, top, right, bottom, PixelValue(colour));
    });
}

void services::BlitImageShadow(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                               int32_t centred) {
    DrawOnto(source, destination,
             [&](Surface& from, Surface* onto) { from.DrawShadow(onto, x, y, ByteFlag(centred)); });
}

void services::BlitImageAdditive(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                                 int32_t centred) {
    DrawOnto(source, destination, [&](Surface& from, Surface* onto) {
        from.DrawAdditive(onto, x, y, ByteFlag(centred));
    });
}

void services::BlitImageSubtractive(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                                    int32_t centred) {
    DrawOnto(source, destination, [&](Surface& from, Surface* onto) {
        from.DrawSubtractive(onto, x, y, ByteFlag(centred));
    });
}

void services::BlitImage(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                         int32_t centred, int32_t flags) {
    // The caller's flags reach the surface unchanged, whereas DrawImage passes 0 for its opaque
    // and transparent kinds.
    DrawOnto(source, destination, [&](Surface& from, Surface* onto) {
        from.Draw(onto, x, y, ByteFlag(centred), flags);
    });
}

void services::BlitImageTransparent(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                                    int32_t centred, int32_t flags) {
    DrawOnto(source, destination, [&](Surface& from, Surface* onto) {
        from.DrawTransparent(onto, x, y, ByteFlag(centred), flags);
    });
}

void services::BlitImageAlpha(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                              int32_t centred, int32_t level) {
    // The level is handed on as a full 32-bit value, not cut to its low byte as the centred flag
    // is.
    DrawOnto(source, destination, [&](Surface& from, Surface* onto) {
        from.DrawAlpha(onto, x, y, ByteFlag(centred), level);
    });
}

void services::BlitImageHalf(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                             int32_t centred) {
    DrawOnto(source, destination,
             [&](Surface& from, Surface* onto) { from.DrawHalf(onto, x, y, ByteFlag(centred)); });
}

void services::BlitImageStretched(uint32_t source, uint32_t destination, int32_t x, int32_t y,
                                  int32_t width, int32_t height) {
    // The one blit without a centred flag: position and size go to the surface as given.
    DrawOnto(source, destination,
             [&](Surface& from, Surface* onto) { from.DrawStretched(onto, x, y, width, height); });
}

void services::ClearImage(uint32_t image, int32_t colour) {
    DrawInto(image, [&](Surface& surface) { surface.Clear(PixelValue(colour)); });
}

void services::DrawImageRect(uint32_t image, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int32_t colour) {
    DrawInto(image, [&](Surface& surface) {
        surface.DrawRectOutline(left, top, right, bottom, PixelValue(colour));
    });
}

void services::FillImageRect(uint32_t image, int32_t left, int32_t top, int32_t right,
                             int32_t bottom, int32_t colour) {
    DrawInto(image, [&](Surface& surface) {
        surface.FillRect(left, top, right, bottom, PixelValue(colour));
    });
}

void services::DrawImageLine(uint32_t image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t colour) {
    DrawInto(image,
             [&](Surface& surface) { surface.DrawLine(x1, y1, x2, y2, PixelValue(colour)); });
}

void services::DrawImageHorizontalLine(uint32_t image, int32_t x1, int32_t x2, int32_t y,
                                       int32_t colour) {
    DrawInto(image,
             [&](Surface& surface) { surface.DrawHorizontalLine(x1, x2, y, PixelValue(colour)); });
}

void services::DrawImageVerticalLine(uint32_t image, int32_t x, int32_t y1, int32_t y2,
                                     int32_t colour) {
    DrawInto(image,
             [&](Surface& surface) { surface.DrawVerticalLine(x, y1, y2, PixelValue(colour)); });
}

int32_t services::GetImageWidth(uint32_t image) {
    const Surface* surface = ImageSurface(image);
    return surface != nullptr ? surface->width : 0;
}

int32_t services::GetImageHeight(uint32_t image) {
    const Surface* surface = ImageSurface(image);
    return surface != nullptr ? surface->height : 0;
}

void* services::LockImage(uint32_t image) {
    Surface* surface = ImageSurface(image);
    // The caller gets the pointer from the surface's lock, or null when the handle has no surface.
    // UnlockImage looks the handle up again, so it must be called while the same tables are
    // current and before the image is deleted.
    return surface != nullptr ? surface->Lock(kLockReadWrite) : nullptr;
}

void services::UnlockImage(uint32_t image) {
    DrawInto(image, [](Surface& surface) { surface.Unlock(); });
}

// Blocks of two by two pixels at random places, each wholly inside.
void services::SpeckleImage(uint32_t image, int32_t count, int32_t colour) {
    DrawInto(image, [&](Surface& surface) {
        // Below a size of 2 no block fits, and a width or height of 1 would make the remainder
        // below a division by zero.
        if (surface.width < 2 || surface.height < 2) {
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            // Taking the remainder by one less than the size leaves room for the block's second
            // pixel: with a width of 10, x runs from 0 to 8 and x + 1 reaches 9 at most. Blocks
            // may overlap, so count is not the number of separate specks, and a count of 0 or less
            // draws nothing.
            const int x = std::rand() % (surface.width - 1);
            const int y = std::rand() % (surface.height - 1);
            for (int row = y; row <= y + 1; ++row) {
                surface.SetPixelChecked(x, row, PixelValue(colour));
                surface.SetPixelChecked(x + 1, row, PixelValue(colour));
            }
        }
    });
}

int32_t services::GetScreenWidth() {
    const Surface* screen = BackBuffer();
    // The size reported is that of the back buffer, the surface DrawImage draws into, and 0 stands
    // for having none.
    return screen != nullptr ? screen->width : 0;
}

int32_t services::GetScreenHeight() {
    const Surface* screen = BackBuffer();
    return screen != nullptr ? screen->height : 0;
}

int32_t services::MakeColor(int32_t red, int32_t green, int32_t blue) {
    const Surface* screen = BackBuffer();
    // The result is in the back buffer's pixel form, so it depends on the current display. The
    // cast to a signed value keeps the bits, and PixelValue turns them back unchanged when the
    // colour is passed to a drawing service.
    return screen != nullptr ? static_cast<int32_t>(screen->RgbToPixel(
                                   ColourByte(red), ColourByte(green), ColourByte(blue)))
                             : 0;
}

}  // namespace velquin
