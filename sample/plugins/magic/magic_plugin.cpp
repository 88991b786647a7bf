// The spells of the sample game: the kinds "Fireball", "Dazer" and
// "Frostbite", which casters create by name at run time, and the "Fire
// Spell" item's functions.
#include "plugin_export.h"
#include "plugin_info.h"

namespace {

// Names pair by position with kFireballTypes: "Class", sixth here, is the text entry sixth there,
// so an insertion or reordering must be made in both arrays.
const char* const kFireballProperties[] = {"CentreX", "CentreY", "Layer", "Facing",
                                           "Caster",  "Class",   "Power"};
const uint32_t kFireballTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                                   velquin::kPropertyInteger, velquin::kPropertyInteger,
                                   velquin::kPropertyInteger, velquin::kPropertyText,
                                   velquin::kPropertyInteger};
const char* const kDazerProperties[] = {"CentreX", "CentreY", "Layer",
                                        "Facing",  "Caster",  "Target"};
const uint32_t kDazerTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger,
                                velquin::kPropertyInteger, velquin::kPropertyInteger,
                                velquin::kPropertyInteger, velquin::kPropertyInteger};
// Unlike the other two kinds, this one lists no position, layer or facing, only two integers.
const char* const kFrostbiteProperties[] = {"Caster", "Target"};
const uint32_t kFrostbiteTypes[] = {velquin::kPropertyInteger, velquin::kPropertyInteger};

const char* const kCreateNames[] = {"CreateFireball", "CreateDazer", "CreateFrostbite"};
// Entries follow the order of kCreateNames, so index 1 describes "CreateDazer". The leading number
// is written by hand and must equal the length of both arrays after it.
const velquin::KindInfo kKinds[] = {{7, kFireballProperties, kFireballTypes},
                                    {6, kDazerProperties, kDazerTypes},
                                    {2, kFrostbiteProperties, kFrostbiteTypes}};
const char* const kNotes[] = {"the sample game's spells"};

}  // namespace

// Hands out pointers to the static tables above, not copies, so they hold only while this library
// stays loaded. The 1 counts kNotes; the 3 covers both kCreateNames and kKinds, which must grow
// together.
VELQUIN_EXPORT void GetDLLInfo(velquin::PluginInfo* info) {
    *info = {1, kNotes, 3, kCreateNames, kKinds};
}
