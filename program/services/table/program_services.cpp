/*
 * Builds the table of function pointers through which the engine's services are called. Filling
 * takes two passes: the first gives every slot of the slot list a function that returns its null
 * answer, and the second overwrites the slots named in the macro list below with the real
 * services. The order matters, since the reverse would wipe out the built services. The program's
 * shared table is made on first use, while FillEngineServices can fill any other table in the same
 * way. A service only needs its name added to the list to replace its null answer.
 */
#include "program/services/table/program_services.h"

#include "scramble.h"

// The services that are built, one line each. A slot whose service is not
// listed gives the null answer of the slot list.
#define VELQUIN_BUILT_SERVICES(BUILT)  \
    BUILT(FindPluginFunction)          \
    BUILT(PlaySoundEffect)             \
    BUILT(SetSoundVolume)              \
    BUILT(SetSoundEnabled)             \
    BUILT(IsSoundEnabled)              \
    BUILT(AddName)                     \
    BUILT(ReleaseName)                 \
    BUILT(AppendName)                  \
    BUILT(GetName)                     \
    BUILT(CopyName)                    \
    BUILT(NamesEqual)                  \
    BUILT(AddNameBuffer)               \
    BUILT(GetNameCapacity)             \
    BUILT(ReserveName)                 \
    BUILT(GetWorldName)                \
    BUILT(PostObjectMessage)           \
    BUILT(SendObjectMessage)           \
    BUILT(CreateMessageQueue)          \
    BUILT(ReleaseMessageQueue)         \
    BUILT(FreeEngineMemory)            \
    BUILT(FindObjects)                 \
    BUILT(GetGameObject)               \
    BUILT(CreateObject)                \
    BUILT(DestroyObject)               \
    BUILT(FindNearestObject)           \
    BUILT(GetObjectClassName)          \
    BUILT(GetObjectInstanceName)       \
    BUILT(CheckCollisions)             \
    BUILT(CheckPointCollision)         \
    BUILT(AddCollisionRect)            \
    BUILT(RemoveCollisionRects)        \
    BUILT(GetCollisionRect)            \
    BUILT(IsKeyDown)                   \
    BUILT(WasKeyReleased)              \
    BUILT(GetMouseX)                   \
    BUILT(GetMouseY)                   \
    BUILT(SetMousePos)                 \
    BUILT(IsLeftMouseDown)             \
    BUILT(WasLeftMouseReleased)        \
    BUILT(IsRightMouseDown)            \
    BUILT(WasRightMouseReleased)       \
    BUILT(GetLastKey)                  \
    BUILT(IsActionDown)                \
    BUILT(IsActionTriggered)           \
    BUILT(GetActionHeldTime)           \
    BUILT(WasActionReleased)           \
    BUILT(GetActionBindings)           \
    BUILT(BindKey)                     \
    BUILT(ClearLastKeys)               \
    BUILT(LoadKeyBindings)             \
    BUILT(SaveKeyBindings)             \
    BUILT(SetPlayerCount)              \
    BUILT(GetPlayerCount)              \
    BUILT(FindKeyCode)                 \
    BUILT(FindKeyIndex)                \
    BUILT(LoadFont)                    \
    BUILT(DeleteFont)                  \
    BUILT(SetFontColor)                \
    BUILT(SetDefaultFont)              \
    BUILT(GetDefaultFont)              \
    BUILT(SetSmallFont)                \
    BUILT(GetSmallFont)                \
    BUILT(DrawFontText)                \
    BUILT(GetTextWidth)                \
    BUILT(LoadConversation)            \
    BUILT(UnloadConversation)          \
    BUILT(StartConversation)           \
    BUILT(SetConversationEntryEnabled) \
    BUILT(SetConversationEntryNext)    \
    BUILT(SetConversationEntryText)    \
    BUILT(ShowTextInput)               \
    BUILT(ShowChoiceBox)               \
    BUILT(ShowMessageBox)              \
    BUILT(ShowMessageBoxName)          \
    BUILT(ShowNotice)                  \
    BUILT(ShowNoticeName)              \
    BUILT(CloseNotices)                \
    BUILT(SubstituteTextTags)          \
    BUILT(SetSpeaker)                  \
    BUILT(GetSpeaker)                  \
    BUILT(CreateTextBox)               \
    BUILT(DeleteTextBox)               \
    BUILT(DrawTextBox)                 \
    BUILT(SetTextBoxRect)              \
    BUILT(GetTextBoxRect)              \
    BUILT(SetTextBoxColor)             \
    BUILT(ScrambleString)              \
    BUILT(LoadGame)                    \
    BUILT(SaveGame)                    \
    BUILT(DeclareStringVariable)       \
    BUILT(DeclareIntVariable)          \
    BUILT(DeclareBoolVariable)         \
    BUILT(DeclareFloatVariable)        \
    BUILT(GetStringVariable)           \
    BUILT(GetIntVariable)              \
    BUILT(GetBoolVariable)             \
    BUILT(GetFloatVariable)            \
    BUILT(DeleteVariable)              \
    BUILT(ClearVariables)              \
    BUILT(SetStringVariable)           \
    BUILT(SetIntVariable)              \
    BUILT(SetBoolVariable)             \
    BUILT(SetFloatVariable)            \
    BUILT(SetPartyLeader)              \
    BUILT(GetPartyLeader)              \
    BUILT(AddPartyMember)              \
    BUILT(RemovePartyMember)           \
    BUILT(NextPartyMember)             \
    BUILT(GetPartyMember)              \
    BUILT(GetPartySize)                \
    BUILT(LoadPlugin)                  \
    BUILT(UnloadPlugin)                \
    BUILT(CreateAnimation)             \
    BUILT(ReloadAnimation)             \
    BUILT(ReleaseAnimation)            \
    BUILT(GetAnimationImage)           \
    BUILT(GetAnimationFrameImage)      \
    BUILT(ResetAnimation)              \
    BUILT(SetAnimationDelay)           \
    BUILT(GetAnimationFrameCount)      \
    BUILT(GetAnimationCurrentFrame)    \
    BUILT(IsAnimationDone)             \
    BUILT(PushMenu)                    \
    BUILT(CloseMenu)                   \
    BUILT(OpenPlayMode)                \
    BUILT(IsPlayModeActive)            \
    BUILT(ClosePlayMode)               \
    BUILT(GetCurrentMap)               \
    BUILT(LoadMap)                     \
    BUILT(GetTileShape)                \
    BUILT(GetTileAttribute)            \
    BUILT(GetMaterialAt)               \
    BUILT(GetMapHeight)                \
    BUILT(GetMapWidth)                 \
    BUILT(IsRectWalkable)              \
    BUILT(IsPointWalkable)             \
    BUILT(ReleaseMap)                  \
    BUILT(GetMapConversation)          \
    BUILT(GetMapMusic)                 \
    BUILT(GetMapCDTrack)               \
    BUILT(SetMapMusic)                 \
    BUILT(SetMapCDTrack)               \
    BUILT(GetLayerCount)               \
    BUILT(CopyLayerParallax)           \
    BUILT(CreateBlankImage)            \
    BUILT(LoadImageFile)               \
    BUILT(DeleteImage)                 \
    BUILT(DrawImage)                   \
    BUILT(FillScreenRectHalf)          \
    BUILT(FillImageRectHalf)           \
    BUILT(BlitImageShadow)             \
    BUILT(BlitImageAdditive)           \
    BUILT(BlitImageSubtractive)        \
    BUILT(BlitImage)                   \
    BUILT(BlitImageTransparent)        \
    BUILT(BlitImageAlpha)              \
    BUILT(BlitImageHalf)               \
    BUILT(BlitImageStretched)          \
    BUILT(ClearImage)                  \
    BUILT(DrawImageRect)               \
    BUILT(FillImageRect)               \
    BUILT(DrawImageLine)               \
    BUILT(DrawImageHorizontalLine)     \
    BUILT(DrawImageVerticalLine)       \
    BUILT(GetImageWidth)               \
    BUILT(GetImageHeight)              \
    BUILT(LockImage)                   \
    BUILT(UnlockImage)                 \
    BUILT(SpeckleImage)                \
    BUILT(GetScreenWidth)              \
    BUILT(GetScreenHeight)             \
    BUILT(MakeColor)                   \
    BUILT(QueueSprites)                \
    BUILT(QueueSpritesSplit)           \
    BUILT(QueueSpritesTop)             \
    BUILT(QueueSpritesBottom)          \
    BUILT(SetCamera)                   \
    BUILT(ScrollCameraTo)              \
    BUILT(GetCameraTarget)             \
    BUILT(IsCameraScrolling)           \
    BUILT(FadeOut)                     \
    BUILT(FadeIn)                      \
    BUILT(IsFading)                    \
    BUILT(SetScreenTint)               \
    BUILT(SetScreenShake)              \
    BUILT(CreateInventory)             \
    BUILT(ReleaseInventory)            \
    BUILT(AddInventoryItem)            \
    BUILT(UseInventoryItem)            \
    BUILT(UseInventoryObject)          \
    BUILT(RemoveInventoryItem)         \
    BUILT(EquipInventoryItem)          \
    BUILT(UnequipInventoryItem)        \
    BUILT(DrawInventoryIcon)           \
    BUILT(DrawInventoryIconAt)         \
    BUILT(GetInventoryObject)          \
    BUILT(GetInventoryItemType)        \
    BUILT(GetInventoryItemTypeAt)      \
    BUILT(GetInventoryItemName)        \
    BUILT(GetInventoryItemNameAt)      \
    BUILT(GetInventoryObjectCount)     \
    BUILT(GetInventoryItemCountAt)     \
    BUILT(GetInventoryItemCount)       \
    BUILT(GetInventoryItemPrice)       \
    BUILT(GetInventoryItemPriceAt)     \
    BUILT(GetInventoryItemText)        \
    BUILT(GetInventoryItemTextAt)      \
    BUILT(GetInventoryItemTextByName)  \
    BUILT(IsInventoryItemEquipped)     \
    BUILT(IsInventoryItemEquippedAt)   \
    BUILT(PlayMusic)                   \
    BUILT(StopMusic)                   \
    BUILT(PauseMusic)                  \
    BUILT(ResumeMusic)                 \
    BUILT(SetMusicVolume)              \
    BUILT(SetMusicVolumeLR)            \
    BUILT(SetMusicEnabled)             \
    BUILT(IsMusicEnabled)              \
    BUILT(PlayCDTrack)                 \
    BUILT(StopCDAudio)                 \
    BUILT(ToggleCDPause)               \
    BUILT(ResumeCDAudio)               \
    BUILT(SetCDMusicEnabled)           \
    BUILT(IsCDMusicEnabled)            \
    BUILT(FindGameCD)                  \
    BUILT(OpenCDAudio)                 \
    BUILT(GetCDTrack)                  \
    /* end of the built services */

namespace velquin {

// The namespace has to be written out, since the bare name would find this member first and the
// service would call itself forever. Nothing is returned, so whatever the function produces can
// reach the caller only through the text buffer, which must therefore be writable.
void services::ScrambleString(char* text) {
    velquin::ScrambleString(text);
}

namespace {

// A service that is not built ignores its arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
void FillNullAnswers(EngineServices& table) {
// The macro must be defined before the include, because each line of the slot list expands to one
// assignment here. An entry with result int32_t, name Example, parameters (int32_t a) and null 0
// would become table.Example = [] (int32_t a) -> int32_t { return 0; }; and the parameters must
// therefore come with their own parentheses. The lambda captures nothing, which is what lets it
// turn into a plain function pointer. The slot argument is not used in this expansion, so the
// assignment goes by name and not by number.
#define VELQUIN_SERVICE(slot, result, name, parameters, null) \
    table.name = [] parameters -> result { return null; };
#include "plugins/include/engine_services.def"
}
#pragma GCC diagnostic pop

// This must run after FillNullAnswers, whose functions it replaces one by one. A service missing
// from the list causes no error: its slot simply keeps the null answer, even if the function has
// been written. A listed name, on the other hand, must exist both as a field of the table and as a
// service, or the build stops.
void FillBuiltServices(EngineServices& table) {
// The list has no separators of its own, so the semicolon belongs in this macro. BUILT(FadeIn)
// becomes table.FadeIn = &services::FadeIn; and the compiler checks that the types agree. Changing
// a service's parameters or result without changing its slot therefore fails here. The position in
// the list has no effect, as each assignment names its field.
#define VELQUIN_BIND_SERVICE(name) table.name = &services::name;
    VELQUIN_BUILT_SERVICES(VELQUIN_BIND_SERVICE)
#undef VELQUIN_BIND_SERVICE
}

// Wraps the filling in a function that returns a value, so that the static table below can be
// initialised in a single expression.
EngineServices MakeEngineServices() {
    // The braces value-initialise the table, so no field holds an indeterminate value before the
    // two passes assign it.
    EngineServices table{};
    FillEngineServices(table);
    return table;
}

}  // namespace

// Whatever the table held in these slots before is overwritten, so calling this again on a table
// restores the standard services. Only addresses are stored and no service is called, so neither
// the managers nor the font and text-box tables have to exist yet.
void FillEngineServices(EngineServices& table) {
    FillNullAnswers(table);
    FillBuiltServices(table);
}

// Every caller gets the same table, and the reference is not const: a slot changed through it is
// changed for all of them. Code that needs its own variant should fill a separate table with
// FillEngineServices.
EngineServices& GetEngineServices() {
    // A function-local static is initialised once, on the first call, and the language makes
    // callers on other threads wait until that is finished. This also lets code that runs during
    // static initialisation use the table, whatever the order of the source files.
    static EngineServices table = MakeEngineServices();
    return table;
}

}  // namespace velquin
