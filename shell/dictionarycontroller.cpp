#include "shell/dictionarycontroller.h"

#include "i18n/language.h"
#include "lookup/fullwidthmark.h"
#include "lookup/meaningtext.h"
#include "lookup/readinglookup.h"
#include "shell/documentcommands.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "store/dictionarystore.h"

#include <QCoreApplication>

namespace {

using lookup::qText;

bool isFunctionKey(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F9;
}
bool isLetter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

} // namespace

DictionaryController::DictionaryController(const LookupServices& services, DictionaryView& view,
                                           int readingLimit, WindowKind otherWindow)
    : services_(services), view_(view), readingLimit_(readingLimit), otherWindow_(otherWindow),
      cycle_(list_,
             [this](const QString& text, CandidateList& list) { return query(text, list); }) {}

QString DictionaryController::withinLimit(const QString& text) const {
    if (readingLimit_ <= 0)
        return text;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= static_cast<qsizetype>(readingLimit_))
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                             readingLimit_);
}

void DictionaryController::readingChanged(const QString& text) {
    view_.clearDetail();
    inputCopy_ = text;
    cycle_.run(text);
    view_.focusReading();
    lookedUp(text);
    sayIfNothingFound();
}

void DictionaryController::sayIfNothingFound() {
    const QString text = view_.readingText().trimmed();
    // Not while the dictionary cannot be read: then nothing was asked.
    if (text.isEmpty() || list_.rowCount() > 0 || showsLine() || !engine())
        return;
    view_.showNothingFound(nothingFound(text));
}

QString DictionaryController::nothingFound(const QString& text) {
    // A long paste is named by its start.
    constexpr qsizetype shown = 24;
    const QList<uint> characters = text.toUcs4();
    const QString named =
        characters.size() <= shown
            ? text
            : QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), shown) +
                  QStringLiteral("…");
    return QCoreApplication::translate("DictionaryController", "“%1” is not in the dictionary.")
        .arg(named);
}

void DictionaryController::secondReadingChanged() {
    // Looks the reading box up again, not what was typed here.
    cycle_.run(view_.readingText());
    view_.focusSecondBox();
}

void DictionaryController::activated() {
    view_.focusReading();
}

bool DictionaryController::waitsForPaint() const {
    return !services_.ranking.ready();
}

void DictionaryController::painted() {
    if (engine())
        warmUp();
}

lookup::LookupEngine* DictionaryController::engine() {
    return services_.ranking.index();
}

void DictionaryController::languageChanged() {
    view_.clearDetail();
    lookUpAgain();
    sayIfNothingFound();
}

QString DictionaryController::meaningShown(const lookup::CompiledIndex::Entry& entry) {
    using Language = lookup::MeaningText::Language;
    return lookup::MeaningText::detail(
        entry, i18n::Translations::vietnamese() ? Language::Vietnamese : Language::English);
}

void DictionaryController::switchWindow() {
    switchTo(otherWindow_, Navigator::Mode::Modal);
}

void DictionaryController::sendCandidate(int slot) {
    choose(slot, Control::ReadingBox);
}

void DictionaryController::sendText(const QString& text, std::function<void()> arrived) {
    services_.sender.send(text, DocumentSender::Leave::CaretAfter,
                          [alive = std::weak_ptr<int>(alive_),
                           arrived = std::move(arrived)](const SendResult& result) {
                              if (result.ok() && !alive.expired() && arrived)
                                  arrived();
                          });
}

void DictionaryController::send(int slot, Control selectAfter) {
    const Candidate row = list_.rowAtSlot(slot);
    // An empty slot sends nothing. What is sent is learned once it arrived:
    // a character left on the clipboard may never be used.
    if (!row.primary.isEmpty())
        sendText(row.primary, [this, row] { sent(row); });
    if (selectAfter == Control::SecondBox)
        view_.selectSecondBox();
    else
        view_.selectReading();
}

void DictionaryController::slotClicked(int slot) {
    const Candidate row = list_.rowAtSlot(slot);
    view_.showDetail(row.primary, row.tertiary);
    view_.focusSlot(slot);
    detailsShown();
}

void DictionaryController::switchTo(WindowKind kind, Navigator::Mode mode) {
    view_.hideWindow();
    services_.navigator.show(kind, mode);
}

void DictionaryController::altCommand(int key, KeySource source) {
    // From a slot the stroke and radical windows come up beside the others;
    // from the second reading box they are modal.
    const Navigator::Mode mode =
        source == KeySource::Slot ? Navigator::Mode::Modeless : Navigator::Mode::Modal;
    switch (key) {
    case Qt::Key_B:
        switchTo(WindowKind::Radicals, mode);
        break;
    case Qt::Key_T:
        switchTo(WindowKind::Strokes, mode);
        break;
    case Qt::Key_F:
        switchSlotFont();
        break;
    case Qt::Key_Q:
        view_.hideWindow();
        break;
    default: // Alt+N and Alt+G have no window to go to.
        break;
    }
}

void DictionaryController::switchSlotFont() {
    const bool toSecond = !view_.switchHidden();
    view_.setSwitchHidden(toSecond);
    view_.setSlotFamily(toSecond ? services_.options.cjkvFont2() : services_.options.cjkvFont1());
    // Page 0 again, in the new font.
    cycle_.run(view_.readingText());
}

bool DictionaryController::pageByKey(int key) {
    if (key == Qt::Key_PageDown) {
        if (list_.nextEnabled()) {
            list_.nextPage(CandidateList::Source::Key);
            view_.focusFirstSlot();
        }
        return true;
    }
    if (key == Qt::Key_PageUp) {
        if (list_.previousEnabled()) {
            list_.previousPage();
            view_.focusFirstSlot();
        }
        return true;
    }
    return false;
}

bool DictionaryController::keyPressed(Control control, const Key& key) {
    const bool alt = (key.modifiers & ~Qt::KeypadModifier) == Qt::AltModifier;
    switch (control) {
    case Control::ReadingBox:
        return alt ? readingBoxAltKey(key.key) : readingBoxKey(key);
    case Control::Slot:
        if (!isLetter(key.key))
            return false;
        // Typing goes on in the reading box; the letter itself is not typed.
        view_.selectReading();
        if (alt)
            altCommand(key.key, KeySource::Slot);
        return true;
    case Control::SecondBox:
        if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
            view_.focusFirstSlot();
            return true;
        }
        if (alt && isLetter(key.key)) {
            altCommand(key.key, KeySource::SecondBox);
            return true;
        }
        return false;
    case Control::MeaningsBox:
    case Control::Other:
        return false;
    }
    return false;
}

bool DictionaryController::keyReleased(Control control, const Key& key) {
    if (key.autoRepeat)
        return false;
    switch (control) {
    case Control::ReadingBox:
    case Control::MeaningsBox:
    case Control::SecondBox:
        if (isFunctionKey(key.key)) {
            choose(key.key - Qt::Key_F1,
                   control == Control::SecondBox ? Control::SecondBox : Control::ReadingBox);
            return true;
        }
        // The reading box pages by itself.
        return control != Control::ReadingBox && pageByKey(key.key);
    case Control::Slot:
        if (isFunctionKey(key.key)) {
            sendCandidate(key.key - Qt::Key_F1);
            return true;
        }
        // The digits of the main keyboard only; the keypad's do nothing.
        if (key.key >= Qt::Key_1 && key.key <= Qt::Key_9 && !(key.modifiers & Qt::KeypadModifier)) {
            sendCandidate(key.key - Qt::Key_1);
            return true;
        }
        return false;
    case Control::Other:
        return false;
    }
    return false;
}

VietHanController::VietHanController(const LookupServices& services, DictionaryView& view)
    : DictionaryController(services, view, 0, WindowKind::HanViet) {}

store::QueryStatus VietHanController::query(const QString& text, CandidateList& list) {
    keepFixed(lineText_, text);
    lineText_ = text;
    line_.reset();
    if (text.trimmed().isEmpty())
        return store::QueryStatus::Skipped;
    lookup::LookupEngine* index = engine();
    if (!index)
        return store::QueryStatus::Failed;
    const lookup::LookupEngine::Answer found = index->findHan(text);
    // A reading of several syllables the dictionary does not hold as one: a line.
    if (found.size() == 0) {
        std::vector<lookup::LineConverter::Token> tokens = lookup::LineConverter::tokens(text);
        if (std::count_if(tokens.begin(), tokens.end(),
                          [](const auto& token) { return token.syllable; }) > 1) {
            convertLine(std::move(tokens), *index);
            listFocused(list);
            return store::QueryStatus::Done;
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const lookup::CompiledIndex::Entry c = found.at(i);
        list.append({qText(c.han), QString(), meaningShown(c), qText(c.reading)});
    }
    return store::QueryStatus::Done;
}

void VietHanController::convertLine(std::vector<lookup::LineConverter::Token> tokens,
                                    lookup::LookupEngine& engine) {
    std::vector<lookup::LineConverter::Pin> pins;
    std::size_t syllable = 0;
    for (const lookup::LineConverter::Token& token : tokens) {
        if (!token.syllable)
            continue;
        for (const Fixed& fixed : fixed_) {
            if (fixed.start == token.start && fixed.text == token.text)
                pins.push_back({syllable, fixed.entry});
        }
        ++syllable;
    }
    lookup::LineConverter converter(engine, services_.ranking.context());
    line_ = converter.convert(std::move(tokens), pins);
    syllables_.clear();
    for (std::size_t i = 0; i < line_->tokens.size(); ++i) {
        if (line_->tokens[i].syllable)
            syllables_.push_back(i);
    }
    focused_ = focusAt(view_.readingCursor());
}

void VietHanController::keepFixed(const QString& previous, const QString& text) {
    if (fixed_.empty() || previous == text)
        return;
    // What the edit left alone: the text before it and the text after it.
    const qsizetype most = std::min(previous.size(), text.size());
    qsizetype head = 0;
    while (head < most && previous.at(head) == text.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < most - head &&
           previous.at(previous.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    const qsizetype shift = text.size() - previous.size();
    std::vector<Fixed> kept;
    // A syllable the edit touched is no longer the one fixed: the line's
    // syllables are matched by their place and their letters.
    for (Fixed fixed : fixed_) {
        if (fixed.start + fixed.text.size() <= head) {
            kept.push_back(fixed);
        } else if (fixed.start >= previous.size() - tail) {
            fixed.start += int(shift);
            kept.push_back(fixed);
        }
    }
    fixed_ = std::move(kept);
}

std::size_t VietHanController::focusAt(int cursor) const {
    if (!line_ || syllables_.empty())
        return 0;
    // The syllable the cursor touches; else the last one before it.
    std::size_t before = 0;
    for (std::size_t i = 0; i < syllables_.size(); ++i) {
        const lookup::LineConverter::Token& token = line_->tokens[syllables_[i]];
        if (cursor >= token.start && cursor <= token.start + token.text.size())
            return i;
        if (token.start < cursor)
            before = i;
    }
    return before;
}

const lookup::LineConverter::Token* VietHanController::focusedToken() const {
    if (!line_ || focused_ >= syllables_.size())
        return nullptr;
    return &line_->tokens[syllables_[focused_]];
}

void VietHanController::listFocused(CandidateList& list) {
    const lookup::LineConverter::Token* token = focusedToken();
    lookup::LookupEngine* index = engine();
    if (!token || !index)
        return;
    for (const std::uint32_t number : token->candidates) {
        const lookup::CompiledIndex::Entry c = index->index()->entry(number);
        list.append({qText(c.han), QString(), meaningShown(c), qText(c.reading)});
    }
}

void VietHanController::showLine(const Candidate* clicked) {
    const lookup::LineConverter::Token* token = focusedToken();
    if (!token)
        return;
    LineShown shown;
    shown.converted = line_->converted;
    shown.focusStart = token->convertedStart;
    shown.focusLength = token->convertedLength;
    const Candidate row = clicked ? *clicked : candidates().row(0);
    shown.character = row.primary;
    shown.meanings = row.tertiary;
    view_.showLine(shown);
}

void VietHanController::lookedUp(const QString& text) {
    // An emptied box gives up the selection taken.
    if (text.isEmpty())
        taken_.clear();
    showLine();
}

void VietHanController::convertTaken(const QString& taken) {
    view_.setReadingText(DocumentCommands::lineOf(taken));
    taken_ = taken;
    view_.focusReading();
}

bool VietHanController::replaceTaken() {
    QString converted;
    std::vector<lookup::LineConverter::Pair> learned;
    if (line_ && !line_->converted.isEmpty()) {
        converted = line_->converted;
        if (lookup::LookupEngine* index = engine())
            learned = lookup::LineConverter::taught(*line_, *index->index());
    } else if (const Candidate row = candidates().rowAtSlot(0); !row.primary.isEmpty()) {
        converted = row.primary;
        learned.push_back({row.reading, row.primary});
    } else {
        return false;
    }
    const QString taken = std::exchange(taken_, QString());
    // What the line teaches is learned once it is in the document.
    services_.sender.replaceSelection(
        taken, DocumentCommands::paragraphsOf(converted),
        [this, alive = aliveToken(), learned](const SendResult& result) {
            if (!result.ok() || alive.expired())
                return;
            for (const lookup::LineConverter::Pair& pick : learned)
                services_.ranking.picked(pick.reading, pick.han);
        });
    view_.selectReading();
    return true;
}

void VietHanController::warmUp() {
    services_.ranking.context();
}

void VietHanController::lookedUpAgain() {
    showLine();
}

void VietHanController::readingCursorMoved() {
    // While the text changes the look-up follows; the cursor alone moves the focus.
    if (!line_ || view_.readingText() != lineText_)
        return;
    const std::size_t focus = focusAt(view_.readingCursor());
    if (focus == focused_)
        return;
    focused_ = focus;
    candidates().beginLoad();
    listFocused(candidates());
    candidates().finishLoad(true);
    showLine();
}

void VietHanController::slotClicked(int slot) {
    if (!line_) {
        DictionaryController::slotClicked(slot);
        return;
    }
    const Candidate row = candidates().rowAtSlot(slot);
    showLine(&row);
    view_.focusSlot(slot);
}

void VietHanController::choose(int slot, Control selectAfter) {
    const lookup::LineConverter::Token* token = focusedToken();
    if (!token) {
        DictionaryController::choose(slot, selectAfter);
        return;
    }
    // In a line the slot replaces the syllable in focus; nothing is sent.
    const std::size_t row =
        std::size_t(candidates().page()) * CandidateList::slotCount + std::size_t(slot);
    if (slot < 0 || row >= token->candidates.size())
        return;
    const Fixed fixed{token->start, token->text, token->candidates[row]};
    std::erase_if(fixed_, [&](const Fixed& f) { return f.start == fixed.start; });
    fixed_.push_back(fixed);
    lookUpAgain();
    view_.focusReading();
}

bool VietHanController::sendLine() {
    if (!line_ || line_->converted.isEmpty())
        return false;
    // What the line teaches is learned once it arrived.
    std::vector<lookup::LineConverter::Pair> learned;
    if (lookup::LookupEngine* index = engine())
        learned = lookup::LineConverter::taught(*line_, *index->index());
    // Letters that found nothing stand apart by a space from the characters
    // beside them, not from the ends of the line.
    sendText(line_->converted.trimmed(), [this, learned] {
        for (const lookup::LineConverter::Pair& pick : learned)
            services_.ranking.picked(pick.reading, pick.han);
    });
    view_.selectReading();
    return true;
}

std::vector<lookup::LineConverter::Pair> VietHanController::learnedPairsInFocus() {
    std::vector<lookup::LineConverter::Pair> out;
    lookup::LookupEngine* index = engine();
    if (!index || !line_ || focused_ >= syllables_.size())
        return out;
    const std::size_t at = syllables_[focused_];
    const auto pair = [&](std::size_t a, std::size_t b) {
        std::optional<lookup::LineConverter::Pair> p =
            lookup::LineConverter::pairAt(*line_, *index->index(), a, b);
        if (p && index->learnedCount(p->reading.toStdString(), p->han.toStdString()) > 0)
            out.push_back(std::move(*p));
    };
    if (at > 0)
        pair(at - 1, at);
    pair(at, at + 1);
    return out;
}

void VietHanController::dontUsePairsInFocus() {
    for (const lookup::LineConverter::Pair& pair : learnedPairsInFocus())
        services_.ranking.dontPutFirst(pair.reading, pair.han);
    lookUpAgain();
}

void VietHanController::sent(const Candidate& row) {
    services_.ranking.picked(row.reading, row.primary);
}

void VietHanController::dontPutFirst(int slot) {
    const Candidate row = candidates().rowAtSlot(slot);
    services_.ranking.dontPutFirst(row.reading, row.primary);
    lookUpAgain();
}

void VietHanController::meaningsPicked(const QString& selection) {
    view_.copyToClipboard(selection);
    view_.hideWindow();
    services_.handOver.toHanViet(selection);
}

bool VietHanController::readingBoxKey(const Key& key) {
    const Qt::KeyboardModifiers mods = key.modifiers & ~Qt::KeypadModifier;
    const bool enter = key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
    // A selection taken from the document gets the characters in its place.
    if (!taken_.isEmpty() && enter && mods == Qt::NoModifier)
        return replaceTaken();
    // A line goes to the document whole with Enter.
    if (line_ && enter && mods == Qt::NoModifier)
        return sendLine();
    if (!services_.options.quickTyping())
        return false;
    // Marks that end a word, as typed with or without Shift.
    static const QString marks = QStringLiteral(".,;:!?\"'“”‘’");
    const bool mark = (mods & ~Qt::ShiftModifier) == Qt::NoModifier && key.text.size() == 1 &&
                      marks.contains(key.text);
    const bool space = mods == Qt::NoModifier && key.key == Qt::Key_Space;
    const bool paragraph = enter && mods == Qt::ControlModifier;
    // Empty, or wholly selected as right after a send: the box holds no
    // reading being typed, so the key is for the document.
    const bool nothingTyped = view_.readingText().isEmpty() || view_.readingSelected();
    const bool listed = !candidates().rowAtSlot(0).primary.isEmpty();

    if (enter && mods == Qt::NoModifier) {
        if (!listed)
            return false;
        send(0, Control::ReadingBox);
        return true;
    }
    if (!mark && !space && !paragraph)
        return false;
    if (!nothingTyped && line_) {
        // At the end of a line a mark or a new paragraph sends the line
        // first; inside it, a mark belongs to the line.
        if (space || view_.readingCursor() < view_.readingText().size())
            return false;
        sendLine();
    } else if (!nothingTyped) {
        // After letters a space belongs to the reading (readings of several
        // syllables); a mark or a new paragraph ends it with the first
        // character, as an input method does.
        if (space || !listed)
            return false;
        send(0, Control::ReadingBox);
    }
    if (paragraph) {
        services_.sender.newParagraph();
        return true;
    }
    QString typed = key.text.isEmpty() ? QStringLiteral(" ") : key.text;
    if (const char32_t wide = lookup::fullWidthMark(typed.at(0).unicode());
        wide && services_.options.fullWidthMarks())
        typed = QString::fromUcs4(&wide, 1);
    services_.sender.send(typed, DocumentSender::Leave::AsTyped);
    return true;
}

bool VietHanController::readingBoxAltKey(int key) {
    switch (key) {
    case Qt::Key_H:
        switchTo(WindowKind::HanViet, Navigator::Mode::Modal);
        return true;
    case Qt::Key_Q:
        view_.hideWindow();
        return true;
    default:
        return false;
    }
}

HanVietController::HanVietController(const LookupServices& services, DictionaryView& view)
    : DictionaryController(services, view, readingLimit, WindowKind::VietHan) {}

store::QueryStatus HanVietController::query(const QString& text, CandidateList& list) {
    const QString character = text.trimmed();
    if (character.isEmpty())
        return store::QueryStatus::Skipped;
    lookup::LookupEngine* index = engine();
    if (!index)
        return store::QueryStatus::Failed;
    // The reading's kind shows beside it when listed most likely first.
    const bool ranked = index->order() == lookup::CandidateOrder::Ranked;
    const lookup::LookupEngine::Answer found = index->findReadings(character);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const lookup::CompiledIndex::Entry c = found.at(i);
        list.append({qText(c.reading), ranked ? kindTag(c.kind) : QString(), meaningShown(c),
                     qText(c.reading)});
    }
    return store::QueryStatus::Done;
}

QString HanVietController::kindTag(lookup::ReadingKind kind) {
    switch (kind) {
    case lookup::ReadingKind::SinoVietnamese:
        return QStringLiteral("HV");
    case lookup::ReadingKind::Nom:
        return QStringLiteral("Nôm");
    case lookup::ReadingKind::Unknown:
        break;
    }
    return QString();
}

void HanVietController::lookedUp(const QString& text) {
    services_.handOver.remember(text);
    // The first reading and its meanings show without a click, also for the
    // many readings the dictionary has no meaning for.
    if (candidates().rowCount() > 0) {
        const Candidate first = candidates().row(0);
        view_.showDetail(first.primary, first.tertiary);
    }
}

void HanVietController::detailsShown() {
    services_.handOver.remember(view_.readingText());
}

void HanVietController::meaningsPicked(const QString& selection) {
    // Looked up here: the character goes on the clipboard and into the box.
    view_.copyToClipboard(selection);
    view_.setReadingText(QString());
    view_.setReadingText(withinLimit(selection));
}

bool HanVietController::readingBoxAltKey(int key) {
    switch (key) {
    case Qt::Key_V:
        switchTo(WindowKind::VietHan, Navigator::Mode::Modal);
        return true;
    case Qt::Key_Q:
        view_.hideWindow();
        return true;
    case Qt::Key_H: // the other window's key does nothing here
        return true;
    default:
        return false;
    }
}

void HanVietController::activated() {
    DictionaryController::activated();
    lookUpPending();
}

void HanVietController::lookUpPending() {
    if (services_.handOver.pending().isEmpty())
        return;
    const QString character = services_.handOver.pending();
    // Emptied first, so the same character is looked up again.
    view_.setReadingText(QString());
    view_.setReadingText(withinLimit(character));
}
