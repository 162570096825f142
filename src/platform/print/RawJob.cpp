/*
 * Carries the bytes of one print job to a CUPS queue, a device or a file. Job gets a sink from the
 * installed factory, or from openPrinter, which picks the kind of sink by what classifyPrinter
 * reads in the setting, then passes begin, write and end on to it. When a step of the sink throws,
 * Job aborts and drops the sink before the error reaches the caller, so the job is closed by then.
 * The factory is shared by the whole process under a mutex; a Job has no lock of its own.
 */
#include "platform/print/RawJob.h"

#include "platform/print/Cups.h"
#include "platform/print/Windows1252.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <sys/socket.h>

namespace print {

namespace {

// CUPS keeps only the last error, so this has to be read straight after the call that failed,
// before another call replaces it.
QString cupsMessage()
{
    return QString::fromUtf8(cups().lastErrorString());
}

// A raw job through CUPS on a connection of its own, so that an abort can
// drop the half-sent document and cancel the job on the default connection.
class CupsSink final : public Sink {
public:
    explicit CupsSink(QString queue) : m_queue(std::move(queue)), m_queueUtf8(m_queue.toUtf8()) {}
    ~CupsSink() override { closeConnection(); }

    void begin(const QString &documentName) override
    {
        const CupsCalls &c = cups();
        // A blocking connection, given up after 30000 ms if the server does not answer.
        m_http = c.connect(c.server(), c.port(), nullptr, AF_UNSPEC, c.encryption(), 1, 30000, nullptr);
        if (!m_http)
            throw Error(QStringLiteral("Cannot reach the print server for \"%1\": %2").arg(m_queue, cupsMessage()));
        const QByteArray title = documentName.toUtf8();
        // The id is stored before the document starts: if startDocument is then refused, abort()
        // still knows which job to cancel.
        m_jobId = c.createJob(m_http, m_queueUtf8.constData(), title.constData(), 0, nullptr);
        if (m_jobId == 0)
            throw Error(QStringLiteral("The printer \"%1\" refused the job: %2").arg(m_queue, cupsMessage()));
        if (c.startDocument(m_http, m_queueUtf8.constData(), m_jobId, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE)
            throw Error(QStringLiteral("The printer \"%1\" refused the document: %2").arg(m_queue, cupsMessage()));
    }

    void write(QByteArrayView bytes) override
    {
        if (bytes.isEmpty())
            return;
        if (cups().writeRequestData(m_http, bytes.data(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
            throw Error(QStringLiteral("Sending to the printer \"%1\" failed: %2").arg(m_queue, cupsMessage()));
    }

    void end() override
    {
        const ipp_status_t status = cups().finishDocument(m_http, m_queueUtf8.constData());
        // IPP_STATUS_OK_CONFLICTING is 2; the codes 0 to 2 are successes, so a document taken with
        // ignored or substituted attributes counts as accepted.
        if (status > IPP_STATUS_OK_CONFLICTING)
            throw Error(QStringLiteral("The printer \"%1\" did not accept the document: %2").arg(m_queue, cupsMessage()));
        // From here the job belongs to the print server; with the id cleared, a later abort cannot
        // cancel it.
        m_jobId = 0;
        closeConnection();
    }

    void abort() noexcept override
    {
        closeConnection();
        // An id exists only once begin() has loaded the library, so cups() does not throw here for
        // a failed load.
        if (m_jobId != 0)
            cups().cancelJob(CUPS_HTTP_DEFAULT, m_queueUtf8.constData(), m_jobId, 0);
        m_jobId = 0;
    }

private:
    void closeConnection() noexcept
    {
        if (m_http)
            cups().close(m_http);
        m_http = nullptr;
    }

    QString m_queue;
    QByteArray m_queueUtf8;
    http_t *m_http = nullptr;
    int m_jobId = 0;
};

class FileSink final : public Sink {
public:
    FileSink(QString setting, const Target &target) : m_setting(std::move(setting)), m_target(target) {}

    void begin(const QString &) override
    {
        m_file.setFileName(m_target.name);
        // A missing device must not turn into a new plain file under /dev.
        const QIODevice::OpenMode mode = m_target.kind == Target::Device
            ? QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered
            : QIODevice::WriteOnly | QIODevice::Truncate;
        if (!m_file.open(mode))
            throw Error(QStringLiteral("Cannot open the printer \"%1\" (%2): %3")
                            .arg(m_setting, m_target.name, m_file.errorString()));
    }

    void write(QByteArrayView bytes) override
    {
        if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
            throw Error(QStringLiteral("Writing to the printer \"%1\" (%2) failed: %3")
                            .arg(m_setting, m_target.name, m_file.errorString()));
    }

    void end() override
    {
        // Files are opened with a buffer, so a full disk may show only at this flush; devices are
        // unbuffered and fail in write().
        if (!m_file.flush())
            throw Error(QStringLiteral("Writing to the printer \"%1\" (%2) failed: %3")
                            .arg(m_setting, m_target.name, m_file.errorString()));
        m_file.close();
    }

    // Nothing is taken back: what a device has received stays received, and a partly written file
    // stays on disk.
    void abort() noexcept override { m_file.close(); }

private:
    QString m_setting;
    Target m_target;
    QFile m_file;
};

QMutex factoryMutex;

SinkFactory &currentFactory()
{
    static SinkFactory factory;
    return factory;
}

} // namespace

Target classifyPrinter(QStringView setting)
{
    // Port numbers count from 1, Linux devices from 0: "LPT2:" becomes /dev/lp1 and "com1"
    // /dev/ttyS0. Only one digit is matched, so "lpt10" is a queue name. A blank setting comes out
    // as a queue with an empty name, which openPrinter refuses.
    const QString name = setting.trimmed().toString();
    static const QRegularExpression port(QStringLiteral("^(lpt|com)([1-9]):?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = port.match(name); m.hasMatch()) {
        const int number = m.captured(2).toInt() - 1;
        const bool parallel = m.captured(1).compare(QLatin1String("lpt"), Qt::CaseInsensitive) == 0;
        return {Target::Device, (parallel ? QStringLiteral("/dev/lp%1") : QStringLiteral("/dev/ttyS%1")).arg(number)};
    }
    if (name.compare(QLatin1String("prn"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("prn:"), Qt::CaseInsensitive) == 0)
        return {Target::Device, QStringLiteral("/dev/lp0")};
    if (name.contains(u'/'))
        return {name.startsWith(QLatin1String("/dev/")) ? Target::Device : Target::File, name};
    return {Target::Queue, name};
}

std::unique_ptr<Sink> openPrinter(const QString &printer)
{
    const Target target = classifyPrinter(printer);
    if (target.name.isEmpty())
        throw Error(QStringLiteral("No printer is set"));
    if (target.kind != Target::Queue)
        return std::make_unique<FileSink>(printer, target);

    const QByteArray queue = target.name.toUtf8();
    const CupsCalls &c = cups();
    // Asked only to find out whether the queue exists; the answer is freed and the sink keeps just
    // the name.
    cups_dest_t *dest = c.getNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        throw Error(QStringLiteral("The printer \"%1\" is not a print queue of this computer, nor a device or "
                                   "file path (a file path needs a \"/\")")
                        .arg(printer));
    c.freeDests(1, dest);
    return std::make_unique<CupsSink>(target.name);
}

QString defaultQueue()
{
    const CupsCalls &c = cups();
    QString name;
    // A null name asks for the default destination; its name is copied before the record is freed.
    if (cups_dest_t *dest = c.getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        name = QString::fromUtf8(dest->name);
        c.freeDests(1, dest);
    }
    return name;
}

SinkFactory setSinkFactory(SinkFactory factory)
{
    QMutexLocker lock(&factoryMutex);
    SinkFactory previous = std::move(currentFactory());
    currentFactory() = std::move(factory);
    return previous;
}

Job::Job(const QString &printer) : m_printer(printer) {}

Job::~Job()
{
    if (m_sink)
        m_sink->abort();
}

void Job::begin(const QString &documentName)
{
    if (m_sink)
        throw Error(QStringLiteral("A job on the printer \"%1\" is already open").arg(m_printer));
    SinkFactory factory;
    {
        // The factory is copied and then called without the lock, so a slow printer lookup does
        // not hold up other jobs and a factory may itself call setSinkFactory.
        QMutexLocker lock(&factoryMutex);
        factory = currentFactory();
    }
    std::unique_ptr<Sink> sink = factory ? factory(m_printer) : openPrinter(m_printer);
    if (!sink)
        throw Error(QStringLiteral("The printer \"%1\" cannot be opened").arg(m_printer));
    try {
        sink->begin(documentName);
    } catch (...) {
        sink->abort();
        throw;
    }
    // Set only after begin succeeded. Until then the sink is aborted above, and the job stays
    // closed and can be begun again.
    m_sink = std::move(sink);
}

void Job::write(QByteArrayView bytes)
{
    if (!m_sink)
        throw Error(QStringLiteral("No job is open on the printer \"%1\"").arg(m_printer));
    try {
        m_sink->write(bytes);
    } catch (...) {
        fail();
        throw;
    }
}

void Job::writeText(QStringView text)
{
    write(toWindows1252(text));
}

void Job::end()
{
    if (!m_sink)
        throw Error(QStringLiteral("No job is open on the printer \"%1\"").arg(m_printer));
    try {
        m_sink->end();
    } catch (...) {
        fail();
        throw;
    }
    m_sink.reset();
}

void Job::abort()
{
    fail();
}

void Job::fail()
{
    if (m_sink)
        m_sink->abort();
    m_sink.reset();
}

void printRaw(const QString &printer, const QString &documentName, QByteArrayView bytes)
{
    Job job(printer);
    job.begin(documentName);
    job.write(bytes);
    job.end();
}

} // namespace print
