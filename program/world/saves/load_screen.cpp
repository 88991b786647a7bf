/*
 * Shows how far the loading of a saved game has come. The constructor loads the bar picture and
 * sets up a text box from the settings; each DrawLoadProgress call then draws box, text and bar
 * onto the back buffer and presents it. The play mode is held by reference and lends its sprite
 * cache and display, so it must outlive this object.
 */
#include "program/world/saves/load_screen.h"

#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/platform/surfaces/surface.h"
#include "program/services/table/program_services.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_writer.h"
#include "program/world/play/play_mode.h"

namespace velquin {
namespace {

constexpr const char* kLoadBar = "load-bar.pcx";
// The text starts this far inside the box.
constexpr int kTextInset = 10;

}  // namespace

LoadScreen::LoadScreen(PlayMode& play, std::string_view saveName)
    : play_(play), text_("Loading Saved Game: ") {
    text_ += saveName;
    loadBar_ = play.Sprites()->LoadImage(kLoadBar, false);
    if (loadBar_ != nullptr && play.display != nullptr) {
        // The bar is cut to length on this surface, so the picture in the cache stays whole.
        work_.reset(
            play.display->CreateSurface(loadBar_->width, loadBar_->height, kCurrentDepth, 0));
    }
    box_ = std::make_unique<TextBox>(play.display);
    box_->placement = TextBox::kCentre;
    box_->style = services::GetIntVariable(kSettingsScope, "TextBoxStyle");
    box_->red = services::GetIntVariable(kSettingsScope, "TextBoxRed");
    box_->green = services::GetIntVariable(kSettingsScope, "TextBoxGreen");
    box_->blue = services::GetIntVariable(kSettingsScope, "TextBoxBlue");
}

LoadScreen::~LoadScreen() {
    box_.reset();
    if (loadBar_ != nullptr) {
        play_.Sprites()->ReleaseImage(loadBar_);
    }
}

void LoadScreen::DrawLoadProgress(int percent) {
    Surface* back = play_.display != nullptr ? play_.display->GetBackBuffer() : nullptr;
    // Without the bar, its work surface or a back buffer nothing appears, the text included.
    if (loadBar_ == nullptr || work_ == nullptr || back == nullptr) {
        return;
    }
    box_->Draw();
    // Looked up anew at every step: a kind's Destroy may delete the font
    // while the load clears the world.
    if (TextWriter* writer = GetDefaultFontWriter()) {
        writer->SetColor(-1, -1, -1);
        writer->DrawMarkupText(text_, box_->left + kTextInset, box_->top + kTextInset, 0, 0);
    }
    loadBar_->Draw(work_.get(), 0, 0, false, 0);
    // At 25 percent a bar 200 wide keeps 50 columns and columns 50 to 199 are blanked. At 100
    // nothing is left to blank, and the test below skips a rectangle that would start past its
    // end.
    const int filled = percent * work_->width / 100;
    if (filled < work_->width) {
        work_->FillRect(filled, 0, work_->width - 1, work_->height - 1, 0);
    }
    work_->DrawTransparent(back, back->width / 2, back->height / 2, true, 0);
    // Presented from here, so the progress is seen while the load is still running.
    if (ModeManager* manager = Program().modeManager) {
        manager->PresentBackBuffer();
    }
}

}  // namespace velquin
