// The bookcase: its picture is part of the map; it only stands in the way
// and shows its text in a message box to whoever reads it.
#include <cstdint>

#include "plugins/include/messages.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

struct BookcaseBlock {
    uint32_t text;  // name handle
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t layer;
};

// Font handle 0: the default font.
constexpr uint32_t kDefaultFont = 0;

}  // namespace

// Text, XPos, YPos, Width, Height, Layer. It has no step of its own.
VELQUIN_EXPORT void CreateBookcase(GameObject* object, const CreateParam* params) {
    SetUpRecord(object, "Bookcase", nullptr, nullptr);
    BookcaseBlock* bookcase = AllocateBlock<BookcaseBlock>(object);
    if (bookcase == nullptr) {
        return;
    }
    bookcase->text = NameParam(object, params, 0);
    bookcase->x = ParamInt(params, 1);
    bookcase->y = ParamInt(params, 2);
    bookcase->width = ParamInt(params, 3);
    bookcase->height = ParamInt(params, 4);
    bookcase->layer = ParamInt(params, 5);
}

VELQUIN_EXPORT void DestroyBookcase(GameObject* object) {
    if (const BookcaseBlock* bookcase = BlockOf<BookcaseBlock>(object)) {
        Services(object).ReleaseName(bookcase->text);
    }
    TearDownRecord(object);
}

VELQUIN_EXPORT int32_t MessageBookcase(GameObject* object, const char* message, int32_t /*sender*/,
                                       MessageValue /*value*/) {
    const BookcaseBlock* bookcase = BlockOf<BookcaseBlock>(object);
    if (bookcase == nullptr) {
        return msg::kNotHandled;
    }
    const EngineServices& services = Services(object);
    if (IsMessage(message, msg::kTalk)) {
        services.ShowMessageBoxName(bookcase->text, kDefaultFont);
    } else if (IsMessage(message, msg::kCollisionRect)) {
        const Rect body = {bookcase->x, bookcase->y, bookcase->x + bookcase->width,
                           bookcase->y + bookcase->height};
        services.AddCollisionRect(object->handle, &body, bookcase->layer, object->map);
    } else if (IsMessage(message, msg::kGetGameHeight)) {
        return msg::kBodyHeight;
    }
    return msg::kNotHandled;
}

}  // namespace velquin::standard
