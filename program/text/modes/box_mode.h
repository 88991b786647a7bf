// What the notice, the text input and the choice box share: a mode showing
// one framed text box over whatever lies beneath, holding the mode manager
// and the sprite cache while it exists, with a face picture that the text
// input and the choice box may show at the box's lower left corner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "program/platform/modes/game_mode.h"
#include "program/text/conversations/tag_substitution.h"

namespace velquin {

class ModeManager;
class SpriteCache;
class Surface;
class TextBox;

// Copies at most 254 characters, always terminated, and replaces the
// substitution tags when there are any. The speaker is an object of the play
// mode's world, whose names are not a mode's own: the tags are read with the
// world's tables current.
void CopyTaggedText(char (&buffer)[kTaggedTextSize], std::string_view text);

class BoxMode : public GameMode {
  public:
    // The text box at its default size, in that placement.
    BoxMode(Display* display, int32_t placement);
    ~BoxMode() override;

    void Exit() override { SetClosed(); }

    // Gives back the face shown so far and loads the new one through the
    // sprite cache ("art\faces" is searched); an empty name shows none.
    void SetFace(std::string_view name);
    Surface* Face() const { return face_; }
    TextBox& Box() const { return *textBox_; }

  protected:
    // Draws the face, when there is one, at the box's lower left corner and
    // answers its width (0 without a face).
    int32_t DrawFace() const;
    // Loads a picture through the cache; null, holding nothing, when no
    // picture of that name is found.
    Surface* LoadPicture(std::string_view name) const;
    void ReleasePicture(Surface*& picture) const;
    // The back buffer, null without a display or one.
    Surface* BackBuffer() const;

    ModeManager* manager_;
    SpriteCache* cache_;

  private:
    std::unique_ptr<TextBox> textBox_;
    Surface* face_ = nullptr;
};

}  // namespace velquin
