// The conversation mode: a text box at the bottom of the screen showing the
// current entry of a conversation with its speaker's face or name, page by
// page, or a list of answers to choose from. Player 0 turns pages and confirms
// with ATTACK1 and moves through answers with MOVEUP and MOVEDOWN. Entries
// call functions of the conversation's plug-in when shown and left; the
// conversation's start function runs when the mode enters.
//
// The conversation belongs to the conversation manager's cache and the font
// to the font table: the mode checks at each use that they are still there,
// since a plug-in function may unload the conversation or delete the font
// while the mode shows them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/platform/modes/game_mode.h"
#include "program/text/modes/mode_tables.h"

namespace velquin {

class Conversation;
class ConversationLine;
class ModeManager;
class SpriteCache;
class SpriteSet;
class TextBox;
class TextWriter;

class ConversationMode : public GameMode {
  public:
    // The text buffer: at most 254 characters and the terminating 0.
    static constexpr size_t kTextBufferSize = 255;
    // Sequences of "smallarrow.npx".
    static constexpr int32_t kDownArrow = 0;
    static constexpr int32_t kUpArrow = 2;
    static constexpr int32_t kMarker = 3;
    static constexpr int32_t kVisibleRows = 3;

    explicit ConversationMode(Display* display);
    ~ConversationMode() override;

    // Set by the opener. A conversation that is not in the conversation
    // manager's cache counts as none.
    void SetConversation(const Conversation* conversation);
    void SetCurrentId(uint32_t id) { currentId_ = id; }
    // Null: the default font.
    void SetFont(TextWriter* font) { font_ = font; }

    void Enter() override;
    void Exit() override { SetClosed(); }
    void Calc() override;
    void Draw() override;

    uint32_t CurrentId() const { return currentId_; }
    int32_t PageStart() const { return pageStart_; }
    int32_t PageStop() const { return pageStop_; }
    int32_t SelectedAnswer() const { return selected_; }
    int32_t FirstVisibleAnswer() const { return firstVisible_; }
    const std::vector<uint32_t>& VisibleAnswers() const { return visibleAnswers_; }
    const char* Text() const { return text_; }
    TextBox& Box() const { return *textBox_; }
    // The font the mode draws with: the one given while the font table holds
    // it, else the default font.
    TextWriter* Font() const;

  private:
    Conversation* LiveConversation() const;
    ConversationLine* CurrentEntry() const;
    void CallFunction(std::string name) const;
    void LoadPluginOnce();

    // The steps of Calc; each answers whether Calc goes on.
    bool LeaveAndTakeCurrentEntry();
    bool ListVisibleAnswers(const ConversationLine& choice);
    void CopyText(const ConversationLine& entry);
    void LoadFace(const ConversationLine& entry);
    bool TurnPage();
    void Choose();
    void MoveUp();
    void MoveDown();

    void DrawChoice(TextWriter& font, int32_t textLeft, int32_t textTop);
    void DrawLine(TextWriter* font, const ConversationLine& entry, int32_t textLeft,
                  int32_t textTop, int32_t textHeight);
    void DrawArrow(int32_t sequence, int32_t x, int32_t y);

    std::weak_ptr<Conversation> conversation_;
    uint32_t currentId_ = 0;
    TextWriter* font_ = nullptr;
    ModeManager* manager_;
    SpriteCache* cache_;
    std::vector<uint32_t> visibleAnswers_;
    int32_t firstVisible_ = 0;
    std::unique_ptr<TextBox> textBox_;
    // The id of the entry shown; none while no (enabled) entry is.
    std::optional<uint32_t> shownId_;
    int32_t pageStart_ = 0;
    int32_t pageStop_ = 0;
    int32_t selected_ = 0;
    SpriteSet* arrows_ = nullptr;
    char text_[kTextBufferSize] = {};
    // The plug-in loaded at the first entry, released once at the end.
    std::string loadedPlugin_;
    bool pluginTried_ = false;
    ModeTables tables_;
};

}  // namespace velquin
