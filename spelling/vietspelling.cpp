// Vietnamese spelling: a syllable is taken apart into letters (vowel marks
// kept, tone set aside), checked against the initials and rhymes of the
// language, and put back with the tone where the dictionary expects it.
#include "spelling/vietspelling.h"

#include <QList>
#include <QSet>
#include <utility>
#include <vector>

namespace spelling {

namespace {

enum class Tone { None, Grave, Acute, Hook, Tilde, Dot };
enum class Mark { None, Circumflex, Breve, Horn };
enum class Placement { Traditional, Newer };

// Combining marks of the five tones, indexed by Tone.
constexpr char16_t toneMarks[] = {0, 0x0300, 0x0301, 0x0309, 0x0303, 0x0323};

constexpr char16_t dStroke = u'đ';

struct Letter {
    char16_t ch = 0; // lowercase, with its vowel mark, without tone: u'ư', u'đ', 'n'
    bool upper = false;
};

struct Syllable {
    QList<Letter> letters;
    Tone tone = Tone::None;
};

// Where the vowels of a syllable are: letters [start, end). Consonants before
// are the initial ("qu" and "gi" included), consonants after are the ending.
struct Shape {
    qsizetype start = 0;
    qsizetype end = 0;
};

char16_t plainOf(char16_t c) {
    switch (c) {
    case u'ă':
    case u'â':
        return 'a';
    case u'ê':
        return 'e';
    case u'ô':
    case u'ơ':
        return 'o';
    case u'ư':
        return 'u';
    default:
        return c;
    }
}

Mark markOf(char16_t c) {
    switch (c) {
    case u'â':
    case u'ê':
    case u'ô':
        return Mark::Circumflex;
    case u'ă':
        return Mark::Breve;
    case u'ơ':
    case u'ư':
        return Mark::Horn;
    default:
        return Mark::None;
    }
}

// The plain vowel with a mark, or 0 when Vietnamese has no such letter.
char16_t withMark(char16_t plain, Mark mark) {
    switch (mark) {
    case Mark::None:
        return plain;
    case Mark::Circumflex:
        return plain == 'a' ? u'â' : plain == 'e' ? u'ê' : plain == 'o' ? u'ô' : 0;
    case Mark::Breve:
        return plain == 'a' ? u'ă' : 0;
    case Mark::Horn:
        return plain == 'o' ? u'ơ' : plain == 'u' ? u'ư' : 0;
    }
    return 0;
}

bool isVowel(char16_t c) {
    switch (plainOf(c)) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
        return true;
    default:
        return false;
    }
}

Tone toneOfMark(char16_t c) {
    for (int t = 1; t < 6; ++t) {
        if (toneMarks[t] == c)
            return static_cast<Tone>(t);
    }
    return Tone::None;
}

Mark markOfCombining(char16_t c) {
    switch (c) {
    case 0x0302:
        return Mark::Circumflex;
    case 0x0306:
        return Mark::Breve;
    case 0x031B:
        return Mark::Horn;
    default:
        return Mark::None;
    }
}

// Takes one word apart; nothing when it holds anything but Vietnamese
// letters, more than one tone, or a mark a Vietnamese letter cannot carry.
std::optional<Syllable> parseWord(const QString& word) {
    Syllable s;
    const QString d = word.normalized(QString::NormalizationForm_D);
    for (const QChar qc : d) {
        const char16_t c = qc.unicode();
        if (const Tone tone = toneOfMark(c); tone != Tone::None) {
            if (s.letters.isEmpty() || s.tone != Tone::None || !isVowel(s.letters.last().ch))
                return std::nullopt;
            s.tone = tone;
            continue;
        }
        if (const Mark mark = markOfCombining(c); mark != Mark::None) {
            if (s.letters.isEmpty() || markOf(s.letters.last().ch) != Mark::None)
                return std::nullopt;
            const char16_t marked = withMark(s.letters.last().ch, mark);
            if (marked == 0)
                return std::nullopt;
            s.letters.last().ch = marked;
            continue;
        }
        const char16_t lower = qc.toLower().unicode();
        if ((lower < 'a' || lower > 'z') && lower != dStroke)
            return std::nullopt;
        s.letters.append({lower, qc.isUpper()});
    }
    return s;
}

// Nothing when the vowels are split by consonants ("hihi"): not one syllable.
std::optional<Shape> shapeOf(const QList<Letter>& letters) {
    const qsizetype n = letters.size();
    qsizetype start = 0;
    while (start < n && !isVowel(letters[start].ch))
        ++start;
    // "qu" and "gi" before another vowel are initials: quý, già, giữ; but gì, gìn.
    if (start == 1 && start + 1 < n && isVowel(letters[start + 1].ch) &&
        ((letters[0].ch == 'q' && letters[1].ch == 'u') ||
         (letters[0].ch == 'g' && letters[1].ch == 'i')))
        start = 2;
    qsizetype end = start;
    while (end < n && isVowel(letters[end].ch))
        ++end;
    for (qsizetype k = end; k < n; ++k) {
        if (isVowel(letters[k].ch))
            return std::nullopt;
    }
    return Shape{start, end};
}

// The letter that carries the tone, or -1 without vowels.
qsizetype tonePosition(const QList<Letter>& letters, const Shape& shape, Placement placement) {
    const qsizetype len = shape.end - shape.start;
    if (len == 0)
        return -1;
    // With an ending consonant the last vowel takes it: hoàn, thuận, người, khoắng.
    if (shape.end < letters.size())
        return shape.end - 1;
    // A marked vowel takes it, the later of two: mưa, người, thuở, thuế.
    for (qsizetype k = shape.end - 1; k >= shape.start; --k) {
        if (markOf(letters[k].ch) != Mark::None)
            return k;
    }
    if (len == 1)
        return shape.start;
    if (len == 2) {
        const char16_t first = letters[shape.start].ch;
        const char16_t second = letters[shape.start + 1].ch;
        const bool glideFirst =
            (first == 'o' && (second == 'a' || second == 'e')) || (first == 'u' && second == 'y');
        // The one place where the two placements differ: hoà/hòa, thuỷ/thủy.
        if (glideFirst && placement == Placement::Traditional)
            return shape.start + 1;
        return shape.start;
    }
    return shape.start + 1; // oai, oay, uya, uyu, oeo: the middle one
}

QString letterText(const Letter& letter, Tone tone) {
    QString text(QChar(letter.ch));
    if (tone != Tone::None) {
        text += QChar(toneMarks[static_cast<int>(tone)]);
        text = text.normalized(QString::NormalizationForm_C);
    }
    return letter.upper ? text.toUpper() : text;
}

std::optional<QString> render(const Syllable& s, Placement placement = Placement::Traditional) {
    qsizetype tonedAt = -1;
    if (s.tone != Tone::None) {
        const auto shape = shapeOf(s.letters);
        if (!shape)
            return std::nullopt;
        tonedAt = tonePosition(s.letters, *shape, placement);
        if (tonedAt < 0)
            return std::nullopt;
    }
    QString text;
    for (qsizetype k = 0; k < s.letters.size(); ++k)
        text += letterText(s.letters[k], k == tonedAt ? s.tone : Tone::None);
    return text;
}

QString lettersText(const QList<Letter>& letters, qsizetype from, qsizetype to) {
    QString text;
    for (qsizetype k = from; k < to; ++k)
        text += QChar(letters[k].ch);
    return text;
}

QString plainText(const QString& text) {
    QString plain = text;
    for (QChar& c : plain)
        c = QChar(plainOf(c.unicode()));
    return plain;
}

// The syllable inventory: initials, and rhymes (vowels plus ending) without tone.
struct Inventory {
    QSet<QString> initials;
    QSet<QString> initialPrefixes;
    QSet<QString> rhymes;
    QSet<QString> rhymePrefixes;
    QSet<QString> plainRhymePrefixes;

    Inventory() {
        const QString initialList =
            QStringLiteral("b c ch d đ g gh gi h k kh l m n ng ngh nh p ph qu r s t th tr v x");
        initials.insert(QString());
        for (const QString& initial : initialList.split(u' ')) {
            initials.insert(initial);
            for (qsizetype n = 0; n <= initial.size(); ++n)
                initialPrefixes.insert(initial.left(n));
        }
        const QString rhymeList =
            QStringLiteral("a ac ach ai am an ang anh ao ap at au ay "
                           "ăc ăm ăn ăng ăp ăt "
                           "âc âm ân âng âp ât âu ây "
                           "e ec em en eng eo ep et "
                           "ê êch êm ên ênh êp êt êu "
                           "i ia ich im in inh ip it iu "
                           "iêc iêm iên iêng iêp iêt iêu "
                           "o oc oi om on ong op ot ooc oong "
                           "oa oac oach oai oam oan oang oanh oao oap oat oay "
                           "oăc oăm oăn oăng oăt "
                           "oe oen oeo oet "
                           "ô ôc ôi ôm ôn ông ôp ôt "
                           "ơ ơi ơm ơn ơp ơt "
                           "u ua uc ui um un ung up ut uy "
                           "uân uâng uât uây "
                           "uê uêch uênh "
                           "uôc uôi uôm uôn uông uôt "
                           "uơ "
                           "uya uych uyên uyêt uynh uyt uyu "
                           "ư ưa ưc ưi ưm ưn ưng ưt ưu "
                           "ươc ươi ươm ươn ương ươp ươt ươu "
                           "y yêc yêm yên yêng yêp yêt yêu");
        initialPrefixes.insert(QString());
        for (const QString& rhyme : rhymeList.split(u' ', Qt::SkipEmptyParts)) {
            rhymes.insert(rhyme);
            for (qsizetype n = 0; n <= rhyme.size(); ++n) {
                rhymePrefixes.insert(rhyme.left(n));
                plainRhymePrefixes.insert(plainText(rhyme.left(n)));
            }
        }
    }
};

const Inventory& inventory() {
    static const Inventory instance;
    return instance;
}

// How strictly letters are checked: a whole syllable, the start of one, or the
// start of one once its vowel marks are still to be typed (a tone typed first).
enum class Check { Complete, Start, StartUnmarked };

bool rhymeFits(const QString& rhyme, Check check) {
    const Inventory& inv = inventory();
    switch (check) {
    case Check::Complete:
        return inv.rhymes.contains(rhyme);
    case Check::Start:
        return inv.rhymePrefixes.contains(rhyme);
    case Check::StartUnmarked:
        return inv.plainRhymePrefixes.contains(plainText(rhyme));
    }
    return false;
}

bool splitFits(const QString& initial, const QString& rhyme, Check check) {
    if (!inventory().initials.contains(initial))
        return false;
    if (rhyme.isEmpty())
        return check != Check::Complete;
    // After "qu" the u is the glide of the rhyme: quân like uân, quynh like uynh.
    if (initial == QLatin1String("qu"))
        return rhymeFits(rhyme, check) || rhymeFits(u'u' + rhyme, check);
    return rhymeFits(rhyme, check);
}

bool fits(const QList<Letter>& letters, Check check) {
    const auto shape = shapeOf(letters);
    if (!shape)
        return false;
    const QString initial = lettersText(letters, 0, shape->start);
    const QString rhyme = lettersText(letters, shape->start, letters.size());
    if (shape->start == shape->end) // no vowel yet: only the start of an initial
        return check != Check::Complete && rhyme.isEmpty() &&
               inventory().initialPrefixes.contains(initial);
    if (splitFits(initial, rhyme, check))
        return true;
    // "gi" may also be g before a rhyme in i: giêng is g + iêng.
    if (initial == QLatin1String("gi"))
        return splitFits(QStringLiteral("g"), u'i' + rhyme, check);
    // "qu" with no other vowel typed yet.
    if (initial == QLatin1String("q") && rhyme.startsWith(u'u'))
        return splitFits(QStringLiteral("qu"), rhyme.mid(1), check);
    return false;
}

// Syllables ending in c, ch, p or t take only sắc or nặng.
bool toneFits(const Syllable& s) {
    const auto shape = shapeOf(s.letters);
    if (!shape)
        return false;
    const QString ending = lettersText(s.letters, shape->end, s.letters.size());
    const bool stop = ending == QLatin1String("c") || ending == QLatin1String("ch") ||
                      ending == QLatin1String("p") || ending == QLatin1String("t");
    return !stop || s.tone == Tone::Acute || s.tone == Tone::Dot;
}

// u + ơ is written ươ when anything follows (người, ước) and uơ when the
// syllable ends there (thuở, huơ), whichever way the horns were typed.
void settleHorns(QList<Letter>& letters) {
    const auto shape = shapeOf(letters);
    if (!shape)
        return;
    for (qsizetype k = shape->start; k + 1 < shape->end; ++k) {
        if (plainOf(letters[k].ch) == 'u' && letters[k + 1].ch == u'ơ')
            letters[k].ch = k + 2 < letters.size() ? u'ư' : u'u';
    }
}

// The pieces of a text in NFC: each run of letters (with its marks) as one
// word, every other character on its own.
struct Piece {
    QString text;
    bool word;
};
std::vector<Piece> splitWords(const QString& text) {
    const QString nfc = text.normalized(QString::NormalizationForm_C);
    std::vector<Piece> pieces;
    qsizetype k = 0;
    while (k < nfc.size()) {
        qsizetype end = k;
        while (end < nfc.size() && (nfc[end].isLetter() || nfc[end].isMark()))
            ++end;
        if (end == k) {
            pieces.push_back({QString(nfc[k++]), false});
            continue;
        }
        pieces.push_back({nfc.mid(k, end - k), true});
        k = end;
    }
    return pieces;
}

// Applies a function to each run of letters in text, leaving the rest as is.
template <typename Fn> QString mapWords(const QString& text, Fn fn) {
    QString out;
    for (const Piece& piece : splitWords(text))
        out += piece.word ? fn(piece.text) : piece.text;
    return out.normalized(QString::NormalizationForm_C);
}

std::optional<Tone> toneKey(char16_t key, InputConvention scheme) {
    const char16_t telex[] = {0, 'f', 's', 'r', 'x', 'j'};
    const char16_t vni[] = {0, '2', '1', '3', '4', '5'};
    const char16_t* keys = scheme == InputConvention::Telex ? telex : vni;
    for (int t = 1; t < 6; ++t) {
        if (keys[t] == key)
            return static_cast<Tone>(t);
    }
    return std::nullopt;
}

std::optional<QString> withKeyAppended(const Syllable& s, QChar key) {
    const auto text = render(s);
    return text ? std::optional<QString>(*text + key) : std::nullopt;
}

std::optional<QString> typeTone(Syllable s, Tone tone, QChar key) {
    const auto shape = shapeOf(s.letters);
    if (!shape || shape->start == shape->end)
        return std::nullopt;
    if (s.tone == tone) {
        s.tone = Tone::None;
        return withKeyAppended(s, key);
    }
    s.tone = tone;
    // The vowel marks may still come (nguoif, then w): check without them.
    if (!fits(s.letters, Check::StartUnmarked))
        return std::nullopt;
    return render(s);
}

// Puts a mark on one vowel among targets, trying the later vowels first and
// keeping the first spelling that can still become a syllable. The same mark
// typed again is taken off and the key written instead (aaa gives aa).
std::optional<QString> typeMark(Syllable s, const QList<Mark>& marks, const QString& targets,
                                QChar key) {
    const auto shape = shapeOf(s.letters);
    if (!shape)
        return std::nullopt;
    const QString before = render(s).value_or(QString());
    const auto tryLetters = [&](const QList<Letter>& letters) -> std::optional<QString> {
        Syllable t = s;
        t.letters = letters;
        settleHorns(t.letters);
        if (!fits(t.letters, Check::Start))
            return std::nullopt;
        const auto text = render(t);
        if (!text || *text == before)
            return std::nullopt;
        return text;
    };
    // The horn goes on both vowels of uo at once: ươ.
    if (marks.contains(Mark::Horn)) {
        for (qsizetype k = shape->start; k + 1 < shape->end; ++k) {
            if (plainOf(s.letters[k].ch) == 'u' && plainOf(s.letters[k + 1].ch) == 'o' &&
                s.letters[k + 1].ch != u'ơ') {
                QList<Letter> letters = s.letters;
                letters[k].ch = u'ư';
                letters[k + 1].ch = u'ơ';
                if (const auto text = tryLetters(letters))
                    return text;
            }
        }
    }
    for (qsizetype k = shape->end - 1; k >= shape->start; --k) {
        const char16_t plain = plainOf(s.letters[k].ch);
        if (!targets.contains(QChar(plain)))
            continue;
        for (const Mark mark : marks) {
            const char16_t marked = withMark(plain, mark);
            if (marked == 0 || marked == s.letters[k].ch)
                continue;
            QList<Letter> letters = s.letters;
            letters[k].ch = marked;
            if (const auto text = tryLetters(letters))
                return text;
        }
    }
    bool undone = false;
    for (qsizetype k = shape->start; k < shape->end; ++k) {
        const char16_t plain = plainOf(s.letters[k].ch);
        if (marks.contains(markOf(s.letters[k].ch)) && targets.contains(QChar(plain))) {
            s.letters[k].ch = plain;
            undone = true;
        }
    }
    return undone ? withKeyAppended(s, key) : std::nullopt;
}

// d at the start of the syllable becomes đ (dd, or d9); typed again, back to d.
std::optional<QString> typeStroke(Syllable s, QChar key) {
    if (s.letters.isEmpty())
        return std::nullopt;
    Letter& first = s.letters.first();
    if (first.ch == dStroke) {
        first.ch = 'd';
        return withKeyAppended(s, key);
    }
    if (first.ch != 'd')
        return std::nullopt;
    first.ch = dStroke;
    return fits(s.letters, Check::Start) ? render(s) : std::nullopt;
}

// Telex w with no vowel to put a horn on writes ư: w, chw, ngw; and after
// the initial gi, where the i is no vowel of its own: giwa is giưa.
std::optional<QString> typeBareHorn(Syllable s, QChar key) {
    const auto shape = shapeOf(s.letters);
    const bool initialGi =
        s.letters.size() == 2 && s.letters[0].ch == 'g' && s.letters[1].ch == 'i';
    if (!initialGi && (!shape || shape->start != shape->end || shape->end != s.letters.size()))
        return std::nullopt;
    s.letters.append({u'ư', key.isUpper()});
    return fits(s.letters, Check::Start) ? render(s) : std::nullopt;
}

// An ordinary letter: written as is, unless the tone has to move (hò + a gives
// hoà) or the horns settle (nguơ + i gives ngươi).
std::optional<QString> typeLetter(const QString& syllable, QChar key) {
    if (!key.isLetter())
        return std::nullopt;
    const QString typed = syllable + key;
    auto s = parseWord(typed);
    if (!s)
        return std::nullopt;
    settleHorns(s->letters);
    const auto text = render(*s);
    if (!text || *text == typed)
        return std::nullopt;
    return text;
}

} // namespace

QString VietSpelling::normalize(const QString& text) {
    return mapWords(text, [](const QString& word) {
        const auto s = parseWord(word);
        return s ? render(*s).value_or(word) : word;
    });
}

QStringList VietSpelling::toneVariants(const QString& text) {
    // One word at a time in the newer placement, then every word at once: a
    // phrase of a few syllables gets every spelling people write it in, and
    // each variant is built once, so the work grows with the text's length
    // times the cap, never with the number of combinations.
    constexpr qsizetype maxVariants = 32;
    const std::vector<Piece> pieces = splitWords(text);
    QStringList older, newer; // each piece in either placement
    std::vector<qsizetype> differing;
    older.reserve(static_cast<qsizetype>(pieces.size()));
    newer.reserve(static_cast<qsizetype>(pieces.size()));
    for (const Piece& piece : pieces) {
        older << piece.text;
        newer << piece.text;
        if (!piece.word)
            continue;
        if (const auto s = parseWord(piece.text)) {
            older.back() = render(*s).value_or(piece.text);
            if (const auto n = render(*s, Placement::Newer); n && *n != older.back()) {
                newer.back() = *n;
                differing.push_back(older.size() - 1);
            }
        }
    }
    if (differing.empty())
        return {};
    // The text with the pieces in [first, last] that differ in the newer placement.
    const auto spell = [&](qsizetype first, qsizetype last) {
        QString out;
        out.reserve(text.size() + 8);
        for (qsizetype i = 0; i < older.size(); ++i)
            out += i >= first && i <= last ? newer[i] : older[i];
        return out.normalized(QString::NormalizationForm_C);
    };
    QStringList results;
    if (differing.size() > 1) {
        for (const qsizetype word : differing) {
            if (results.size() == maxVariants - 1)
                break;
            results << spell(word, word);
        }
    }
    results << spell(0, older.size() - 1);
    const QString normalized = normalize(text);
    QStringList variants;
    for (const QString& v : std::as_const(results)) {
        if (v != normalized && !variants.contains(v))
            variants << v;
    }
    return variants;
}

QString VietSpelling::foldCase(const QString& text) {
    return normalize(text).toLower().normalized(QString::NormalizationForm_C);
}

QString VietSpelling::removeTones(const QString& text) {
    QString d = text.normalized(QString::NormalizationForm_D);
    d.removeIf([](QChar c) { return toneOfMark(c.unicode()) != Tone::None; });
    return d.normalized(QString::NormalizationForm_C);
}

bool VietSpelling::isSyllable(const QString& text) {
    const auto s = parseWord(text);
    return s && !s->letters.isEmpty() && fits(s->letters, Check::Complete) && toneFits(*s);
}

std::optional<QString> VietSpelling::applyKey(const QString& syllable, QChar key,
                                              InputConvention scheme) {
    if (scheme == InputConvention::Off)
        return std::nullopt;
    const auto parsed = parseWord(syllable);
    if (!parsed)
        return std::nullopt;
    const Syllable& s = *parsed;
    const char16_t k = key.toLower().unicode();
    const bool telex = scheme == InputConvention::Telex;

    if (const auto tone = toneKey(k, scheme))
        return typeTone(s, *tone, key);
    if (k == (telex ? 'z' : '0')) {
        if (s.tone == Tone::None)
            return std::nullopt;
        Syllable t = s;
        t.tone = Tone::None;
        return render(t);
    }

    std::optional<QString> marked;
    if (telex) {
        if (k == 'a' || k == 'e' || k == 'o')
            marked = typeMark(s, {Mark::Circumflex}, QString(QChar(k)), key);
        else if (k == 'w') {
            marked = typeBareHorn(s, key);
            if (!marked)
                marked = typeMark(s, {Mark::Horn, Mark::Breve}, QStringLiteral("uoa"), key);
        } else if (k == 'd')
            marked = typeStroke(s, key);
    } else {
        if (k == '6')
            marked = typeMark(s, {Mark::Circumflex}, QStringLiteral("aeo"), key);
        else if (k == '7')
            marked = typeMark(s, {Mark::Horn}, QStringLiteral("uo"), key);
        else if (k == '8')
            marked = typeMark(s, {Mark::Breve}, QStringLiteral("a"), key);
        else if (k == '9')
            marked = typeStroke(s, key);
    }
    if (marked)
        return marked;
    return typeLetter(syllable, key);
}

} // namespace spelling
