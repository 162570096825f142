#pragma once

#include "platform/report/Engine.h"

#include <QString>

#include <memory>
#include <vector>

namespace report {

// Where a paginated report goes. The program uses the printer backend;
// tests install a recording one and assert on the pages that would have
// been printed.
class OutputBackend {
public:
    virtual ~OutputBackend() = default;

    // The pages are read as the backend needs them: a preview lays out the
    // page it shows, a printer one page after another.
    virtual void preview(Pages &pages, const QString &title) = 0;
    // An empty printer name means the system's default printer.
    virtual void print(Pages &pages, const QString &printerName) = 0;
    virtual void exportPdf(Pages &pages, const QString &path) = 0;

    // A document laid out beforehand (label sheets).
    void preview(const Document &document, const QString &title);
    void print(const Document &document, const QString &printerName);
    void exportPdf(const Document &document, const QString &path);
};

// The one way a report form sends a report out. The rows are measured here,
// before the backend sees the report, so that a layout fault throws
// report::Error with any backend; pages are laid out as the backend reads
// them (LazyPages).
class Output {
public:
    static void preview(const Layout &layout, const Data &data, const QString &title = {});
    static void print(const Layout &layout, const Data &data, const QString &printerName = {});
    static void exportPdf(const Layout &layout, const Data &data, const QString &path);

    static OutputBackend &backend();
    // Replaces the backend and returns the previous one (null for the
    // built-in printer backend); pass null to go back to the printer.
    static std::unique_ptr<OutputBackend> setBackend(std::unique_ptr<OutputBackend> backend);
};

// Qt Print Support: the print preview dialog, QPrinter, the PDF writer.
class PrinterOutput : public OutputBackend {
public:
    using OutputBackend::exportPdf;
    using OutputBackend::preview;
    using OutputBackend::print;
    void preview(Pages &pages, const QString &title) override;
    // Throws report::Error when no printer of that name is installed.
    void print(Pages &pages, const QString &printerName) override;
    void exportPdf(Pages &pages, const QString &path) override;
};

enum class OutputKind { Preview, Print, Pdf };

struct OutputJob {
    OutputKind kind = OutputKind::Preview;
    // The preview's title, the printer's name or the PDF's path.
    QString target;
    Document document;
};

// Keeps every job instead of sending it anywhere, with every page laid out.
class RecordingOutput : public OutputBackend {
public:
    using OutputBackend::exportPdf;
    using OutputBackend::preview;
    using OutputBackend::print;
    void preview(Pages &pages, const QString &title) override;
    void print(Pages &pages, const QString &printerName) override;
    void exportPdf(Pages &pages, const QString &path) override;

    std::vector<OutputJob> jobs;
};

// Installs a RecordingOutput for its lifetime and puts the previous
// backend back afterwards.
class OutputRecorder {
public:
    OutputRecorder();
    ~OutputRecorder();
    OutputRecorder(const OutputRecorder &) = delete;
    OutputRecorder &operator=(const OutputRecorder &) = delete;

    const std::vector<OutputJob> &jobs() const { return m_recording->jobs; }
    void clear() { m_recording->jobs.clear(); }

private:
    RecordingOutput *m_recording; // owned by Output while installed
    std::unique_ptr<OutputBackend> m_previous;
};

} // namespace report
