#include "program/text/modes/conversation_mode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "plugins/include/conversation_functions.h"
#include "program/core/program_state.h"
#include "program/platform/display/display.h"
#include "program/platform/input/input_actions.h"
#include "program/platform/input/input_manager.h"
#include "program/platform/modes/mode_manager.h"
#include "program/platform/sprites/sprite_cache.h"
#include "program/services/table/program_services.h"
#include "program/text/conversations/conversation_manager.h"
#include "program/text/conversations/tag_substitution.h"
#include "program/text/modes/box_mode.h"
#include "program/text/writer/font_table.h"
#include "program/text/writer/text_box.h"
#include "program/text/writer/text_writer.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

constexpr const char* kArrowsSet = "smallarrow.npx";
constexpr const char* kFacesFolder = "art\\faces";
constexpr const char* kMenuFolder = "art\\menu";
// The text sits this far inside the box; labels start past the marker.
constexpr int32_t kTextInset = 10;
constexpr int32_t kLabelIndent = 20;
constexpr int32_t kArrowInset = 25;
constexpr int32_t kUpArrowRise = 13;
constexpr int32_t kDownArrowDrop = 5;

bool Triggered(int action) {
    const InputManager* input = Program().inputManager;
    return input != nullptr && input->IsActionTriggered(action, 0);
}

static_assert(ConversationMode::kTextBufferSize == kTaggedTextSize,
              "texts are substituted in their own buffers");

int32_t RowHeight(const TextWriter& font) {
    return font.GetLineHeight() * 3 / 2;
}

}  // namespace

ConversationMode::ConversationMode(Display* modeDisplay)
    : GameMode(modeDisplay),
      manager_(AcquireModeManager(modeDisplay, nullptr)),
      cache_(AcquireSpriteCache(modeDisplay)),
      textBox_(std::make_unique<TextBox>(modeDisplay)) {
    cache_->AddSearchDirectory(kFacesFolder);
    cache_->AddSearchDirectory(kMenuFolder);
    arrows_ = cache_->LoadSpriteSet(kArrowsSet, false);
    kind = kConversationMode;
}

// The tables go while the sprite cache that their pictures came from is
// still held.
ConversationMode::~ConversationMode() {
    {
        ModeTables::Scope tables(tables_);
        textBox_.reset();
        if (arrows_ != nullptr) {
            cache_->ReleaseSpriteSet(arrows_);
        }
        if (!loadedPlugin_.empty()) {
            GetEngineServices().UnloadPlugin(loadedPlugin_.c_str());
        }
        tables_.Delete();
    }
    ReleaseSpriteCache();
    ReleaseModeManager();
}

void ConversationMode::SetConversation(const Conversation* conversation) {
    ConversationManager* conversations = ExistingConversationManager();
    conversation_ = conversations != nullptr ? conversations->Watch(conversation)
                                             : std::weak_ptr<Conversation>();
}

Conversation* ConversationMode::LiveConversation() const {
    return conversation_.lock().get();
}

ConversationLine* ConversationMode::CurrentEntry() const {
    const Conversation* conversation = LiveConversation();
    return conversation != nullptr && shownId_ ? conversation->FindEntry(*shownId_) : nullptr;
}

// A font given by the opener serves while the font table holds it; the
// default font otherwise.
TextWriter* ConversationMode::Font() const {
    return HeldOrDefaultWriter(font_);
}

// Taken by value: the function may delete the entry that named it.
void ConversationMode::CallFunction(std::string name) const {
    if (name.empty()) {
        return;
    }
    auto function =
        reinterpret_cast<ConversationFunction>(LoadedPlugins().FindExport(name.c_str()));
    if (function != nullptr) {
        function(&GetEngineServices(), 0);
    }
}

// Enter runs again whenever a mode above this one closes; the plug-in is
// loaded at the first and released once at the end.
void ConversationMode::LoadPluginOnce() {
    if (pluginTried_) {
        return;
    }
    pluginTried_ = true;
    const Conversation* conversation = LiveConversation();
    if (conversation != nullptr && !conversation->pluginName.empty() &&
        GetEngineServices().LoadPlugin(conversation->pluginName.c_str())) {
        loadedPlugin_ = conversation->pluginName;
    }
}

void ConversationMode::Enter() {
    ModeTables::Scope tables(tables_);
    SetRunning();
    redrawCount = 1;
    LoadPluginOnce();
    const Conversation* conversation = LiveConversation();
    if (conversation != nullptr && !conversation->pluginName.empty()) {
        CallFunction(conversation->startFunction);
    }
}

// Steps 2 to 4: leaves the entry shown when the current id moved on, and
// shows the entry of the current id. False when Calc ends here.
bool ConversationMode::LeaveAndTakeCurrentEntry() {
    if (shownId_ && *shownId_ == currentId_) {
        return true;
    }
    if (const ConversationLine* left = CurrentEntry()) {
        CallFunction(left->GetLeaveFunction());
    }
    // The on-leave function may have unloaded the conversation.
    const Conversation* conversation = LiveConversation();
    const ConversationLine* entry =
        conversation != nullptr ? conversation->FindEntry(currentId_) : nullptr;
    shownId_.reset();
    if (entry == nullptr || !entry->enabled) {
        return true;
    }
    shownId_ = entry->id;
    CallFunction(entry->GetShowFunction());
    entry = CurrentEntry();
    if (entry == nullptr) {
        return true;
    }
    if (entry->IsChoice() && !ListVisibleAnswers(*entry)) {
        return false;
    }
    if (entry = CurrentEntry(); entry != nullptr) {
        LoadFace(*entry);
    }
    return true;
}

// The enabled answers that exist. One answer is taken at once; a choice
// without any counts as no entry, ending the conversation.
bool ConversationMode::ListVisibleAnswers(const ConversationLine& choice) {
    const Conversation& conversation = *LiveConversation();
    visibleAnswers_.clear();
    selected_ = 0;
    firstVisible_ = 0;
    for (uint32_t answer : static_cast<const ConversationChoice&>(choice).answers) {
        const ConversationLine* entry = conversation.FindEntry(answer);
        if (entry != nullptr && entry->enabled) {
            visibleAnswers_.push_back(answer);
        }
    }
    if (visibleAnswers_.empty()) {
        shownId_.reset();
    } else if (visibleAnswers_.size() == 1) {
        currentId_ = visibleAnswers_.front();
        return false;
    }
    return true;
}

void ConversationMode::CopyText(const ConversationLine& entry) {
    CopyTaggedText(text_, entry.GetText());
}

// Tried once each time an entry is shown, not in every frame. The cache
// remembers a name it did not find with a use of its own, given back here, so
// that a miss holds nothing and the next entry shown looks again.
void ConversationMode::LoadFace(const ConversationLine& entry) {
    ConversationSpeaker* speaker = LiveConversation()->Speakers().GetByIndex(entry.speaker);
    if (speaker == nullptr || speaker->Face() != nullptr || speaker->FacePicture().empty()) {
        return;
    }
    Surface* face = cache_->LoadImage(speaker->FacePicture(), false);
    if (face == nullptr) {
        cache_->ReleaseImageByName(speaker->FacePicture());
    }
    speaker->TakeFace(face);
}

// Step 8: while more text remains, ATTACK1 turns the page. A page whose draw
// made no progress is the last one. True when Calc ends here.
bool ConversationMode::TurnPage() {
    const auto length = static_cast<int32_t>(std::strlen(text_));
    if (pageStop_ <= pageStart_ || pageStop_ + 2 >= length) {
        return false;
    }
    if (Triggered(action::kAttack1)) {
        pageStart_ = pageStop_ + (text_[pageStop_] == ' ' ? 1 : 0);
    }
    return true;
}

void ConversationMode::Choose() {
    currentId_ = visibleAnswers_[static_cast<size_t>(selected_)];
}

void ConversationMode::MoveUp() {
    const auto count = static_cast<int32_t>(visibleAnswers_.size());
    if (selected_ == firstVisible_ && firstVisible_ != 0) {
        --firstVisible_;
    }
    if (--selected_ < 0) {
        selected_ = count - 1;
        firstVisible_ = std::max(count - kVisibleRows, 0);
    }
}

void ConversationMode::MoveDown() {
    const auto count = static_cast<int32_t>(visibleAnswers_.size());
    if (selected_ == firstVisible_ + kVisibleRows - 1 && selected_ + 1 < count) {
        ++firstVisible_;
    }
    if (++selected_ >= count) {
        selected_ = 0;
        firstVisible_ = 0;
    }
}

void ConversationMode::Calc() {
    ModeTables::Scope tables(tables_);
    redrawCount = 1;
    if (!LeaveAndTakeCurrentEntry()) {
        return;
    }
    const ConversationLine* entry = CurrentEntry();
    if (entry == nullptr) {
        manager_->CloseMode(this);
        return;
    }
    CopyText(*entry);
    if (TurnPage()) {
        return;
    }
    if (entry->IsChoice()) {
        if (Triggered(action::kAttack1)) {
            Choose();
        }
        if (Triggered(action::kMoveUp)) {
            MoveUp();
        }
        if (Triggered(action::kMoveDown)) {
            MoveDown();
        }
    } else if (Triggered(action::kAttack1)) {
        pageStart_ = 0;
        pageStop_ = 0;
        currentId_ = entry->nextId;
        // The next draw keeps the last picture while the next entry is taken.
        redrawCount = 0;
    }
}

void ConversationMode::DrawArrow(int32_t sequence, int32_t x, int32_t y) {
    Surface* arrow = arrows_ != nullptr ? arrows_->GetFrame(sequence, 0) : nullptr;
    if (arrow != nullptr) {
        arrow->DrawTransparent(display->GetBackBuffer(), x, y, false, 0);
    }
}

void ConversationMode::DrawChoice(TextWriter& font, int32_t textLeft, int32_t textTop) {
    const Conversation& conversation = *LiveConversation();
    const TextBox& box = *textBox_;
    const int32_t rowHeight = RowHeight(font);
    const auto count = static_cast<int32_t>(visibleAnswers_.size());
    for (int32_t row = 0; row < kVisibleRows && firstVisible_ + row < count; ++row) {
        const int32_t index = firstVisible_ + row;
        const ConversationLine* answer =
            conversation.FindEntry(visibleAnswers_[static_cast<size_t>(index)]);
        if (answer == nullptr) {
            continue;
        }
        const int32_t rowY = textTop + row * rowHeight;
        if (index == selected_) {
            DrawArrow(kMarker, textLeft, rowY);
        }
        char label[kTaggedTextSize];
        CopyTaggedText(label, answer->GetText());
        font.SetColor(-1, -1, -1);
        font.DrawMarkupText(label, textLeft + kLabelIndent, rowY,
                            box.right - box.left - kArrowInset, rowHeight + 1);
    }
    if (firstVisible_ != 0) {
        DrawArrow(kUpArrow, box.right - kArrowInset, box.top - kUpArrowRise);
    }
    if (count - firstVisible_ > kVisibleRows) {
        DrawArrow(kDownArrow, box.right - kArrowInset, box.bottom - kDownArrowDrop);
    }
}

void ConversationMode::DrawLine(TextWriter* font, const ConversationLine& entry, int32_t textLeft,
                                int32_t textTop, int32_t textHeight) {
    const TextBox& box = *textBox_;
    const ConversationSpeaker* speaker = LiveConversation()->Speakers().GetByIndex(entry.speaker);
    Surface* face = speaker != nullptr ? speaker->Face() : nullptr;
    if (face != nullptr) {
        face->DrawTransparent(display->GetBackBuffer(), box.left, box.bottom - face->height, false,
                              0);
        textLeft = box.left + face->width;
    } else if (speaker != nullptr && speaker->ShowName() && font != nullptr) {
        font->SetColor(-1, -1, -1);
        font->DrawMarkupText("#BOLD#" + speaker->GetName() + "#ENDBOLD#", textLeft, textTop,
                             box.right - box.left - 20, box.bottom - box.top - kTextInset);
        const int32_t nameHeight = RowHeight(*font);
        textTop += nameHeight;
        textHeight -= nameHeight;
        textLeft += font->GetCharWidth(' ');
    }
    if (font == nullptr) {
        pageStop_ = pageStart_;
        return;
    }
    const std::string_view text(text_);
    const auto start = std::min(static_cast<size_t>(std::max(pageStart_, 0)), text.size());
    font->SetColor(-1, -1, -1);
    const std::string_view page = text.substr(start);
    const int32_t drawn = font->DrawMarkupText(page, textLeft, textTop,
                                               (box.right - box.left) - textLeft, textHeight);
    // A draw without progress (nothing fitted, or no font) leaves the stop at
    // the start: that page is the last.
    const bool stuck = TextWriter::ReadPageAnswer(page, drawn) == TextWriter::Page::kStuck;
    pageStop_ = pageStart_ + (stuck ? 0 : drawn);
}

void ConversationMode::Draw() {
    if (redrawCount == 0 || display == nullptr || display->GetBackBuffer() == nullptr) {
        return;
    }
    const ConversationLine* entry = CurrentEntry();
    if (entry != nullptr && entry->id != currentId_) {
        return;
    }
    ModeTables::Scope tables(tables_);
    textBox_->Draw();
    const TextBox& box = *textBox_;
    const int32_t textLeft = box.left + kTextInset;
    const int32_t textTop = box.top + kTextInset;
    const int32_t textHeight = box.bottom - box.top - kTextInset;
    TextWriter* font = Font();
    if (entry != nullptr && entry->IsChoice()) {
        if (font != nullptr) {
            DrawChoice(*font, textLeft, textTop);
        }
    } else if (entry != nullptr) {
        DrawLine(font, *entry, textLeft, textTop, textHeight);
    }
    manager_->dirty = true;
}

// The manager's open operation for conversations lives beside the mode.
ConversationMode* ModeManager::OpenConversation(const Conversation* conversation, uint32_t startId,
                                                TextWriter* font) {
    auto* mode = new ConversationMode(ModeDisplay());
    mode->SetConversation(conversation);
    mode->SetCurrentId(startId);
    if (font != nullptr) {
        mode->SetFont(font);
    }
    AppendMode(mode, true);
    return mode;
}

}  // namespace velquin
