// Scene fields of the level controller's records.

#include "level/Game_Dialogues.h"
#include "level/Level_Data.h"
#include "level/SFX_Objects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace ib {
namespace {
// The lambda is called once, while static data is initialised, and the bool only gives that call a
// place to run. LevelManager registers these records as whole members; their inner fields are
// described here.
const bool reflected = [] {
    Reflect<Level_Data>()
        .Field("LevelObject", &Level_Data::LevelObject)
        .Field("SpawnPoint", &Level_Data::SpawnPoint)
        .Field("Objective", &Level_Data::Objective)
        .Field("isTimeBased", &Level_Data::isTimeBased)
        .Field("LevelTime", &Level_Data::LevelTime)
        .Field("Instruction", &Level_Data::Instruction);
    // Timer is the entity BeginLevel switches on or off, Timer_txt the Text that GameTimer
    // rewrites, so both need an entry.
    Reflect<Game_Dialogues>()
        .Field("LevelComplete", &Game_Dialogues::LevelComplete)
        .Field("FinalComplete", &Game_Dialogues::FinalComplete)
        .Field("LevelFailed", &Game_Dialogues::LevelFailed)
        .Field("GameExit", &Game_Dialogues::GameExit)
        .Field("Instruction_Panel", &Game_Dialogues::Instruction_Panel)
        .Field("ScoreUploadDilod", &Game_Dialogues::ScoreUploadDilod)
        .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .Field("Timer", &Game_Dialogues::Timer)
        .Field("Timer_txt", &Game_Dialogues::Timer_txt)
        .Field("InstructionText", &Game_Dialogues::InstructionText);
    // The two result sounds are registered as assets of the "sounds" kind, not as plain fields;
    // OnLevelCheck hands one of them to PlayOneShot.
    Reflect<SFX_Objects>()
        .Field("Background_SFX", &SFX_Objects::Background_SFX)
        .Field("FXAudioSource", &SFX_Objects::FXAudioSource)
        .Asset("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX, "sounds")
        .Asset("LevelFailedSFX", &SFX_Objects::LevelFailedSFX, "sounds")
        .Field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
    return true;
}();
}  // namespace
}  // namespace ib
