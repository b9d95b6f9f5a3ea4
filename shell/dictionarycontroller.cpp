#include "shell/dictionarycontroller.h"

#include "i18n/language.h"
#include "lookup/meaningtext.h"
#include "lookup/readinglookup.h"
#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "store/dictionarystore.h"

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
    engine();
}

lookup::LookupEngine* DictionaryController::engine() {
    return services_.ranking.index();
}

void DictionaryController::languageChanged() {
    view_.clearDetail();
    lookUpAgain();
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
    send(slot, Control::ReadingBox);
}

void DictionaryController::send(int slot, Control selectAfter) {
    const Candidate row = list_.rowAtSlot(slot);
    // An empty slot sends nothing. What is sent is learned once it arrived:
    // a character left on the clipboard may never be used.
    if (!row.primary.isEmpty()) {
        services_.sender.send(
            row.primary, DocumentSender::Leave::CaretAfter,
            [this, alive = std::weak_ptr<int>(alive_), row](const SendResult& result) {
                if (result.ok() && !alive.expired())
                    sent(row);
            });
    }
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
            send(key.key - Qt::Key_F1,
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
    if (text.trimmed().isEmpty())
        return store::QueryStatus::Skipped;
    lookup::LookupEngine* index = engine();
    if (!index)
        return store::QueryStatus::Failed;
    const lookup::LookupEngine::Answer found = index->findHan(text);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const lookup::CompiledIndex::Entry c = found.at(i);
        list.append({qText(c.han), QString(), meaningShown(c), qText(c.reading)});
    }
    return store::QueryStatus::Done;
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
    if (!services_.options.quickTyping())
        return false;
    const Qt::KeyboardModifiers mods = key.modifiers & ~Qt::KeypadModifier;
    const bool enter = key.key == Qt::Key_Return || key.key == Qt::Key_Enter;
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
    if (!nothingTyped) {
        // After letters a space belongs to the reading (readings of several
        // syllables); a mark or a new paragraph ends it with the first
        // character, as an input method does.
        if (space || !listed)
            return false;
        send(0, Control::ReadingBox);
    }
    if (paragraph)
        services_.sender.newParagraph();
    else
        services_.sender.send(key.text.isEmpty() ? QStringLiteral(" ") : key.text,
                              DocumentSender::Leave::AsTyped);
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
