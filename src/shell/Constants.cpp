/*
 * Holds the ordered table of minigame names and the test for the memory-floor stages.
 */
#include "shell/Constants.h"

namespace scramble {

const std::array<std::string_view, 31>& Constants::MinigameNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Positions start at 0: names[0] is Minigame1Name and names[30] is Minigame31Name.
    static const std::array<std::string_view, 31> names = {
        Minigame1Name,  Minigame2Name,  Minigame3Name,  Minigame4Name,  Minigame5Name,  Minigame6Name,
        Minigame7Name,  Minigame8Name,  Minigame9Name,  Minigame10Name, Minigame11Name, Minigame12Name,
        Minigame13Name, Minigame14Name, Minigame15Name, Minigame16Name, Minigame17Name, Minigame18Name,
        Minigame19Name, Minigame20Name, Minigame21Name, Minigame22Name, Minigame23Name, Minigame24Name,
        Minigame25Name, Minigame26Name, Minigame27Name, Minigame28Name, Minigame29Name, Minigame30Name,
        Minigame31Name};
    return names;
}

bool Constants::IsMatchFloorStage(std::string_view stageName) {
    // Another memory-floor minigame has to be added here by name; its place in the table plays no
    // part.
    return stageName == Minigame8Name || stageName == Minigame13Name || stageName == Minigame16Name;
}

}  // namespace scramble
