#include "platform/report/Output.h"

#include "platform/report/Error.h"
#include "platform/report/Render.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace report {

namespace {

std::unique_ptr<OutputBackend> &installed()
{
    static std::unique_ptr<OutputBackend> backend;
    return backend;
}

} // namespace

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

void Output::preview(const Layout &layout, const Data &data, const QString &title)
{
    backend().preview(Engine::paginate(layout, data), title.isEmpty() ? layout.name : title);
}

void Output::print(const Layout &layout, const Data &data, const QString &printerName)
{
    backend().print(Engine::paginate(layout, data), printerName);
}

void Output::exportPdf(const Layout &layout, const Data &data, const QString &path)
{
    backend().exportPdf(Engine::paginate(layout, data), path);
}

void PrinterOutput::preview(const Document &document, const QString &title)
{
    showPreview(document, QApplication::activeWindow(), title);
}

void PrinterOutput::print(const Document &document, const QString &printerName)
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
    render(document, printer);
}

void PrinterOutput::exportPdf(const Document &document, const QString &path)
{
    writePdf(document, path);
}

void RecordingOutput::preview(const Document &document, const QString &title)
{
    jobs.push_back({OutputKind::Preview, title, document});
}

void RecordingOutput::print(const Document &document, const QString &printerName)
{
    jobs.push_back({OutputKind::Print, printerName, document});
}

void RecordingOutput::exportPdf(const Document &document, const QString &path)
{
    jobs.push_back({OutputKind::Pdf, path, document});
}

OutputRecorder::OutputRecorder()
{
    auto recording = std::make_unique<RecordingOutput>();
    m_recording = recording.get();
    m_previous = Output::setBackend(std::move(recording));
}

OutputRecorder::~OutputRecorder()
{
    Output::setBackend(std::move(m_previous));
}

} // namespace report
