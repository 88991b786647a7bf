// The status bars of the play mode: one panel per party slot along the bottom
// of the screen, showing a player's HP, MP, level, power gauge and the icon
// of its second-button item.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace velquin {

class AnimationPlayer;
class SpriteCache;
class SpriteSet;
class Surface;
struct PlayerData;

// Frame n of a digit set shows the digit n; frame 10, when there is one, a
// separator sign.
using DigitFrames = std::vector<Surface*>;

// What one panel's contents are drawn with; any part may be missing, which
// skips what needs it.
struct StatusBarArt {
    DigitFrames whiteDigits;
    DigitFrames smallDigits;
    Surface* statLine = nullptr;
    Surface* statLineWork = nullptr;
    Surface* power = nullptr;
    Surface* powerWork = nullptr;
    AnimationPlayer* powerFlash = nullptr;
};

// The member's block, or null unless the object is of the player class and
// its block is a whole PlayerData.
const PlayerData* PlayerDataOf(uint32_t object);

// One party member's panel contents with its top left corner at (left, top);
// nothing for an object that is no player.
void DrawStatusBar(Surface* destination, const StatusBarArt& art, uint32_t member, int left,
                   int top);

// The panel pictures and the art of their contents, loaded through the
// sprite cache for the life of the play mode.
class StatusBar {
  public:
    static constexpr int kPanelSlots = 4;
    // The game variables holding each slot's party member.
    static constexpr const char* kSlotVariables[kPanelSlots] = {"QuessaHandle", "KoplioHandle",
                                                                "ThaelHandle", "CassiaHandle"};

    // The cache must outlive the status bar; its display makes the work
    // surfaces of the gauges.
    explicit StatusBar(SpriteCache* cache);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // The panels of the loaded slots, spread over the width for that many
    // players.
    void Draw(Surface* backBuffer, int players);

  private:
    SpriteCache* cache_;
    Surface* panels_[kPanelSlots] = {};
    SpriteSet* whiteDigits_ = nullptr;
    SpriteSet* smallDigits_ = nullptr;
    std::unique_ptr<Surface> statLineWork_;
    std::unique_ptr<Surface> powerWork_;
    std::unique_ptr<AnimationPlayer> powerFlash_;
    StatusBarArt art_;
};

}  // namespace velquin
