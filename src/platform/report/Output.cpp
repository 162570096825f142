/*
 * Routes a report to whichever backend is in force: the one installed through setBackend, or else
 * a static printer backend. A layout with its data is wrapped in LazyPages and a finished document
 * in DocumentPages, so a concrete backend has to handle just the Pages form. Those wrappers live
 * on the stack for one call, so a backend must be done with them when it returns; the recording
 * one therefore stores the whole document in its job.
 */
#include "platform/report/Output.h"

#include "platform/report/Error.h"
#include "platform/report/Render.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace report {

namespace {

// The single slot shared by backend() and setBackend(). Null stands for the printer backend.
std::unique_ptr<OutputBackend> &installed()
{
    static std::unique_ptr<OutputBackend> backend;
    return backend;
}

} // namespace

// The reference does not own the backend: it goes stale once the pointer that a later setBackend
// returns is dropped.
OutputBackend &Output::backend()
{
    static PrinterOutput printer;
    if (const auto &b = installed())
        return *b;
    return printer;
}

std::unique_ptr<OutputBackend> Output::setBackend(std::unique_ptr<OutputBackend> backend)
{
    return std::exchange(installed(), std::move(backend));
}

void OutputBackend::preview(const Document &document, const QString &title)
{
    DocumentPages pages(document);
    preview(pages, title);
}

void OutputBackend::print(const Document &document, const QString &printerName)
{
    DocumentPages pages(document);
    print(pages, printerName);
}

void OutputBackend::exportPdf(const Document &document, const QString &path)
{
    DocumentPages pages(document);
    exportPdf(pages, path);
}

void Output::preview(const Layout &layout, const Data &data, const QString &title)
{
    LazyPages pages(layout, data);
    backend().preview(pages, title.isEmpty() ? layout.name : title);
}

void Output::print(const Layout &layout, const Data &data, const QString &printerName)
{
    LazyPages pages(layout, data);
    backend().print(pages, printerName);
}

void Output::exportPdf(const Layout &layout, const Data &data, const QString &path)
{
    LazyPages pages(layout, data);
    backend().exportPdf(pages, path);
}

void PrinterOutput::preview(Pages &pages, const QString &title)
{
    showPreview(pages, QApplication::activeWindow(), title);
}

void PrinterOutput::print(Pages &pages, const QString &printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) {
        // QPrinter falls back to a PDF file for a name it does not know;
        // the user would get no paper and no word why.
        if (QPrinterInfo::printerInfo(printerName).isNull())
            throw Error(QStringLiteral("report: no printer named \"%1\"").arg(printerName));
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw Error(QStringLiteral("report: no default printer"));
    }
    render(pages, printer);
}

void PrinterOutput::exportPdf(Pages &pages, const QString &path)
{
    writePdf(pages, path);
}

void RecordingOutput::preview(Pages &pages, const QString &title)
{
    jobs.push_back({OutputKind::Preview, title, pages.document()});
}

void RecordingOutput::print(Pages &pages, const QString &printerName)
{
    jobs.push_back({OutputKind::Print, printerName, pages.document()});
}

void RecordingOutput::exportPdf(Pages &pages, const QString &path)
{
    jobs.push_back({OutputKind::Pdf, path, pages.document()});
}

OutputRecorder::OutputRecorder()
{
    auto recording = std::make_unique<RecordingOutput>();
    // Taken before the move below, which leaves `recording` null.
    m_recording = recording.get();
    m_previous = Output::setBackend(std::move(recording));
}

OutputRecorder::~OutputRecorder()
{
    // The recorder's own backend comes back as the discarded return value and dies here, jobs
    // included. Nested recorders must therefore end in reverse order, or a backend that is still
    // wanted is the one removed.
    Output::setBackend(std::move(m_previous));
}

} // namespace report
