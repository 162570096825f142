/*
 * Shows a layout text beside a preview of the pages it produces and writes the text to the layout
 * file on request. An edit restarts a single-shot timer; when it runs out, the text is parsed and
 * paginated with the report data, and the current page is drawn into an image. The parsed
 * document, the page index and the fault message are shared state: refreshing sets them, and the
 * page view and the status line read them. The text last loaded or saved is kept apart, because
 * the unsaved mark and the question on closing compare against it.
 */
#include "platform/report/LayoutEditor.h"

#include "platform/report/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/Render.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// About the size of the page on a common screen at 100 %.
constexpr double previewDotsPerMm = 4;

// Draws one page into a bitmap. The index must lie within document.pages, as it is used unchecked;
// showPage keeps to that by drawing only when there are pages, with m_page already clamped by
// refresh.
QImage pageImage(const Document &document, int index)
{
    // Rounded up so that a fraction of a millimetre at the edge is not cut off: 210 by 297 mm
    // becomes 840 by 1188 pixels.
    const QSizeF mm = document.setup.pageSize();
    QImage image(QSize(int(std::ceil(mm.width() * previewDotsPerMm)), int(std::ceil(mm.height() * previewDotsPerMm))),
                 QImage::Format_RGB32);
    // Point sizes become pixels through the image's resolution.
    image.setDotsPerMeterX(int(std::lround(previewDotsPerMm * 1000)));
    // 4 dots per mm make 4000 dots per metre, so 10 point text, about 3.5 mm, comes out about 14
    // pixels high, in scale with the rest of the page.
    image.setDotsPerMeterY(int(std::lround(previewDotsPerMm * 1000)));
    // A new QImage holds uninitialised pixels, so the paper has to be painted before anything is
    // drawn on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderPage(painter, document.pages[size_t(index)], previewDotsPerMm);
    return image;
}

// The line a parse fault names ("…, line 12: …"); 0 when it names none.
int faultLine(const QString &message)
{
    // Matches the "NAME, line N: reason" form that parseLayout gives its errors. Static, so the
    // pattern is compiled once.
    static const QRegularExpression line(QStringLiteral(", line (\\d+): "));
    const QRegularExpressionMatch m = line.match(message);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

LayoutEditor::LayoutEditor(const Layout &builtIn, const Data &reportData, const QString &path, QWidget *parent)
    : QDialog(parent), m_builtIn(builtIn), m_data(reportData), m_path(path), m_builtInText(layoutToText(builtIn))
{
    setObjectName(QStringLiteral("LayoutEditor"));
    setWindowTitle(QStringLiteral("Desain Laporan - %1").arg(QFileInfo(path).fileName()));
    resize(1200, 800);

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("layoutText"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("previewPage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("previewArea"));
    m_scroll->setWidget(m_image);
    // The label grows with the viewport, which lets its centre alignment place a small page in the
    // middle; a larger page still gets scroll bars.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    // Enter belongs to the text, never to a default button.
    m_prev = ui::button(this, u"< Sebelumnya"_s, u"btnPrev"_s, [this] { setCurrentPage(m_page - 1); });
    m_next = ui::button(this, u"Berikutnya >"_s, u"btnNext"_s, [this] { setCurrentPage(m_page + 1); });
    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_prev);
    navigation->addWidget(m_pageLabel, 1, Qt::AlignCenter);
    navigation->addWidget(m_next);

    auto *previewSide = new QWidget;
    auto *previewLayout = new QVBoxLayout(previewSide);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(m_scroll, 1);
    previewLayout->addLayout(navigation);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_text);
    splitter->addWidget(previewSide);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    // Selectable, so a fault message can be copied.
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setWordWrap(true);

    auto *saveButton = ui::button(this, u"Simpan"_s, u"btnSimpan"_s, [this] { save(); });
    m_revert = ui::button(this, u"Kembali ke Bawaan"_s, u"btnBawaan"_s, [this] { revertToBuiltIn(); });
    auto *closeButton = ui::button(this, u"Tutup"_s, u"btnTutup"_s, [this] { reject(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(m_revert);
    buttons->addWidget(closeButton);

    // The dialog becomes the parent of the widgets created above without one, directly or through
    // the splitter and scroll area, and deletes them with itself.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("refreshTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(refreshDelayMs);

    connect(m_timer, &QTimer::timeout, this, &LayoutEditor::refresh);
    // Starting a running timer begins its wait anew, so a burst of keystrokes leads to one refresh
    // after the last of them. The status is updated at once, since the unsaved mark should not
    // wait for the preview.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_timer->start();
        updateState();
    });

    // Without a layout file the built-in text counts as saved, so an untouched editor does not ask
    // about changes when it closes.
    m_savedText = m_builtInText;
    QFile file(m_path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            m_savedText = QString::fromUtf8(file.readAll());
        else
            ui::Dialogs::error(QStringLiteral("%1: %2").arg(m_path, file.errorString()));
    }
    // Setting the text runs the textChanged handler, which compares with m_savedText; that is why
    // m_savedText is filled first.
    m_text->setPlainText(m_savedText);
    // Shows the first preview immediately and stops the timer that setting the text has just
    // started.
    refresh();
}

LayoutEditor::~LayoutEditor() = default;

QString LayoutEditor::text() const
{
    return m_text->toPlainText();
}

bool LayoutEditor::isModified() const
{
    return text() != m_savedText;
}

void LayoutEditor::refresh()
{
    // A refresh called directly makes the pending one pointless.
    m_timer->stop();
    try {
        const QFileInfo file(m_path);
        const Layout layout = parseLayout(text(), file.fileName(), file.absolutePath());
        // Assigned only after both parsing and pagination have succeeded; an exception from either
        // leaves the earlier document untouched.
        m_document = Engine::paginate(layout, m_data);
        m_problem.clear();
        markErrorLine(0);
    } catch (const Error &e) {
        // The last good preview stays, so the user sees what the fix is aimed at.
        m_problem = e.message();
        // A message without a line number gives 0, which removes the old mark instead of setting a
        // new one.
        markErrorLine(faultLine(m_problem));
    }
    // The new document may be shorter: on page index 4, a result of two pages moves the view to
    // index 1. With no pages the index becomes 0.
    m_page = std::clamp(m_page, 0, std::max(0, int(m_document.pages.size()) - 1));
    showPage();
    updateState();
}

void LayoutEditor::setCurrentPage(int index)
{
    // An index outside the document is ignored and the shown page stays.
    if (index < 0 || index >= int(m_document.pages.size()))
        return;
    m_page = index;
    showPage();
}

void LayoutEditor::showPage()
{
    const int count = int(m_document.pages.size());
    if (count == 0) {
        m_image->setPixmap(QPixmap());
        m_pageLabel->setText(QStringLiteral("Tidak ada halaman"));
    } else {
        m_image->setPixmap(QPixmap::fromImage(pageImage(m_document, m_page)));
        m_pageLabel->setText(QStringLiteral("Halaman %1 dari %2").arg(m_page + 1).arg(count));
    }
    // With no pages m_page is 0 and count is 0, so both buttons are off. On the last of three
    // pages, 2 + 1 < 3 fails and only the way back remains.
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
}

void LayoutEditor::updateState()
{
    const bool hasFile = QFile::exists(m_path);
    // Set before the early return below, so reverting is also offered while the text has a fault.
    // It is off only when there is neither a file to delete nor a change to drop.
    m_revert->setEnabled(hasFile || text() != m_builtInText);
    if (!m_problem.isEmpty()) {
        m_status->setText(m_problem);
        m_status->setStyleSheet(QStringLiteral("color: #b00020;"));
        return;
    }
    QString state = hasFile ? QStringLiteral("Memakai file %1").arg(QDir::toNativeSeparators(m_path))
                            : QStringLiteral("Memakai layout bawaan");
    if (isModified())
        state += QStringLiteral(" (belum disimpan)");
    m_status->setText(state);
    // Takes away the red left by an earlier fault.
    m_status->setStyleSheet({});
}

void LayoutEditor::markErrorLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = m_text->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 220, 220));
        // The cursor selects no characters; this property makes the background cover the whole
        // line anyway.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    m_text->setExtraSelections(marks);
}

bool LayoutEditor::save()
{
    const QFileInfo file(m_path);
    try {
        // A layout that does not read would stop every print of the report.
        parseLayout(text(), file.fileName(), file.absolutePath());
    } catch (const Error &e) {
        ui::Dialogs::error(QStringLiteral("Layout belum bisa disimpan:\n%1").arg(e.message()));
        return false;
    }
    try {
        // The text goes out as typed, not rebuilt from the parsed layout, so comment lines and
        // spacing survive.
        saveLayoutText(m_path, text());
    } catch (const Error &e) {
        ui::Dialogs::error(e.message());
        return false;
    }
    // Reached only after a successful write; a failed one leaves the text marked as unsaved.
    m_savedText = text();
    updateState();
    return true;
}

void LayoutEditor::revertToBuiltIn()
{
    const bool hasFile = QFile::exists(m_path);
    const QString question = hasFile ? QStringLiteral("Hapus file layout %1 dan kembali ke layout bawaan?")
                                           .arg(QDir::toNativeSeparators(m_path))
                                     : QStringLiteral("Buang perubahan dan kembali ke layout bawaan?");
    if (!ui::Dialogs::confirm(question))
        return;
    // Deleting comes before the editor is touched, so a failure here leaves both the file and the
    // edited text as they were.
    if (hasFile && !QFile::remove(m_path)) {
        ui::Dialogs::error(QStringLiteral("File %1 tidak bisa dihapus").arg(QDir::toNativeSeparators(m_path)));
        return;
    }
    // Set before the text, because the change handler compares the two. Setting the text also
    // clears the undo history, so the dropped edits cannot be brought back.
    m_savedText = m_builtInText;
    m_text->setPlainText(m_builtInText);
    refresh();
}

// QDialog also comes here for Escape and for closing the window, so those ask the same question as
// the close button.
void LayoutEditor::reject()
{
    if (isModified()) {
        switch (ui::Dialogs::ask(QStringLiteral("Simpan perubahan layout?"), ui::Buttons::YesNoCancel)) {
        case ui::Answer::Yes:
            // A refused or failed save keeps the dialog open, and the edits with it.
            if (!save())
                return;
            break;
        case ui::Answer::No:
            break;
        case ui::Answer::Cancel:
            return;
        }
    }
    QDialog::reject();
}

} // namespace report
