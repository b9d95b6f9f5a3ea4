/*
 * Loads the input method's table whole into owned memory, then checks its header and every record
 * once, so that the accessors can later read words and texts without bounds checks. load() reads
 * at most maxFileSize bytes, rejects anything shorter than the header, then lets validate() fill
 * in the counts and the offsets of the three sections. findFile() and findFileIn() return the
 * first readable data file over the XDG data folders.
 */
#include "ime/imedata.h"

#include "ime/boundedfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ime {
namespace {

constexpr char magic[8] = {'P', 'L', 'N', 'I', 'M', 'E', '0', '1'};
// The signature plus three 32-bit counts: 20 bytes.
constexpr std::size_t headerSize = 8 + 3 * 4;
constexpr std::size_t readingRecord = 4 * 4;
constexpr std::size_t candidateRecord = 2 * 4;

// Splits a colon list and drops empty parts: "a::b:" gives {"a", "b"}, and null gives an empty
// list.
std::vector<std::string> splitPath(const char* value) {
    std::vector<std::string> parts;
    if (!value)
        return parts;
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view part = rest.substr(0, colon);
        if (!part.empty())
            parts.emplace_back(part);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return parts;
}

} // namespace

std::unique_ptr<ImeData> ImeData::load(const std::string& path, std::string* error) {
    // Read whole into memory of our own: a file replaced or cut short while
    // fcitx5 runs changes nothing here.
    std::optional<std::string> bytes = BoundedFile::read(path, maxFileSize, nullptr, error);
    if (!bytes)
        return nullptr;
    // Checked here because validate() reads the signature and the words at 8, 12 and 16 without a
    // size check.
    if (bytes->size() < headerSize) {
        if (error)
            *error = path + " is too short to be the input method's data";
        return nullptr;
    }
    // Built with new because the constructor is private.
    std::unique_ptr<ImeData> data(new ImeData(std::move(*bytes)));
    std::string why;
    if (!data->validate(&why)) {
        if (error)
            *error = path + ": " + why;
        return nullptr;
    }
    return data;
}

std::string ImeData::findFile(const std::string& fallbackDataDir) {
    std::vector<std::string> dirs = splitPath(std::getenv("XDG_DATA_DIRS"));
    // Also taken when the variable holds only colons.
    if (dirs.empty())
        dirs = {"/usr/local/share", "/usr/share"};
    if (!fallbackDataDir.empty())
        dirs.push_back(fallbackDataDir);
    return findFileIn(dirs);
}

std::string ImeData::findFileIn(const std::vector<std::string>& dataDirs) {
    for (const std::string& dir : dataDirs) {
        const std::string candidate = dir + "/pelinart/" + fileName;
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    }
    return {};
}

ImeData::ImeData(std::string bytes)
    : bytes_(std::move(bytes)), base_(reinterpret_cast<const unsigned char*>(bytes_.data())),
      size_(bytes_.size()) {}

ImeData::~ImeData() = default;

// Little-endian: the bytes 01 02 00 00 give 0x0201 = 513.
std::uint32_t ImeData::word(std::size_t offset) const {
    const unsigned char* p = base_ + offset;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string_view ImeData::text(std::uint32_t offset, std::uint32_t length) const {
    return {reinterpret_cast<const char*>(base_ + textAt_ + offset), length};
}

// error must not be null, since fail writes through it. load() passes a local string.
bool ImeData::validate(std::string* error) {
    auto fail = [&](const char* why) {
        *error = why;
        return false;
    };
    if (std::memcmp(base_, magic, sizeof magic) != 0)
        return fail("not the input method's data (wrong signature)");
    readingCount_ = word(8);
    candidateCount_ = word(12);
    textSize_ = word(16);
    readingsAt_ = headerSize;
    // With 2 readings and 3 characters, the readings start at 20, the characters at 20 + 32 = 52,
    // and the text at 52 + 24 = 76. The file must then be exactly 76 + textSize bytes.
    candidatesAt_ = readingsAt_ + std::size_t(readingCount_) * readingRecord;
    textAt_ = candidatesAt_ + std::size_t(candidateCount_) * candidateRecord;
    if (textAt_ + textSize_ != size_)
        return fail("the sizes in the header do not match the file");
    auto inText = [&](std::size_t offset, std::size_t length) {
        // Comparing length against textSize - offset only after offset is bounded keeps the sum
        // from overflowing.
        return offset <= textSize_ && length <= textSize_ - offset;
    };
    std::string_view previous;
    for (std::size_t i = 0; i < readingCount_; ++i) {
        const std::size_t at = readingsAt_ + i * readingRecord;
        const std::uint32_t offset = word(at), length = word(at + 4);
        const std::uint32_t first = word(at + 8), count = word(at + 12);
        // The candidate range is tested the same way: first + count must not pass candidateCount.
        if (!inText(offset, length) || first > candidateCount_ || count > candidateCount_ - first)
            return fail("a reading points outside the file");
        const std::string_view current = text(offset, length);
        // Strictly increasing, so duplicate readings are rejected, and find()'s binary search can
        // rely on the order.
        if (i > 0 && !(previous < current))
            return fail("the readings are not in order");
        previous = current;
    }
    for (std::size_t i = 0; i < candidateCount_; ++i) {
        const std::size_t at = candidatesAt_ + i * candidateRecord;
        if (!inText(word(at), word(at + 4)))
            return fail("a character points outside the file");
    }
    return true;
}

// A binary search over the sorted readings. Like the accessors below, it assumes validate()
// passed, and the accessors take an index below readingCount() without checking it.
std::optional<std::size_t> ImeData::find(std::string_view key) const {
    std::size_t low = 0, high = readingCount_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::string_view current = reading(middle);
        if (current < key)
            low = middle + 1;
        else if (key < current)
            high = middle;
        else
            return middle;
    }
    return std::nullopt;
}

std::string_view ImeData::reading(std::size_t index) const {
    const std::size_t at = readingsAt_ + index * readingRecord;
    return text(word(at), word(at + 4));
}

std::size_t ImeData::candidateCount(std::size_t index) const {
    return word(readingsAt_ + index * readingRecord + 12);
}

std::string_view ImeData::candidate(std::size_t index, std::size_t k) const {
    const std::size_t at =
        candidatesAt_ + (word(readingsAt_ + index * readingRecord + 8) + k) * candidateRecord;
    return text(word(at), word(at + 4));
}

std::vector<std::string_view> ImeData::candidates(std::size_t index) const {
    std::vector<std::string_view> all;
    const std::size_t count = candidateCount(index);
    all.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        all.push_back(candidate(index, k));
    return all;
}

} // namespace ime
