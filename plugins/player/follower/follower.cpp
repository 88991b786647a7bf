/*
 * Moves, draws and answers for a ball that accompanies its owner. In a step the behaviour (hover,
 * chase, retreat, return or shoot) picks a heading and a state, ApplyState turns the state into a
 * speed and an image, Move applies heading and speed, and Draw queues the result. The stages pass
 * their results through the fields of FollowerData, so their order in StepFollower matters.
 * Messages write the same fields: a talk puts the ball into the bursting state, which suspends the
 * behaviour until the burst animation is done.
 */
#include "plugins/player/follower/follower.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "os/system/random.h"
#include "plugins/include/messages.h"
#include "plugins/include/object_record.h"
#include "plugins/player/player_block.h"
#include "plugins/player/player_kind.h"

namespace velquin::player {
namespace {

namespace b = follower_behaviour;
namespace s = follower_state;

constexpr const char* kCalcFollower = "CalcFollower";
constexpr const char* kDestroyFollower = "DestroyFollower";
constexpr const char* kMessageFollower = "MessageFollower";
constexpr const char* kCreateFollower = "CreateFollower";
constexpr const char* kMagicPlugin = "magic.dll";
constexpr const char* kCreateFireball = "CreateFireball";
constexpr const char* kStandSprites = "lightball-stand.npx";
constexpr const char* kWalkSprites = "lightball-walk.npx";
constexpr const char* kFireballSprites = "Fireball.npx";
// The standing set holds a sequence per facing, then the burst, then the
// faint glow drawn under the ball.
constexpr int32_t kBurstSequence = 4;
constexpr int32_t kGlowSequence = 5;

// One value fills hp, mp and both maxima of a new follower.
constexpr int32_t kStartHealth = 666;
// Lasts until the first step, where ApplyState sets the speed from the state before Move reads it.
constexpr float kStartSpeed = 1.0f;
// Pixels per step along each axis, so a diagonal heading covers 3 on both, about 4.2 in all.
constexpr float kSlowSpeed = 3.0f;
constexpr float kFastSpeed = 6.0f;
constexpr int32_t kBoxSize = 32;
constexpr int32_t kAttackBoxSize = 25;
constexpr int32_t kStrikeDamage = 2;
constexpr int32_t kFireballCost = 3;
constexpr int32_t kFireballKind = 5;

// Hovering looks for a monster every few steps and picks a new heading now
// and then; distances are in pixels, compared squared.
constexpr uint32_t kSearchSteps = 5;
constexpr uint32_t kWanderSteps = 45;
constexpr int32_t kShootOdds = 40;  // it shoots in all but one case of these
constexpr int64_t kHuntRange = 256;
constexpr int64_t kLeash = 256;
// A hovering ball rests within 64 of its owner, drifts towards it beyond that, and past 128
// switches to returning, which ends at 32. Because returning ends well inside the distance that
// starts it, the ball does not flip between the two behaviours at one spot.
constexpr int64_t kStrayRange = 128;
constexpr int64_t kRestRange = 64;
constexpr int64_t kEscapeRange = 64;
constexpr int64_t kHomeRange = 32;
// Less than this apart along an axis counts as level with the point.
constexpr int32_t kDeadZone = 2;

// Where the layer above is probed, and how many rows stay below it.
constexpr int32_t kSplitProbeX = 16;
constexpr int32_t kSplitProbeY = 62;
constexpr int32_t kRowsBelow = 26;
constexpr int32_t kNoSplit = -1;
constexpr int32_t kDrawTransparent = 1;
constexpr int32_t kDrawHalf = 2;

// This is entry 2 of kHeadings, a step to the right, so a ball with this heading stays in place
// only while its speed is 0.
constexpr int32_t kNoMovement = 2;
struct Step {
    int32_t dx;
    int32_t dy;
    // Four facings serve eight headings: a diagonal borrows one of its two neighbours, as up-right
    // shows the right-hand facing and down-right the downward one.
    int32_t facing;
};
// By heading: up first, then clockwise.
constexpr std::array<Step, 8> kHeadings = {{{0, -1, msg::kDirUp},
                                            {1, -1, msg::kDirRight},
                                            {1, 0, msg::kDirRight},
                                            {1, 1, msg::kDirDown},
                                            {0, 1, msg::kDirDown},
                                            {-1, 1, msg::kDirLeft},
                                            {-1, 0, msg::kDirLeft},
                                            {-1, -1, msg::kDirUp}}};

struct Point {
    int32_t x;
    int32_t y;
};

// A heading loaded from a saved game may be anything.
const Step& StepOf(int32_t heading) {
    return kHeadings[heading >= 0 && heading < 8 ? heading : kNoMovement];
}

// With a dead zone of 2, a difference of 3 gives 1, while 2 and -2 give 0. The parameter is 64
// bits wide so that the difference of two 32-bit coordinates fits.
int32_t Sign(int64_t value) {
    return value > kDeadZone ? 1 : value < -kDeadZone ? -1 : 0;
}

// Reduces the difference to a sign per axis and looks that pair up in kHeadings. From (100, 100)
// to (150, 98) the signs are 1 and 0, which is heading 2. Points level on both axes match no entry
// and give the fallback.
int32_t HeadingTowards(Point from, Point to) {
    const int32_t dx = Sign(int64_t{to.x} - from.x);
    const int32_t dy = Sign(int64_t{to.y} - from.y);
    for (size_t i = 0; i < kHeadings.size(); ++i) {
        if (kHeadings[i].dx == dx && kHeadings[i].dy == dy) {
            return static_cast<int32_t>(i);
        }
    }
    return kNoMovement;
}

int64_t SquaredDistance(Point a, Point b) {
    const int64_t dx = int64_t{a.x} - b.x;
    const int64_t dy = int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

// The range is inclusive: for 256, a squared distance of exactly 65536 still counts as within.
bool Within(Point a, Point b, int64_t range) {
    return SquaredDistance(a, b) <= range * range;
}

// Another object is known only by its answers, never by its block.
int32_t Ask(const GameObject* object, uint32_t other, const char* message) {
    return Services(object).SendObjectMessage(other, message, static_cast<int32_t>(object->handle),
                                              0);
}

// Sends four messages to the other object, so callers that need the centre twice keep it in a
// local.
Point CentreOf(const GameObject* object, uint32_t other) {
    return {Add(Ask(object, other, msg::kGetPosX), Ask(object, other, msg::kGetWidth) / 2),
            Add(Ask(object, other, msg::kGetPosY), Ask(object, other, msg::kGetHeight) / 2)};
}

// The width and height come from the last image drawn. They are 0 in a new block, so until the
// first image the centre is the top left corner.
Point OwnCentre(const FollowerData& data) {
    return {Add(Whole(data.x), data.width / 2), Add(Whole(data.y), data.height / 2)};
}

// Target 0 is no monster at all.
bool TargetIsThere(const GameObject* object, const FollowerData& data) {
    // The id is kept from step to step while its object may disappear; a null class name is how
    // that is noticed.
    return data.target != 0 && Services(object).GetObjectClassName(data.target) != nullptr;
}

bool StraysFromOwner(const GameObject* object, const FollowerData& data, int64_t range) {
    return !Within(OwnCentre(data), CentreOf(object, data.owner), range);
}

// Every fifth step the nearest monster in reach becomes the target.
bool PickTarget(const GameObject* object, FollowerData& data) {
    // The counter is raised before the behaviour runs, so a new follower first searches on step 5,
    // then on 10, 15 and so on, provided it is hovering then.
    if (data.stepCounter % kSearchSteps != 0) {
        return false;
    }
    const Point centre = OwnCentre(data);
    const uint32_t monster =
        Services(object).FindNearestObject(msg::kMonsterClass, centre.x, centre.y, 0);
    if (monster == 0) {
        return false;
    }
    const Point target = CentreOf(object, monster);
    // If the nearest monster is out of range the others are too, so no second search is needed.
    if (!Within(centre, target, kHuntRange)) {
        return false;
    }
    data.target = monster;
    if (os::Random() % kShootOdds != 0) {
        // The shot itself is fired by Shoot on a later step. Setting heading and state here makes
        // this step's Move already dart towards the target and turn the facing that the fireball
        // is given.
        data.behaviour = b::kShoot;
        data.heading = HeadingTowards(centre, target);
        data.state = s::kDarting;
    } else {
        data.behaviour = b::kChase;
    }
    return true;
}

void Hover(const GameObject* object, FollowerData& data) {
    if (PickTarget(object, data)) {
        // Leaves at once, so that the heading and state chosen for the target are not overwritten
        // below.
        return;
    }
    data.state = s::kDrifting;
    // Chosen before the owner is looked at, so the check below has the last word: farther than
    // kRestRange from the owner, the heading towards it replaces the random one.
    if (data.stepCounter % kWanderSteps == 0) {
        data.heading = os::Random() % 8;
    }
    const Point centre = OwnCentre(data);
    const Point owner = CentreOf(object, data.owner);
    if (Within(centre, owner, kRestRange)) {
        data.state = s::kIdle;
    } else {
        data.heading = HeadingTowards(centre, owner);
    }
    if (!Within(centre, owner, kStrayRange)) {
        data.behaviour = b::kReturn;
    }
}

// The box of the attack's size at the bottom centre, one box ahead.
Rect AttackBox(const FollowerData& data) {
    const int32_t size = data.attackBoxSize;
    Point at = {Add(Whole(data.x), data.width / 2), Add(Whole(data.y), data.height)};
    if (data.facing >= 0 && data.facing < 4) {
        // Indexed by facing: 0 is down, 1 right, 2 up, 3 left, with y growing downwards. Any other
        // facing leaves the box centred on the feet.
        constexpr Point kAhead[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        at.x = Add(at.x, kAhead[data.facing].x * size);
        at.y = Add(at.y, kAhead[data.facing].y * size);
    }
    // For a 32 by 32 ball at (100, 100) facing 1, the bottom centre (116, 132) moves ahead to
    // (141, 132). Half of 25 is 12 in whole numbers, so the box runs from (129, 120) to (153,
    // 144).
    return {Subtract(at.x, size / 2), Subtract(at.y, size / 2), Add(at.x, size / 2),
            Add(at.y, size / 2)};
}

// A follower is created with the player class as well, so this test spares other followers along
// with players. An object without a class name does not count as a player.
bool IsPlayerClass(const EngineServices& services, uint32_t other) {
    const char* name = services.GetObjectClassName(other);
    return name != nullptr && std::strcmp(name, msg::kPlayerClass) == 0;
}

// Strikes what stands in the attack box; answers whether anything was struck.
bool Strike(const GameObject* object, const FollowerData& data) {
    const EngineServices& services = Services(object);
    const Rect box = AttackBox(data);
    uint32_t* hits = services.CheckCollisions(object->handle, &box, data.layer, object->map);
    bool struck = false;
    // The list ends at the follower's own handle, and a null list means no hits. A separate
    // pointer walks it because the start is needed to free it.
    for (const uint32_t* hit = hits; hit != nullptr && *hit != object->handle; ++hit) {
        if (!IsPlayerClass(services, *hit)) {
            // Whatever is not of the player class takes the damage, whether or not it is the
            // current target.
            services.SendObjectMessage(*hit, msg::kDamage, static_cast<int32_t>(object->handle),
                                       kStrikeDamage);
            struck = true;
        }
    }
    services.FreeEngineMemory(hits);
    return struck;
}

// Chasing or backing off, it keeps to its target while the target lives and
// its owner is near: else it goes back to hovering, or returns to the owner.
bool KeepsToTarget(const GameObject* object, FollowerData& data) {
    // The target comes before the distance: once it is gone the ball hovers even when far away,
    // and Hover then sends it back to the owner.
    if (!TargetIsThere(object, data)) {
        data.behaviour = b::kHover;
        return false;
    }
    if (StraysFromOwner(object, data, kLeash)) {
        data.behaviour = b::kReturn;
        return false;
    }
    return true;
}

void Chase(const GameObject* object, FollowerData& data) {
    if (!KeepsToTarget(object, data)) {
        return;
    }
    data.state = s::kDarting;
    data.heading = HeadingTowards(OwnCentre(data), CentreOf(object, data.target));
    if (Strike(object, data)) {
        // While the ball bursts, StepFollower runs no behaviour, so the retreat set here begins on
        // the step after the burst animation is done.
        data.state = s::kBursting;
        data.behaviour = b::kRetreat;
    }
}

void Retreat(const GameObject* object, FollowerData& data) {
    if (!KeepsToTarget(object, data)) {
        return;
    }
    data.state = s::kDrifting;
    const Point centre = OwnCentre(data);
    const Point target = CentreOf(object, data.target);
    // Mirrors the target through the ball's own centre to get a point on the opposite side. With
    // the ball at (100, 100) and the target at (130, 100) that is (70, 100), so the heading is
    // left.
    const Point away = {Subtract(Add(centre.x, centre.x), target.x),
                        Subtract(Add(centre.y, centre.y), target.y)};
    data.heading = HeadingTowards(centre, away);
    // Once more than 64 pixels away it attacks again, so chase, burst and retreat repeat until
    // KeepsToTarget ends them.
    if (!Within(centre, target, kEscapeRange)) {
        data.behaviour = b::kChase;
    }
}

// Does not look for monsters on the way; hunting resumes once the ball is within kHomeRange and
// hovers again.
void Return(const GameObject* object, FollowerData& data) {
    data.state = s::kDrifting;
    const Point centre = OwnCentre(data);
    const Point owner = CentreOf(object, data.owner);
    data.heading = HeadingTowards(centre, owner);
    if (Within(centre, owner, kHomeRange)) {
        data.behaviour = b::kHover;
    }
}

void Shoot(const GameObject* object, FollowerData& data) {
    const Point centre = OwnCentre(data);
    // The order is the parameter list of CreateFireball: position, layer, facing, the shooter's
    // handle, the class to hit and the kind.
    const CreateParam params[] = {IntParam(centre.x),
                                  IntParam(centre.y),
                                  IntParam(data.layer),
                                  IntParam(data.facing),
                                  IntParam(static_cast<int32_t>(object->handle)),
                                  TextParam(msg::kMonsterClass),
                                  IntParam(kFireballKind)};
    Services(object).CreateObject(kCreateFireball, params, object->map);
    data.mp = Subtract(data.mp, kFireballCost);
    // A single shot per sighting: the next behaviour step chases the same target, and another shot
    // needs a new pick from Hover.
    data.behaviour = b::kChase;
}

void RunBehaviour(const GameObject* object, FollowerData& data) {
    switch (data.behaviour) {
        case b::kChase:
            Chase(object, data);
            break;
        case b::kRetreat:
            Retreat(object, data);
            break;
        case b::kReturn:
            Return(object, data);
            break;
        case b::kShoot:
            Shoot(object, data);
            break;
        // Takes hovering itself and any value that is none of the behaviours, which a saved game
        // may hold, and stores kHover so that the block is valid again.
        default:
            data.behaviour = b::kHover;
            Hover(object, data);
            break;
    }
}

// The facing doubles as the sequence number within an animation, so an out-of-range facing is
// shown as down instead of asking for a sequence of that number.
int32_t FacingSequence(const FollowerData& data) {
    return data.facing >= 0 && data.facing < 4 ? data.facing : msg::kDirDown;
}

// The state's speed and the image it shows.
uint32_t ApplyState(const GameObject* object, FollowerData& data) {
    const EngineServices& services = Services(object);
    const bool changed = data.state != data.previousState;
    // Darting and idling share the run animation; the other states replace it below.
    uint32_t animation = data.runAnimation;
    int32_t sequence = FacingSequence(data);
    switch (data.state) {
        case s::kDarting:
            data.speed = data.fastSpeed;
            break;
        case s::kDrifting:
            data.speed = data.slowSpeed;
            animation = data.walkAnimation;
            break;
        case s::kBursting:
            data.speed = 0;
            animation = data.burstAnimation;
            sequence = kBurstSequence;
            break;
        // Idle and unknown states end here, and both are stored as kIdle.
        default:
            data.state = s::kIdle;
            data.speed = 0;
            break;
    }
    // The reset happens on entering a state and not on each step, since a burst restarted every
    // step would not reach its end.
    if (changed && data.state != s::kIdle) {
        services.ResetAnimation(animation, sequence);
    }
    data.previousState = data.state;
    const uint32_t image = services.GetAnimationImage(animation, sequence);
    // The last burst image is still returned for this step. Going idle is what lets StepFollower
    // run the behaviour again on the next one.
    if (data.state == s::kBursting && services.IsAnimationDone(animation, sequence)) {
        data.state = s::kIdle;
    }
    return image;
}

// The upper limit is applied first and 0 last, so a negative limit gives 0.
float Clamped(float value, int32_t limit) {
    if (value > static_cast<float>(limit)) {
        value = static_cast<float>(limit);
    }
    return value < 0 ? 0 : value;
}

void Move(const GameObject* object, FollowerData& data) {
    const Step& step = StepOf(data.heading);
    data.vx = static_cast<float>(step.dx) * data.speed;
    data.vy = static_cast<float>(step.dy) * data.speed;
    // Returns before the facing is touched, so a ball turned towards a talker keeps that facing
    // while it bursts.
    if (data.speed == 0) {
        return;
    }
    data.x += data.vx;
    data.y += data.vy;
    data.facing = step.facing;
    const EngineServices& services = Services(object);
    data.x = Clamped(data.x, services.GetMapWidth(object->map));
    data.y = Clamped(data.y, services.GetMapHeight(object->map));
}

void Queue(const GameObject* object, const FollowerData& data, uint32_t image, int32_t x, int32_t y,
           int32_t kind) {
    const EngineServices& services = Services(object);
    const int32_t width = services.GetImageWidth(image);
    const int32_t height = services.GetImageHeight(image);
    // For an image at (100, 200) the probe is at (116, 262), one layer up. If that point is
    // walkable the sprite is queued without a split, otherwise with kRowsBelow.
    const int32_t split =
        services.IsPointWalkable(object->map, x + kSplitProbeX, y + kSplitProbeY, data.layer + 1)
            ? kNoSplit
            : kRowsBelow;
    // The engine takes arrays here; with a count of 1 the addresses of the locals serve as arrays
    // of one sprite.
    services.QueueSpritesSplit(1, &image, &x, &y, &kind, x + width / 2, y + height,
                               services.GetLayerCount(object->map), split, 0);
}

// The faint glow under the ball, then the ball, on the map's top layer.
void Draw(const GameObject* object, FollowerData& data, uint32_t image) {
    const EngineServices& services = Services(object);
    // The size and last image are updated before the map is compared, because distances, attack
    // boxes and queries use them even when the ball is on a map that is not shown. Without an
    // image the former size stays.
    if (image != 0) {
        data.width = services.GetImageWidth(image);
        data.height = services.GetImageHeight(image);
    }
    data.lastImage = image;
    if (object->map != services.GetCurrentMap()) {
        return;
    }
    const int32_t x = Whole(data.x);
    const int32_t y = Whole(data.y);
    const uint32_t glow = services.GetAnimationImage(data.standAnimation, kGlowSequence);
    if (glow != 0) {
        // Half the size difference centres the glow on the ball: a glow 48 wide under a ball 32
        // wide starts 8 pixels further left.
        Queue(object, data, glow, x - (services.GetImageWidth(glow) - data.width) / 2,
              y - (services.GetImageHeight(glow) - data.height) / 2, kDrawHalf);
    }
    if (image != 0) {
        Queue(object, data, image, x, y, kDrawTransparent);
    }
}

// Each handle made here is released in DestroyFollowerObject, including those made from the same
// sprite file; a new one has to be added in both places.
void LoadSprites(const EngineServices& services, FollowerData& data) {
    data.standAnimation = services.CreateAnimation(kStandSprites);
    data.beingHitAnimation = services.CreateAnimation(kStandSprites);
    data.dyingAnimation = services.CreateAnimation(kStandSprites);
    data.burstAnimation = services.CreateAnimation(kStandSprites);
    data.walkAnimation = services.CreateAnimation(kWalkSprites);
    data.runAnimation = services.CreateAnimation(kWalkSprites);
    data.fireballAnimation = services.CreateAnimation(kFireballSprites);
}

// Null and empty text both become name 0, without adding a name to the engine.
uint32_t NameOrNone(const EngineServices& services, const char* text) {
    return text != nullptr && text[0] != '\0' ? services.AddName(text) : 0;
}

void Talk(GameObject* object, FollowerData& data, int32_t talker) {
    const EngineServices& services = Services(object);
    if (!services.IsPlayModeActive()) {
        return;
    }
    data.state = s::kBursting;
    data.vx = 0;
    data.vy = 0;
    const int32_t facing = services.SendObjectMessage(static_cast<uint32_t>(talker), msg::kGetDir,
                                                      static_cast<int32_t>(object->handle), 0);
    // Brings the talker's facing into 0 to 3, even from a negative answer, and then takes the
    // opposite: 1 gives 3, and -1 becomes 3 and gives 1.
    data.facing = ((facing % 4 + 4) % 4 + 2) % 4;
    services.SetSpeaker(static_cast<uint32_t>(talker));
    const char* conversation = services.GetName(data.conversationName);
    // With no conversation name the ball still bursts and turns; just the conversation is left
    // out.
    if (conversation != nullptr) {
        services.StartConversation(conversation, data.conversationNode, 0, 0);
    }
}

int32_t ChangeMap(GameObject* object, FollowerData& data, MessageValue value) {
    // The map id is the low 32 bits of the message value; going through unsigned types keeps those
    // bits unchanged.
    const auto map = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(value)));
    // Position and layer are taken from the owner as it answers now, so the owner should already
    // stand at its new place when this message arrives.
    data.x = static_cast<float>(Ask(object, data.owner, msg::kGetPosX));
    data.y = static_cast<float>(Ask(object, data.owner, msg::kGetPosY));
    data.layer = Ask(object, data.owner, msg::kGetLayer);
    object->map = static_cast<uint32_t>(map);
    return map;
}

int32_t RegisterCorner(const GameObject* object, const FollowerData& data) {
    const int32_t right = Add(Whole(data.x), data.width);
    const int32_t bottom = Add(Whole(data.y), data.height);
    // A single pixel at the bottom right: a 32 by 32 ball at (100, 100) registers (131, 131) to
    // (132, 132).
    const Rect box = {right - 1, bottom - 1, right, bottom};
    Services(object).AddCollisionRect(object->handle, &box, data.layer, object->map);
    return 0;
}

// The queries that read only the fields it shares with a player. The
// player's own handler needs a whole player's block and leaves a follower's
// alone, so the follower answers these itself and nothing else.
int32_t AnswerQuery(const FollowerData& data, const char* message) {
    struct Query {
        const char* name;
        int32_t (*answer)(const FollowerData&);
    };
    static constexpr Query kQueries[] = {
        {msg::kGetPosX, [](const FollowerData& d) { return Whole(d.x); }},
        {msg::kGetPosY, [](const FollowerData& d) { return Whole(d.y); }},
        {msg::kGetWidth, [](const FollowerData& d) { return d.width; }},
        {msg::kGetHeight, [](const FollowerData& d) { return d.height; }},
        {msg::kGetLayer, [](const FollowerData& d) { return d.layer; }},
        {msg::kGetDir, [](const FollowerData& d) { return d.facing; }},
        {msg::kGetFrame, [](const FollowerData& d) { return static_cast<int32_t>(d.lastImage); }},
    };
    for (const Query& query : kQueries) {
        if (std::strcmp(query.name, message) == 0) {
            return query.answer(data);
        }
    }
    return msg::kNotHandled;
}

}  // namespace

FollowerData* FollowerDataOf(GameObject* object) {
    // A block shorter than FollowerData is refused because reading its later fields would run past
    // its end; a longer one is accepted.
    if (object == nullptr || object->privateData == nullptr ||
        object->privateSize < sizeof(FollowerData)) {
        return nullptr;
    }
    return static_cast<FollowerData*>(object->privateData);
}

void CreateFollowerObject(GameObject* object, const CreateParam* params) {
    const EngineServices& services = Services(object);
    Bind(object, kCalcFollower, object->calc, object->calcName);
    Bind(object, kDestroyFollower, object->destroy, object->destroyName);
    Bind(object, kMessageFollower, object->message, object->messageName);
    object->className = services.AddName(msg::kPlayerClass);
    object->instanceName = NameOrNone(services, ParamText(params, 1));
    object->messageQueue = services.CreateMessageQueue();
    services.LoadPlugin(kMagicPlugin);
    // Zeroed memory is relied on: target 0 means no monster, and the step counter and image size
    // start at 0.
    auto* data = static_cast<FollowerData*>(std::calloc(1, sizeof(FollowerData)));
    object->privateData = data;
    object->privateSize = data != nullptr ? sizeof(FollowerData) : 0;
    // The names, queue and plugin are already in place at this point, and DestroyFollowerObject
    // releases them without needing a block.
    if (data == nullptr) {
        return;
    }
    data->owner = static_cast<uint32_t>(ParamInt(params, 0));
    data->x = static_cast<float>(ParamInt(params, 2));
    data->y = static_cast<float>(ParamInt(params, 3));
    data->layer = ParamInt(params, 4);
    data->conversationName = NameOrNone(services, ParamText(params, 5));
    data->conversationNode = ParamInt(params, 6);
    data->speed = kStartSpeed;
    data->hp = data->mp = data->maxHp = data->maxMp = kStartHealth;
    data->behaviour = b::kHover;
    data->heading = kNoMovement;
    data->slowSpeed = kSlowSpeed;
    data->fastSpeed = kFastSpeed;
    data->boxOffset = 0;
    data->boxSize = kBoxSize;
    data->attackBoxSize = kAttackBoxSize;
    LoadSprites(services, *data);
}

void CreateStupidFollower(const GameObject* caller) {
    constexpr int32_t kAt = 400;
    // The order must match the indices CreateFollowerObject reads: owner 0 first, then name, x, y,
    // layer, conversation and node.
    const CreateParam params[] = {IntParam(0), TextParam("Bramble"), IntParam(kAt), IntParam(kAt),
                                  IntParam(0), TextParam(nullptr),   IntParam(0)};
    Services(caller).CreateObject(kCreateFollower, params, caller->map);
}

void DestroyFollowerObject(GameObject* object) {
    const EngineServices& services = Services(object);
    // The handles live in the block, so they are released before FreeRecordBlock at the end. The
    // plugin and queue are released even if there is no block.
    if (FollowerData* data = FollowerDataOf(object)) {
        for (uint32_t animation : {data->standAnimation, data->walkAnimation, data->runAnimation,
                                   data->beingHitAnimation, data->dyingAnimation,
                                   data->burstAnimation, data->fireballAnimation}) {
            services.ReleaseAnimation(animation);
        }
        services.ReleaseName(data->conversationName);
    }
    services.UnloadPlugin(kMagicPlugin);
    services.ReleaseMessageQueue(object->messageQueue);
    object->messageQueue = 0;
    ReleaseRecordNames(object);
    FreeRecordBlock(object);
}

void StepFollower(GameObject* object, FollowerData& data) {
    ++data.stepCounter;
    // Comes before the behaviour so that its distances are measured from the corrected position.
    KeepFollowerOnScreen(object, data);
    if (data.state != s::kBursting) {
        RunBehaviour(object, data);
    }
    // Must come before Move, which uses the speed set here; drawing comes last and so shows the
    // new position.
    const uint32_t image = ApplyState(object, data);
    Move(object, data);
    Draw(object, data, image);
}

void KeepFollowerOnScreen(const GameObject* object, FollowerData& data) {
    const EngineServices& services = Services(object);
    const int32_t ownerX = Ask(object, data.owner, msg::kGetPosX);
    const int32_t ownerY = Ask(object, data.owner, msg::kGetPosY);
    const int32_t width = services.GetScreenWidth();
    const int32_t height = services.GetScreenHeight();
    const int32_t left = Subtract(ownerX, width / 2);
    const int32_t top = Subtract(ownerY, height / 2);
    const int32_t right = Add(left, width);
    const int32_t bottom = Add(top, height);
    const float x = data.x;
    const float y = data.y;
    // With the owner at (1000, 800) and a screen of 640 by 480, the left edge is 680, so a ball at
    // x 600 is put at (681, 800). It lands one pixel inside the edge and level with the owner on
    // the other axis, which is why a single branch is enough even when both axes are out.
    if (x < static_cast<float>(left)) {
        data.x = static_cast<float>(Add(left, 1));
        data.y = static_cast<float>(ownerY);
    } else if (x > static_cast<float>(right)) {
        data.x = static_cast<float>(Subtract(right, 1));
        data.y = static_cast<float>(ownerY);
    } else if (y < static_cast<float>(top)) {
        data.x = static_cast<float>(ownerX);
        data.y = static_cast<float>(Add(top, 1));
    } else if (y > static_cast<float>(bottom)) {
        data.x = static_cast<float>(ownerX);
        data.y = static_cast<float>(Subtract(bottom, 1));
    }
}

int32_t HandleFollowerMessage(GameObject* object, FollowerData& data, const char* message,
                              int32_t sender, MessageValue value) {
    if (std::strcmp(message, msg::kTalk) == 0) {
        Talk(object, data, sender);
        // Returns the same answer as for an unknown message, although the talk has been acted on.
        return msg::kNotHandled;
    }
    if (std::strcmp(message, msg::kChangeMap) == 0) {
        return ChangeMap(object, data, value);
    }
    if (std::strcmp(message, msg::kCollisionRect) == 0) {
        return RegisterCorner(object, data);
    }
    return AnswerQuery(data, message);
}

}  // namespace velquin::player
