/*
 * Shows a report one page at a time in a dialog, with a tool bar for paging, zooming, printing and
 * saving. The page buttons, the shortcuts and the page box all go through showPage, which asks
 * Pages for the page and hands either it or the fault's text to the PageView. The zoom lives in
 * the PageView, while the dialog remembers whether the page should follow the window's width.
 * Pages is held by reference, so it must outlive the dialog.
 */
#include "platform/report/Preview.h"

#include "platform/report/Error.h"
#include "platform/report/Render.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

// The sheet of paper with the page drawn on it, `zoom` screen pixels to the
// millimetre.
class PageView : public QWidget {
public:
    explicit PageView(const QSizeF &paperMm) : m_paper(paperMm)
    {
        // Promises Qt that paintEvent covers the whole widget, so no background is erased first.
        // The first fillRect there keeps that promise.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setZoom(3);
    }

    void setPage(std::shared_ptr<const Page> page, const QString &fault)
    {
        m_page = std::move(page);
        m_fault = fault;
        update();
    }
    const std::shared_ptr<const Page> &page() const { return m_page; }
    const QString &fault() const { return m_fault; }

    double zoom() const { return m_zoom; }
    void setZoom(double pixelsPerMm)
    {
        // The limits keep a tiny window from giving a zero or negative size. The widget's fixed
        // size is what the scroll area scrolls over: A4 at zoom 3 takes 210 * 3 + 24 = 654 by 297
        // * 3 + 24 = 915 pixels.
        m_zoom = std::clamp(pixelsPerMm, 0.5, 20.0);
        setFixedSize(int(m_paper.width() * m_zoom + 2 * margin), int(m_paper.height() * m_zoom + 2 * margin));
        update();
    }

    static constexpr int margin = 12;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        const QRectF sheet(margin, margin, m_paper.width() * m_zoom, m_paper.height() * m_zoom);
        painter.fillRect(sheet, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // A fault takes the place of the page. With neither fault nor page, as in a report of no
        // pages, the sheet stays blank.
        if (!m_fault.isEmpty()) {
            painter.drawText(sheet.adjusted(20, 20, -20, -20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             m_fault);
            return;
        }
        if (!m_page)
            return;
        // Drawn at the screen's own millimetre and scaled, so that text in
        // points grows with the paper.
        const double dotsPerMm = logicalDpiX() / mmPerInch;
        // The page is drawn in screen dots and the painter shrinks or enlarges the result. At 96
        // dpi there are about 3.78 dots to the millimetre, so zoom 3 scales by about 0.79, and a
        // 100 mm line of 378 dots ends up 300 pixels long.
        painter.translate(sheet.topLeft());
        painter.scale(m_zoom / dotsPerMm, m_zoom / dotsPerMm);
        renderPage(painter, *m_page, dotsPerMm);
    }

private:
    QSizeF m_paper;
    double m_zoom = 3;
    std::shared_ptr<const Page> m_page;
    QString m_fault;
};

PreviewDialog::PreviewDialog(Pages &pages, const QString &title, QWidget *parent)
    : QDialog(parent), m_pages(pages), m_title(title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Pratinjau Cetak") : title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    layout->addWidget(bar);

    const auto action = [&](const QString &text, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        // The shortcut works wherever the focus is within the dialog's window.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The page buttons show arrows (their names as tips), so that the bar
    // fits the main window's width on a laptop's screen.
    const auto arrow = [this](QAction *a, QStyle::StandardPixmap icon) {
        a->setIcon(style()->standardIcon(icon));
        a->setToolTip(a->text());
        return a;
    };
    m_first = arrow(action(QStringLiteral("Halaman pertama"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); }),
                    QStyle::SP_MediaSkipBackward);
    m_previous = arrow(action(QStringLiteral("Halaman sebelumnya"), QKeySequence(Qt::Key_PageUp),
                              [this] { showPage(m_current - 1); }),
                       QStyle::SP_MediaSeekBackward);
    m_pageBox = new QSpinBox(bar);
    // The box counts from 1 and showPage from 0. An empty report still gets the range 1 to 1, as a
    // maximum of 0 would lie below the minimum.
    m_pageBox->setRange(1, std::max(1, m_pages.count()));
    // Typing 12 reports 12 once it is finished, instead of laying out page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_countLabel = new QLabel(QStringLiteral(" dari %1 ").arg(m_pages.count()), bar);
    bar->addWidget(m_countLabel);
    // Connected after setRange, which moves the box from its initial 0 to 1: showPage would then
    // run while m_view is still null.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    m_next = arrow(action(QStringLiteral("Halaman berikutnya"), QKeySequence(Qt::Key_PageDown),
                          [this] { showPage(m_current + 1); }),
                   QStyle::SP_MediaSeekForward);
    m_last = arrow(action(QStringLiteral("Halaman terakhir"), QKeySequence(Qt::CTRL | Qt::Key_End),
                          [this] { showPage(m_pages.count() - 1); }),
                   QStyle::SP_MediaSkipForward);
    // Home and End alone too, when no entry takes them.
    auto *home = new QAction(this);
    home->setShortcut(QKeySequence(Qt::Key_Home));
    connect(home, &QAction::triggered, this, [this] { showPage(0); });
    auto *end = new QAction(this);
    end->setShortcut(QKeySequence(Qt::Key_End));
    connect(end, &QAction::triggered, this, [this] { showPage(m_pages.count() - 1); });
    addActions({home, end});
    bar->addSeparator();
    action(QStringLiteral("Selebar jendela"), {}, [this] { fitWidth(); });
    action(QStringLiteral("Satu halaman penuh"), {}, [this] { fitPage(); });
    action(QStringLiteral("Perbesar"), QKeySequence::ZoomIn, [this] { zoomBy(1.25); });
    action(QStringLiteral("Perkecil"), QKeySequence::ZoomOut, [this] { zoomBy(0.8); });
    bar->addSeparator();
    action(QStringLiteral("Cetak"), QKeySequence::Print, [this] { printPages(); });
    action(QStringLiteral("Simpan sebagai PDF"), {}, [this] { savePdf(); });
    action(QStringLiteral("Tutup"), {}, [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_view = new PageView(m_pages.setup().pageSize());
    // The scroll area takes ownership of the view, so the dialog never deletes it.
    m_scroll->setWidget(m_view);
    // Lets eventFilter see the viewport's size change, which is how the page first gets fitted to
    // the width.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    resize(900, 700);
    // Comes last because showPage uses the view, the page box, the scroll area and the four page
    // buttons. m_current is still -1, so page 0 counts as a change.
    showPage(0);
}

PreviewDialog::~PreviewDialog() = default;

// Takes any index and clamps it, so callers may pass m_current - 1 or m_current + 1 without
// checking. In a report of 5 pages, -1 shows page 0 and 7 shows page 4.
void PreviewDialog::showPage(int index)
{
    const int count = m_pages.count();
    index = std::clamp(index, 0, std::max(0, count - 1));
    // Skips the work when this page, or its fault, is already on show. A failed page is thus not
    // laid out again until another one has been shown.
    if (index == m_current && (m_view->page() || !m_view->fault().isEmpty()))
        return;
    m_current = index;
    std::shared_ptr<const Page> page;
    QString fault;
    if (count > 0) {
        // A page that cannot be laid out leaves the dialog usable: its fault is shown on the sheet
        // and the other pages can still be reached.
        try {
            page = m_pages.page(index);
        } catch (const Error &e) {
            fault = QString::fromUtf8(e.what());
        }
    }
    m_view->setPage(std::move(page), fault);
    {
        // Setting the box would otherwise emit valueChanged and call showPage again from within
        // itself.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(index + 1);
    }
    m_first->setEnabled(index > 0);
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < count);
    m_last->setEnabled(index + 1 < count);
    m_scroll->verticalScrollBar()->setValue(0);
}

std::shared_ptr<const Page> PreviewDialog::shownPage() const
{
    return m_view->page();
}

QString PreviewDialog::fault() const
{
    return m_view->fault();
}

double PreviewDialog::zoom() const
{
    return m_view->zoom();
}

// Also turns on following the window, so later resizes come back here through eventFilter. With a
// scroll area 900 pixels wide, a frame of 1 and a scroll bar of 17, A4 gets (900 - 2 - 17 - 24) /
// 210, about 4.08 pixels to the millimetre.
void PreviewDialog::fitWidth()
{
    m_fitWidth = true;
    // Room for the vertical scroll bar whether it shows or not, so that
    // fitting never brings the horizontal one.
    const double width = m_scroll->width() - 2 * m_scroll->frameWidth()
                         - m_scroll->verticalScrollBar()->sizeHint().width() - 2 * PageView::margin;
    m_view->setZoom(width / m_pages.setup().pageSize().width());
}

void PreviewDialog::fitPage()
{
    // Otherwise the next resize would go back to the full width.
    m_fitWidth = false;
    const QSizeF paper = m_pages.setup().pageSize();
    const double width = m_scroll->viewport()->width() - 2 * PageView::margin;
    const double height = m_scroll->viewport()->height() - 2 * PageView::margin;
    // The tighter side decides. For A4 in a viewport of 800 by 600, the width allows 776 / 210 =
    // 3.70 and the height 576 / 297 = 1.94, so 1.94 is used.
    m_view->setZoom(std::min(width / paper.width(), height / paper.height()));
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The page keeps to the window's width until the user zooms.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_fitWidth)
        fitWidth();
    return QDialog::eventFilter(watched, event);
}

// The tool bar's factors 1.25 and 0.8 are each other's inverse, so zooming in and then out returns
// to the same size unless setZoom's limits cut a step short.
void PreviewDialog::zoomBy(double factor)
{
    m_fitWidth = false;
    m_view->setZoom(m_view->zoom() * factor);
}

void PreviewDialog::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the report's own paper and orientation.
    printer.setPageLayout(pageLayoutOf(m_pages.setup()));
    printer.setFullPage(true);
    printer.setDocName(m_title);
    printer.setFromTo(1, std::max(1, m_pages.count()));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, m_pages.count()));
    if (ui::Dialogs::exec(dialog) != QDialog::Accepted)
        return;
    // This runs as a slot, and an exception must not travel through Qt's event loop, so the fault
    // ends in a message box.
    try {
        const bool range = printer.printRange() == QPrinter::PageRange;
        // The dialog counts pages from 1 and render from 0, both ends included: pages 2 to 4
        // become 1 to 3. Without a range, -1 means up to the last page.
        report::render(m_pages, printer, range ? printer.fromPage() - 1 : 0, range ? printer.toPage() - 1 : -1);
    } catch (const Error &e) {
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

void PreviewDialog::savePdf()
{
    QString path = ui::Dialogs::saveFileName(QStringLiteral("Simpan sebagai PDF"),
                                             m_title.isEmpty() ? QString() : m_title + QStringLiteral(".pdf"),
                                             QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // "a" becomes "a.pdf", while "a.PDF" is left as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        writePdf(m_pages, path);
        QApplication::restoreOverrideCursor();
    } catch (const Error &e) {
        // Restored before the message box opens, so that the user does not answer it under a wait
        // cursor. Override cursors stack, so each path must restore exactly once.
        QApplication::restoreOverrideCursor();
        ui::Dialogs::error(QString::fromUtf8(e.what()));
    }
}

} // namespace report
