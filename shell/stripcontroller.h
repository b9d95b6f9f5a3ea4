// What the stroke-count and radical strips do, without widgets: each change
// of a count box looks it up, a slot click chooses (and hands a character to
// the Han-to-Viet window), and the "l" button goes there.
#pragma once

#include "lookup/candidatelist.h"
#include "lookup/lookupcycle.h"
#include "shell/lookupservices.h"

#include <QString>
#include <vector>

// What a strip's controller asks of its window.
class StripView {
public:
    virtual ~StripView() = default;
    // Focus to the first count box, or to the radical window's second one.
    virtual void focusCountBox(int box) = 0;
    virtual void hideWindow() = 0;
};

class StripController {
public:
    StripController(const LookupServices& services, StripView& view);
    virtual ~StripController() = default;
    StripController(const StripController&) = delete;
    StripController& operator=(const StripController&) = delete;

    CandidateList& candidates() { return list_; }
    // The count box text as of its last change (what Shift+Enter sends).
    const QString& inputCopy() const { return inputCopy_; }

    // The text of count box 0 (or, in the radical window, 1) changed.
    virtual void countChanged(int box, const QString& text) = 0;
    // A click on slot i.
    virtual void choose(int slot) = 0;
    // The "l" button.
    virtual void switchToHanViet() = 0;

protected:
    // Hides the strip and hands han to the Han-to-Viet window.
    void handOver(const QString& han);
    // Appends a query's rows in the order the options ask for.
    void appendInOrder(std::vector<Candidate>& rows, CandidateList& list) const;

    LookupServices services_;
    StripView& view_;
    CandidateList list_;
    QString inputCopy_;
};

// Total stroke counts: the characters with that many strokes.
class StrokesController : public StripController {
public:
    StrokesController(const LookupServices& services, StripView& view);

    void countChanged(int box, const QString& text) override;
    void choose(int slot) override;
    void switchToHanViet() override;

private:
    LookupCycle cycle_;
};

// Two steps: a radical's stroke count lists the radicals; once one is chosen,
// the count of remaining strokes lists its characters.
class RadicalController : public StripController {
public:
    // What the window shows of the steps.
    class Steps {
    public:
        virtual ~Steps() = default;
        virtual void clearRemaining() = 0;
        virtual QString remainingText() const = 0;
        virtual void showRadical(const QString& radical) = 0;
    };

    RadicalController(const LookupServices& services, StripView& view, Steps& steps);

    const QString& radical() const { return radical_; }
    // The window built its controls afresh: no radical is shown.
    void controlsRebuilt() { radical_.clear(); }
    void countChanged(int box, const QString& text) override;
    void choose(int slot) override;
    void switchToHanViet() override;

private:
    void setRadical(const QString& radical);

    Steps& steps_;
    QString radical_;
    LookupCycle radicals_;
    LookupCycle characters_;
};
