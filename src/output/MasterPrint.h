#pragma once

// `TFMasterPrint`: the frame of the accounting print and statement windows.
// A descendant puts its filters into `body()`, connects `btnCetak` to its
// print handler and, where it offers an Excel export, reacts to
// `btnCetakRightReleased` (the right mouse button released over the print
// button).

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace output {

class TFMasterPrint : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFMasterPrint(QWidget *parent = nullptr);
    ~TFMasterPrint() override;

    void btnKeluarClick();

    // Where the descendant's own controls go, between the title and the
    // bottom panel; it has no layout until the descendant gives it one.
    QWidget *body() const { return m_body; }

    QLabel *Image1;      // the descendant's background picture, filling the window
    QLabel *lblForm;     // the title, set by the menu item that opens the window
    QWidget *FlatPanel1;
    QPushButton *btnCetak;
    QPushButton *btnKeluar;

signals:
    void btnCetakRightReleased();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_body;
};

} // namespace output
