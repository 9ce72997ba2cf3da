#pragma once
// The level scene's panels and countdown display.

#include "platform/core/Ref.h"

namespace ib {

class Entity;
class Text;

struct Game_Dialogues {
    Ref<Entity> LevelComplete;
    Ref<Entity> FinalComplete;
    Ref<Entity> LevelFailed;
    Ref<Entity> GameExit;
    Ref<Entity> Instruction_Panel;
    Ref<Entity> ScoreUploadDilod;
    Ref<Entity> LoadingScreen;
    Ref<Entity> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;
};

}  // namespace ib
