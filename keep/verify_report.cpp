/*
 * Words the verdict on one recording, as text or as JSON, from a GameSummary when it was accepted
 * and from a Problem when it was refused. Nothing is stored between calls; track and car names
 * come from the catalogue. The strings that vary freely go into the JSON through jsonString, and
 * no builder adds a line break.
 */
#include "keep/verify_report.h"

#include <cstdio>

#include "catalogue/catalogue.h"
#include "keep/hall_of_fame.h"

namespace dravenix::keep {

namespace {

// The number indexes the catalogue directly, so it must be one of its tracks.
std::string trackName(int track) { return std::string(gameCatalogue().tracks[track].name); }

// Blanks at the end of a catalogue name are cut off, so that the comma in the report follows the
// name itself.
std::string carName(int car) {
    std::string name(gameCatalogue().cars[car].name);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

std::string verifiedLine(const std::string& file, const GameSummary& s) {
    std::string line = file + (s.complete ? ": complete" : ": unfinished");
    line += ", seed " + std::to_string(s.seed) + ", score " + groupedNumber(s.score);
    // Only a complete game has an ending to tell; an unfinished one names the track it stands at
    // instead.
    line += s.complete ? std::string(", ") + endingWords(s.ending) + ", track " : std::string(", at track ");
    line += std::to_string(s.track) + " (" + trackName(s.track) + "), car " + carName(s.car) + ", ";
    line += groupedNumber(s.turns) + (s.turns == 1 ? " turn, " : " turns, ") + playedTime(s.playMilliseconds) +
            " played";
    return line;
}

std::string refusedLine(const std::string& file, const journal::Problem& problem) {
    std::string line = file + ':';
    // A line of 0 stands for a problem with no line to point at: "FILE: why" instead of "FILE:12:
    // why".
    if (problem.line > 0) line += std::to_string(problem.line) + ':';
    return line + ' ' + problem.message;
}

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes below; as unsigned they are kept as they are.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted += escaped;
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

std::string verifiedJson(const std::string& file, const GameSummary& s) {
    char seconds[32];
    // Three decimals hold the milliseconds exactly: 2467000 is written as 2467.000.
    std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(s.playMilliseconds) / 1000.0);
    return "{\"file\":" + jsonString(file) + ",\"genuine\":true,\"complete\":" + (s.complete ? "true" : "false") +
           ",\"seed\":" + std::to_string(s.seed) + ",\"score\":" + std::to_string(s.score) + ",\"ending\":" +
           (s.complete ? jsonString(endingWord(s.ending)) : "null") + ",\"track\":" + std::to_string(s.track) +
           ",\"trackName\":" + jsonString(trackName(s.track)) + ",\"car\":" + jsonString(carName(s.car)) +
           ",\"turns\":" + std::to_string(s.turns) + ",\"playSeconds\":" + seconds + "}";
}

std::string refusedJson(const std::string& file, const journal::Problem& problem) {
    return "{\"file\":" + jsonString(file) + ",\"genuine\":false,\"line\":" + std::to_string(problem.line) +
           ",\"problem\":" + jsonString(problem.message) + "}";
}

}  // namespace dravenix::keep
