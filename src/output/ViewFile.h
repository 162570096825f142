#pragma once

// `TFViewFile`: the read-only window in which the text prints (receipts,
// invoices, the cashier-closing report) are previewed, and the routine the
// main window's `TFUtama.NotepadView` calls to show one.

#include "platform/ui/Form.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace output {

class TFViewFile : public ui::ModalForm {
    Q_OBJECT
public:
    explicit TFViewFile(QWidget *parent = nullptr);
    ~TFViewFile() override;

    void btnKeluarClick();

    // Puts the file's text into `memLaporan`. Text prints are written in
    // the printers' code page (Windows-1252); a file that is valid UTF-8 is
    // read as such. Throws std::runtime_error with the reason when the file
    // does not open.
    void loadFile(const QString &path);

    QWidget *Panel1;
    QPushButton *btnKeluar;
    QPlainTextEdit *memLaporan;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
};

// Where `NotepadView` reads `fileName`: "<PathAplikasi>/Report/<fileName>".
QString textPrintPath(const QString &fileName);

// `TFUtama.NotepadView`: shows the text print `fileName` ("CetakStruk.txt",
// "CetakInvoice.txt" ...) of the Report folder in a `TFViewFile` with that
// caption, modally, and frees the window when it closes. A file that does
// not open is reported in an error box and nothing is shown; the result is
// then false.
bool NotepadView(const QString &fileName, const QString &caption, QWidget *owner = nullptr);

} // namespace output
