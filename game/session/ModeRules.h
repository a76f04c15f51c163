#pragma once
// What each training mode is, in one table: its weapon and fire, its bots, how bots
// take damage, how the player moves, every number of its scoring, its sound, the
// menu's line about it and how the simulated player plays it. Every component that
// behaves differently per mode reads its row here; a new mode is one more row (and its
// enumeration value).

#include <array>
#include <cstdint>
#include <string>

#include "game/audio/Gunshot.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

/// Which weapon object the mode puts in hand. The pistol fires once per press; the
/// rifle's fire is held.
enum class ModeWeapon : std::uint8_t { Pistol, Rifle };

/// How the weapon fires: shots (one ray test per shot, `fireRate` apart while held), or
/// the tracking beam (a ray test every frame while held, scored by aim time).
enum class ModeFire : std::uint8_t { Shots, TrackingBeam };

/// How many bots stand in the arena, in terms of the spawn manager's scene values.
enum class ModeBots : std::uint8_t {
  One,             // one bot at the start and at most one at once
  FlickingLimit,   // one at the start, at most `flickingBotCount` at once
  SwitchingCount,  // `switchingBotCount` at the start and at most that many at once
};

/// What a bot part's `TakeDamage` does.
enum class ModeDamage : std::uint8_t {
  Health,     // the part loses the shot's damage (the head always 100) and may die
  FlashOnly,  // bots only flash and never die
  HeadOnly,   // only head hits do anything (100)
};

/// Where the simulated player aims.
enum class ModeAim : std::uint8_t {
  Body,             // the chest
  HeadWhenSkilled,  // the head when its skill allows, else the chest
  Head,             // always the head
};

/// Every number of a mode's scoring. The components keep their own fields with their
/// defaults (BotHealth's `scorePerKill`, ...); the game scene gives them these values.
struct ModeScoring {
  /// Points of a kill (BotHealth::scorePerKill).
  std::int32_t scorePerKill;
  /// Added to a kill through the head (BotHealth::headKillBonus).
  std::int32_t headKillBonus;
  /// Points per second of aim on a bot with the tracking beam
  /// (BotHealth::trackingScorePerSecond).
  float trackingScorePerSecond;
  /// Score change of one standing-still penalty, one each
  /// CharacterMovement::PENALTY_INTERVAL (1 s) once the warning shows
  /// (CharacterMovement::penaltyAmount); only where the player walks.
  std::int32_t standingPenalty;
  /// The session's final score is the accuracy (percent) times the score over 100,
  /// truncated toward zero (Gamedatamanager::EndGame).
  bool scaledByAccuracy;
};

/// The scoring of every mode: kills, tracking time and standing still all count.
inline constexpr ModeScoring MODE_SCORING{.scorePerKill = 100,
                                          .headKillBonus = 50,
                                          .trackingScorePerSecond = 1000.0f,
                                          .standingPenalty = -50,
                                          .scaledByAccuracy = true};

struct ModeRules {
  TrainingMode mode;
  /// The enumeration's name: the preference keys and the command line use it.
  const char* name;
  /// The menu's words for the weapon and the bots; ModeMenuLine adds the scoring.
  const char* description;

  ModeWeapon weapon;
  /// The weapon's `fireRate`: least seconds between two shots while fire is held.
  float fireRate;
  ModeFire fire;
  /// Damage of one shot (`damagePerShot`).
  float damagePerShot;
  aimwell::GunshotKind gunshot;

  ModeBots bots;
  /// Movement is asked for when bots are placed at the start and after a kill.
  bool botsMove;
  /// Every bot placed moves, whatever was asked.
  bool botsAlwaysMove;
  ModeDamage damage;

  /// The player walks (the movement component stays on) and standing still costs
  /// points.
  bool playerWalks;
  /// Points come from kills, or from aim time where the fire is the tracking beam;
  /// standing still costs points where the player walks.
  ModeScoring scoring;

  /// The simulated player's style: where it aims and whether it holds fire.
  ModeAim autoAim;
  bool autoHoldsFire;
};

inline constexpr float PISTOL_FIRE_RATE = 50.0f;  // long enough that a hold never repeats
inline constexpr float RIFLE_FIRE_RATE = 0.05f;   // 20 shots per second
inline constexpr float FULL_SHOT_DAMAGE = 100.0f;
inline constexpr float STRAFING_SHOT_DAMAGE = 10.0f;

inline constexpr auto MODE_TABLE = std::to_array<ModeRules>({
    {.mode = TrainingMode::Flicking,
     .name = "Flicking",
     .description = "Pistol, one shot per click \u00B7 one standing bot",
     .weapon = ModeWeapon::Pistol,
     .fireRate = PISTOL_FIRE_RATE,
     .fire = ModeFire::Shots,
     .damagePerShot = FULL_SHOT_DAMAGE,
     .gunshot = GunshotKind::Pistol,
     .bots = ModeBots::FlickingLimit,
     .botsMove = false,
     .botsAlwaysMove = false,
     .damage = ModeDamage::Health,
     .playerWalks = false,
     .scoring = MODE_SCORING,
     .autoAim = ModeAim::HeadWhenSkilled,
     .autoHoldsFire = false},
    {.mode = TrainingMode::Tracking,
     .name = "Tracking",
     .description = "Rifle, hold fire \u00B7 one moving bot that never dies",
     .weapon = ModeWeapon::Rifle,
     .fireRate = RIFLE_FIRE_RATE,
     .fire = ModeFire::TrackingBeam,
     .damagePerShot = FULL_SHOT_DAMAGE,
     .gunshot = GunshotKind::Rifle,
     .bots = ModeBots::One,
     .botsMove = true,
     .botsAlwaysMove = false,
     .damage = ModeDamage::FlashOnly,
     .playerWalks = false,
     .scoring = MODE_SCORING,
     .autoAim = ModeAim::Body,
     .autoHoldsFire = true},
    {.mode = TrainingMode::Switching,
     .name = "Switching",
     .description = "Pistol \u00B7 four standing bots, each replaced after its kill",
     .weapon = ModeWeapon::Pistol,
     .fireRate = PISTOL_FIRE_RATE,
     .fire = ModeFire::Shots,
     .damagePerShot = FULL_SHOT_DAMAGE,
     .gunshot = GunshotKind::Pistol,
     .bots = ModeBots::SwitchingCount,
     .botsMove = false,
     .botsAlwaysMove = false,
     .damage = ModeDamage::Health,
     .playerWalks = false,
     .scoring = MODE_SCORING,
     .autoAim = ModeAim::HeadWhenSkilled,
     .autoHoldsFire = false},
    {.mode = TrainingMode::Headshot,
     .name = "Headshot",
     .description = "Pistol \u00B7 four standing bots, only head hits count",
     .weapon = ModeWeapon::Pistol,
     .fireRate = PISTOL_FIRE_RATE,
     .fire = ModeFire::Shots,
     .damagePerShot = FULL_SHOT_DAMAGE,
     .gunshot = GunshotKind::Pistol,
     .bots = ModeBots::SwitchingCount,
     .botsMove = false,
     .botsAlwaysMove = false,
     .damage = ModeDamage::HeadOnly,
     .playerWalks = false,
     .scoring = MODE_SCORING,
     .autoAim = ModeAim::Head,
     .autoHoldsFire = false},
    {.mode = TrainingMode::Strafing,
     .name = "Strafing",
     .description = "Rifle, 20 shots a second \u00B7 one moving bot",
     .weapon = ModeWeapon::Rifle,
     .fireRate = RIFLE_FIRE_RATE,
     .fire = ModeFire::Shots,
     .damagePerShot = STRAFING_SHOT_DAMAGE,
     .gunshot = GunshotKind::Rifle,
     .bots = ModeBots::One,
     .botsMove = true,
     .botsAlwaysMove = true,
     .damage = ModeDamage::Health,
     .playerWalks = true,
     .scoring = MODE_SCORING,
     .autoAim = ModeAim::Body,
     .autoHoldsFire = true},
});

/// A mode number without a row (any number is accepted as a mode): the pistol, one
/// standing bot, ordinary damage. Its name is empty; the keys spell its number.
inline constexpr ModeRules UNNAMED_MODE_RULES{.mode = TrainingMode::Flicking,
                                              .name = "",
                                              .description = "",
                                              .weapon = ModeWeapon::Pistol,
                                              .fireRate = PISTOL_FIRE_RATE,
                                              .fire = ModeFire::Shots,
                                              .damagePerShot = FULL_SHOT_DAMAGE,
                                              .gunshot = GunshotKind::Pistol,
                                              .bots = ModeBots::One,
                                              .botsMove = false,
                                              .botsAlwaysMove = false,
                                              .damage = ModeDamage::Health,
                                              .playerWalks = false,
                                              .scoring = MODE_SCORING,
                                              .autoAim = ModeAim::Body,
                                              .autoHoldsFire = false};

/// The menu's line about a mode: its description and what it scores by, with the
/// row's numbers ("... \u00B7 100 per kill, +50 for the head").
std::string ModeMenuLine(const ModeRules& rules);

/// The row of `mode`; UNNAMED_MODE_RULES for a number without one.
const ModeRules& RulesFor(TrainingMode mode);
/// The row of the live session manager's mode (Flicking while there is none).
const ModeRules& CurrentModeRules();

}  // namespace aimwell
