#pragma once

// What a report costs as the user meets it: a backend that reads the pages
// the way the preview does (the first page, shown at once) or a printer does
// (every page, one after another), timing the first page from a clock the
// bench starts at the click; and the process's resident memory.

#include "platform/report/Output.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>
#include <utility>

namespace bench {

class PageReader : public report::OutputBackend {
public:
    using OutputBackend::exportPdf;
    using OutputBackend::preview;
    using OutputBackend::print;

    void preview(report::Pages &pages, const QString &) override { read(pages); }
    void print(report::Pages &pages, const QString &) override { read(pages); }
    void exportPdf(report::Pages &pages, const QString &) override { read(pages); }

    // Started by the bench when the user's click begins.
    QElapsedTimer clock;
    bool everyPage = false;
    double firstPageMs = 0;
    int pages = 0;

private:
    void read(report::Pages &p)
    {
        pages = p.count();
        if (pages > 0)
            p.page(0);
        firstPageMs = double(clock.nsecsElapsed()) / 1e6;
        for (int i = 1; everyPage && i < pages; ++i)
            p.page(i);
    }
};

// Installs a PageReader for its lifetime.
class ReadPages {
public:
    ReadPages()
    {
        auto reader = std::make_unique<PageReader>();
        m_reader = reader.get();
        m_previous = report::Output::setBackend(std::move(reader));
    }
    ~ReadPages() { report::Output::setBackend(std::move(m_previous)); }
    ReadPages(const ReadPages &) = delete;
    ReadPages &operator=(const ReadPages &) = delete;

    PageReader &operator*() const { return *m_reader; }
    PageReader *operator->() const { return m_reader; }

private:
    PageReader *m_reader;
    std::unique_ptr<report::OutputBackend> m_previous;
};

// "VmRSS" (now) or "VmHWM" (the peak since the last resetPeakKb) in kB.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').front().toLong();
    return 0;
}

inline long residentKb() { return statusKb("VmRSS"); }
inline long peakKb() { return statusKb("VmHWM"); }

// Sets the peak back to the present resident size (Linux 4.0 on).
inline void resetPeakKb()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench
