/*
 * Holds the resources and drawing steps that the text box modes build on. The constructor takes
 * the mode manager and the sprite cache, and the destructor gives both back, so pictures a derived
 * mode loads must be released in its own destructor, which runs earlier. A picture that cannot be
 * found stays null and is simply not drawn.
 */
#include "program/text/modes/box_mode.h"

#include <algorithm>
#include <cstring>

#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/text/writer/text_box.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

constexpr const char* kFacesFolder = "art\\faces";
// The choice box's pointer lies among the menu pictures.
constexpr const char* kMenuFolder = "art\\menu";

}  // namespace

void CopyTaggedText(char (&buffer)[kTaggedTextSize], std::string_view text) {
    const size_t length = std::min(text.size(), kTaggedTextSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    if (std::strchr(buffer, '%') != nullptr) {
        // The world's tables are made current only for a text holding a '%', and only until this
        // block ends.
        const PlayModeTablesScope world;
        SubstituteTextTags(buffer);
    }
}

BoxMode::BoxMode(Display* modeDisplay, int32_t placement)
    : GameMode(modeDisplay),
      manager_(AcquireModeManager(modeDisplay, nullptr)),
      cache_(AcquireSpriteCache(modeDisplay)),
      textBox_(std::make_unique<TextBox>(modeDisplay)) {
    cache_->AddSearchDirectory(kFacesFolder);
    cache_->AddSearchDirectory(kMenuFolder);
    textBox_->placement = placement;
}

BoxMode::~BoxMode() {
    // Reset by hand because a member is otherwise destroyed after this body, when the cache and
    // the manager have already been given back.
    textBox_.reset();
    ReleasePicture(face_);
    ReleaseSpriteCache();
    ReleaseModeManager();
}

// A name the cache finds nowhere is remembered with a use of its own, given
// back at once so that a miss holds nothing.
Surface* BoxMode::LoadPicture(std::string_view name) const {
    Surface* picture = cache_->LoadImage(name, false);
    if (picture == nullptr) {
        cache_->ReleaseImageByName(name);
    }
    return picture;
}

void BoxMode::ReleasePicture(Surface*& picture) const {
    if (picture != nullptr) {
        cache_->ReleaseImage(picture);
        picture = nullptr;
    }
}

void BoxMode::SetFace(std::string_view name) {
    // The old face goes even when the new name is empty or not found, so a failed load leaves no
    // face rather than the previous one.
    ReleasePicture(face_);
    if (!name.empty()) {
        face_ = LoadPicture(name);
    }
}

Surface* BoxMode::BackBuffer() const {
    return display != nullptr ? display->GetBackBuffer() : nullptr;
}

int32_t BoxMode::DrawFace() const {
    Surface* back = BackBuffer();
    if (face_ == nullptr || back == nullptr) {
        return 0;
    }
    // The picture is placed by its top edge: with the box's bottom at 300 and a face 80 high, it
    // starts at 220.
    face_->DrawTransparent(back, textBox_->left, textBox_->bottom - face_->height, false, 0);
    return face_->width;
}

}  // namespace velquin
