#pragma once

// Long work (a report over a year, the e-Faktur run) shows how far it is and
// can be stopped: a modal dialog with a bar and a "Batal" button, shown once
// the work has taken half a second. The work itself takes a plain callback
// (ProgressStep) and knows nothing of widgets:
//
//   ui::Progress progress(this, u"e-Faktur"_s);
//   const auto result = writeEFaktur(connection, filter, path, progress.step());
//   if (result.cancelled) return;
//
// The work calls the step at points where stopping leaves nothing behind
// (between statements of one transaction that it then rolls back, between
// reads of a report); a step that answers false stops it there.
//
// From its start, not only once the dialog shows, the user's clicks and
// keys reach no window but the dialog (ui::InputBlock): the work's own form
// cannot be closed or started again under it.

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

class InputBlock;

// How far the work is (`done` of `total`); false when the user asked to
// stop.
using ProgressStep = std::function<bool(qint64 done, qint64 total)>;

class Progress {
public:
    Progress(QWidget *parent, const QString &title);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The step for the work: moves the bar, lets the "Batal" button be
    // pressed, and answers whether to go on.
    ProgressStep step();
    bool cancelled() const;
    // The dialog, for the tests (its cancel() is the "Batal" button).
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    // Before the dialog, which it lets through.
    std::unique_ptr<InputBlock> m_block;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace ui
