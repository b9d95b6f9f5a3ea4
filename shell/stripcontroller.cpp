#include "shell/stripcontroller.h"

#include "shell/handover.h"
#include "shell/navigator.h"
#include "store/dictionarystore.h"

StripController::StripController(const LookupServices& services, StripView& view)
    : services_(services), view_(view) {}

void StripController::handOver(const QString& han) {
    view_.hideWindow();
    services_.handOver.toHanViet(han);
}

StrokesController::StrokesController(const LookupServices& services, StripView& view)
    : StripController(services, view),
      cycle_(list_, [this](const QString& text, CandidateList& list) {
          return services_.store.queryByTotalStrokes(text, [&](const store::StrokeEntry& row) {
              list.append({row.han, row.uni, row.bo});
          });
      }) {}

void StrokesController::countChanged(int, const QString& text) {
    inputCopy_ = text;
    cycle_.run(text);
    view_.focusCountBox(0);
}

void StrokesController::choose(int slot) {
    handOver(list_.caption(slot));
}

void StrokesController::switchToHanViet() {
    // The Han-to-Viet window shows what it showed before.
    view_.hideWindow();
    services_.navigator.show(WindowKind::HanViet, Navigator::Mode::Modeless);
}

RadicalController::RadicalController(const LookupServices& services, StripView& view, Steps& steps)
    : StripController(services, view), steps_(steps),
      radicals_(list_,
                [this](const QString& text, CandidateList& list) {
                    return services_.store.queryRadicalsByStrokes(
                        text, [&](const store::LabelledEntry& row) {
                            list.append({row.text, row.uni, QString()});
                        });
                }),
      characters_(list_, [this](const QString& extra, CandidateList& list) {
          return services_.store.queryByRadicalAndExtraStrokes(
              radical_, extra, [&](const store::LabelledEntry& row) {
                  list.append({row.text, row.uni, QString()});
              });
      }) {}

void RadicalController::setRadical(const QString& radical) {
    radical_ = radical;
    steps_.showRadical(radical);
}

void RadicalController::countChanged(int box, const QString& text) {
    if (box == 0) {
        // A new radical stroke count starts again at the first step.
        steps_.clearRemaining();
        setRadical(QString());
        inputCopy_ = text;
        radicals_.run(text);
        view_.focusCountBox(0);
        return;
    }
    inputCopy_ = text;
    if (radical_.isEmpty()) {
        // No radical chosen: nothing to look up.
        list_.clear();
    } else {
        characters_.run(text);
    }
    view_.focusCountBox(1);
}

void RadicalController::choose(int slot) {
    const QString caption = list_.caption(slot);
    if (steps_.remainingText().isEmpty()) {
        setRadical(caption);
        view_.focusCountBox(1);
        return;
    }
    handOver(caption);
}

void RadicalController::switchToHanViet() {
    handOver(QString());
}
