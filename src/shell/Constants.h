#pragma once
// The game's fixed vocabulary: object tags, preference keys and the display names of the 31
// minigames. Behaviour keyed on a stage name compares with these by exact, case-sensitive equality.
#include <array>
#include <string_view>

namespace scramble {

struct Constants {
    static constexpr std::string_view PlayerTag = "Player";
    static constexpr std::string_view GroundTag = "Ground";
    static constexpr std::string_view EnemyTag = "Enemy";

    static constexpr std::string_view WinKey = "WinCount";
    static constexpr std::string_view MoneyKey = "Money";
    static constexpr std::string_view CostumeIndexKey = "CostumeIndex";
    static constexpr std::string_view CountryKey = "country";
    /// The costume worn on a fresh installation, and whenever the saved one names no costume.
    static constexpr std::string_view DefaultCostumeId = "costume_1";

    /// The keys the game saves under besides the costume ids, which share their key space.
    static constexpr std::array<std::string_view, 4> FixedSavedKeys = {WinKey, MoneyKey, CostumeIndexKey,
                                                                       CountryKey};

    /// Contestants at the start of a game: the player and the bots that join.
    static constexpr int FieldSize = 30;

    static constexpr std::string_view Minigame1Name = "Wobbly Heights";
    static constexpr std::string_view Minigame2Name = "Swaying Platform";
    static constexpr std::string_view Minigame3Name = "Sprinting Doors";
    static constexpr std::string_view Minigame4Name = "Jump Wack";
    static constexpr std::string_view Minigame5Name = "Gate Crash";
    static constexpr std::string_view Minigame6Name = "Guessing Floor";
    static constexpr std::string_view Minigame7Name = "Fall-In-Hex";
    static constexpr std::string_view Minigame8Name = "Match Image";
    static constexpr std::string_view Minigame9Name = "The Rotator";
    static constexpr std::string_view Minigame10Name = "Upper Combine";
    static constexpr std::string_view Minigame11Name = "Color Gate";
    static constexpr std::string_view Minigame12Name = "Collect Coin";
    static constexpr std::string_view Minigame13Name = "Color Guess";
    static constexpr std::string_view Minigame14Name = "Chasing Daises";
    static constexpr std::string_view Minigame15Name = "Rotating Doors";
    static constexpr std::string_view Minigame16Name = "Shape Sharp";
    static constexpr std::string_view Minigame17Name = "Rotate and Combine";
    static constexpr std::string_view Minigame18Name = "Door Jump";
    static constexpr std::string_view Minigame19Name = "Cannon Road";
    static constexpr std::string_view Minigame20Name = "Crash Stage";
    static constexpr std::string_view Minigame21Name = "Moving Course";
    static constexpr std::string_view Minigame22Name = "Yeetus Course";
    static constexpr std::string_view Minigame23Name = "Bomb's Galore";
    static constexpr std::string_view Minigame24Name = "Area Gone";
    static constexpr std::string_view Minigame25Name = "Bombing Slime Trap";
    static constexpr std::string_view Minigame26Name = "Slime Step";
    static constexpr std::string_view Minigame27Name = "Slime Bomb";
    static constexpr std::string_view Minigame28Name = "Penduluum";
    static constexpr std::string_view Minigame29Name = "Rolling Bomb";
    static constexpr std::string_view Minigame30Name = "Binge Hammer";
    static constexpr std::string_view Minigame31Name = "Block Stage";

    /// All 31 minigame names, in order.
    static const std::array<std::string_view, 31>& MinigameNames();

    /// True for the three memory-floor minigames ("Match Image", "Color Guess", "Shape Sharp").
    static bool IsMatchFloorStage(std::string_view stageName);
};

}  // namespace scramble
