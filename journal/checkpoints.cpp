/*
 * Builds the journal records for a prompt, a race's end and the game's end, each with a 32-bit
 * digest of what the game holds or shows at that moment. Digest folds values in one after another,
 * so adding, removing or reordering a digested value changes the results and breaks comparison
 * with digests stored earlier. The prompt record mixes the race state with the full screen,
 * colours included, while the two ending records digest only glyphs and the cursor position.
 */
#include "journal/checkpoints.h"

#include <string>

namespace dravenix::journal {

namespace {

class Digest {
public:
    void add(std::int64_t value) {
        // Takes eight bytes, lowest first, by shifting, so the result doesn't depend on the
        // machine's byte order. Negative values are sign-extended: -1 goes in as eight 0xFF bytes.
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) >> (8 * byte)) & 0xFF);
            hash_ *= 16777619u;
        }
    }
    void add(const std::string& text) {
        // The length goes first, so the text's end can't be confused with the values that follow
        // it.
        add(static_cast<std::int64_t>(text.size()));
        // The cast keeps bytes above 127 positive where char is signed; without it the digest
        // would differ between platforms.
        for (char ch : text) add(static_cast<unsigned char>(ch));
    }
    std::uint32_t value() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

// Spells out the mapping, so the two enums need not share numeric values. A value outside the
// listed ones becomes Quit.
RaceEnding endingOf(RaceEndKind kind) {
    switch (kind) {
        case RaceEndKind::Complete: return RaceEnding::Complete;
        case RaceEndKind::Wasted: return RaceEnding::Wasted;
        case RaceEndKind::Survived: return RaceEnding::Survived;
        case RaceEndKind::Quit: return RaceEnding::Quit;
    }
    return RaceEnding::Quit;
}

}  // namespace

std::uint32_t screenDigest(const ScreenBuffer& screen) {
    Digest digest;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            // Colours stay below 16, so the three parts never overlap: glyph 65 in colour 7 on 0
            // packs to 16640 + 112 + 0 = 16752.
            digest.add(cell.glyph * 256 + cell.foreground * 16 + cell.background);
        }
    }
    digest.add(screen.cursorRow());
    digest.add(screen.cursorColumn());
    // Tells a cursor that has just filled column 80 from one merely moved there; both report
    // column 80, but the next glyph lands in different places.
    digest.add(screen.waitingAfterLastColumn() ? 1 : 0);
    digest.add(screen.foreground() * 16 + screen.background());
    return digest.value();
}

// Leaves out colours and the waiting state, so a prompt that blinks in random colours doesn't
// change the digest.
std::uint32_t textDigest(const ScreenBuffer& screen) {
    Digest digest;
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) digest.add(screen.cell(row, column).glyph);
    digest.add(screen.cursorRow());
    digest.add(screen.cursorColumn());
    return digest.value();
}

std::uint32_t raceDigest(const GameContext& game) {
    Digest digest;
    const RaceState& race = game.race;
    for (int value : {race.scoreAtStart, race.track, race.armour, race.speed, race.energy, race.lap, race.position,
                      race.lane, race.enemyCount, race.enemiesLeft, race.shieldTurns, race.playerStepsLeft,
                      race.enemyStepsLeft, race.accuracyPenalty, race.disruptTurns, race.canFire,
                      race.slamKillPending, race.enemyCar, race.enemySpeed, race.targetEnemy, race.hitChance,
                      race.laneAtCommand})
        digest.add(value);
    digest.add(race.commandKeys);
    // Records count from 1, and all of them go in, whatever their alive value, so leftover data in
    // an unused record also affects the digest.
    for (int i = 1; i <= kEnemyRecords; ++i) {
        const EnemyCar& enemy = game.enemies[i];
        for (int value : {enemy.position, enemy.lane, enemy.laneDrift, enemy.armour, enemy.alive}) digest.add(value);
    }
    for (int position = 0; position < kTrackLength; ++position)
        for (int lane = 0; lane < kLaneCount; ++lane) digest.add(game.grid.at(position, lane));
    digest.add(game.campaign.score);
    digest.add(game.playerGuns());
    digest.add(game.playerMissiles());
    return digest.value();
}

// The race digest is multiplied before the xor, as * binds tighter than ^, so the two digests
// don't play interchangeable parts.
Record promptCheckpoint(const GameContext& game) {
    Record record;
    record.kind = RecordKind::Prompt;
    // One digest of both: the race's and the screen's mixed.
    record.screen = raceDigest(game) * 16777619u ^ screenDigest(game.console.screen());
    return record;
}

// Reads the track and score from the live game, so it must run before either is changed for the
// next race.
Record raceEndCheckpoint(const GameContext& game, RaceEndKind ending) {
    Record record;
    record.kind = RecordKind::RaceEnd;
    record.track = game.race.track;
    record.ending = endingOf(ending);
    record.score = game.campaign.score;
    record.carsUnlocked = game.campaign.carsUnlocked;
    // The race's end shows a blinking prompt.
    record.screen = textDigest(game.console.screen());
    return record;
}

// Sets no track, ending or unlocked cars; those keep whatever a new Record starts with.
Record gameEndCheckpoint(const GameContext& game) {
    Record record;
    record.kind = RecordKind::End;
    record.score = game.campaign.score;
    record.screen = textDigest(game.console.screen());
    return record;
}

}  // namespace dravenix::journal
