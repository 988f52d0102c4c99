#pragma once

class QEvent;
class QWidget;

namespace platform {

// A control's Click as the forms run time raises it: the left button pressed and released over
// the control. A double-click is one Click: Qt reports its second press as a double-click and
// then a second release, and that release ends no new click.
class SingleClicks {
public:
    // Sees each event of the control, after the control has handled it; true when the event
    // ends a click.
    bool EndsClick(const QWidget& control, const QEvent& event);

private:
    bool inDoubleClick_ = false;
};

} // namespace platform
