#include "ime/pelinartengine.h"

#include "ime/imedatapath.h"
#include "ime/slotcandidatelist.h"

#include <chrono>
#include <dlfcn.h>
#include <fcitx-config/iniparser.h>
#include <fcitx-utils/i18n.h>
#include <fcitx-utils/log.h>
#include <fcitx/addonmanager.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/text.h>
#include <fcitx/userinterface.h>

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
    LearnedChoices learned;
    bool choicesReadable = true;
    std::string choicesProblem;
    std::chrono::microseconds took{};
};

PelinartEngine::PelinartEngine(fcitx::Instance* instance)
    : instance_(instance), factory_([this](fcitx::InputContext&) {
          auto* property = new SessionProperty(this);
          property->session.setPickListener(
              [this](std::string_view reading, std::string_view character) {
                  remember(reading, character);
              });
          return property;
      }) {
    dispatcher_.attach(&instance_->eventLoop());
    writer_ = std::make_unique<ChoiceWriter>(
        LearnedChoices::defaultPath(), [this](bool ok, const std::string& detail) {
            if (!ok)
                dispatcher_.schedule([detail] { PELINART_WARN() << detail; });
        });
    // Nothing is saved before the saved choices have been read.
    choicesWritable_ = false;
    saveTimer_ =
        instance_->eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC), 0,
                                            [this](fcitx::EventSourceTime*, std::uint64_t) {
                                                if (choicesWritable_)
                                                    writer_->save(learned_.serialize());
                                                return true;
                                            });
    saveTimer_->setEnabled(false);

    instance_->inputContextManager().registerProperty("pelinartSession", &factory_);
    reloadConfig();

    const std::string indexPath = ImeDataPath::find(installedShareDir());
    const std::string choicesPath = writer_->path();
    loader_ = std::thread([this, indexPath, choicesPath] {
        const auto started = std::chrono::steady_clock::now();
        auto data = std::make_shared<Loaded>();
        if (indexPath.empty())
            data->indexProblem = std::string("no ") + ImeDataPath::fileName +
                                 " in the data folders: nothing will be found";
        else
            data->index = lookup::CompiledIndex::readFile(indexPath, &data->indexProblem);
        data->choicesReadable = data->learned.load(choicesPath, &data->choicesProblem);
        data->took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        dispatcher_.schedule([this, data] { loaded(data); });
    });
}

void PelinartEngine::loaded(const std::shared_ptr<Loaded>& data) {
    if (!data->index)
        PELINART_WARN() << data->indexProblem;
    // A file that could not be read holds what we do not know: it is never
    // written over, and choices made now are kept in memory only.
    if (!data->choicesReadable)
        PELINART_WARN() << data->choicesProblem << "; the choices made now are not saved over it";
    // Picks made before the data came (none can be: nothing was found) are kept.
    for (const auto& [reading, character] : data->learned.entries()) {
        if (!learned_.choiceFor(reading))
            learned_.remember(reading, character);
    }
    choicesWritable_ = data->choicesReadable;
    engine_.setIndex(data->index);
    applyLearned();
    PELINART_INFO() << "loaded " << (data->index ? data->index->readingCount() : 0)
                    << " readings and " << learned_.size() << " learned choices in "
                    << data->took.count() << " us, off fcitx5's thread";
}

void PelinartEngine::applyLearned() {
    engine_.forgetAll();
    if (config_.learn.value() && engine_.index()) {
        for (const auto& [key, character] : learned_.entries()) {
            // Choices saved by earlier versions may be keyed by the toneless
            // text typed ("nguoi"): learned under the reading the character
            // was found under, as every pick now is.
            std::string reading = engine_.resolve(QString::fromStdString(key));
            if (reading.empty()) {
                const lookup::LookupEngine::Answer found =
                    engine_.findHan(QString::fromStdString(key));
                for (std::size_t i = 0; i < found.size() && reading.empty(); ++i) {
                    if (found.at(i).han == character)
                        reading = std::string(found.at(i).reading);
                }
            }
            if (!reading.empty())
                engine_.setLearned(lookup::qText(reading), lookup::qText(character), 1);
        }
    }
    instance_->inputContextManager().foreach ([this](fcitx::InputContext* ic) {
        sessionOf(ic).refresh();
        return true;
    });
}

PelinartEngine::~PelinartEngine() {
    if (loader_.joinable())
        loader_.join();
    // Picks not yet saved are saved now; the writer finishes before it goes.
    if (saveTimer_ && saveTimer_->isEnabled() && choicesWritable_)
        writer_->save(learned_.serialize());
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
    InputSession& session = sessionOf(ic);
    const KeyOutcome outcome = session.press(translate(event.key()));
    if (!outcome.handled)
        return;
    event.filterAndAccept();
    if (!outcome.commit.empty())
        ic->commitString(outcome.commit);
    update(ic);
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
    if (session.composing()) {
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
        if (!session.nothingFound()) {
            auto actions = std::make_shared<SlotCandidateList::Actions>();
            actions->pick = [this](fcitx::InputContext* context, int slot) {
                pickSlot(context, slot);
            };
            actions->turnPage = [this, ic](bool forward) {
                InputSession& s = sessionOf(ic);
                if (forward ? s.nextPage() : s.previousPage())
                    update(ic);
            };
            panel.setCandidateList(std::make_unique<SlotCandidateList>(
                session.pageCandidates(), session.hasPreviousPage(), session.hasNextPage(),
                session.page(), session.pageCount(), std::move(actions)));
        }
    }
    ic->updatePreedit();
    ic->updateUserInterface(fcitx::UserInterfaceComponent::InputPanel);
}

void PelinartEngine::remember(std::string_view reading, std::string_view character) {
    if (!config_.learn.value())
        return;
    // One choice per reading: the last one picked comes first.
    if (const std::string* before = learned_.choiceFor(reading))
        engine_.forget(lookup::qText(reading), lookup::qText(*before));
    learned_.remember(reading, character);
    engine_.setLearned(lookup::qText(reading), lookup::qText(character), 1);
    // Saved a little later, off this thread: a run of picks is one write.
    if (choicesWritable_ && !saveTimer_->isEnabled()) {
        saveTimer_->setTime(fcitx::now(CLOCK_MONOTONIC) + saveDelayUsec);
        saveTimer_->setOneShot();
    }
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
        learned_.clear();
        saveTimer_->setEnabled(false);
        if (choicesWritable_)
            writer_->remove();
        config_.forget.setValue(false);
        PELINART_INFO() << "forgot the learned choices";
    }
    applyLearned();
}

fcitx::AddonInstance* PelinartEngineFactory::create(fcitx::AddonManager* manager) {
    const std::string locales = installedShareDir() + "/locale";
    fcitx::registerDomain("pelinart-fcitx5", locales.c_str());
    return new PelinartEngine(manager->instance());
}

} // namespace ime

FCITX_ADDON_FACTORY(ime::PelinartEngineFactory)
