#include "ime/pelinartengine.h"

#include "ime/imedatapath.h"
#include "ime/slotcandidatelist.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <fcitx-config/iniparser.h>
#include <fcitx-utils/i18n.h>
#include <fcitx-utils/log.h>
#include <fcitx-utils/utf8.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/text.h>
#include <fcitx/userinterface.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace ime {
namespace {

FCITX_DEFINE_LOG_CATEGORY(pelinartLog, "pelinart");
#define PELINART_INFO() FCITX_LOGC(pelinartLog, Info)
#define PELINART_WARN() FCITX_LOGC(pelinartLog, Warn)

constexpr char configFile[] = "conf/pelinart.conf";

KeyPress translate(const fcitx::Key& key) {
    KeyPress press;
    press.withCommand = key.states().testAny(fcitx::KeyStates{fcitx::KeyState::Ctrl} |
                                             fcitx::KeyState::Alt | fcitx::KeyState::Super);
    press.withShift = key.states().test(fcitx::KeyState::Shift);
    switch (key.sym()) {
    case FcitxKey_space:
    case FcitxKey_KP_Space:
        press.name = KeyPress::Name::Space;
        return press;
    case FcitxKey_Return:
    case FcitxKey_KP_Enter:
        press.name = KeyPress::Name::Enter;
        return press;
    case FcitxKey_Escape:
        press.name = KeyPress::Name::Escape;
        return press;
    case FcitxKey_BackSpace:
        press.name = KeyPress::Name::Backspace;
        return press;
    case FcitxKey_Page_Up:
    case FcitxKey_KP_Page_Up:
        press.name = KeyPress::Name::PageUp;
        return press;
    case FcitxKey_Page_Down:
    case FcitxKey_KP_Page_Down:
        press.name = KeyPress::Name::PageDown;
        return press;
    case FcitxKey_Left:
    case FcitxKey_KP_Left:
        press.name = KeyPress::Name::Left;
        return press;
    case FcitxKey_Right:
    case FcitxKey_KP_Right:
        press.name = KeyPress::Name::Right;
        return press;
    default:
        break;
    }
    const std::uint32_t c = fcitx::Key::keySymToUnicode(key.sym());
    if (c >= 0x20 && c != 0x7f) {
        press.name = KeyPress::Name::Character;
        press.character = c;
    }
    return press;
}

// What the folder's watch listens for: the program's file written, renamed
// in or deleted.
constexpr std::uint32_t folderEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ONLYDIR | IN_DONT_FOLLOW;

// The letters of keys typed, as typed: Backspace takes the last one back.
std::string lettersOf(const std::vector<fcitx::Key>& keys) {
    std::u32string letters;
    for (const fcitx::Key& key : keys) {
        const KeyPress press = translate(key);
        if (press.name == KeyPress::Name::Character)
            letters += press.character;
        else if (press.name == KeyPress::Name::Space)
            letters += U' ';
        else if (press.name == KeyPress::Name::Backspace && !letters.empty())
            letters.pop_back();
    }
    std::string out;
    for (char32_t c : letters)
        out += fcitx::utf8::UCS4ToUTF8(c);
    return out;
}

// share/ under the prefix this addon is installed in, found from the
// library's own path: right for /usr and /usr/local alike.
std::string installedShareDir() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&installedShareDir), &info) || !info.dli_fname)
        return {};
    const std::string library = info.dli_fname;
    const std::size_t slash = library.rfind('/');
    if (slash == std::string::npos)
        return {};
    return library.substr(0, slash) + "/" PELINART_ADDON_TO_PREFIX "/share";
}

} // namespace

SessionProperty::SessionProperty(PelinartEngine* engine) : session(engine->lookupEngine()) {}

// What the loading thread read.
struct PelinartEngine::Loaded {
    std::shared_ptr<const lookup::CompiledIndex> index;
    std::string indexProblem;
    std::string folderProblem; // the shared folder cannot be used: nothing read or written there
    std::string watchProblem;
    fcitx::UnixFD watch;
    int folderWatch = -1;
    lookup::UserMemory own;
    PickMemory::Loaded ownLoaded;
    std::unique_ptr<ProgramShareReader> reader;
    std::shared_ptr<const ProgramShareReader::Result> program;
    std::shared_ptr<const lookup::ContextModel> context;
    std::string contextProblem;
    std::chrono::microseconds took{};
};

PelinartEngine::PelinartEngine(fcitx::Instance* instance)
    : instance_(instance), factory_([this](fcitx::InputContext&) {
          auto* property = new SessionProperty(this);
          property->session.setConvertPhrases(config_.phrases.value());
          property->session.setFullWidthMarks(config_.fullWidth.value());
          property->session.setContextModel(context_);
          property->session.setPickListener(
              [this](std::string_view reading, std::string_view character) {
                  remember(reading, character);
              });
          return property;
      }) {
    dispatcher_.attach(&instance_->eventLoop());
    const lookup::SharedFolder folder;
    folderPath_ = folder.path();
    writer_ = std::make_unique<ChoiceWriter>(folder, [this](bool ok, const std::string& detail) {
        if (!ok)
            dispatcher_.schedule([detail] { PELINART_WARN() << detail; });
    });
    file_ = std::make_unique<PickMemory>(
        folder, [this](std::string text) { writer_->save(std::move(text), sharing_); });
    saveTimer_ =
        instance_->eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC), 0,
                                            [this](fcitx::EventSourceTime*, std::uint64_t) {
                                                saveNow();
                                                return true;
                                            });
    saveTimer_->setEnabled(false);

    instance_->inputContextManager().registerProperty("pelinartSession", &factory_);
    reloadConfig();

    const std::string indexPath = ImeDataPath::find(installedShareDir());
    loader_ = std::thread([this, indexPath, folder] {
        const auto started = std::chrono::steady_clock::now();
        auto data = std::make_shared<Loaded>();
        if (indexPath.empty())
            data->indexProblem = std::string("no ") + ImeDataPath::fileName +
                                 " in the data folders: nothing will be found";
        else
            data->index = lookup::CompiledIndex::readFile(indexPath, &data->indexProblem);
        // Which character follows which, for whole phrases: installed with the program.
        const std::string contextPath =
            ImeDataPath::find(installedShareDir(), lookup::ContextModel::fileName);
        if (contextPath.empty())
            data->contextProblem =
                std::string("no ") + lookup::ContextModel::fileName + " in the data folders";
        else
            data->context = lookup::ContextModel::readFile(contextPath, &data->contextProblem);
        // Made when missing, so that there is a folder to watch before the
        // program ever wrote to it.
        if (folder.prepare(&data->folderProblem)) {
            // Watched before the program's file is read: a change between
            // the two is seen as a change, never lost.
            data->watch.give(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
            if (data->watch.isValid())
                data->folderWatch =
                    ::inotify_add_watch(data->watch.fd(), folder.path().c_str(), folderEvents);
            if (data->folderWatch < 0) {
                data->watchProblem = "cannot watch " + folder.path() + " (" + std::strerror(errno) +
                                     "): what the program shares later is not seen";
                data->watch.reset();
            }
            data->own = PickMemory::read(folder, &data->ownLoaded);
            data->reader = std::make_unique<ProgramShareReader>(
                folder, data->index,
                [this](std::shared_ptr<const ProgramShareReader::Result> share) {
                    dispatcher_.schedule([this, share] { programRead(share); });
                });
            data->program = data->reader->read();
        }
        data->took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        dispatcher_.schedule([this, data] { loaded(data); });
    });
}

void PelinartEngine::loaded(const std::shared_ptr<Loaded>& data) {
    if (!data->index)
        PELINART_WARN() << data->indexProblem;
    if (!data->folderProblem.empty())
        PELINART_WARN() << data->folderProblem << "; no choice is shared or saved";
    if (!data->watchProblem.empty())
        PELINART_WARN() << data->watchProblem;
    // A file that could not be read holds what we do not know: it is never
    // written over, and choices made now are kept in memory only.
    if (!data->ownLoaded.readable)
        PELINART_WARN() << data->ownLoaded.problem
                        << "; the choices made now are not saved over it";
    if (!data->context)
        PELINART_WARN() << data->contextProblem << ": whole phrases convert a syllable at a time";
    context_ = data->context;
    instance_->inputContextManager().foreach ([this](fcitx::InputContext* ic) {
        sessionOf(ic).setContextModel(context_);
        return true;
    });
    // No pick can come before the data (keys wait for it): the file's are all.
    memory_ = std::move(data->own);
    choicesWritable_ = data->folderProblem.empty() && data->ownLoaded.readable;
    loaded_ = true;
    reader_ = std::move(data->reader);
    if (data->watch.isValid()) {
        watch_ = std::move(data->watch);
        folderWatch_ = data->folderWatch;
        try {
            watchEvent_ = instance_->eventLoop().addIOEvent(
                watch_.fd(), fcitx::IOEventFlag::In,
                [this](fcitx::EventSourceIO*, int fd, fcitx::IOEventFlags) {
                    folderChanged(fd);
                    return true;
                });
        } catch (const std::exception& e) {
            PELINART_WARN() << "cannot watch the shared folder (" << e.what()
                            << "): what the program shares later is not seen";
        }
    }
    if (!data->program) {
        auto none = std::make_shared<ProgramShareReader::Result>();
        none->index = data->index;
        data->program = std::move(none);
    }
    program_ = data->program;
    logProgramProblem(*program_);
    engine_.setIndex(program_->index);
    // The program's generation first: forgetting here goes beyond it.
    followProgram();
    if (forgetWhenLoaded_) {
        forgetWhenLoaded_ = false;
        forgetPicks();
    }
    applyLearned();
    // The keys typed meanwhile, as if typed now; without data, their letters.
    playWaiting(!data->index);
    // An earlier version's file, or the picks under the other name than the
    // option now asks for: saved where they belong at once.
    const char* wanted =
        sharing_ ? lookup::SharedFolder::imeSharedFile : lookup::SharedFolder::imePrivateFile;
    if (data->ownLoaded.from && std::strcmp(data->ownLoaded.from, wanted) != 0)
        saveNow();
    PELINART_INFO() << "loaded " << (data->index ? data->index->readingCount() : 0) << " readings, "
                    << memory_.size() << " picks of its own and " << program_->layer.entries.size()
                    << " entries and " << program_->layer.picks.size()
                    << " picks of the program's, " << (context_ ? context_->pairs() : 0)
                    << " pairs of characters in " << data->took.count()
                    << " us, off fcitx5's thread";
}

void PelinartEngine::folderChanged(int fd) {
    bool changed = false;
    bool gone = false;
    bool back = false;
    const std::string name = folderPath_.substr(folderPath_.rfind('/') + 1);
    // Aligned for the events the kernel writes into it.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break; // EAGAIN: every event is read
        for (std::size_t at = 0; at + sizeof(inotify_event) <= std::size_t(n);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true; // some were lost: read anyway
            } else if (event->wd == folderWatch_ && (event->mask & IN_IGNORED)) {
                gone = true;
            } else if (event->wd == parentWatch_ && event->len > 0 && name == event->name) {
                back = true;
            } else if (event->wd == folderWatch_ && event->len > 0 &&
                       std::strcmp(event->name, lookup::SharedFolder::programFile) == 0) {
                changed = true;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    if (gone) {
        // The folder went, and its watch with it: its parent is watched
        // until a folder of that name is there again.
        folderWatch_ = -1;
        changed = true; // the program's file went too
        const std::string parent = folderPath_.substr(0, folderPath_.rfind('/'));
        parentWatch_ = ::inotify_add_watch(fd, parent.c_str(),
                                           IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (parentWatch_ < 0)
            PELINART_WARN() << "the shared folder is gone, and " << parent << " cannot be watched ("
                            << std::strerror(errno)
                            << "): what the program shares later is not seen";
        back = true; // it may be back already
    }
    if (back && folderWatch_ < 0) {
        folderWatch_ = ::inotify_add_watch(fd, folderPath_.c_str(), folderEvents);
        if (folderWatch_ >= 0) {
            if (parentWatch_ >= 0)
                ::inotify_rm_watch(fd, parentWatch_);
            parentWatch_ = -1;
            changed = true;
        }
    }
    if (changed && reader_)
        reader_->request();
}

void PelinartEngine::programRead(const std::shared_ptr<const ProgramShareReader::Result>& share) {
    program_ = share;
    logProgramProblem(*share);
    FCITX_LOGC(pelinartLog, Debug)
        << lookup::SharedFolder::programFile << " read: " << share->layer.entries.size()
        << " entries, " << share->layer.deleted.size() << " deleted, " << share->layer.picks.size()
        << " picks of generation " << share->layer.generation;
    // The same index when only picks changed: what was resolved stays.
    if (share->index != engine_.sharedIndex())
        engine_.setIndex(share->index);
    followProgram();
    applyLearned();
}

void PelinartEngine::logProgramProblem(const ProgramShareReader::Result& share) {
    // Said once, not again at every write of the program's while it lasts.
    if (!share.problem.empty() && share.problem != programProblem_)
        PELINART_WARN() << share.problem;
    programProblem_ = share.problem;
}

bool PelinartEngine::programPicksCount() const {
    return sharing_ && program_ && program_->present;
}

void PelinartEngine::followProgram() {
    if (!loaded_ || !config_.learn.value())
        return;
    const lookup::UserMemory::Followed followed =
        memory_.follow(programPicksCount() ? &program_->layer : nullptr);
    if (followed == lookup::UserMemory::Followed::Forgot) {
        saveNow();
        PELINART_INFO() << "the program forgot the learned choices (generation "
                        << memory_.generation() << "): so does the input method";
    } else if (followed == lookup::UserMemory::Followed::Joined) {
        saveSoon(); // its generation, nobody forgot: kept with our picks
    } else if (followed == lookup::UserMemory::Followed::Changed && memory_.hasUnsaved()) {
        saveSoon(); // the program took back picks of ours
    }
}

void PelinartEngine::forgetPicks() {
    // Newer than both sides': the program, seeing it, forgets too, and its
    // picks of before no longer count here.
    memory_.forgetAll();
    saveNow();
}

std::string PelinartEngine::readingOf(const std::string& key, const std::string& han) {
    std::string reading = engine_.resolve(QString::fromStdString(key));
    if (!reading.empty())
        return reading;
    // Two syllables written together: kept under both readings as they are.
    if (lookup::SharedLayer::isPair(key))
        return key;
    // Choices saved by earlier versions may be keyed by the toneless text
    // typed ("nguoi"): the reading the character is found under.
    const lookup::LookupEngine::Answer found = engine_.findHan(QString::fromStdString(key));
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found.at(i).han == han)
            return std::string(found.at(i).reading);
    }
    return {};
}

void PelinartEngine::applyLearned() {
    engine_.forgetAll();
    if (config_.learn.value() && engine_.index()) {
        // Kept under the reading they belong to from now on, as every pick is.
        if (memory_.rekey([this](const std::string& key, const std::string& han) {
                return readingOf(key, han);
            }))
            saveSoon();
        memory_.applyTo(
            engine_, [this](const lookup::SharedPick& p) { return readingOf(p.reading, p.han); });
    }
    instance_->inputContextManager().foreach ([this](fcitx::InputContext* ic) {
        InputSession& session = sessionOf(ic);
        session.refresh();
        // A reading being typed shows what it finds now.
        if (session.composing())
            update(ic);
        return true;
    });
}

PelinartEngine::~PelinartEngine() {
    if (loader_.joinable())
        loader_.join();
    watchEvent_.reset();
    reader_.reset();
    // Picks not yet saved are saved now; the writer finishes before it goes.
    if (saveTimer_ && saveTimer_->isEnabled())
        saveNow();
    saveTimer_.reset();
    writer_.reset();
    dispatcher_.detach();
}

InputSession& PelinartEngine::sessionOf(fcitx::InputContext* ic) {
    return ic->propertyFor(&factory_)->session;
}

void PelinartEngine::keyEvent(const fcitx::InputMethodEntry&, fcitx::KeyEvent& event) {
    if (event.isRelease())
        return;
    auto* ic = event.inputContext();
    if (loaded_ ? press(ic, event.key()) : keepUntilLoaded(ic, event.key()))
        event.filterAndAccept();
}

bool PelinartEngine::press(fcitx::InputContext* ic, const fcitx::Key& key) {
    const KeyOutcome outcome = sessionOf(ic).press(translate(key));
    if (!outcome.handled)
        return false;
    if (!outcome.commit.empty())
        ic->commitString(outcome.commit);
    update(ic);
    return true;
}

bool PelinartEngine::keepUntilLoaded(fcitx::InputContext* ic, const fcitx::Key& key) {
    std::vector<fcitx::Key>& waiting = ic->propertyFor(&factory_)->waiting;
    const KeyPress press = translate(key);
    // What a session takes: letters and digits, and while letters wait, the
    // keys that edit, page or end them.
    if (press.withCommand || (press.name != KeyPress::Name::Character &&
                              (waiting.empty() || press.name == KeyPress::Name::Other)))
        return false;
    waiting.push_back(key);
    showWaiting(ic);
    return true;
}

void PelinartEngine::showWaiting(fcitx::InputContext* ic) {
    fcitx::InputPanel& panel = ic->inputPanel();
    panel.reset();
    const std::string letters = lettersOf(ic->propertyFor(&factory_)->waiting);
    if (!letters.empty()) {
        fcitx::Text preedit(letters, fcitx::TextFormatFlag::Underline);
        preedit.setCursor(static_cast<int>(letters.size()));
        if (ic->capabilityFlags().test(fcitx::CapabilityFlag::Preedit))
            panel.setClientPreedit(preedit);
        else
            panel.setPreedit(preedit);
    }
    ic->updatePreedit();
    ic->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

void PelinartEngine::playWaiting(bool commitLetters) {
    instance_->inputContextManager().foreach ([this, commitLetters](fcitx::InputContext* ic) {
        SessionProperty* property = ic->propertyFor(&factory_);
        if (property->waiting.empty())
            return true;
        if (commitLetters) {
            commitWaiting(ic);
            return true;
        }
        const std::vector<fcitx::Key> keys = std::move(property->waiting);
        property->waiting.clear();
        for (const fcitx::Key& key : keys) {
            // A key the session does not take goes to the program now.
            if (!press(ic, key))
                ic->forwardKey(key);
        }
        update(ic);
        return true;
    });
}

void PelinartEngine::commitWaiting(fcitx::InputContext* ic) {
    SessionProperty* property = ic->propertyFor(&factory_);
    const std::string letters = lettersOf(property->waiting);
    property->waiting.clear();
    if (!letters.empty())
        ic->commitString(letters);
    showWaiting(ic);
}

void PelinartEngine::pickSlot(fcitx::InputContext* ic, int slot) {
    const KeyOutcome outcome = sessionOf(ic).pick(slot);
    if (!outcome.commit.empty())
        ic->commitString(outcome.commit);
    update(ic);
}

void PelinartEngine::update(fcitx::InputContext* ic) {
    InputSession& session = sessionOf(ic);
    fcitx::InputPanel& panel = ic->inputPanel();
    panel.reset();
    if (session.composing() && session.convertPhrases()) {
        showLine(ic, session);
    } else if (session.composing()) {
        std::string shown = session.preedit();
        const auto caret = static_cast<int>(shown.size());
        if (session.nothingFound())
            shown += " " + std::string(_("(no character has this reading)"));
        fcitx::Text preedit(shown, fcitx::TextFormatFlag::Underline);
        preedit.setCursor(caret);
        if (ic->capabilityFlags().test(fcitx::CapabilityFlag::Preedit))
            panel.setClientPreedit(preedit);
        else
            panel.setPreedit(preedit);
        if (!session.nothingFound())
            showCandidates(ic, session);
    }
    ic->updatePreedit();
    ic->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

// The line's characters, the focused syllable's highlighted with the caret
// after it; its letters above the candidates.
void PelinartEngine::showLine(fcitx::InputContext* ic, const InputSession& session) {
    fcitx::InputPanel& panel = ic->inputPanel();
    const std::string shown = session.preedit();
    const std::size_t begin = std::min(session.focusBegin(), shown.size());
    const std::size_t end = std::clamp(session.focusEnd(), begin, shown.size());
    fcitx::Text preedit;
    const auto add = [&preedit](std::string text, fcitx::TextFormatFlags format) {
        if (!text.empty())
            preedit.append(std::move(text), format);
    };
    add(shown.substr(0, begin), fcitx::TextFormatFlag::Underline);
    add(shown.substr(begin, end - begin), fcitx::TextFormatFlags{fcitx::TextFormatFlag::Underline} |
                                              fcitx::TextFormatFlag::HighLight);
    add(shown.substr(end), fcitx::TextFormatFlag::Underline);
    preedit.setCursor(static_cast<int>(end));
    if (ic->capabilityFlags().test(fcitx::CapabilityFlag::Preedit))
        panel.setClientPreedit(preedit);
    else
        panel.setPreedit(preedit);
    std::string letters = session.focusedLetters();
    if (session.nothingFound())
        letters += " " + std::string(_("(no character has this reading)"));
    panel.setAuxUp(fcitx::Text(letters));
    if (!session.nothingFound())
        showCandidates(ic, session);
}

void PelinartEngine::showCandidates(fcitx::InputContext* ic, const InputSession& session) {
    auto actions = std::make_shared<SlotCandidateList::Actions>();
    actions->pick = [this](fcitx::InputContext* context, int slot) { pickSlot(context, slot); };
    actions->turnPage = [this, ic](bool forward) {
        InputSession& s = sessionOf(ic);
        if (forward ? s.nextPage() : s.previousPage())
            update(ic);
    };
    ic->inputPanel().setCandidateList(std::make_unique<SlotCandidateList>(
        session.pageCandidates(), session.hasPreviousPage(), session.hasNextPage(), session.page(),
        session.pageCount(), std::move(actions)));
}

void PelinartEngine::remember(std::string_view reading, std::string_view character) {
    if (!config_.learn.value())
        return;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const lookup::UserMemory::Picked picked = memory_.pick(reading, character, now);
    // The engine holds both sides' counts: one more, and picked last.
    if (picked.pairsDropped)
        applyLearned();
    else
        memory_.applyPair(engine_, picked.both);
    saveSoon();
}

// A run of picks is one write, a little later, off this thread.
void PelinartEngine::saveSoon() {
    if (choicesWritable_ && !saveTimer_->isEnabled()) {
        saveTimer_->setTime(fcitx::now(CLOCK_MONOTONIC) + saveDelayUsec);
        saveTimer_->setOneShot();
    }
}

void PelinartEngine::saveNow() {
    saveTimer_->setEnabled(false);
    std::string why;
    if (choicesWritable_ && !memory_.save(*file_, &why))
        PELINART_WARN() << why;
}

void PelinartEngine::activate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    sessionOf(event.inputContext()).refresh();
}

void PelinartEngine::deactivate(const fcitx::InputMethodEntry& entry,
                                fcitx::InputContextEvent& event) {
    reset(entry, event);
}

void PelinartEngine::reset(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    auto* ic = event.inputContext();
    // The focus left before the data came: the letters typed go as typed.
    if (!ic->propertyFor(&factory_)->waiting.empty())
        commitWaiting(ic);
    sessionOf(ic).reset();
    update(ic);
}

void PelinartEngine::reloadConfig() {
    fcitx::readAsIni(config_, configFile);
    applyConfig();
}

void PelinartEngine::setConfig(const fcitx::RawConfig& raw) {
    config_.load(raw, true);
    applyConfig();
    fcitx::safeSaveAsIni(config_, configFile);
}

void PelinartEngine::applyConfig() {
    if (config_.forget.value()) {
        config_.forget.setValue(false);
        if (loaded_)
            forgetPicks();
        else
            forgetWhenLoaded_ = true;
        PELINART_INFO() << "forgot the learned choices";
    }
    // Whole phrases or a syllable at a time: what is being typed is dropped on a change.
    const bool phrases = config_.phrases.value();
    instance_->inputContextManager().foreach ([this, phrases](fcitx::InputContext* ic) {
        InputSession& session = sessionOf(ic);
        session.setFullWidthMarks(config_.fullWidth.value());
        if (session.convertPhrases() != phrases) {
            const bool shown = session.composing();
            session.setConvertPhrases(phrases);
            if (shown)
                update(ic);
        }
        return true;
    });
    if (config_.share.value() != sharing_) {
        sharing_ = config_.share.value();
        // Moved to the other name; turned off, the shared file goes.
        if (loaded_)
            saveNow();
    }
    followProgram();
    applyLearned();
}

fcitx::AddonInstance* PelinartEngineFactory::create(fcitx::AddonManager* manager) {
    const std::string locales = installedShareDir() + "/locale";
    fcitx::registerDomain("pelinart-fcitx5", locales.c_str());
    return new PelinartEngine(manager->instance());
}

} // namespace ime

FCITX_ADDON_FACTORY(ime::PelinartEngineFactory)
