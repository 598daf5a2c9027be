#pragma once
// Standard input and output for the line mode: lines written one after the
// other (no cursor movement, colours or clearing, so any terminal that
// scrolls will do, TERM=dumb included, and so will a pipe), and keys read
// one at a time, without echo, when standard input is a terminal (else as
// they come). The keys are decoded as the full-screen terminal decodes them.
// Ctrl-C and the other ending signals put the terminal's modes back and end
// the process by that signal; Ctrl-Z puts them back until the game goes on.

#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "console/live_front_end.h"
#include "terminal/key_decoder.h"

namespace dravenix::lines {

class LinesTerminal : public LiveFrontEnd {
    struct Token {};

public:
    // Null, with a one-line reason in `problem`, when the signals cannot be
    // taken (another front end has them).
    static std::unique_ptr<LinesTerminal> open(std::string& problem);
    LinesTerminal(Token, std::optional<termios> saved);
    // Puts the terminal's modes back.
    ~LinesTerminal() override;

    // The screen is told by the line mode above; nothing is drawn.
    void show(const ScreenBuffer&) override {}
    // Writes one line and a line break. Throws TerminalLost when standard
    // output has gone.
    void writeLine(const std::string& line);

private:
    void service() override;
    std::string nextKey() override { return decoder_.next(clockSeconds()); }
    bool waitForInput(double seconds) override;
    std::optional<double> keyDeadline() override { return decoder_.deadline(); }
    struct Arrival {
        bool input = false;
        bool signal = false;
    };
    // Waits up to `seconds` for input or a signal, feeding what came to the
    // decoder. Throws TerminalLost at the end of the input.
    Arrival readInput(double seconds);
    void setKeyModes();

    std::optional<termios> saved_;
    KeyDecoder decoder_;
};

}  // namespace dravenix::lines
