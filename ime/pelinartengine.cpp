#include "ime/pelinartengine.h"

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

SessionProperty::SessionProperty(PelinartEngine* engine) : session(engine->data()) {
    session.setLearned(engine->learnedForSessions());
}

PelinartEngine::PelinartEngine(fcitx::Instance* instance)
    : instance_(instance), factory_([this](fcitx::InputContext&) {
          auto* property = new SessionProperty(this);
          property->session.setPickListener(
              [this](std::string_view reading, std::string_view character) {
                  remember(reading, character);
              });
          return property;
      }) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const std::string path = ImeData::findFile(installedShareDir());
    if (path.empty())
        PELINART_WARN() << "no " << ImeData::fileName
                        << " in the data folders: nothing will be found";
    else if (!(data_ = ImeData::load(path, &error)))
        PELINART_WARN() << error;

    dispatcher_.attach(&instance_->eventLoop());
    writer_ = std::make_unique<ChoiceWriter>(
        LearnedChoices::defaultPath(), [this](bool ok, const std::string& detail) {
            if (!ok)
                dispatcher_.schedule([detail] { PELINART_WARN() << detail; });
        });
    // A file that could not be read holds what we do not know: it is never
    // written over, and choices made now are kept in memory only.
    if (!learned_.load(writer_->path(), &error)) {
        choicesWritable_ = false;
        PELINART_WARN() << error << "; the choices made now are not saved over it";
    }
    saveTimer_ =
        instance_->eventLoop().addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC), 0,
                                            [this](fcitx::EventSourceTime*, std::uint64_t) {
                                                writer_->save(learned_.serialize());
                                                return true;
                                            });
    saveTimer_->setEnabled(false);

    instance_->inputContextManager().registerProperty("pelinartSession", &factory_);
    reloadConfig();
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    PELINART_INFO() << "loaded " << (data_ ? data_->readingCount() : 0) << " readings from " << path
                    << " and " << learned_.size() << " learned choices in " << took.count()
                    << " us";
}

PelinartEngine::~PelinartEngine() {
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
    learned_.remember(reading, character);
    // Saved a little later, off this thread: a run of picks is one write.
    if (choicesWritable_ && !saveTimer_->isEnabled()) {
        saveTimer_->setTime(fcitx::now(CLOCK_MONOTONIC) + saveDelayUsec);
        saveTimer_->setOneShot();
    }
}

void PelinartEngine::activate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    sessionOf(event.inputContext()).setLearned(learnedForSessions());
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
    const LearnedChoices* learned = learnedForSessions();
    instance_->inputContextManager().foreach ([this, learned](fcitx::InputContext* ic) {
        sessionOf(ic).setLearned(learned);
        return true;
    });
}

fcitx::AddonInstance* PelinartEngineFactory::create(fcitx::AddonManager* manager) {
    const std::string locales = installedShareDir() + "/locale";
    fcitx::registerDomain("pelinart-fcitx5", locales.c_str());
    return new PelinartEngine(manager->instance());
}

} // namespace ime

FCITX_ADDON_FACTORY(ime::PelinartEngineFactory)
