#pragma once

// A load that leaving an entry starts once the focus change is over: the
// load may ask a question and move the focus, which must not happen in the
// middle of the change that left the entry.
//
//   ui::FocusLeaveLoad m_codeLeave{this, [this] { EditKodeBrg(); }};
//   ... .leave = [this] { m_codeLeave.request(); }
//
// A request while one waits adds none; a form closed or hidden meanwhile
// loads nothing. What the load throws is shown as a guarded handler's is.

#include <functional>

namespace ui {

class MdiForm;

class FocusLeaveLoad {
public:
    FocusLeaveLoad(MdiForm *form, std::function<void()> load);

    void request();

private:
    MdiForm *m_form;
    std::function<void()> m_load;
    bool m_pending = false;
};

} // namespace ui
