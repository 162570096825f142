#pragma once

#include <QDialog>
#include <QWidget>

class QApplication;
class QMdiSubWindow;

namespace ui {

class KeyBindings;

// The first size of a window that was not given one: what it asks for,
// within the work area of its screen (the whole work area when it is to be
// maximised). Qt's own first size stops at two thirds of the screen.
void fitToScreen(QWidget &window);

// The look of the whole program: Qt's Fusion style, no skins; text laid
// out without the OpenType shaper where its script does not need it; every
// combo box as wide as its items (fitToItems).
void applyStyle(QApplication &app);

// A window that lives inside the main window's MDI area (documents, masters,
// lists, most reports). MdiHost creates it when it is opened and it is freed
// when it is closed, so its state starts fresh every time it is opened.
class MdiForm : public QWidget {
    Q_OBJECT
public:
    explicit MdiForm(QWidget *parent = nullptr);
    ~MdiForm() override;

    KeyBindings &keys() { return *m_keys; }

    // The MDI frame around the form, while it is in one.
    QMdiSubWindow *subWindow() const;
    // Closes the form together with its frame.
    void closeForm();
    // True once a close went through; the form is freed soon after.
    bool isClosed() const { return m_closed; }

    // Runs once, when the form is first shown in its MDI frame (restoring a
    // minimised form does not run it again).
    virtual void FormShow() {}

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The MDI frame opens maximised (the master forms).
    void setOpenMaximized(bool on) { m_openMaximized = on; }

private:
    KeyBindings *m_keys;
    bool m_closed = false;
    bool m_shown = false;
    bool m_openMaximized = false;
};

// A form that its caller creates, fills through public fields, shows
// modally, reads and frees: pick lists, payment dialogs, statements:
//
//   TFlistBarang list(this);
//   list.filter = text;
//   if (list.showModal() == QDialog::Accepted && !list.kodeBrg.isEmpty()) ...
//
// Showing goes through ui::Dialogs, so a test can answer the form.
class ModalForm : public QDialog {
    Q_OBJECT
public:
    explicit ModalForm(QWidget *parent = nullptr);
    ~ModalForm() override;

    KeyBindings &keys() { return *m_keys; }

    int showModal();

    // Opens at the size its layout asks for (a report's grid as wide as its
    // columns) within the screen's work area, and a maximised one over the
    // whole work area where no window manager maximises it; a size the form
    // set itself stays.
    void setVisible(bool visible) override;

protected:
    // Enter and Esc belong to the key bindings; a dialog's own "default
    // button" and Esc-rejects would bypass them when a field lets them pass.
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyBindings *m_keys;
};

// A window of the MDI kind shown as a modal dialog: the report windows
// that the menu and the drill-downs of other reports show modally. The
// dialog owns the form and lives as long as it; closing the form (F10,
// "Close") closes the dialog, and the dialog's caption is the form's.
//
//   ui::MdiFormDialog dialog(this, new TFPrintKartuStock);
//   auto &card = dialog.form<TFPrintKartuStock>();
//   card.dbKodeBrg->setText(code);
//   card.btnDisplayClick();
//   dialog.showModal();
class MdiFormDialog : public ModalForm {
    Q_OBJECT
public:
    MdiFormDialog(QWidget *parent, MdiForm *form);
    ~MdiFormDialog() override;

    MdiForm &form() const { return *m_form; }
    template <class F>
    F &form() const
    {
        return static_cast<F &>(*m_form);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A report's grid that widened its columns to the rows of a display
    // asks for more room: the window grows to it within the screen, as long
    // as the user left its size as it opened.
    void growToForm();

    MdiForm *m_form;
    QSize m_fittedSize; // the size this window last gave itself
};

} // namespace ui
