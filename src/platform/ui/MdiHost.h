#pragma once

#include "platform/ui/Form.h"

#include <QMdiArea>

#include <functional>
#include <utility>

namespace ui {

// The MDI area of the main window. Each form class has at most one open
// window: opening it again brings that window to the front.
class MdiHost : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiHost(QWidget *parent = nullptr);

    // The open form of class F, or null.
    template <class F>
    F *find() const
    {
        for (MdiForm *form : forms())
            // dynamic_cast: a form class without Q_OBJECT must not be
            // mistaken for another one.
            if (auto *f = dynamic_cast<F *>(form))
                return f;
        return nullptr;
    }

    // Brings the open form of class F to the front, or creates one with
    // these constructor arguments. An open form that the recreate rule
    // picks is closed and created anew.
    template <class F, class... Args>
    F *open(Args &&...args)
    {
        if (F *existing = find<F>()) {
            if (!shouldRecreate(*existing)) {
                raiseForm(existing);
                return existing;
            }
            existing->closeForm();
            // A form that refused to close stays the one that is open.
            if (find<F>() == existing) {
                raiseForm(existing);
                return existing;
            }
        }
        auto *form = new F(std::forward<Args>(args)...);
        addForm(form);
        return form;
    }

    // The open forms, in creation order; closed ones are left out even
    // before they are freed.
    QList<MdiForm *> forms() const;

    // Puts a new form into a frame of its own, as large as the form asks
    // within the area, shows and activates it.
    QMdiSubWindow *addForm(MdiForm *form);
    void raiseForm(MdiForm *form);

    // Which open forms open() closes and recreates instead of raising.
    void setRecreateIf(std::function<bool(const MdiForm &)> rule) { m_recreateIf = std::move(rule); }

private:
    bool shouldRecreate(const MdiForm &form) const { return m_recreateIf && m_recreateIf(form); }

    std::function<bool(const MdiForm &)> m_recreateIf;
};

} // namespace ui
