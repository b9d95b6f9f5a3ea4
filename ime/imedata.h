// ImeData: the input method's read-only table of readings and their
// characters, in the order they are offered. Mapped from a file once; a look-up
// is a binary search over the readings and allocates nothing.
//
// The file (all numbers unsigned 32-bit little-endian):
//   "PLNIME01"                         8 bytes
//   readingCount, candidateCount, textSize
//   readingCount x {textOffset, textLength, firstCandidate, candidateCount},
//                                      sorted by the reading's UTF-8 bytes
//   candidateCount x {textOffset, textLength}
//   textSize bytes of UTF-8 text
// tools/imedatawriter.cpp writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ime {

class ImeData {
public:
    static constexpr char fileName[] = "pelinart-ime.dat";
    // A larger file is refused unread (the bundled data is under 1 MB).
    static constexpr std::size_t maxFileSize = 64u << 20;

    // Null, with the reason in error, when the file is missing or malformed.
    static std::unique_ptr<ImeData> load(const std::string& path, std::string* error);
    // The first pelinart/pelinart-ime.dat under the XDG data folders
    // ($XDG_DATA_DIRS, or /usr/local/share:/usr/share), then under
    // fallbackDataDir (the prefix's share folder); empty when there is none.
    static std::string findFile(const std::string& fallbackDataDir);
    // The same search, over the given folders.
    static std::string findFileIn(const std::vector<std::string>& dataDirs);

    ~ImeData();
    ImeData(const ImeData&) = delete;
    ImeData& operator=(const ImeData&) = delete;

    std::size_t readingCount() const { return readingCount_; }
    std::size_t candidateTotal() const { return candidateCount_; }
    std::size_t fileSize() const { return size_; }

    // The index of a reading, matched byte for byte.
    std::optional<std::size_t> find(std::string_view reading) const;
    std::string_view reading(std::size_t index) const;
    std::size_t candidateCount(std::size_t index) const;
    std::string_view candidate(std::size_t index, std::size_t k) const;
    // Every character of a reading, in the file's order.
    std::vector<std::string_view> candidates(std::size_t index) const;

private:
    explicit ImeData(std::string bytes);
    bool validate(std::string* error);
    std::uint32_t word(std::size_t offset) const;
    std::string_view text(std::uint32_t offset, std::uint32_t length) const;

    std::string bytes_; // the whole file, owned
    const unsigned char* base_;
    std::size_t size_;
    std::uint32_t readingCount_ = 0;
    std::uint32_t candidateCount_ = 0;
    std::uint32_t textSize_ = 0;
    std::size_t readingsAt_ = 0;
    std::size_t candidatesAt_ = 0;
    std::size_t textAt_ = 0;
};

} // namespace ime
