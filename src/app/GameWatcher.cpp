/*
 * Turns the game's panels, flags and counters into a printed account and into round and game
 * records. Observe runs after each frame: it takes a snapshot, compares it with the previous
 * frame's, acts on what has just appeared, and keeps the snapshot for the next call. A round
 * record opens at the announcement, gets its field, quota and money baseline at the count-down and
 * its result at the round's end; FinishRound then adds the awards, writes the record and closes
 * it. The order of the checks in Observe matters, since one frame can close a round and open the
 * next screen.
 */
#include "app/GameWatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/StateHash.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "costumes/CostumePanel.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "flow/panels/RoundOverPanel.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "player/CameraSight.h"
#include "player/DeathObject.h"
#include "player/EliminateObject.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"
#include "shell/Constants.h"

namespace scramble {

namespace {
// A panel that the game has not brought into being yet counts as hidden.
template <class Panel>
bool Shows() {
    Panel* panel = Panel::Existing();
    return panel && panel->IsActive();
}

// Rounds to `decimals` places, so 12.34 gives "12.3"; used for the seconds and percentages in the
// printed lines.
std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Bots still in the game: on the roster, present, not marked to leave.
int BotsInPlay() {
    EnemyManager* enemies = EnemyManager::Existing();
    if (!enemies) return 0;
    int count = 0;
    for (const auto& ref : enemies->enemyList)
        if (EnemyObject* bot = ref.Get(); bot && !bot->isEliminated) ++count;
    return count;
}

// The lowest point of every volume of the stage that catches the fallen (death volumes respawn,
// elimination volumes count out), less a margin; a stage with none has only a fixed abyss.
float CatchDepth(StageObject* stage) {
    constexpr float kMargin = 1, kAbyss = -100;
    if (!stage) return kAbyss;
    float lowest = 0;
    bool any = false;
    auto take = [&](Component* volume) {
        const Transform& t = volume->GetTransform();
        // The scale is taken as the volume's full height, half of it below the centre: a centre at
        // -20 with a scale of 10 has its bottom at -25, which gives a catch depth of -26 after the
        // margin. The absolute value keeps a negative scale from yielding the top instead.
        float bottom = t.Position().y - 0.5f * std::abs(t.LossyScale().y);
        // The first volume replaces the starting 0 rather than being compared with it; otherwise a
        // stage whose volumes all lie above height 0 would end up with 0.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    };
    for (auto* death : stage->Object().GetComponentsInChildren<DeathObject>(true)) take(death);
    for (auto* out : stage->Object().GetComponentsInChildren<EliminateObject>(true)) take(out);
    return any ? lowest - kMargin : kAbyss;
}

// The counterpart of BotsInPlay: between them they count each present bot on the roster once.
int BotsMarkedOut() {
    EnemyManager* enemies = EnemyManager::Existing();
    if (!enemies) return 0;
    int count = 0;
    for (const auto& ref : enemies->enemyList)
        if (EnemyObject* bot = ref.Get(); bot && bot->isEliminated) ++count;
    return count;
}
}  // namespace

// The stream is held by reference and the other two by pointer, so all must outlive the watcher. A
// null `report` means that records are only kept in memory; a null `store` makes the saved figures
// read 0.
GameWatcher::GameWatcher(std::ostream& out, GameReport* report, const PreferenceStore* store)
    : out(out), report(report), store(store) {}

const char* GameWatcher::ScreenName(Screen s) {
    switch (s) {
        case Screen::Starting:
            return "start-up";
        case Screen::Menu:
            return "main menu";
        case Screen::Store:
            return "costume store";
        case Screen::Joining:
            return "joining";
        case Screen::Announcement:
            return "stage announcement";
        case Screen::Countdown:
            return "count-down";
        case Screen::Playing:
            return "round";
        case Screen::RoundOver:
            return "round over";
        case Screen::LineUp:
            return "line-up";
        case Screen::Lobby:
            return "return to lobby";
        case Screen::Champion:
            return "champion";
        case Screen::Statistics:
            return "statistics";
    }
    // Reached only with a value outside the enum. The switch has no default, so a compiler can
    // warn when a new screen is given no name.
    return "?";
}

// The saved balance, which is not the same source as the player manager's running `money` that the
// awards are measured from.
int GameWatcher::Money() const {
    return store ? store->GetInt(Constants::MoneyKey, 0) : 0;
}

int GameWatcher::Wins() const {
    return store ? store->GetInt(Constants::WinKey, 0) : 0;
}

// Restarts the clock behind ScreenSince, which the runner uses both to pace its presses and to
// detect a stall. A screen stays current until another one is entered, even after its panel has
// closed.
void GameWatcher::Enter(Screen next, double now) {
    screen = next;
    screenSince = now;
}

void GameWatcher::WatchForLost() {
    // The set holds a contestant once however many frames it spends below the depth, so its size
    // is a head count. The pointers serve as identities only and are not followed later.
    auto check = [&](const SceneObject* who) {
        if (who && who->ActiveInHierarchy() && who->transform.Position().y < lostDepth) lost.insert(who);
    };
    // Bots already marked to leave are passed over: they have been counted out, so their fall is
    // no loss.
    if (EnemyManager* enemies = EnemyManager::Existing())
        for (const auto& ref : enemies->enemyList)
            if (EnemyObject* bot = ref.Get(); bot && !bot->isEliminated) check(&bot->Object());
    if (PlayerManager* player = PlayerManager::Existing()) check(player->characterObject.Get());
}

void GameWatcher::WatchTheView() {
    PlayerManager* player = PlayerManager::Existing();
    OrbitingCamera* camera = player ? player->orbitingCamera : nullptr;
    SceneObject* avatar = player ? player->characterObject.Get() : nullptr;
    PhysicsWorld* world = PhysicsWorld::Current();
    // This test comes before the screens-only branch on purpose: a watcher that does not measure
    // must sync the world in just the frames in which a measuring one would ask it.
    if (!camera || !camera->IsActiveAndEnabled() || !avatar || !avatar->ActiveInHierarchy() || !world) return;
    if (isFollowingScreensOnly) {
        // The measure's first question brings the physics world's pending changes in at this point
        // of the frame; a watcher that does not measure still does that, so that a game recorded
        // with it rebuilds its world at the moments its playback does.
        world->Sync();
        return;
    }
    CameraSight sight = CameraSight::Of(*world, camera->GetTransform().Position(), avatar->transform);
    // Relies on Observe calling this only while a round record is open. The count is what the
    // three below are divided by when the round-over line gives percentages.
    ++round->cameraFrames;
    round->hiddenFrames += sight.hidden;
    round->insideFrames += sight.inside;
    round->buriedFrames += sight.buried;
}

void GameWatcher::Print(double now, const std::string& text) {
    // Minutes and seconds of game time since the run began, then what happened.
    int whole = int(now);
    // Tenths are cut off, not rounded: 75.46 s prints as "[  1:15.4]", and 59.97 s stays at 0:59.9
    // instead of needing a carry into the next second.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%3d:%02d.%d] ", whole / 60, whole % 60, int((now - whole) * 10));
    // Flushed line by line: a run that is killed keeps its account up to the moment it stopped.
    out << stamp << text << std::endl;
}

void GameWatcher::FinishRound(double now) {
    // Closing the notice, the next announcement and the statistics screen each call this;
    // whichever comes first empties `round`, and the later calls do nothing, so that a round is
    // written once.
    if (!round) return;
    PlayerManager* player = PlayerManager::Existing();
    // The final has one winner: the champion's sequence has run by the time the notice closes.
    if (round->round == 3) round->player = player && player->playerIsChampion ? "champion" : "eliminated";
    // The award is the rise of the player's balance since the count-down, so this must run after
    // the game has paid out: 500 coins then and 620 now make an award of 120.
    round->moneyAwarded = player ? player->money - moneyAtRoundStart : 0;
    round->experienceAwarded = player ? player->experience - experienceAtRoundStart : 0;
    // Summed here for the game record, which is why the statistics branch has to finish the round
    // before it reads the total.
    gameMoneyAwarded += round->moneyAwarded;
    Print(now, "  awarded " + std::to_string(round->moneyAwarded) + " coins and " +
                   std::to_string(round->experienceAwarded) + " experience");
    if (report) report->Write(*round);
    rounds.push_back(*round);
    round.reset();
}

void GameWatcher::Observe(Engine& engine) {
    double now = engine.GetTime().time;
    StageManager* stages = StageManager::Existing();
    RankManager* rank = RankManager::Existing();
    PlayerManager* player = PlayerManager::Existing();
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;

    // Each manager may still be absent, in which case its flags read false and its counters 0. The
    // branches below fire on the change from `seen` to `is`, so a screen is announced once, in the
    // first frame that shows it.
    Seen is;
    is.menu = Shows<MainMenuPanel>();
    is.store = Shows<CostumePanel>();
    is.joining = Shows<JoiningPanel>();
    is.announce = Shows<LevelSelectPanel>();
    is.countdown = Shows<CountdownPanel>();
    is.started = stages && stages->hasStarted && stage;
    is.endGame = rank && rank->isEndGame;
    is.roundOver = Shows<RoundOverPanel>();
    is.lineUp = stages && stages->rankingObject && stages->rankingObject->Object().ActiveInHierarchy();
    is.lobby = Shows<ReturnLobbyPanel>();
    is.stats = Shows<GameStatsPanel>();
    is.champion = player && player->playerIsChampion;
    is.playerQualified = rank && rank->isPlayerQualified;
    is.playerEliminated = rank && rank->playerEliminated;
    is.qualified = rank ? rank->qualifiedPlayers : 0;
    is.eliminated = rank ? rank->eliminatedPlayers : 0;
    is.isWaiting = rank && rank->isWaiting;
    is.waitTimer = rank ? rank->waitTimer : 0;

    if (is.menu && !seen.menu) {
        Enter(Screen::Menu, now);
        Print(now, "main menu: " + std::to_string(Wins()) + " wins, " + std::to_string(Money()) + " coins");
    }
    if (is.store && !seen.store) {
        Enter(Screen::Store, now);
        Print(now, "costume store");
    }
    if (is.joining && !seen.joining) {
        Enter(Screen::Joining, now);
        Print(now, "joining: the field fills");
    }
    // The field is counted when the panel closes, once it has filled; the added 1 is the player,
    // who is not on the bots' roster.
    if (!is.joining && seen.joining)
        Print(now, "joining: " + std::to_string(BotsInPlay() + 1) + " contestants joined");

    if (is.announce && !seen.announce && stages) {
        // A leftover round whose round-over notice never closed still gets its line.
        FinishRound(now);
        int number = stages->currentStage;
        // Round 1 opens a game. The second test covers a stage trial, which may begin at round 2
        // or 3: without it the records would carry game number 0. The leftover round was finished
        // above, before the total is cleared, so its award does not run into the new game.
        if (number == 1 || gamesStarted == 0) {
            ++gamesStarted;
            gameMoneyAwarded = 0;
            out << '\n';
            Print(now, "game " + std::to_string(gamesStarted));
        }
        Enter(Screen::Announcement, now);
        round = RoundRecord{};
        round->game = gamesStarted;
        round->round = number;
        // With no stage in place yet, the record keeps an empty name and counts as a race.
        if (stage) {
            round->stage = stage->stageName;
            round->isElimination = stage->isElimination;
        }
        Print(now, "round " + std::to_string(number) + ": " + round->stage + " (" +
                       (round->isElimination ? "elimination" : "race") + ")");
    }
    if (is.countdown && !seen.countdown && round && rank) {
        Enter(Screen::Countdown, now);
        // The roster may have changed since the joining screen or the last round, so the field is
        // counted afresh here.
        round->field = BotsInPlay() + 1;
        // One number stands for opposite things: how many must arrive in a race, how many must
        // drop out in an elimination stage.
        round->quota = round->isElimination ? rank->maxEliminatedPlayers : rank->maxQualifiedPlayers;
        // Everything measured per round starts over here: the depth belongs to this stage, and the
        // balances are taken before the round can pay anything.
        lostDepth = CatchDepth(stage);
        lost.clear();
        moneyAtRoundStart = player ? player->money : 0;
        experienceAtRoundStart = player ? player->experience : 0;
        Print(now, "count-down: " + std::to_string(round->field) + " contestants, " +
                       std::to_string(round->quota) +
                       (round->isElimination ? " to drop out" : " to qualify"));
    }
    // The frame in which the stage starts is the zero of the round's clock, which arrivals,
    // drop-outs and the round's length are measured from. `endGame` must be clear, so that a round
    // already decided is not opened again.
    if (is.started && !seen.started && round && !is.endGame) {
        Enter(Screen::Playing, now);
        roundStartTime = now;
        Print(now, "GO!");
    }

    // `screen` may have been set a few lines up, so the first frame of the count-down and of play
    // are watched too. The frame that ends the round is not.
    if ((screen == Screen::Countdown || screen == Screen::Playing) && round && !is.endGame) {
        if (!isFollowingScreensOnly) WatchForLost();
        WatchTheView();
    }
    if (screen == Screen::Playing && round && !is.endGame) {
        // Only a frame that prints says when: formatting the time every frame costs more than the rest.
        auto at = [&] { return "  +" + Fixed(now - roundStartTime) + " s  "; };
        // Set by the first counter to rise and then left alone; the negative default marks that
        // nothing has happened yet.
        if (round->first < 0 && (is.qualified > seen.qualified || is.eliminated > seen.eliminated))
            round->first = now - roundStartTime;
        // Several contestants can arrive within one frame: from 3 to 5, this prints arrivals 4 and
        // 5. A counter that was reset prints nothing. `rank` is non-null inside the loop, since
        // without it the count would be 0.
        for (int n = seen.qualified + 1; n <= is.qualified; ++n)
            Print(now,
                  at() + "arrival " + std::to_string(n) + " / " + std::to_string(rank->maxQualifiedPlayers));
        for (int n = seen.eliminated + 1; n <= is.eliminated; ++n)
            Print(now, at() + "drop-out " + std::to_string(n) + " / " +
                           std::to_string(rank->maxEliminatedPlayers));
        // Printed for races only, because an elimination stage has no goal to reach.
        if (!round->isElimination && is.playerQualified && !seen.playerQualified)
            Print(now, at() + "the player reaches the goal");
        if (is.playerEliminated && !seen.playerEliminated)
            Print(now, at() + (round->isElimination ? "the player drops out"
                                                    : "the quota is full without the player"));
    }

    if (is.endGame && !seen.endGame && round && stages) {
        Enter(Screen::RoundOver, now);
        // The previous snapshot is asked because the stage's started flag may already be down in
        // this frame. A round that ends without having started lasts 0 s.
        round->seconds = seen.started ? now - roundStartTime : 0;
        // Taken from the totals the rank manager keeps for the round just ended, not from its live
        // counters.
        round->qualified = rank ? rank->lastQualifiedPlayers : seen.qualified;
        round->eliminated = rank ? rank->lastEliminatedPlayers : seen.eliminated;
        // The line-up lets the player fall only with the first flag clear and the second set; in the
        // final anything but the title ends the game.
        bool carriesOn = rank && (stages->currentStage == 3 ? rank->IsPlayerIn() : !rank->IsPlayerOut());
        round->player = carriesOn ? "qualified" : "eliminated";
        round->lost = int(lost.size());
        // A result that ends the round at once (the final's one qualifier) is seen only here.
        if (round->first < 0 && round->qualified + round->eliminated > 0) round->first = round->seconds;
        Print(now,
              "round over after " + Fixed(round->seconds) + " s: " + std::to_string(round->qualified) +
                  " qualified, " + std::to_string(round->eliminated) + " out; the player " +
                  (carriesOn ? (stages->currentStage == 3 ? "wins the final" : "carries on") : "is out") +
                  (round->lost ? "; " + std::to_string(round->lost) + " lost off the course" : ""));
        // Guards the division, and leaves the line out when nothing was measured, as with a
        // watcher that follows screens only. 30 hidden frames of 1200 print as 2.5 %.
        if (round->cameraFrames > 0) {
            double frames = round->cameraFrames;
            Print(now, "  camera: the avatar hidden in " + Fixed(100.0 * round->hiddenFrames / frames) +
                           " % of " + std::to_string(round->cameraFrames) +
                           " frames, the lens inside geometry in " +
                           Fixed(100.0 * round->insideFrames / frames) + " %" +
                           (round->buriedFrames ? ", the avatar buried in geometry in " +
                                                      Fixed(100.0 * round->buriedFrames / frames) + " %"
                                                : ""));
        }
    }
    // The awards are read when the notice closes, not when it opens, so that what is paid while it
    // shows is included.
    if (!is.roundOver && seen.roundOver) FinishRound(now);

    if (is.lineUp && !seen.lineUp) {
        Enter(Screen::LineUp, now);
        int out = BotsMarkedOut();
        Print(now, "line-up: " + std::to_string(BotsInPlay()) + " bots carry on, " + std::to_string(out) +
                       " fall off");
    }
    if (is.lobby && !seen.lobby) {
        Enter(Screen::Lobby, now);
        Print(now, "return to the lobby");
    }
    if (is.champion && !seen.champion) {
        Enter(Screen::Champion, now);
        Print(now, "the player is the champion!");
    }
    // The game record mixes two sources: level and experience come from the running player
    // manager, money and wins from the saved store.
    if (is.stats && !seen.stats) {
        // Must come before the record is filled: a round still open here would otherwise be
        // missing from this game's award total and be written after its game's line.
        FinishRound(now);
        Enter(Screen::Statistics, now);
        GameRecord game;
        game.game = gamesStarted;
        game.outcome = is.champion ? "champion" : "out";
        game.round = stages ? stages->currentStage : 0;
        game.moneyAwarded = gameMoneyAwarded;
        game.money = Money();
        game.level = player ? player->level : 0;
        game.experience = player ? player->experience : 0;
        game.wins = Wins();
        Print(now, "statistics: " +
                       std::string(is.champion ? "champion" : "out in round " + std::to_string(game.round)) +
                       ", level " + std::to_string(game.level) + " (" + std::to_string(game.experience) +
                       " experience), " + std::to_string(game.wins) + " wins, " + std::to_string(game.money) +
                       " coins (" + std::to_string(game.moneyAwarded) + " this game)");
        if (report) report->Write(game);
        games.push_back(game);
    }
    // Has to stay last. Updating it earlier would hide this frame's changes from the checks that
    // follow.
    seen = is;
}

// Adds up the finished games and rounds; a round still being played is in neither list and is left
// out.
void GameWatcher::PrintSummary(Engine& engine, double wallSeconds) {
    const Time& time = engine.GetTime();
    int titles = 0, qualified = 0, awarded = 0;
    for (const auto& g : games) {
        titles += g.outcome == "champion";
        awarded += g.moneyAwarded;
    }
    // Both "qualified" and "champion" count as passed.
    for (const auto& r : rounds) qualified += r.player != "eliminated";
    out << '\n'
        << "summary: " << games.size() << " games (" << titles << " titles), " << rounds.size() << " rounds ("
        << qualified << " passed), " << awarded << " coins awarded, " << Money() << " coins saved\n";
    // The last figure is how many times faster than real time the run went: 600 s of game time in
    // 12.5 s gives 48x. A wall time of 0 prints 0x instead of dividing by it.
    char line[160];
    std::snprintf(line, sizeof line,
                  "summary: %.1f s of game time in %lld frames, %.2f s on the clock (%.0fx)\n", time.time,
                  static_cast<long long>(time.frameCount), wallSeconds,
                  wallSeconds > 0 ? time.time / wallSeconds : 0.0);
    out << line;
    // Padded to 16 hex digits, so that the hashes of two runs can be compared as text.
    std::snprintf(line, sizeof line, "summary: state hash %016llx\n",
                  static_cast<unsigned long long>(StateHash(engine)));
    out << line << std::flush;
}

}  // namespace scramble
