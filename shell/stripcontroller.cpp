/*
 * Holds the widget-free logic of the stroke and radical strips: a count box change runs a
 * LookupCycle whose callback queries the dictionary and fills the shared candidate list, and a
 * slot click hands the chosen caption over after hiding the strip. The strokes strip has a single
 * cycle keyed by the total stroke count. The radical strip runs two cycles in turn: radicals_
 * lists radicals for a stroke count, and, once one is chosen into radical_, characters_ lists that
 * radical's characters for the remaining strokes.
 */
#include "shell/stripcontroller.h"

#include "shell/handover.h"
#include "shell/navigator.h"
#include "shell/options.h"
#include "store/dictionarystore.h"

#include <algorithm>

StripController::StripController(const LookupServices& services, StripView& view)
    : services_(services), view_(view) {}

void StripController::appendInOrder(std::vector<Candidate>& rows, CandidateList& list) const {
    // The dictionary lists the common characters of a count first; by
    // character code they come in code point order.
    if (services_.options.candidateOrder() == lookup::CandidateOrder::ByCode)
        std::stable_sort(rows.begin(), rows.end(), [](const Candidate& a, const Candidate& b) {
            // Comparing UCS-4 puts characters beyond the BMP after those below it, unlike UTF-16
            // units; the sort is stable, so equal captions keep the dictionary's order.
            return a.primary.toUcs4() < b.primary.toUcs4();
        });
    for (Candidate& row : rows)
        list.append(std::move(row));
}

void StripController::handOver(const QString& han) {
    view_.hideWindow();
    services_.handOver.toHanViet(han);
}

StrokesController::StrokesController(const LookupServices& services, StripView& view)
    : StripController(services, view),
      cycle_(list_, [this](const QString& text, CandidateList& list) {
          // Rows are gathered first so they can be reordered before they reach the list.
          std::vector<Candidate> rows;
          const store::QueryStatus status =
              services_.store.queryByTotalStrokes(text, [&](const store::StrokeEntry& row) {
                  rows.push_back({row.han, row.uni, row.bo});
              });
          appendInOrder(rows, list);
          return status;
      }) {}

void StrokesController::countChanged(int, const QString& text) {
    // Copied before the lookup, so inputCopy() matches the box even when nothing is found.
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
                            // Radicals go straight into the list in the store's order; the
                            // candidate-order option does not apply to them.
                            list.append({row.text, row.uni, QString()});
                        });
                }),
      characters_(list_, [this](const QString& extra, CandidateList& list) {
          std::vector<Candidate> rows;
          // radical_ is read when the query runs, so the characters follow the radical chosen
          // last.
          const store::QueryStatus status = services_.store.queryByRadicalAndExtraStrokes(
              radical_, extra, [&](const store::LabelledEntry& row) {
                  rows.push_back({row.text, row.uni, QString()});
              });
          appendInOrder(rows, list);
          return status;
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
    // No remaining count typed means the first step: the slot picks a radical and focus moves to
    // the remaining-stroke box; otherwise the slot is a character and is handed over.
    if (steps_.remainingText().isEmpty()) {
        setRadical(caption);
        view_.focusCountBox(1);
        return;
    }
    handOver(caption);
}

void RadicalController::switchToHanViet() {
    // Unlike the strokes strip, this hides the strip and hands over empty text instead of calling
    // the navigator.
    handOver(QString());
}
