// The sample game's global variables, declared once at start-up: the look of
// text and text boxes, the fonts, the names of the four party members, and the
// map and the spot that play starts on. It also creates the default font's
// entry, which the program's own screens write with.

#include "engine_services.h"
#include "plugin_export.h"

namespace {

constexpr int32_t kSettings = 1;

struct IntSetting {
    const char* name;
    int32_t value;
};

constexpr IntSetting kIntSettings[] = {
    {"TextRed", 255},
    {"TextGreen", 248},
    {"TextBlue", 220},
    {"TextBoxStyle", 1},
    {"TextBoxRed", 24},
    {"TextBoxGreen", 40},
    {"TextBoxBlue", 88},
    // Where a new game puts the heroine on the start map: on the town's
    // ground, in the meadow near its top-left corner.
    {"StartX", 240},
    {"StartY", 168},
    {"StartLayer", 0},
};

struct TextSetting {
    const char* name;
    const char* value;
};

constexpr TextSetting kTextSettings[] = {
    {"TextBoxBorder", "defaultbox.npx"},
    {"DefaultFont", "font.npx"},
    {"SmallFont", "small-font.npx"},
    {"ThaelName", "Thael"},
    {"KoplioName", "Koplio"},
    {"QuessaName", "Quessa"},
    {"CassiaName", "Cassia"},
    {"StartMap", "town.map"},
};

}  // namespace

VELQUIN_EXPORT void SetGlobalVariables(const velquin::EngineServices* services) {
    for (const IntSetting& setting : kIntSettings) {
        services->DeclareIntVariable(kSettings, setting.name, setting.value);
    }
    for (const TextSetting& setting : kTextSettings) {
        services->DeclareStringVariable(kSettings, setting.name, setting.value);
    }
    // The entry is named by the setting as declared, which an earlier
    // declaration may have given another value.
    if (const char* defaultFont = services->GetStringVariable(kSettings, "DefaultFont")) {
        services->LoadFont(defaultFont);
    }
}
