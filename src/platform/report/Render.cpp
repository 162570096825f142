/*
 * Draws laid-out pages on any painter and drives whole reports through a printer, a PDF file or
 * the preview dialog. Positions are in millimetres on the page, and renderPage turns them into
 * dots with the factor its caller passes, so screen and paper share one drawing routine. render
 * sets up the device and walks the pages; writePdf and the print paths build on it. The Document
 * overloads wrap the document in DocumentPages and call the Pages form.
 */
#include "platform/report/Render.h"

#include "platform/report/Error.h"
#include "platform/report/Preview.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QPrinter>

namespace report {

namespace {


QRectF toDevice(const QRectF &mm, double dotsPerMm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

// Wrapped text starts at the top of its rectangle and runs down, while a single line is centred in
// the height.
Qt::Alignment alignment(const PlacedItem &item)
{
    Qt::Alignment a = item.align == Align::Right ? Qt::AlignRight
                      : item.align == Align::Center ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    return a | (item.wordWrap ? Qt::AlignTop : Qt::AlignVCenter);
}

// Each character of `modules` is one equally wide strip, and '1' means black. The strips share the
// full width: "1101" in a rectangle 40 dots wide gives strips of 10, so one bar covers 0 to 20 and
// another 30 to 40.
void drawBarcode(QPainter &painter, const PlacedItem &item, const QRectF &rect)
{
    if (item.modules.isEmpty())
        return;
    QRectF bars = rect;
    QRectF caption;
    if (item.barcodeText && !item.text.isEmpty()) {
        painter.setFont(toQFont(item.font));
        const double textHeight = painter.fontMetrics().height();
        // The caption takes its line from the bottom of the rectangle. In a rectangle lower than
        // the text the bars shrink to nothing instead of getting a negative height.
        bars.setHeight(std::max(0.0, rect.height() - textHeight));
        caption = QRectF(rect.left(), bars.bottom(), rect.width(), textHeight);
    }
    const double module = bars.width() / item.modules.size();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int i = 0; i < item.modules.size();) {
        if (item.modules[i] != u'1') {
            ++i;
            continue;
        }
        // Adjacent black strips are drawn as one rectangle, as separate ones could show hairline
        // gaps where their edges fall between dots.
        int end = i;
        while (end < item.modules.size() && item.modules[end] == u'1')
            ++end;
        painter.drawRect(QRectF(bars.left() + i * module, bars.top(), (end - i) * module, bars.height()));
        i = end;
    }
    painter.setBrush(Qt::NoBrush);
    if (!caption.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, item.text);
    }
}

} // namespace

void renderPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    painter.save();
    for (const PlacedBand &band : page.bands) {
        for (const PlacedItem &item : band.items) {
            const QRectF rect = toDevice(item.rect, dotsPerMm);
            QPen pen(Qt::black);
            // Thin pens are raised to one dot: 0.1 mm at 3.78 dots to the millimetre would be 0.38
            // dots wide.
            pen.setWidthF(std::max(1.0, item.penWidth * dotsPerMm));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            switch (item.kind) {
            case ElementKind::Line:
                // The line is the rectangle's diagonal, so a height of 0 gives a horizontal line
                // and a width of 0 a vertical one.
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                break;
            case ElementKind::Box:
                painter.drawRect(rect);
                break;
            case ElementKind::Image:
                if (!item.image.isNull())
                    painter.drawImage(rect, item.image);
                break;
            case ElementKind::Barcode:
                drawBarcode(painter, item, rect);
                break;
            // Every kind without a case of its own is drawn as text.
            default: {
                painter.setFont(toQFont(item.font));
                const int flags = int(alignment(item)) | (item.wordWrap ? int(Qt::TextWordWrap) : 0);
                painter.drawText(rect, flags, item.text);
                break;
            }
            }
        }
    }
    painter.restore();
}

QPageLayout pageLayoutOf(const PageSetup &setup)
{
    // ExactMatch keeps the size as given instead of snapping it to a standard paper of nearly the
    // same size.
    const QPageSize size(setup.paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size,
                       setup.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// `first` and `last` count from 0 and are both included; a negative `last` means the last page.
// Both are clamped, so 8 to 20 in a report of 10 pages draws pages 8 and 9. A fault in laying out
// a page leaves through here, after earlier pages have been drawn.
void render(Pages &pages, QPagedPaintDevice &device, int first, int last)
{
    // The layout has to be in place before the painter begins, since that opens the first page.
    device.setPageLayout(pageLayoutOf(pages.setup()));
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("report: cannot paint on the output device"));
    const double dotsPerMm = device.logicalDpiX() / mmPerInch;
    const int end = last < 0 ? pages.count() - 1 : std::min(last, pages.count() - 1);
    // One page held at a time: each is dropped once drawn.
    for (int i = std::max(0, first); i <= end; ++i) {
        // The device starts with a page open, so a new one is asked for between pages only, which
        // leaves no blank sheet at either end.
        if (i > std::max(0, first))
            device.newPage();
        renderPage(painter, *pages.page(i), dotsPerMm);
    }
    painter.end();
}

void render(const Document &document, QPagedPaintDevice &device)
{
    DocumentPages pages(document);
    render(pages, device);
}

void writePdf(Pages &pages, const QString &path)
{
    QPdfWriter writer(path);
    // Has to come before render, which derives its scale from the device: 1200 / 25.4, about 47.24
    // dots to the millimetre.
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Velmora"));
    render(pages, writer);
    if (!QFile::exists(path))
        throw Error(QStringLiteral("report: could not write %1").arg(path));
}

void writePdf(const Document &document, const QString &path)
{
    DocumentPages pages(document);
    writePdf(pages, path);
}

void showPreview(Pages &pages, QWidget *parent, const QString &title)
{
    PreviewDialog dialog(pages, title, parent);
    // Maximised where a window manager honours it; near the screen's size
    // where none does.
    if (const QScreen *screen = dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 9 / 10);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // Blocks until the dialog closes, so `pages` need only live as long as this call.
    dialog.exec();
}

void showPreview(const Document &document, QWidget *parent, const QString &title)
{
    DocumentPages pages(document);
    showPreview(pages, parent, title);
}

} // namespace report
