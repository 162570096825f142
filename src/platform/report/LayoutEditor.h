#pragma once

#include "platform/report/Engine.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace report {

// What a report form's "Design" button opens: the layout text beside the
// report as it prints with the form's current data. The preview follows
// the text a moment after each edit; a text that does not read shows its
// fault and leaves the last good preview standing. "Simpan" writes the
// text to the layout file, which replaces the built-in layout from then on
// (loadLayout); reverting deletes that file.
class LayoutEditor : public QDialog {
    Q_OBJECT

public:
    // `path` is the layout file, `<folder>/<name>.rtm` (layoutFilePath);
    // image file names in the text are relative to its folder. The data
    // must outlive the editor.
    LayoutEditor(const Layout &builtIn, const Data &data, const QString &path, QWidget *parent = nullptr);
    ~LayoutEditor() override;

    // Edits wait this long for the next keystroke before the preview follows.
    static constexpr int refreshDelayMs = 400;

    QString text() const;
    // The pages of the last text that printed.
    const Document &document() const { return m_document; }
    // The page shown, counted from 0.
    int currentPage() const { return m_page; }
    void setCurrentPage(int index);
    // Why the text as it stands does not print; empty when it does.
    QString problem() const { return m_problem; }
    // The text differs from what the layout file (or, without one, the
    // built-in layout) holds.
    bool isModified() const;

    // Lays the text out now rather than after the pause.
    void refresh();
    // Writes the text to the layout file; a text that does not read is
    // refused with the reason. False when nothing was written.
    bool save();
    // After a confirmation, deletes the layout file and shows the
    // built-in layout again.
    void revertToBuiltIn();

    // Asks about unsaved changes before closing.
    void reject() override;

private:
    void showPage();
    void updateState();
    void markErrorLine(int line);

    Layout m_builtIn;
    const Data &m_data;
    QString m_path;
    QString m_builtInText;
    QString m_savedText;
    Document m_document;
    int m_page = 0;
    QString m_problem;

    QPlainTextEdit *m_text;
    QScrollArea *m_scroll;
    QLabel *m_image;
    QLabel *m_pageLabel;
    QLabel *m_status;
    QPushButton *m_prev;
    QPushButton *m_next;
    QPushButton *m_revert;
    QTimer *m_timer;
};

} // namespace report
