// The menu functions and button callbacks of the MenuTester plug-in.
#include <string>

#include "engine_services.h"
#include "menu_functions.h"
#include "plugin_export.h"
#include "tests/program/text/modes/menu_tester/menu_tester_exports.h"

namespace {

using velquin::EngineServices;
using velquin::MenuButton;
using velquin::MenuParams;

// Turns menu and button calls into text lines in one string that lasts as long as the library is
// loaded. The exported callbacks pass a word to NoteMenu or NoteButton, which add the tag and hand
// the line to Note. The test then reads the string and clears it.
std::string& Log() {
    static std::string log;
    return log;
}

void Note(const std::string& line) {
    Log() += line + "\n";
}

// The count includes itself, so the tag exists only from a count of 2: {2, 7} logs "enter 7",
// while {1} or null logs "enter -".
void NoteMenu(const char* what, const MenuParams* params) {
    Note(std::string(what) + " " +
         (params != nullptr && params->count > 1 ? std::to_string(params->words[0]) : "-"));
}

// Buttons are told apart by their left edge alone, so those in one test need different ones.
void NoteButton(const char* what, MenuButton* const* button) {
    Note(std::string("button ") + what + " " + std::to_string((*button)->left));
}

}  // namespace

// The text stays valid only until the next logged line or clear.
VELQUIN_EXPORT const char* MenuTesterLog() {
    return Log().c_str();
}

VELQUIN_EXPORT void MenuTesterClearLog() {
    Log().clear();
}

VELQUIN_EXPORT void TesterEnter(const EngineServices* /*services*/, MenuParams* params) {
    NoteMenu("enter", params);
}

VELQUIN_EXPORT void TesterCalc(const EngineServices* /*services*/, MenuParams* params) {
    NoteMenu("calc", params);
}

VELQUIN_EXPORT void TesterDraw(const EngineServices* /*services*/, MenuParams* params) {
    NoteMenu("draw", params);
}

VELQUIN_EXPORT void TesterExit(const EngineServices* /*services*/, MenuParams* params) {
    NoteMenu("exit", params);
}

VELQUIN_EXPORT void TesterButtonEnter(const EngineServices* /*services*/, MenuButton** button) {
    NoteButton("enter", button);
}

VELQUIN_EXPORT void TesterButtonDuring(const EngineServices* /*services*/, MenuButton** button) {
    NoteButton("during", button);
}

VELQUIN_EXPORT void TesterButtonExit(const EngineServices* /*services*/, MenuButton** button) {
    NoteButton("exit", button);
}
