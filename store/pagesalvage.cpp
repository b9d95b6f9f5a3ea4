// PageSalvage: checks and decrypts each page of the dictionary file with
// libcrypto as SQLCipher 3 wrote it, then reads SQLite's table b-trees from
// the pages that pass their check.
#include "store/pagesalvage.h"

#include "store/dictionarydb.h"
#include "store/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace store {
namespace {

// The file as SQLCipher 3 writes it with its defaults (checked against files
// it made): a salt in the first 16 bytes, a key derived from the password,
// and at the end of every page its IV and an HMAC of the page.
constexpr int saltSize = 16;
constexpr int keySize = 32;
constexpr int keyRounds = 64000;
constexpr int checkKeyRounds = 2;
constexpr unsigned char checkSaltMask = 0x3a;
constexpr int ivSize = 16;
constexpr int checkSize = 20; // HMAC-SHA1
// The IV and the HMAC, rounded up to the cipher's block.
constexpr int reserveSize = 48;
// The dictionary's own page size first; the others for a file made otherwise.
constexpr int pageSizes[] = {1024, 4096, 2048, 512, 8192, 16384, 32768, 65536};
// What a plain first page begins with: the encrypted file holds its salt there.
constexpr char plainHeader[] = "SQLite format 3"; // 16 bytes with its NUL
static_assert(sizeof plainHeader == saltSize);

// SQLite's file format.
constexpr int fileHeaderSize = 100;
constexpr unsigned char tableInteriorPage = 0x05;
constexpr unsigned char tableLeafPage = 0x0d;
constexpr int maxTreeDepth = 20; // SQLite builds no deeper tree
constexpr qint64 lowestRowid = std::numeric_limits<qint64>::min();
constexpr qint64 highestRowid = std::numeric_limits<qint64>::max();
// A page that begins with a page number (an overflow or free-list page)
// begins with a zero byte below this many pages, so it never looks like a
// table page.
constexpr quint32 pagesStartingWithZero = 1u << 24;

// The tables handed over.
constexpr QLatin1String entriesTable("dict");
constexpr QLatin1String picksTable("picks");

quint32 be32(const unsigned char* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
int be16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

// One of SQLite's variable-length integers (1 to 9 bytes) at p, reading
// nothing at or past end: the bytes it took, 0 when it runs past end.
int readVarint(const unsigned char* p, const unsigned char* end, quint64& value) {
    value = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= end)
            return 0;
        value = value << 7 | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    if (p + 8 >= end)
        return 0;
    value = value << 8 | p[8];
    return 9;
}

// ---- Reading the file --------------------------------------------------

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

enum class FileRead { Done, Unreachable, NotAFile };

// The whole file, opened read-only; error is errno when unreachable.
FileRead readWholeFile(const QString& path, QByteArray& bytes, int& error) {
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // Not blocking: a named pipe in its place must not hang the reading.
    const FileHandle file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        error = errno;
        return FileRead::Unreachable;
    }
    if (!S_ISREG(info.st_mode))
        return FileRead::NotAFile;
    bytes.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(file.get(), bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return FileRead::Unreachable;
        }
        if (got == 0)
            break; // shortened meanwhile: what was read is what there is
        done += got;
    }
    bytes.truncate(done);
    return FileRead::Done;
}

// ---- Keys and pages ----------------------------------------------------

// The cipher's key and the page check's key, wiped when dropped.
struct FileKeys {
    std::array<unsigned char, keySize> cipher{};
    std::array<unsigned char, keySize> check{};
    FileKeys() = default;
    FileKeys(const FileKeys&) = delete;
    FileKeys& operator=(const FileKeys&) = delete;
    ~FileKeys() {
        OPENSSL_cleanse(cipher.data(), cipher.size());
        OPENSSL_cleanse(check.data(), check.size());
    }
};

// A raw key x'<64 hex digits>' (or 96, the salt following the key, which the
// file holds anyway) is used as it is, as SQLCipher does.
bool readRawKey(const QByteArray& password, unsigned char* key) {
    const qsizetype digits = password.size() - 3;
    if (digits != 2 * keySize && digits != 2 * (keySize + saltSize))
        return false;
    if ((password[0] != 'x' && password[0] != 'X') || password[1] != '\'' ||
        !password.endsWith('\''))
        return false;
    for (qsizetype i = 2; i < 2 + digits; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(password[i])))
            return false;
    }
    QByteArray raw = QByteArray::fromHex(password.mid(2, 2 * keySize));
    std::memcpy(key, raw.constData(), keySize);
    OPENSSL_cleanse(raw.data(), size_t(raw.size()));
    return true;
}

bool deriveKeys(const QByteArray& password, const unsigned char* salt, FileKeys& keys) {
    if (!readRawKey(password, keys.cipher.data()) &&
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), salt, saltSize, keyRounds,
                          EVP_sha1(), keySize, keys.cipher.data()) != 1)
        return false;
    std::array<unsigned char, saltSize> checkSalt{};
    for (int i = 0; i < saltSize; ++i)
        checkSalt[size_t(i)] = salt[i] ^ checkSaltMask;
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(keys.cipher.data()), keySize,
                             checkSalt.data(), saltSize, checkKeyRounds, EVP_sha1(), keySize,
                             keys.check.data()) == 1;
}

struct MacFree {
    void operator()(EVP_MAC* mac) const noexcept { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const noexcept { EVP_MAC_CTX_free(context); }
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};

// Checks and decrypts pages: an HMAC-SHA1 over a page's encrypted bytes, its
// IV and its number (so that a page overwritten, or another page's bytes in
// its place, fails), then AES-256-CBC without padding.
class PageCipher {
public:
    explicit PageCipher(const FileKeys& keys) : keys_(keys) {
        mac_.reset(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
        if (mac_)
            macContext_.reset(EVP_MAC_CTX_new(mac_.get()));
        cipher_.reset(EVP_CIPHER_CTX_new());
        ready_ = macContext_ && cipher_ &&
                 EVP_DecryptInit_ex(cipher_.get(), EVP_aes_256_cbc(), nullptr, keys_.cipher.data(),
                                    nullptr) == 1;
    }

    bool ready() const { return ready_; }

    // Page `number` (pageSize bytes at page) into plain (as many bytes), the
    // first page's salt replaced by SQLite's header text and the reserved end
    // zeroed; false when its check fails.
    bool open(const unsigned char* page, int pageSize, quint32 number, unsigned char* plain) {
        const int start = number == 1 ? saltSize : 0;
        const int end = pageSize - reserveSize;
        const unsigned char* iv = page + end;
        const unsigned char littleEndianNumber[4] = {
            static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
            static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
        static char digest[] = "SHA1";
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
            OSSL_PARAM_construct_end()};
        std::array<unsigned char, EVP_MAX_MD_SIZE> computed{};
        size_t computedSize = 0;
        EVP_MAC_CTX* mac = macContext_.get();
        if (EVP_MAC_init(mac, keys_.check.data(), keySize, params) != 1 ||
            EVP_MAC_update(mac, page + start, size_t(end + ivSize - start)) != 1 ||
            EVP_MAC_update(mac, littleEndianNumber, sizeof littleEndianNumber) != 1 ||
            EVP_MAC_final(mac, computed.data(), &computedSize, computed.size()) != 1 ||
            computedSize != checkSize ||
            CRYPTO_memcmp(computed.data(), iv + ivSize, checkSize) != 0)
            return false;
        int written = 0;
        int last = 0;
        EVP_CIPHER_CTX* cipher = cipher_.get();
        if (EVP_DecryptInit_ex(cipher, nullptr, nullptr, nullptr, iv) != 1 ||
            EVP_CIPHER_CTX_set_padding(cipher, 0) != 1 ||
            EVP_DecryptUpdate(cipher, plain + start, &written, page + start, end - start) != 1 ||
            EVP_DecryptFinal_ex(cipher, plain + start + written, &last) != 1 ||
            written + last != end - start)
            return false;
        if (number == 1)
            std::memcpy(plain, plainHeader, saltSize);
        std::memset(plain + end, 0, reserveSize);
        return true;
    }

private:
    const FileKeys& keys_;
    std::unique_ptr<EVP_MAC, MacFree> mac_;
    std::unique_ptr<EVP_MAC_CTX, MacFree> macContext_;
    std::unique_ptr<EVP_CIPHER_CTX, MacFree> cipher_;
    bool ready_ = false;
};

enum class PageState : unsigned char { Good, Damaged, Missing };

// The decrypted pages, numbered from 1 as SQLite numbers them.
struct PageImage {
    int pageSize = 0;
    int usable = 0;    // what SQLite uses of a page: all but the reserve
    quint32 count = 0; // the pages of the database (the header's count, or the file's)
    int encoding = 1;  // of texts: 1 UTF-8, 2 UTF-16le, 3 UTF-16be
    std::vector<unsigned char> bytes; // the pages the file holds whole
    std::vector<PageState> states;    // of pages 1 to count

    bool good(quint32 number) const {
        return number >= 1 && number <= count && states[number - 1] == PageState::Good;
    }
    const unsigned char* data(quint32 number) const {
        return bytes.data() + size_t(number - 1) * size_t(pageSize);
    }
};

// ---- B-tree pages, cells and records -----------------------------------

// One page of a table b-tree.
struct TreePage {
    const unsigned char* data = nullptr;
    int usable = 0;
    unsigned char type = 0;
    int cellCount = 0;
    int pointers = 0; // where the array of cell offsets begins
    quint32 rightChild = 0;

    // Where cell i begins, 0 when its offset points outside the cells' area.
    int cell(int i) const {
        const int at = be16(data + pointers + 2 * i);
        return at >= pointers + 2 * cellCount && at < usable ? at : 0;
    }
};

// The header of a table page; false when it is no table page or its header
// does not fit.
bool readTreePage(const PageImage& image, quint32 number, TreePage& page) {
    const int header = number == 1 ? fileHeaderSize : 0;
    page.data = image.data(number);
    page.usable = image.usable;
    page.type = page.data[header];
    if (page.type != tableInteriorPage && page.type != tableLeafPage)
        return false;
    const bool interior = page.type == tableInteriorPage;
    page.cellCount = be16(page.data + header + 3);
    page.pointers = header + (interior ? 12 : 8);
    page.rightChild = interior ? be32(page.data + header + 8) : 0;
    return page.pointers + 2 * page.cellCount <= page.usable;
}

struct LeafCell {
    qint64 rowid = 0;
    quint64 payloadSize = 0;
    const unsigned char* local = nullptr;
    int localSize = 0;
    quint32 overflow = 0; // the first overflow page, 0 when all is here
};

// How much of a payload a table leaf keeps on its own page (SQLite's rule;
// the rest goes to a chain of overflow pages).
int localPayloadSize(quint64 size, int usable) {
    const quint64 most = quint64(usable - 35);
    if (size <= most)
        return int(size);
    const quint64 least = quint64((usable - 12) * 32 / 255 - 23);
    const quint64 kept = least + (size - least) % quint64(usable - 4);
    return int(kept <= most ? kept : least);
}

bool readLeafCell(const TreePage& page, int index, LeafCell& cell) {
    const int at = page.cell(index);
    if (at == 0)
        return false;
    const unsigned char* p = page.data + at;
    const unsigned char* end = page.data + page.usable;
    quint64 rowid = 0;
    int used = readVarint(p, end, cell.payloadSize);
    if (used == 0)
        return false;
    p += used;
    used = readVarint(p, end, rowid);
    if (used == 0)
        return false;
    p += used;
    cell.rowid = static_cast<qint64>(rowid);
    cell.localSize = localPayloadSize(cell.payloadSize, page.usable);
    const bool spills = quint64(cell.localSize) < cell.payloadSize;
    if (end - p < cell.localSize + (spills ? 4 : 0))
        return false;
    cell.local = p;
    cell.overflow = spills ? be32(p + cell.localSize) : 0;
    return true;
}

// A cell's whole payload, its overflow chain followed; false when a page of
// the chain cannot be read.
bool readPayload(const PageImage& image, const LeafCell& cell, QByteArray& payload) {
    payload = QByteArray(reinterpret_cast<const char*>(cell.local), cell.localSize);
    quint64 left = cell.payloadSize - quint64(cell.localSize);
    const int perPage = image.usable - 4;
    // No longer than the pages there are, so a chain that loops ends.
    if (left > quint64(image.count) * quint64(perPage))
        return false;
    payload.reserve(qsizetype(cell.payloadSize));
    for (quint32 next = cell.overflow; left > 0;) {
        if (next < 2 || !image.good(next))
            return false;
        const unsigned char* data = image.data(next);
        const int take = int(std::min<quint64>(left, quint64(perPage)));
        payload.append(reinterpret_cast<const char*>(data + 4), take);
        left -= quint64(take);
        next = be32(data);
    }
    return true;
}

struct Value {
    enum Kind : unsigned char { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    qsizetype offset = 0; // of a text or blob in the record
    qsizetype size = 0;
};

// A record: a header of serial types, then the values. With headerOnly only
// the kinds are read, and the values may lie beyond size.
bool readRecord(const unsigned char* data, qsizetype size, bool headerOnly,
                std::vector<Value>& values) {
    values.clear();
    quint64 headerSize = 0;
    const int used = readVarint(data, data + size, headerSize);
    if (used == 0 || headerSize < quint64(used) || headerSize > quint64(size))
        return false;
    const unsigned char* types = data + used;
    const unsigned char* typesEnd = data + headerSize;
    qint64 at = qint64(headerSize);
    while (types < typesEnd) {
        quint64 type = 0;
        const int took = readVarint(types, typesEnd, type);
        if (took == 0)
            return false;
        types += took;
        Value value;
        qint64 bytes = 0;
        static constexpr int integerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        if (type >= 1 && type <= 6) {
            value.kind = Value::Integer;
            bytes = integerSizes[type];
        } else if (type == 7) {
            value.kind = Value::Real;
            bytes = 8;
        } else if (type == 8 || type == 9) {
            value.kind = Value::Integer;
            value.integer = qint64(type - 8);
        } else if (type == 10 || type == 11) {
            return false; // kept by SQLite for itself, never in a file
        } else if (type >= 12) {
            if ((type - 12) / 2 > quint64(std::numeric_limits<int>::max()))
                return false;
            value.kind = type & 1 ? Value::Text : Value::Blob;
            bytes = qint64((type - 12) / 2);
        }
        if (!headerOnly) {
            if (bytes > size - at)
                return false;
            const unsigned char* p = data + at;
            if (value.kind == Value::Integer && bytes > 0) {
                quint64 v = p[0] & 0x80 ? ~quint64(0) : 0;
                for (qint64 i = 0; i < bytes; ++i)
                    v = v << 8 | p[i];
                value.integer = static_cast<qint64>(v);
            } else if (value.kind == Value::Real) {
                quint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = bits << 8 | p[i];
                std::memcpy(&value.real, &bits, sizeof bits);
            } else if (value.kind == Value::Text || value.kind == Value::Blob) {
                value.offset = at;
                value.size = bytes;
            }
        }
        at += bytes;
        values.push_back(value);
    }
    return true;
}

// A text or blob of a record as a string; false for other kinds.
bool textOf(const QByteArray& record, const Value& value, int encoding, QString& out) {
    if (value.kind != Value::Text && value.kind != Value::Blob)
        return false;
    const char* p = record.constData() + value.offset;
    if (value.kind == Value::Blob || encoding == 1) {
        out = QString::fromUtf8(p, value.size);
        return true;
    }
    out = QString(value.size / 2, Qt::Uninitialized);
    if (encoding == 2)
        qFromLittleEndian<char16_t>(p, value.size / 2, out.data());
    else
        qFromBigEndian<char16_t>(p, value.size / 2, out.data());
    return true;
}

// ---- The schema ----------------------------------------------------------

// A piece of SQL: enough of SQLite's syntax to read a table's columns.
struct SqlToken {
    enum Kind { Word, Quoted, Open, Close, Comma, Other } kind = Other;
    QString text; // a word as written, a quoted name without its quotes
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() >= 0x80;
}

std::vector<SqlToken> tokenize(const QString& sql) {
    std::vector<SqlToken> tokens;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            i = sql.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = sql.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
                   c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] != close) {
                    text += sql[j];
                } else if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                    text += close; // a doubled quote stands for itself
                    ++j;
                } else {
                    break;
                }
            }
            tokens.push_back({SqlToken::Quoted, text});
            i = j + 1;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql[j]))
                ++j;
            tokens.push_back({SqlToken::Word, sql.mid(i, j - i)});
            i = j;
        } else {
            const SqlToken::Kind kind = c == QLatin1Char('(')   ? SqlToken::Open
                                        : c == QLatin1Char(')') ? SqlToken::Close
                                        : c == QLatin1Char(',') ? SqlToken::Comma
                                                                : SqlToken::Other;
            tokens.push_back({kind, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isWord(const SqlToken& token, const char* word) {
    return token.kind == SqlToken::Word &&
           token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

template <size_t N> bool isAnyWord(const SqlToken& token, const char* const (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* word) { return isWord(token, word); });
}

struct Column {
    QString name;
    bool text = false;     // of text affinity: a number put there is kept as text
    bool required = false; // NOT NULL without a default: never left out of a row
};

// A table of the schema and what a walk down its b-tree found.
struct Table {
    QString name;
    quint32 root = 0;
    bool rowid = true;
    bool shapeKnown = false; // the columns below are all there is
    std::vector<Column> columns;

    struct Leaf {
        quint32 page;
        qint64 low, high; // the row numbers its parents allow it
    };
    struct Lost {
        qint64 low, high; // the row numbers under a page that cannot be read
        int depth;
    };
    std::vector<Leaf> leaves; // that could be read, in row order
    std::vector<Lost> lost;
    int leafDepth = -1;
    bool consistent = true; // false when the tree contradicts itself

    // Every page of the tree is known: those that cannot be read are leaves
    // (at the depth of the leaves that could).
    bool pagesKnown() const {
        return consistent && std::all_of(lost.begin(), lost.end(), [&](const Lost& l) {
                   return l.depth == leafDepth && leafDepth >= 0;
               });
    }
    bool allRead() const { return consistent && lost.empty(); }
    int column(QLatin1String wanted) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }
};

// The columns of a CREATE TABLE text: their names, whether each has text
// affinity, whether each must have a value. What is not understood leaves
// the shape unknown, and such a table is taken to fit any row.
void readTableShape(const QString& sql, Table& table) {
    const std::vector<SqlToken> tokens = tokenize(sql);
    size_t open = 0;
    for (; open < tokens.size() && tokens[open].kind != SqlToken::Open; ++open) {
        if (isWord(tokens[open], "AS"))
            return; // made from a query: no list of columns
    }
    // The definitions between the parentheses, split at the commas outside
    // inner parentheses; each token with its depth inside the definition.
    std::vector<std::vector<std::pair<int, const SqlToken*>>> items(1);
    int depth = 0;
    size_t i = open + 1;
    for (; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (depth == 0 && token.kind == SqlToken::Close)
            break;
        if (depth == 0 && token.kind == SqlToken::Comma) {
            items.emplace_back();
            continue;
        }
        if (token.kind == SqlToken::Close)
            --depth;
        items.back().push_back({depth, &token});
        if (token.kind == SqlToken::Open)
            ++depth;
    }
    if (i >= tokens.size())
        return;
    for (size_t j = i + 1; j + 1 < tokens.size(); ++j) {
        if (isWord(tokens[j], "WITHOUT") && isWord(tokens[j + 1], "ROWID"))
            table.rowid = false;
    }
    static const char* const tableConstraints[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK",
                                                   "FOREIGN"};
    static const char* const columnConstraints[] = {"CONSTRAINT", "PRIMARY",   "NOT",     "NULL",
                                                    "UNIQUE",     "CHECK",     "DEFAULT", "COLLATE",
                                                    "REFERENCES", "GENERATED", "AS"};
    std::vector<Column> columns;
    for (const auto& item : items) {
        if (item.empty())
            return;
        const SqlToken& first = *item.front().second;
        if (isAnyWord(first, tableConstraints))
            break; // the table's constraints follow its columns
        if (first.kind != SqlToken::Word && first.kind != SqlToken::Quoted)
            return;
        Column column;
        column.name = first.text;
        QString type;
        bool inType = true, notNull = false, withDefault = false;
        for (size_t k = 1; k < item.size(); ++k) {
            const auto& [level, token] = item[k];
            if (level > 0)
                continue;
            if (isWord(*token, "GENERATED") || isWord(*token, "AS"))
                return; // a computed column is not stored as the others are
            if (inType && isAnyWord(*token, columnConstraints))
                inType = false;
            if (inType) {
                if (token->kind == SqlToken::Word || token->kind == SqlToken::Quoted)
                    type += token->text + QLatin1Char(' ');
                continue;
            }
            if (isWord(*token, "NOT") && k + 1 < item.size() && item[k + 1].first == 0 &&
                isWord(*item[k + 1].second, "NULL"))
                notNull = true;
            if (isWord(*token, "DEFAULT"))
                withDefault = true;
        }
        // SQLite's rules for a declared type's affinity, in its order.
        type = type.toUpper();
        column.text =
            !type.contains(QLatin1String("INT")) &&
            (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
             type.contains(QLatin1String("TEXT")));
        // A column added to the table later must have a default or allow
        // NULL: only such columns can be missing from an older row.
        column.required = notNull && !withDefault;
        columns.push_back(column);
    }
    if (columns.empty())
        return;
    table.columns = std::move(columns);
    table.shapeKnown = true;
}

// Whether a row of these kinds could be a row of the table.
bool fits(const std::vector<Value>& row, const Table& table) {
    if (!table.shapeKnown)
        return true;
    if (row.size() > table.columns.size())
        return false;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (i >= row.size()) {
            if (table.columns[i].required)
                return false;
        } else if ((row[i].kind == Value::Integer || row[i].kind == Value::Real) &&
                   table.columns[i].text) {
            return false; // text affinity keeps a number as text
        }
    }
    return true;
}

// ---- Walking the trees -----------------------------------------------

// Walks a table's b-tree from one of its pages: owner marks every page
// reached (with the table's index), so that no page is taken twice.
void walkTree(const PageImage& image, quint32 number, int depth, qint64 low, qint64 high, int table,
              std::vector<int>& owner, Table& walk) {
    if (number == 0) {
        walk.consistent = false;
        return;
    }
    if (!image.good(number)) {
        walk.lost.push_back({low, high, depth});
        return;
    }
    TreePage page;
    if (owner[number] != -1 || depth > maxTreeDepth || !readTreePage(image, number, page)) {
        walk.consistent = false; // shared, too deep, or no page of a table
        return;
    }
    // Taken by this walk even when it turns out not to fit: no other use of it is certain.
    owner[number] = table;
    if (page.type == tableLeafPage) {
        if (walk.leafDepth >= 0 && walk.leafDepth != depth)
            walk.consistent = false;
        walk.leafDepth = std::max(walk.leafDepth, depth);
        // Its rows must lie where its parents put them, in order.
        qint64 previous = low;
        for (int i = 0; i < page.cellCount; ++i) {
            LeafCell cell;
            if (!readLeafCell(page, i, cell) || cell.rowid < previous || cell.rowid > high ||
                (i > 0 && cell.rowid == previous)) {
                walk.consistent = false;
                return;
            }
            previous = cell.rowid;
        }
        walk.leaves.push_back({number, low, high});
        return;
    }
    qint64 from = low;
    for (int i = 0; i < page.cellCount; ++i) {
        const int at = page.cell(i);
        quint64 key = 0;
        if (at == 0 || page.usable - at < 5 ||
            readVarint(page.data + at + 4, page.data + page.usable, key) == 0) {
            walk.consistent = false;
            return;
        }
        const auto bound = static_cast<qint64>(key);
        if (bound < from || bound > high) {
            walk.consistent = false;
            return;
        }
        walkTree(image, be32(page.data + at), depth + 1, from, bound, table, owner, walk);
        if (bound == highestRowid) {
            walk.consistent = false; // nothing can follow the highest row number
            return;
        }
        from = bound + 1;
    }
    walkTree(image, page.rightChild, depth + 1, from, high, table, owner, walk);
}

// Marks the pages of the free list; false when the list cannot be read whole.
bool readFreeList(const PageImage& image, quint32 first, quint32 total,
                  std::vector<bool>& freePages) {
    freePages.assign(size_t(image.count) + 1, false);
    quint32 seen = 0;
    for (quint32 trunk = first; trunk != 0;) {
        if (trunk < 2 || !image.good(trunk) || freePages[trunk] || seen >= total)
            return false;
        freePages[trunk] = true;
        ++seen;
        const unsigned char* data = image.data(trunk);
        const quint32 leaves = be32(data + 4);
        if (leaves > quint32(image.usable / 4 - 2) || leaves > total - seen)
            return false;
        for (quint32 i = 0; i < leaves; ++i) {
            const quint32 leaf = be32(data + 8 + 4 * i);
            if (leaf < 2 || leaf > image.count || freePages[leaf])
                return false;
            freePages[leaf] = true;
        }
        seen += leaves;
        trunk = be32(data);
    }
    return seen == total;
}

// ---- The rows handed over ----------------------------------------------

// A table whose rows are handed over: where its wanted columns lie, and the
// rows found.
struct Wanted {
    int table = -1; // index into the tables; -1 when the file has none
    std::array<int, 3> columns{-1, -1, -1};
    bool countLast = false; // the third column is a count, not a text

    struct Row {
        qint64 rowid;
        QString first, second, third;
        qint64 count;
    };
    std::vector<Row> rows;
    qint64 lostToOverflow = 0;
    qint64 unreadable = 0; // rows whose values are not what the table holds

    // The row of a record; false when a value is not what it must be.
    bool take(qint64 rowid, const QByteArray& record, const std::vector<Value>& values,
              int encoding) {
        Row row{rowid, {}, {}, {}, 0};
        QString* texts[] = {&row.first, &row.second, &row.third};
        for (int i = 0; i < 3; ++i) {
            const size_t at = size_t(columns[size_t(i)]);
            const Value missing;
            const Value& value = at < values.size() ? values[at] : missing;
            if (i == 2 && countLast) {
                row.count = countOf(record, value);
            } else if (!textOf(record, value, encoding, *texts[i])) {
                ++unreadable;
                return false;
            }
        }
        rows.push_back(std::move(row));
        return true;
    }

    // A count as SQLite reads a value as a number.
    static qint64 countOf(const QByteArray& record, const Value& value) {
        switch (value.kind) {
        case Value::Integer:
            return value.integer;
        case Value::Real:
            return qint64(value.real);
        case Value::Text:
        case Value::Blob:
            return record.mid(value.offset, value.size).trimmed().toLongLong();
        case Value::Null:
            break;
        }
        return 0;
    }

    // The rows in row order, each row number once (the first found kept).
    void sort() {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
        rows.erase(std::unique(rows.begin(), rows.end(),
                               [](const Row& a, const Row& b) { return a.rowid == b.rowid; }),
                   rows.end());
    }
};

// Reads the rows of one leaf page of a wanted table.
void readLeafRows(const PageImage& image, const TreePage& page, Wanted& wanted) {
    QByteArray payload;
    std::vector<Value> values;
    for (int i = 0; i < page.cellCount; ++i) {
        LeafCell cell;
        if (!readLeafCell(page, i, cell)) {
            ++wanted.unreadable;
            continue;
        }
        if (!readPayload(image, cell, payload)) {
            ++wanted.lostToOverflow;
            continue;
        }
        if (!readRecord(reinterpret_cast<const unsigned char*>(payload.constData()), payload.size(),
                        false, values)) {
            ++wanted.unreadable;
            continue;
        }
        wanted.take(cell.rowid, payload, values, image.encoding);
    }
}

// A leaf page no walk reached (its parent was lost): the kinds of its rows'
// values, from the records' headers on the page itself, and their numbers.
struct Orphan {
    std::vector<std::vector<Value>> shapes;
    std::vector<qint64> rowids;

    bool read(const TreePage& page) {
        std::vector<Value> values;
        for (int i = 0; i < page.cellCount; ++i) {
            LeafCell cell;
            if (!readLeafCell(page, i, cell) ||
                !readRecord(cell.local, cell.localSize, true, values))
                return false;
            shapes.push_back(values);
            rowids.push_back(cell.rowid);
        }
        return true;
    }
    bool fitsAll(const Table& table) const {
        return std::all_of(shapes.begin(), shapes.end(),
                           [&](const std::vector<Value>& shape) { return fits(shape, table); });
    }
    // Whether the table may have lost this page: not all its pages are
    // known, and every row fits it.
    bool mayBelongTo(const Table& table) const {
        return table.rowid && !table.pagesKnown() && fitsAll(table);
    }
    // Whether its rows lie where the table lost pages.
    bool placedIn(const Table& table) const {
        const auto [lowest, highest] = std::minmax_element(rowids.begin(), rowids.end());
        return std::any_of(table.lost.begin(), table.lost.end(), [&](const Table::Lost& l) {
            return l.low <= *lowest && *highest <= l.high;
        });
    }
};

// The table an orphan certainly belongs to, or -1. Every page of a sound
// file belongs to one b-tree or to the free list: with the whole schema and
// free list known, the page belongs to a table that may have lost it. When
// exactly one such table remains and the rows lie where it lost pages, the
// page is that table's.
int ownerOfOrphan(const Orphan& orphan, const std::vector<Table>& tables) {
    int found = -1;
    for (size_t t = 0; t < tables.size(); ++t) {
        if (!orphan.mayBelongTo(tables[t]))
            continue;
        if (found >= 0)
            return -1; // two tables could hold these rows
        found = int(t);
    }
    return found >= 0 && orphan.placedIn(tables[size_t(found)]) ? found : -1;
}

// The tables of the schema, each walked down its b-tree; the first is the
// schema's own table, rooted at page 1. complete says whether every row of
// the schema was read.
std::vector<Table> readSchema(const PageImage& image, std::vector<int>& owner, bool& complete) {
    Table master;
    master.name = QStringLiteral("sqlite_master");
    master.root = 1;
    readTableShape(QStringLiteral("create table sqlite_master(type text, name text, "
                                  "tbl_name text, rootpage integer, sql text)"),
                   master);
    walkTree(image, 1, 0, lowestRowid, highestRowid, 0, owner, master);
    complete = master.allRead();
    std::vector<Table> tables;
    QByteArray payload;
    std::vector<Value> values;
    for (const Table::Leaf& leaf : master.leaves) {
        TreePage page;
        readTreePage(image, leaf.page, page);
        for (int i = 0; i < page.cellCount; ++i) {
            LeafCell cell;
            QString type, name, sql;
            if (!readLeafCell(page, i, cell) || !readPayload(image, cell, payload) ||
                !readRecord(reinterpret_cast<const unsigned char*>(payload.constData()),
                            payload.size(), false, values) ||
                values.size() < 5 || !textOf(payload, values[0], image.encoding, type) ||
                !textOf(payload, values[1], image.encoding, name)) {
                complete = false;
                continue;
            }
            if (type != QLatin1String("table") || values[3].kind != Value::Integer ||
                values[3].integer <= 0)
                continue; // an index, a view, a trigger, or a virtual table
            Table table;
            table.name = name;
            if (textOf(payload, values[4], image.encoding, sql))
                readTableShape(sql, table);
            if (values[3].integer <= qint64(image.count))
                table.root = quint32(values[3].integer);
            else // beyond the last page: the schema does not fit the file
                table.consistent = false;
            tables.push_back(std::move(table));
        }
    }
    tables.insert(tables.begin(), std::move(master));
    for (size_t t = 1; t < tables.size(); ++t) {
        Table& table = tables[t];
        // Pages of WITHOUT ROWID tables are index pages: never taken for rows.
        if (table.rowid && table.consistent)
            walkTree(image, table.root, 0, lowestRowid, highestRowid, int(t), owner, table);
    }
    return tables;
}

} // namespace

PageSalvage::PageSalvage(QString path, QByteArray password)
    : path_(std::move(path)), password_(std::move(password)) {}

PageSalvageReport PageSalvage::run(const Visitor<DictEntry>& entries, const Visitor<Pick>& picks) {
    PageSalvageReport report;
    // In the words the dictionary itself uses for such a file.
    const QString notADictionary =
        QCoreApplication::translate("DictionaryDb", "%1 is not a dictionary file.").arg(path_);

    QByteArray file;
    int error = 0;
    switch (readWholeFile(path_, file, error)) {
    case FileRead::Unreachable:
        report.detail = DictionaryDb::describeUnreachable(path_, error);
        return report;
    case FileRead::NotAFile:
        report.detail = notADictionary;
        return report;
    case FileRead::Done:
        break;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    if (file.size() < saltSize + fileHeaderSize) {
        report.detail = notADictionary;
        return report;
    }

    // The page size is not written in clear: the one whose first page passes
    // its check is the file's.
    FileKeys keys;
    if (!deriveKeys(password_, bytes, keys)) {
        report.detail = notADictionary;
        return report;
    }
    PageCipher cipher(keys);
    PageImage image;
    std::vector<unsigned char> first;
    for (const int size : pageSizes) {
        first.assign(size_t(size), 0);
        if (cipher.ready() && file.size() >= size && cipher.open(bytes, size, 1, first.data())) {
            image.pageSize = size;
            break;
        }
    }
    if (image.pageSize == 0) {
        report.detail = QCoreApplication::translate(
                            "PageSalvage",
                            "The first page of %1 cannot be decrypted: the password is wrong, or "
                            "the beginning of the file is damaged.")
                            .arg(path_);
        return report;
    }
    const unsigned char* header = first.data();
    const int statedSize = be16(header + 16) == 1 ? 65536 : be16(header + 16);
    if (statedSize != image.pageSize || header[20] != reserveSize || header[21] != 64 ||
        header[22] != 32 || header[23] != 32) {
        report.detail = notADictionary;
        return report;
    }
    report.opened = true;
    image.usable = image.pageSize - reserveSize;
    const quint32 encoding = be32(header + 56);
    image.encoding = encoding >= 1 && encoding <= 3 ? int(encoding) : 1;

    // The header's page count holds when it was written with the header's
    // change counter; older writers left it stale, and then the file tells.
    const auto wholePages = quint32(file.size() / image.pageSize);
    const bool partPage = file.size() % image.pageSize != 0;
    const quint32 statedCount = be32(header + 28);
    const bool countHolds = statedCount > 0 && be32(header + 92) == be32(header + 24);
    image.count = countHolds ? statedCount : wholePages + (partPage ? 1 : 0);
    const quint32 present = std::min(wholePages, image.count);
    image.bytes.resize(size_t(present) * size_t(image.pageSize));
    image.states.assign(image.count, PageState::Missing);
    for (quint32 n = 1; n <= image.count; ++n) {
        PageState& state = image.states[n - 1];
        if (n <= present) {
            const size_t at = size_t(n - 1) * size_t(image.pageSize);
            state = cipher.open(bytes + at, image.pageSize, n, image.bytes.data() + at)
                        ? PageState::Good
                        : PageState::Damaged;
        } else if (n == wholePages + 1 && partPage) {
            state = PageState::Damaged; // cut off inside the page
        }
        ++(state == PageState::Good      ? report.pagesRead
           : state == PageState::Damaged ? report.pagesDamaged
                                         : report.pagesMissing);
    }
    file.clear();

    std::vector<int> owner(size_t(image.count) + 1, -1);
    bool schemaComplete = false;
    const std::vector<Table> tables = readSchema(image, owner, schemaComplete);
    std::vector<bool> freePages;
    const bool freeKnown = readFreeList(image, be32(header + 32), be32(header + 36), freePages);

    // The tables handed over: found by name, their columns by name.
    const auto wanted = [&](QLatin1String name, std::array<QLatin1String, 3> columns) {
        Wanted w;
        for (size_t t = 1; t < tables.size(); ++t) {
            if (tables[t].name.compare(name, Qt::CaseInsensitive) != 0 || !tables[t].rowid ||
                !tables[t].shapeKnown)
                continue;
            w.table = int(t);
            for (size_t c = 0; c < columns.size(); ++c) {
                w.columns[c] = tables[t].column(columns[c]);
                if (w.columns[c] < 0)
                    w.table = -1;
            }
        }
        return w;
    };
    Wanted dict =
        wanted(entriesTable, {QLatin1String("viet"), QLatin1String("han"), QLatin1String("nghia")});
    Wanted chosen =
        wanted(picksTable, {QLatin1String("viet"), QLatin1String("han"), QLatin1String("count")});
    chosen.countLast = true;
    const auto wantedOf = [&](int table) -> Wanted* {
        return table < 0               ? nullptr
               : table == dict.table   ? &dict
               : table == chosen.table ? &chosen
                                       : nullptr;
    };
    for (Wanted* w : {&dict, &chosen}) {
        if (w->table < 0)
            continue;
        for (const Table::Leaf& leaf : tables[size_t(w->table)].leaves) {
            TreePage page;
            readTreePage(image, leaf.page, page);
            readLeafRows(image, page, *w);
        }
    }

    // Leaf pages no walk reached: their parents were lost. Those that cannot
    // be given a table are counted when they may hold entries or choices.
    const bool attributable = schemaComplete && freeKnown && image.count < pagesStartingWithZero;
    // A table whose row of the schema was lost is judged by the columns the
    // program gives it (the entries' table is the first of the schema).
    Table madeDict, madePicks;
    readTableShape(QString::fromLatin1(sql::createSchema), madeDict);
    readTableShape(QString::fromLatin1(sql::createPicks), madePicks);
    const auto mayHold = [&](const Orphan& orphan, const Wanted& w, const Table& made) {
        return w.table < 0 ? !schemaComplete && orphan.fitsAll(made)
                           : orphan.mayBelongTo(tables[size_t(w.table)]);
    };
    for (quint32 n = 2; n <= image.count; ++n) {
        TreePage page;
        if (!image.good(n) || owner[n] != -1 || (freeKnown && freePages[n]) ||
            !readTreePage(image, n, page) || page.type != tableLeafPage || page.cellCount == 0)
            continue;
        Orphan orphan;
        const bool readable = orphan.read(page);
        const int table = attributable && readable ? ownerOfOrphan(orphan, tables) : -1;
        if (table >= 0) {
            owner[n] = table;
            if (Wanted* w = wantedOf(table))
                readLeafRows(image, page, *w);
        } else if (!readable || mayHold(orphan, dict, madeDict) ||
                   mayHold(orphan, chosen, madePicks)) {
            ++report.pagesUnattributed;
            report.rowsUnattributed += page.cellCount;
        }
    }

    dict.sort();
    chosen.sort();
    for (const Wanted::Row& row : dict.rows)
        entries({row.first, row.second, row.third});
    for (const Wanted::Row& row : chosen.rows) {
        const qint64 count =
            std::clamp<qint64>(row.count, std::numeric_limits<int>::min(), Pick::maxCount);
        picks({row.first, row.second, int(count)});
    }
    report.entries = qint64(dict.rows.size());
    report.picks = qint64(chosen.rows.size());
    report.rowsLostToOverflow = dict.lostToOverflow + chosen.lostToOverflow;
    const auto readWhole = [&](const Wanted& w) {
        return tables[size_t(w.table)].allRead() && w.lostToOverflow == 0 && w.unreadable == 0;
    };
    report.entriesComplete = dict.table >= 0 && readWhole(dict);
    report.picksComplete = chosen.table >= 0 ? readWhole(chosen) : schemaComplete;

    QStringList said;
    if (schemaComplete && dict.table < 0)
        said << notADictionary;
    if (report.pagesDamaged + report.pagesMissing > 0)
        said << QCoreApplication::translate("PageSalvage",
                                            "%1 of the file's %2 pages cannot be read.")
                    .arg(report.pagesDamaged + report.pagesMissing)
                    .arg(image.count);
    if (!schemaComplete)
        said << QCoreApplication::translate(
            "PageSalvage", "The list of the dictionary's tables cannot be read whole.");
    if (report.rowsUnattributed > 0)
        said << QCoreApplication::translate(
                    "PageSalvage",
                    "%1 rows were left out: their pages may belong to another table.")
                    .arg(report.rowsUnattributed);
    if (report.rowsLostToOverflow > 0)
        said << QCoreApplication::translate(
                    "PageSalvage",
                    "%1 rows were left out: they continue on pages that cannot be read.")
                    .arg(report.rowsLostToOverflow);
    if (said.isEmpty() && !report.complete())
        said << QCoreApplication::translate(
            "PageSalvage",
            "Parts of the dictionary do not fit together; what they hold was left out.");
    // A change cut short leaves its journal beside the file; SQLite would
    // undo the change from it, this reading sees the file as it is.
    for (const char* suffix : {"-journal", "-wal"}) {
        if (QFileInfo(path_ + QLatin1String(suffix)).size() > 0)
            said << QCoreApplication::translate(
                "PageSalvage", "A journal of an unfinished change lies beside the file; it was not "
                               "applied.");
    }
    said.removeDuplicates();
    report.detail = said.join(QLatin1Char(' '));
    return report;
}

} // namespace store
