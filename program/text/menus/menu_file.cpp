// The menu file: the version, the background colour, from version 2 the
// plug-in library and the menu's four function names, the pointer image, the
// MIDI song, the CD track, then counted lists of fonts, pictures, texts and
// buttons (from version 2 with their three callback names). Numbers are
// 32-bit little-endian; a string is a 32-bit length of at most 255 and that
// many substituted bytes.
//
// The reader takes the whole file or nothing: a string longer than 255 bytes,
// a negative count, a count that the rest of the file cannot hold, or an end
// before the last field refuse it, with one debug-log line.
#include "program/text/menus/menu_file.h"

#include <string>
#include <utility>
#include <vector>

#include "os/system/debug_log.h"
#include "plugins/include/scramble.h"
#include "program/core/file_bytes.h"

namespace velquin {
namespace {

constexpr uint32_t kLongestString = 255;
constexpr int32_t kPluginNamesSince = 2;

// The fewest bytes one list record can take: its numbers and the lengths of
// its strings.
constexpr size_t kSmallestFont = 4 + 4;
constexpr size_t kSmallestPicture = 4 + 4 + 4 + 4;
constexpr size_t kSmallestText = 4 + 4 + 4 + 4 + 3 * 4;
constexpr size_t kSmallestButton = 5 * 4;
constexpr size_t kSmallestButtonCallbacks = 3 * 4;

// Reads the file's fields in order; the first refusal stops every later read
// and keeps its reason.
class MenuReader {
  public:
    explicit MenuReader(std::span<const uint8_t> bytes) : file_(bytes) {}

    bool Ok() const { return file_.Ok(); }
    // Why the file was refused, and at which byte.
    std::string Reason() const {
        return (reason_.empty() ? std::string("it ends early") : reason_) + " at byte " +
               std::to_string(file_.FailedAt());
    }

    int32_t Number() { return static_cast<int32_t>(file_.U32()); }
    uint8_t Colour() { return static_cast<uint8_t>(file_.U32()); }

    std::string String() {
        const size_t at = file_.Position();
        const uint32_t length = file_.U32();
        if (Ok() && length > kLongestString) {
            Refuse(at, "a string of " + std::to_string(length) + " bytes (at most 255)");
            return {};
        }
        const std::span<const uint8_t> bytes = file_.Bytes(length);
        std::string text(bytes.begin(), bytes.end());
        ScrambleBytes(text.data(), text.size());
        return text;
    }

    // A list's count, refused when negative or when `smallest`-byte records
    // that many would not fit in what is left of the file.
    size_t Count(const char* what, size_t smallest) {
        const size_t at = file_.Position();
        const int32_t count = Number();
        if (!Ok()) {
            return 0;
        }
        if (count < 0) {
            Refuse(at, "a negative " + std::string(what) + " count " + std::to_string(count));
            return 0;
        }
        if (static_cast<size_t>(count) > file_.Remaining() / smallest) {
            Refuse(at, std::to_string(count) + " " + what + "s cannot fit in the " +
                           std::to_string(file_.Remaining()) + " bytes left");
            return 0;
        }
        return static_cast<size_t>(count);
    }

  private:
    void Refuse(size_t at, std::string reason) {
        reason_ = std::move(reason);
        file_.Refuse(at);
    }

    ByteReader file_;
    std::string reason_;
};

void ReadFonts(MenuReader& file, std::vector<MenuFileFont>& fonts) {
    for (size_t count = file.Count("font", kSmallestFont); count > 0 && file.Ok(); --count) {
        MenuFileFont& font = fonts.emplace_back();
        font.name = file.String();
        font.option = file.Number();
    }
}

void ReadPictures(MenuReader& file, std::vector<MenuFilePicture>& pictures) {
    for (size_t count = file.Count("picture", kSmallestPicture); count > 0 && file.Ok(); --count) {
        MenuFilePicture& picture = pictures.emplace_back();
        picture.x = file.Number();
        picture.y = file.Number();
        picture.image = file.String();
        picture.drawKind = file.Number();
    }
}

void ReadTexts(MenuReader& file, std::vector<MenuFileText>& texts) {
    for (size_t count = file.Count("text", kSmallestText); count > 0 && file.Ok(); --count) {
        MenuFileText& text = texts.emplace_back();
        text.x = file.Number();
        text.y = file.Number();
        text.font = file.Number();
        text.text = file.String();
        text.red = file.Colour();
        text.green = file.Colour();
        text.blue = file.Colour();
    }
}

void ReadButtons(MenuReader& file, int32_t version, std::vector<MenuFileButton>& buttons) {
    const bool callbacks = version >= kPluginNamesSince;
    const size_t smallest = kSmallestButton + (callbacks ? kSmallestButtonCallbacks : 0);
    for (size_t count = file.Count("button", smallest); count > 0 && file.Ok(); --count) {
        MenuFileButton& button = buttons.emplace_back();
        button.picture = file.Number();
        button.left = file.Number();
        button.top = file.Number();
        button.right = file.Number();
        button.bottom = file.Number();
        if (callbacks) {
            button.enter = file.String();
            button.during = file.String();
            button.exit = file.String();
        }
    }
}

}  // namespace

std::optional<MenuFile> ReadMenuFile(std::span<const uint8_t> bytes, std::string_view fileName) {
    MenuReader file(bytes);
    MenuFile menu;
    menu.version = file.Number();
    menu.red = file.Colour();
    menu.green = file.Colour();
    menu.blue = file.Colour();
    if (menu.version >= kPluginNamesSince) {
        menu.library = file.String();
        menu.enter = file.String();
        menu.calc = file.String();
        menu.draw = file.String();
        menu.exit = file.String();
    }
    menu.pointer = file.String();
    menu.midiSong = file.String();
    menu.cdTrack = static_cast<uint32_t>(file.Number());
    ReadFonts(file, menu.fonts);
    ReadPictures(file, menu.pictures);
    ReadTexts(file, menu.texts);
    ReadButtons(file, menu.version, menu.buttons);
    if (!file.Ok()) {
        os::DebugLog("%.*s: not read as a menu: %s", static_cast<int>(fileName.size()),
                     fileName.data(), file.Reason().c_str());
        return std::nullopt;
    }
    return menu;
}

std::optional<MenuFile> LoadMenuFile(std::string_view menuName) {
    // The game-file opener refuses absolute names and "." or ".." components,
    // so a name from a plug-in or a data file stays inside the game directory.
    const std::string name(menuName);
    for (const std::string& fileName : {name + ".mnu", "menu\\" + name + ".mnu"}) {
        if (std::optional<std::vector<uint8_t>> bytes = ReadGameFileBytes(fileName)) {
            return ReadMenuFile(*bytes, fileName);
        }
    }
    return std::nullopt;
}

}  // namespace velquin
