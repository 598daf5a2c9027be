/*
 * Reads a PSF font into a packed bitmap array and a map from characters to glyph numbers. Loading
 * collects the file's uncompressed bytes in memory and hands them to the parser, which picks the
 * header reader by the leading magic bytes, copies the glyph rows and then walks the Unicode table
 * entry by entry. The two header readers fill one common description, so the version matters again
 * only when the table reader is chosen. A failure at any stage gives no font and a reason in
 * `problem`; loading puts the path in front of that reason. Lookups afterwards only read what
 * parsing stored.
 */
#include "window/psf_font.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace dravenix {
namespace {

constexpr std::array<std::uint8_t, 2> kPsf1Magic{0x36, 0x04};
constexpr std::array<std::uint8_t, 4> kPsf2Magic{0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;
// Neither 0xFF nor 0xFE can occur in valid UTF-8, so the version 2 reader can test for these marks
// before it decodes a character.
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;
// More glyphs than any console font has; a header claiming more is damaged.
constexpr std::uint32_t kMostGlyphs = 65536;
// Console fonts are a few kilobytes; anything this large is not one.
constexpr std::size_t kMostFileBytes = 4 * 1024 * 1024;

// Does no bounds check of its own: the caller must know that at + 3 lies inside `bytes`. The low
// byte comes first, so 00 01 00 00 gives 256. Each byte is widened before its shift, which keeps
// the top one from landing in the sign bit of an int.
std::uint32_t readLittle32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    // The size is tested first, because std::equal would otherwise read past the end of a file
    // shorter than the magic.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// One UTF-8 character from `at` (moved past it), or nothing when the bytes
// there are not a whole, valid character; `cut` tells when the bytes end
// inside it.
std::optional<char32_t> decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t& at, bool& cut) {
    // The caller makes sure that `at` is inside the bytes. On failure `at` stays on the lead byte.
    const std::uint8_t lead = bytes[at];
    int length = 0;
    char32_t character = 0;
    if (lead < 0x80) {
        length = 1;
        character = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Each continuation byte adds six bits below those gathered so far. For E2 96 88 the lead
    // leaves 0x2, then 0x96 makes it 0x96 and 0x88 makes it 0x2588, the full block.
    for (int k = 1; k < length; ++k) {
        if (at + static_cast<std::size_t>(k) >= bytes.size()) {
            cut = true;
            return std::nullopt;
        }
        const std::uint8_t next = bytes[at + static_cast<std::size_t>(k)];
        // A byte that is present but is no continuation is damage, not a cut, so `cut` stays as
        // the caller set it.
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return character;
}

// What a header says about the glyphs that follow it.
struct PsfHeader {
    // Decides which of the two table readers parse uses.
    bool version2 = false;
    int width = 0;
    int height = 0;
    int glyphCount = 0;
    bool hasTable = false;
    // Height times the whole bytes of a row. parse multiplies it by the glyph count to find where
    // the glyphs end and the table begins.
    std::size_t bytesPerGlyph = 0;
    std::size_t glyphsAt = 0;
};

// Version 1: two magic bytes, a mode and the height; always 8 wide.
std::optional<PsfHeader> readPsf1Header(std::span<const std::uint8_t> bytes, std::string& problem) {
    if (bytes.size() < kPsf1HeaderSize) {
        problem = "the PSF header is cut short";
        return std::nullopt;
    }
    const std::uint8_t mode = bytes[2];
    PsfHeader header;
    header.width = 8;
    // Any value from 0 to 255 passes here; readHeader checks the height afterwards.
    header.height = bytes[3];
    header.glyphCount = (mode & kPsf1Mode512) != 0 ? 512 : 256;
    // Either bit means that a table follows the glyphs, and one reader handles entries with and
    // without sequences.
    header.hasTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
    header.bytesPerGlyph = bytes[3];
    header.glyphsAt = kPsf1HeaderSize;
    return header;
}

// Version 2: eight little-endian words, among them its own size, so that the
// glyphs may start after a longer header.
std::optional<PsfHeader> readPsf2Header(std::span<const std::uint8_t> bytes, std::string& problem) {
    if (bytes.size() < kPsf2HeaderSize) {
        problem = "the PSF header is cut short";
        return std::nullopt;
    }
    const std::uint32_t headerSize = readLittle32(bytes, 8);
    const std::uint32_t flags = readLittle32(bytes, 12);
    const std::uint32_t count = readLittle32(bytes, 16);
    const std::uint32_t charSize = readLittle32(bytes, 20);
    const std::uint32_t height = readLittle32(bytes, 24);
    const std::uint32_t width = readLittle32(bytes, 28);
    // Together with the size test above, this keeps glyphsAt between 32 and the end of the data,
    // so the glyphs never overlap the fixed header fields.
    if (headerSize < kPsf2HeaderSize || headerSize > bytes.size()) {
        problem = "the PSF header gives an impossible header size";
        return std::nullopt;
    }
    // Bounding the count here also makes its later conversion to int harmless.
    if (count == 0 || count > kMostGlyphs) {
        problem = "the PSF header gives an impossible number of glyphs";
        return std::nullopt;
    }
    // Must come before the glyph size check: with both sides bounded, the product below cannot
    // wrap around in 32 bits.
    if (width == 0 || height == 0 || width > PsfFont::kMostWidth || height > PsfFont::kMostHeight) {
        problem = "the glyphs are " + std::to_string(width) + "x" + std::to_string(height) +
                  " pixels; a text cell needs 1 to " + std::to_string(PsfFont::kMostWidth) + " by 1 to " +
                  std::to_string(PsfFont::kMostHeight);
        return std::nullopt;
    }
    // Rows are padded to whole bytes, so a 9x16 glyph takes 16 * 2 = 32 bytes. pixel finds its
    // rows by this same layout, and any other size would shift every glyph after the first.
    if (charSize != height * ((width + 7) / 8)) {
        problem = "the PSF header's glyph size does not match its width and height";
        return std::nullopt;
    }
    PsfHeader header;
    header.version2 = true;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.glyphCount = static_cast<int>(count);
    header.hasTable = (flags & kPsf2HasTable) != 0;
    header.bytesPerGlyph = charSize;
    header.glyphsAt = headerSize;
    return header;
}

// Tells the versions apart by their magic. A reader that fails has already set `problem`, and the
// empty header then skips the height check.
std::optional<PsfHeader> readHeader(std::span<const std::uint8_t> bytes, std::string& problem) {
    std::optional<PsfHeader> header;
    if (startsWith(bytes, kPsf1Magic))
        header = readPsf1Header(bytes, problem);
    else if (startsWith(bytes, kPsf2Magic))
        header = readPsf2Header(bytes, problem);
    else
        problem = "it is not a PSF font";
    // This matters for version 1, whose reader takes the height byte as it is; version 2 heights
    // have passed the same limits already.
    if (header && (header->height == 0 || header->height > PsfFont::kMostHeight)) {
        problem = "the glyphs are " + std::to_string(header->height) + " pixels high; a text cell needs 1 to " +
                  std::to_string(PsfFont::kMostHeight);
        return std::nullopt;
    }
    return header;
}

// One glyph's entry in a version 2 table, from `at` to past its separator:
// UTF-8 characters, then perhaps sequences after a sequence mark.
bool readPsf2Entry(std::span<const std::uint8_t> bytes, std::size_t& at, const std::function<void(char32_t)>& shows,
                   std::string& problem) {
    // Holds for one entry only, so the next glyph begins with single characters again.
    bool inSequences = false;
    for (;;) {
        // Running out of bytes before a separator is an error even between two characters, since
        // each entry must be closed.
        if (at >= bytes.size()) {
            problem = "the Unicode table is cut short";
            return false;
        }
        if (bytes[at] == kPsf2Separator) {
            ++at;
            return true;
        }
        if (bytes[at] == kPsf2SequenceStart) {
            ++at;
            inSequences = true;
            continue;
        }
        bool cut = false;
        const std::optional<char32_t> character = decodeUtf8(bytes, at, cut);
        if (!character) {
            // A file cut inside a character is a file cut short.
            problem = cut ? "the Unicode table is cut short" : "the Unicode table holds a broken UTF-8 character";
            return false;
        }
        // Sequences are still decoded, to find the separator and notice damage, but their
        // characters are not reported: a part of a sequence is not what the glyph shows by itself.
        if (!inSequences) shows(*character);
    }
}

// The same in a version 1 table, of little-endian 16-bit values.
bool readPsf1Entry(std::span<const std::uint8_t> bytes, std::size_t& at, const std::function<void(char32_t)>& shows,
                   std::string& problem) {
    bool inSequences = false;
    for (;;) {
        // Needs two whole bytes, so an odd byte left at the end counts as a cut table.
        if (at + 2 > bytes.size()) {
            problem = "the Unicode table is cut short";
            return false;
        }
        // The low byte comes first: 88 25 gives 0x2588. The marks are compared as whole values,
        // after both bytes are joined.
        const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        if (value == kPsf1Separator) return true;
        if (value == kPsf1SequenceStart) {
            inSequences = true;
            continue;
        }
        if (!inSequences) shows(value);
    }
}

}  // namespace

// All or nothing: damage in the table rejects the font even when its glyphs were read whole.
std::optional<PsfFont> PsfFont::parse(std::span<const std::uint8_t> bytes, std::string& problem) {
    const std::optional<PsfHeader> header = readHeader(bytes, problem);
    if (!header) return std::nullopt;
    PsfFont font;
    font.width_ = header->width;
    font.height_ = header->height;
    font.glyphCount_ = header->glyphCount;
    font.bytesPerRow_ = (font.width_ + 7) / 8;

    // Computed in 64 bits, so that the sum compared with the file's size cannot wrap where size_t
    // is narrower. Only after that comparison is it narrowed again.
    const std::uint64_t glyphBytes =
        static_cast<std::uint64_t>(header->bytesPerGlyph) * static_cast<std::uint64_t>(font.glyphCount_);
    if (header->glyphsAt + glyphBytes > bytes.size()) {
        problem = "the glyphs are cut short";
        return std::nullopt;
    }
    const auto glyphsEnd = header->glyphsAt + static_cast<std::size_t>(glyphBytes);
    font.bitmaps_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header->glyphsAt),
                         bytes.begin() + static_cast<std::ptrdiff_t>(glyphsEnd));
    // Without a table byCharacter_ stays empty, which is how hasUnicodeTable and glyphFor know
    // that there is none.
    if (!header->hasTable) return font;

    // The table lists, glyph by glyph, the characters each one shows, then
    // (after a sequence mark) combining sequences, which a text cell never
    // needs; a separator ends each glyph's entry.
    std::size_t at = glyphsEnd;
    // Both readers have the same signature and leave `at` just past the separator, so each call in
    // the loop starts at the next glyph's entry. When two glyphs claim one character, try_emplace
    // keeps the first, lower-numbered one.
    const auto readEntry = header->version2 ? readPsf2Entry : readPsf1Entry;
    for (int glyph = 0; glyph < font.glyphCount_; ++glyph)
        if (!readEntry(bytes, at, [&](char32_t character) { font.byCharacter_.try_emplace(character, glyph); }, problem))
            return std::nullopt;
    return font;
}

std::optional<PsfFont> PsfFont::load(const std::string& path, std::string& problem) {
    const std::string prefix = "cannot use the font " + path + ": ";
    // Opened without waiting, so that a named pipe or a device is refused
    // instead of blocking for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = prefix + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        problem = prefix + (S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "it is not a regular file");
        return std::nullopt;
    }
    // Cleared so that, if gzdopen fails without setting errno, the message below does not report
    // some earlier error.
    errno = 0;
    // gzread passes plain files through unchanged, so both kinds read alike.
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzdopen(descriptor, "rb"), gzclose);
    // Once gzdopen succeeds, gzclose closes the descriptor too, on every later return. Only when
    // it fails does the descriptor still have to be closed here.
    if (!file) {
        ::close(descriptor);
        problem = prefix + (errno != 0 ? std::strerror(errno) : "it cannot be opened");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        const int count = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
        if (count < 0) {
            int code = 0;
            const char* message = gzerror(file.get(), &code);
            // Z_ERRNO means that the file system call failed and errno has the reason; for other
            // codes zlib's own message describes the damage.
            problem = prefix + (code == Z_ERRNO ? std::strerror(errno) : message);
            return std::nullopt;
        }
        if (count == 0) {
            // A cut gzip stream ends early without a failed read; only the
            // state tells.
            int code = 0;
            const char* message = gzerror(file.get(), &code);
            if (code != Z_OK) {
                problem = prefix + message;
                return std::nullopt;
            }
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
        // Counts uncompressed bytes, so a small gzip file that expands enormously is stopped as
        // well, at most one chunk beyond the limit.
        if (bytes.size() > kMostFileBytes) {
            problem = prefix + "it is far too large to be a console font";
            return std::nullopt;
        }
    }
    std::string reason;
    // parse knows nothing of the path, so its reason is gathered separately and joined to the
    // prefix; on success `problem` is left untouched.
    std::optional<PsfFont> font = parse(bytes, reason);
    if (!font) problem = prefix + reason;
    return font;
}

std::optional<int> PsfFont::glyphFor(char32_t character) const {
    const auto found = byCharacter_.find(character);
    if (found == byCharacter_.end()) return std::nullopt;
    return found->second;
}

bool PsfFont::pixel(int glyph, int x, int y) const {
    // Anything outside the glyph reads as unset, so a caller may ask for columns or rows beyond
    // the font's size.
    if (glyph < 0 || glyph >= glyphCount_ || x < 0 || x >= width_ || y < 0 || y >= height_) return false;
    // Glyphs lie one after another, row by row. In a 9x16 font with 2 bytes a row, glyph 2, y 3
    // starts at (2 * 16 + 3) * 2 = 70, and x 8 is in byte 71.
    const std::size_t row = (static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height_) +
                             static_cast<std::size_t>(y)) * static_cast<std::size_t>(bytesPerRow_);
    const std::uint8_t byte = bitmaps_[row + static_cast<std::size_t>(x / 8)];
    // The leftmost pixel is the highest bit: x 0 tests 0x80, x 7 tests 0x01, and x 8 tests 0x80 of
    // the next byte.
    return (byte & (0x80 >> (x % 8))) != 0;
}

}  // namespace dravenix
