// The program-wide state that the engine services share: the managers made on
// first use and the world-wide values the services read and write.
//
// This room (core) is the bottom of the program: every other room may include
// it, and it includes nothing of theirs; the managers are only named here.
#pragma once

#include <cstdint>

namespace velquin {

class ModeManager;
class InputManager;
class MidiPlayer;
class CdAudio;
class ConversationManager;
class GameMode;
class PluginRefList;
struct WorldTables;

struct ProgramState {
    ModeManager* modeManager = nullptr;
    InputManager* inputManager = nullptr;
    MidiPlayer* midiPlayer = nullptr;
    CdAudio* cdAudio = nullptr;
    // Acquired by the first conversation service, held until shut-down.
    ConversationManager* conversationManager = nullptr;
    // The current play mode; at most one exists. Beside it, its own world
    // tables and plug-in references, which the object swap and the plug-in
    // services reach.
    GameMode* playMode = nullptr;
    WorldTables* playTables = nullptr;
    PluginRefList* playPlugins = nullptr;
    double cameraX = 0.0;
    double cameraY = 0.0;
    uint32_t shownMap = 0;
    uint32_t requestedMap = 0;
    uint32_t speaker = 0;
};

ProgramState& Program();

}  // namespace velquin
