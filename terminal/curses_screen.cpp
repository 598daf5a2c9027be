/*
 * Shows the game's screen buffer on a real terminal through curses. Starting up checks the
 * terminal, asks it for enough room, starts curses and works out which characters and colours it
 * can show. After that, present compares each buffer cell with a stored copy of what was last
 * drawn and sends only the differences. Whatever disturbs the screen (a resize, the size notice,
 * leaving for a while) clears valid_, which makes the next present draw every cell again. Shutting
 * down runs once and undoes the setup, the size request included.
 */
#include "terminal/curses_screen.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Has to come before curses.h, which declares cchar_t, setcchar and the other wide-character calls
// only when this is set.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "console/glyph_map.h"
#include "terminal/size_notice.h"
#include "terminal/size_request.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_type.h"

namespace dravenix {
namespace {

// How long the game waits at start for a terminal to take the size it was
// asked for; one that ignores the request costs no more than this.
constexpr double kSizeRequestWait = 0.5;

// A terminfo string, or "" when the terminal lacks it.
std::string capability(const char* name) {
    // tigetstr reports failure in two ways: null for a capability the terminal lacks, and -1 cast
    // to a pointer for a name that is not a string capability. It needs the terminal description
    // that newterm loads, so call this only after curses has started.
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// A line-drawing table that maps to bytes above 127 or to control bytes
// would send them raw; such a terminal gets the ASCII stand-ins instead.
bool lineSymbolsAreSafe() {
    for (const char byte : capability("acsc"))
        if (static_cast<unsigned char>(byte) < 32 || static_cast<unsigned char>(byte) > 126) return false;
    return true;
}

// A switch rather than a constant table, because the ACS_ names read an array that curses fills in
// when it starts.
chtype lineSymbol(LineSymbol symbol) {
    switch (symbol) {
        case LineSymbol::HorizontalLine: return ACS_HLINE;
        case LineSymbol::VerticalLine: return ACS_VLINE;
        case LineSymbol::UpperLeftCorner: return ACS_ULCORNER;
        case LineSymbol::UpperRightCorner: return ACS_URCORNER;
        case LineSymbol::LowerLeftCorner: return ACS_LLCORNER;
        case LineSymbol::LowerRightCorner: return ACS_LRCORNER;
        case LineSymbol::LeftTee: return ACS_LTEE;
        case LineSymbol::RightTee: return ACS_RTEE;
        case LineSymbol::TopTee: return ACS_TTEE;
        case LineSymbol::BottomTee: return ACS_BTEE;
        case LineSymbol::Cross: return ACS_PLUS;
        case LineSymbol::Block: return ACS_BLOCK;
        case LineSymbol::Board: return ACS_BOARD;
        case LineSymbol::Checkerboard: return ACS_CKBOARD;
        case LineSymbol::Bullet: return ACS_BULLET;
        case LineSymbol::Diamond: return ACS_DIAMOND;
        case LineSymbol::Degree: return ACS_DEGREE;
        case LineSymbol::PlusMinus: return ACS_PLMINUS;
        case LineSymbol::LessEqual: return ACS_LEQUAL;
        case LineSymbol::GreaterEqual: return ACS_GEQUAL;
        case LineSymbol::Pi: return ACS_PI;
        case LineSymbol::Sterling: return ACS_STERLING;
        case LineSymbol::LeftArrow: return ACS_LARROW;
        case LineSymbol::RightArrow: return ACS_RARROW;
        case LineSymbol::UpArrow: return ACS_UARROW;
        case LineSymbol::DownArrow: return ACS_DARROW;
        case LineSymbol::ScanLineTop: return ACS_S1;
        case LineSymbol::ScanLineBottom: return ACS_S9;
        case LineSymbol::None: break;
    }
    return ' ';
}

}  // namespace

// Both ends are tested because keys come from one and drawing goes to the other; either may be
// redirected on its own.
bool CursesScreen::terminalIsUsable(std::string& problem) {
    if (::isatty(STDIN_FILENO) == 0) {
        problem = "standard input is not a terminal";
        return false;
    }
    if (::isatty(STDOUT_FILENO) == 0) {
        problem = "standard output is not a terminal";
        return false;
    }
    return terminalTypeIsUsable(std::getenv("TERM"), problem);
}

// Returns null with the reason in problem when curses cannot start. The locale is set first
// because curses and the later UTF-8 test both depend on it.
std::unique_ptr<CursesScreen> CursesScreen::start(const termios& savedModes, std::string& problem) {
    std::setlocale(LC_ALL, "");
    // Before curses starts, so that it starts at the size the terminal took.
    // An ending signal during the wait gives the old size back: the terminal
    // may take the request after the game has gone.
    auto sizeRequest = askForRoom(
        STDOUT_FILENO, [](const char* name) { return std::getenv(name); }, kSizeRequestWait,
        [](TerminalSize before) { terminal_signals::setRestoreOutput(sizeRequestSequence(before)); });
    // newterm returns null on failure, where initscr would end the program before the reason could
    // be reported.
    screen* curses = newterm(nullptr, stdout, stdin);
    if (curses == nullptr) {
        problem = "the terminal could not be set up";
        return nullptr;
    }
    auto started = std::make_unique<CursesScreen>(Token{}, curses, savedModes);
    // Handed over so that end and restoreOutput can give the terminal its former size back.
    started->sizeRequest_ = sizeRequest;
    return started;
}

CursesScreen::CursesScreen(Token, screen* curses, const termios& savedModes)
    : curses_(curses), savedModes_(savedModes) {
    cbreak();  // keeps Ctrl-C, Ctrl-Z and Ctrl-\ as signals
    noecho();
    nonl();
    // Keys are read by the console itself; curses must not postpone drawing
    // because keys are waiting.
    typeahead(-1);
    // The cursor is hidden, so curses need not spend output on moving it back after each update.
    leaveok(stdscr, TRUE);
    curs_set(0);
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    lineSymbols_ = lineSymbolsAreSafe();
    // COLORS has its value only after start_color succeeds. A terminal with 256 colours counts as
    // Sixteen, one with 8 as Eight, and fewer than 8 as Monochrome.
    if (has_colors() && start_color() == OK)
        depth_ = COLORS >= 16 ? ColourDepth::Sixteen : COLORS >= 8 ? ColourDepth::Eight : ColourDepth::Monochrome;
    updateSize();
}

CursesScreen::~CursesScreen() { end(); }

// Only builds the text and writes nothing: attributes off, default colours, cursor visible,
// alternate screen left, then the old size. A capability the terminal lacks adds an empty string.
std::string CursesScreen::restoreOutput() const {
    return capability("sgr0") + capability("op") + capability("cnorm") + capability("rmcup") +
           sizeRestoreSequence(sizeRequest_, terminalSize(STDOUT_FILENO));
}

bool CursesScreen::hasAlternateScreen() const { return !capability("rmcup").empty(); }

std::string CursesScreen::clearOutput() const { return capability("clear"); }

// Returns true only when the size differs from the one last recorded. The kernel is asked first;
// if the call fails or reports a zero dimension, the size curses holds is used instead.
bool CursesScreen::updateSize() {
    winsize size{};
    int rows = LINES;
    int columns = COLS;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    }
    if (rows == rows_ && columns == columns_) return false;
    // Curses must resize its own windows before anything is drawn at the new size; the
    // invalidation then forces a full redraw.
    resizeterm(rows, columns);
    rows_ = rows;
    columns_ = columns;
    invalidate();
    return true;
}

// Buffer rows and columns count from 1 and those of curses from 0, hence the - 1 in putCell's
// arguments and in the index into shown_.
void CursesScreen::present(const ScreenBuffer& buffer) {
    bool changed = !valid_;
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
            const Cell& cell = buffer.cell(row, column);
            Cell& shown = shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
            if (valid_ && shown == cell) continue;
            shown = cell;
            putCell(row - 1, column - 1, cell);
            changed = true;
        }
    }
    valid_ = true;
    // An unchanged frame ends here without any terminal output.
    if (!changed) return;
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesScreen::showSizeNotice() {
    werase(stdscr);
    const std::vector<std::string> lines = sizeNotice(columns_, rows_);
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    // One block, centred as a whole, so that its lines stay aligned.
    const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
    // The max keeps the start on screen when the text is wider than the terminal: 60 columns and a
    // widest line of 40 give 10, while 30 columns give 0 and the lines are cut at the right edge.
    // Lines below the last row are dropped.
    const int left = std::max(0, (columns_ - static_cast<int>(widest)) / 2);
    for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows_; ++i)
        mvwaddnstr(stdscr, top + static_cast<int>(i), left, lines[i].c_str(), columns_ - left);
    // The notice has overwritten cells that shown_ still lists as drawn, so the next present may
    // not trust that copy.
    valid_ = false;
    wnoutrefresh(stdscr);
    doupdate();
}

void CursesScreen::invalidate() {
    werase(stdscr);
    // Makes the next refresh clear the terminal and repaint all of it, which also removes text
    // that other programs wrote and curses knows nothing about. Nothing is sent until that
    // refresh.
    clearok(curscr, TRUE);
    valid_ = false;
}

// Gives the terminal back in its normal modes without freeing the curses screen, so that reclaim
// can take it up again.
void CursesScreen::leaveForNow() {
    endwin();
    invalidate();
}

void CursesScreen::reclaim() {
    // Brings back the terminal modes curses was using; the picture itself returns with the next
    // present or size notice.
    reset_prog_mode();
    invalidate();
}

void CursesScreen::end() {
    // An explicit call is followed by another from the destructor; without this test delscreen
    // would free the same screen twice.
    if (ended_) return;
    ended_ = true;
    endwin();
    delscreen(curses_);
    // Comes last, once endwin has put the terminal back into its normal state.
    putBackSize(STDOUT_FILENO, sizeRequest_);
}

void CursesScreen::putCell(int row, int column, const Cell& cell) {
    const TerminalColour colour = terminalColour(cell.foreground, cell.background, depth_);
    attr_t attributes = A_NORMAL;
    if (colour.bold) attributes |= A_BOLD;
    if (colour.reverse) attributes |= A_REVERSE;
    // Without colours pair 0, the terminal's default, is used, and bold or reverse alone carry the
    // difference.
    const short pair = depth_ == ColourDepth::Monochrome ? 0 : pairFor(colour.foreground, colour.background);
    // A UTF-8 terminal gets the Unicode character itself. Others get a line-drawing symbol if
    // their table passed the check at start and the glyph has one, or else a plain ASCII
    // character.
    if (unicode_) {
        const std::array<wchar_t, 2> text{static_cast<wchar_t>(unicodeForGlyph(cell.glyph)), L'\0'};
        cchar_t wide{};
        setcchar(&wide, text.data(), attributes, pair, nullptr);
        mvwadd_wch(stdscr, row, column, &wide);
        return;
    }
    const NarrowGlyph narrow = narrowGlyph(cell.glyph);
    const chtype glyph = lineSymbols_ && narrow.symbol != LineSymbol::None
                             ? lineSymbol(narrow.symbol)
                             : static_cast<chtype>(static_cast<unsigned char>(narrow.ascii));
    mvwaddch(stdscr, row, column, glyph | attributes | static_cast<chtype>(COLOR_PAIR(pair)));
}

// Pairs are created on first use, as a terminal may offer fewer than the 256 combinations. The
// slot is foreground * 16 + background, so 7 on 4 is slot 116. A slot of 0 means not created yet;
// when pairs run out or init_pair fails it stays 0, the cell is drawn in the default colours, and
// the next call tries again.
short CursesScreen::pairFor(int foreground, int background) {
    short& pair = pairs_[static_cast<std::size_t>(foreground * 16 + background)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS && init_pair(nextPair_, static_cast<short>(foreground),
                                                          static_cast<short>(background)) == OK)
        pair = nextPair_++;
    return pair;
}

}  // namespace dravenix
