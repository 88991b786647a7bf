// Loot on the ground, where a monster died or where a map placed it: gold or
// an item, picked up by the first player who walks over it.
#include <cstring>
#include <string>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"
#include "plugins/standard/loot/loot_blocks.h"

using velquin::CreateParam;
using velquin::GameObject;
using velquin::MessageValue;
using velquin::PlayerData;
using velquin::Rect;
using velquin::standard::CoinData;
using velquin::standard::Services;

namespace msg = velquin::msg;
namespace standard = velquin::standard;

namespace {

constexpr int32_t kSize = 32;
// Compared with the contents name letter for letter, so this spelling decides between gold and an
// item, the picture, and the wording of the notice.
const char* const kGoldPiece = "Gold Piece";

// Turns the stored name handle into text. A null answer becomes an empty string, since building a
// std::string from null is undefined; an empty name matches no picture and shows as sequence 0.
std::string Contents(const GameObject* object, const CoinData& coin) {
    const char* text = Services(object).GetName(coin.contents);
    return text != nullptr ? text : "";
}

// Gold by its amount: a few coins, a small pile, a pile, a heap.
int32_t GoldSequence(int32_t count) {
    // The steps meet without gaps: 5 gives 0, 6 and 12 give 1, 13 and 20 give 2, 21 gives 3. Zero
    // and negative counts also land on 0.
    if (count < 6) {
        return 0;
    }
    if (count < 13) {
        return 1;
    }
    return count <= 20 ? 2 : 3;
}

// Contents without a picture of their own show as a few coins.
int32_t SequenceOf(const std::string& contents, int32_t count) {
    if (contents == kGoldPiece) {
        return GoldSequence(count);
    }
    struct Picture {
        const char* contents;
        int32_t sequence;
    };
    static const Picture kPictures[] = {{"Herb", 4}, {"Fig Seed", 5}, {"Peach", 6}};
    for (const Picture& picture : kPictures) {
        // Compares the characters, not the pointers, because one side is a std::string. The count
        // plays no part for items.
        if (contents == picture.contents) {
            return picture.sequence;
        }
    }
    return 0;
}

// A null player means nobody is there. Gold needs the handle, to address a message; items need the
// player block.
struct Taker {
    uint32_t handle = 0;
    PlayerData* player = nullptr;
};

// The first player standing on the loot. A follower shares the player class
// but has no inventory or gold: the loot stays lying for a player.
Taker FindTaker(const GameObject* object, const CoinData& coin) {
    // Reaches one unit past the loot's square on each side: with x at 100 it spans 99 to 133,
    // while the square ends at 132.
    const Rect around{coin.x - 1, coin.y - 1, coin.x + kSize + 1, coin.y + kSize + 1};
    for (const uint32_t hit : standard::ObjectsIn(object, around, coin.layer)) {
        if (PlayerData* player = standard::PlayerBlockOf(object, hit)) {
            return {hit, player};
        }
    }
    return {};
}

std::string Plural(int32_t count) {
    return count == 1 ? "" : "s";
}

// Hands over the whole count at once and announces it, as in "You found 7 Gold Pieces." The loot
// object itself stays until CalcCoin destroys it.
void GiveLoot(const GameObject* object, const CoinData& coin, const Taker& taker) {
    const velquin::EngineServices& services = Services(object);
    const std::string contents = Contents(object, coin);
    std::string text = "You found " + std::to_string(coin.count) + " ";
    if (contents == kGoldPiece) {
        // Gold travels as a message to the taker, with the loot as sender and the amount as value;
        // items go in through the player block instead.
        services.SendObjectMessage(taker.handle, msg::kIncGold,
                                   static_cast<int32_t>(object->handle), coin.count);
        text += kGoldPiece;
    } else {
        standard::GiveItems(object, *taker.player, contents.c_str(), coin.count);
        text += contents;
    }
    text += Plural(coin.count) + ".";
    services.ShowNotice(text.c_str(), 1);
}

}  // namespace

VELQUIN_EXPORT void CreateCoin(GameObject* object, const CreateParam* params) {
    standard::SetUpRecord(object, "Coin", nullptr, nullptr);
    auto* coin = standard::AllocateBlock<CoinData>(object);
    // Without a block the object gets no animation, queue or collision square, so the other
    // exports test for a missing block before using it.
    if (coin == nullptr) {
        return;
    }
    const velquin::EngineServices& services = Services(object);
    coin->x = velquin::ParamInt(params, 0);
    coin->y = velquin::ParamInt(params, 1);
    coin->layer = velquin::ParamInt(params, 2);
    // This name and the animation below are held until DestroyCoin releases them.
    coin->contents = standard::NameParam(object, params, 3);
    coin->count = velquin::ParamInt(params, 4);
    coin->animation = services.CreateAnimation(velquin::ParamText(params, 5));
    coin->monsterSize = velquin::ParamInt(params, 6);
    object->messageQueue = services.CreateMessageQueue();
    const Rect rect{coin->x, coin->y, coin->x + kSize, coin->y + kSize};
    services.AddCollisionRect(object->handle, &rect, coin->layer, object->map);
}

// A call either gives the loot away or draws it. Off the shown map it does neither.
VELQUIN_EXPORT void CalcCoin(GameObject* object) {
    CoinData* coin = standard::BlockOf<CoinData>(object);
    if (coin == nullptr || !standard::IsOnShownMap(object)) {
        return;
    }
    if (const Taker taker = FindTaker(object, *coin); taker.player != nullptr) {
        GiveLoot(object, *coin, taker);
        // Must follow GiveLoot, which still reads the block. The return keeps the drawing code
        // from using loot whose destruction has been requested.
        Services(object).DestroyObject(object->handle);
        return;
    }
    const velquin::EngineServices& services = Services(object);
    // Chosen anew on each drawing call, and stored so that MessageCoin can report the image last
    // queued.
    coin->lastImage = services.GetAnimationImage(coin->animation,
                                                 SequenceOf(Contents(object, *coin), coin->count));
    standard::QueueAtFeet(object, coin->lastImage, coin->x, coin->y, coin->layer, 1);
}

VELQUIN_EXPORT void DestroyCoin(GameObject* object) {
    const velquin::EngineServices& services = Services(object);
    if (const CoinData* coin = standard::BlockOf<CoinData>(object)) {
        // Both handles are read from the block, so they are released before TearDownRecord.
        services.ReleaseAnimation(coin->animation);
        services.ReleaseName(coin->contents);
    }
    services.ReleaseMessageQueue(object->messageQueue);
    object->messageQueue = 0;
    standard::TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageCoin(GameObject* object, const char* message, int32_t /*sender*/,
                                   MessageValue /*value*/) {
    const CoinData* coin = standard::BlockOf<CoinData>(object);
    if (coin == nullptr || message == nullptr) {
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        // Registers a rectangle without width or height at the top left corner, unlike the full
        // square from CreateCoin. The answer stays kNotHandled even though the rectangle was
        // added.
        const Rect point{coin->x, coin->y, coin->x, coin->y};
        Services(object).AddCollisionRect(object->handle, &point, coin->layer, object->map);
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kGetFrame) == 0) {
        return static_cast<int32_t>(coin->lastImage);
    }
    return msg::kNotHandled;
}
