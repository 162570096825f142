/*
 * Swaps the sink factory for one whose sinks record print jobs in memory. A sink's begin() adds a
 * record to the shared state, write() and end() fill and finish it, and jobs() and lastBytes()
 * read it back. The factory and the sinks hold that state by shared pointer, so it lasts as long
 * as any of them.
 */
#include "platform/print/Capture.h"

#include <QHash>

namespace print {

struct JobCapture::State {
    QList<std::shared_ptr<CapturedJob>> jobs;
    QHash<QString, QString> refused;
};

namespace {

// Each job owns its record, so that clearing the capture or dropping it
// while a job is open leaves that job harmless.
class CaptureSink final : public Sink {
public:
    CaptureSink(std::shared_ptr<JobCapture::State> state, QString printer)
        : m_state(std::move(state)), m_printer(std::move(printer)) {}

    void begin(const QString &documentName) override
    {
        m_job = std::make_shared<CapturedJob>();
        m_job->printer = m_printer;
        m_job->documentName = documentName;
        // The list and the sink share this record, so later writes show in jobs() without another
        // append.
        m_state->jobs.append(m_job);
    }
    void write(QByteArrayView bytes) override { m_job->bytes.append(bytes); }
    void end() override { m_job->state = CapturedJob::Finished; }
    void abort() noexcept override
    {
        // Without a begin() there is no record to mark.
        if (m_job)
            m_job->state = CapturedJob::Aborted;
    }

private:
    std::shared_ptr<JobCapture::State> m_state;
    QString m_printer;
    std::shared_ptr<CapturedJob> m_job;
};

} // namespace

JobCapture::JobCapture() : m_state(std::make_shared<State>())
{
    m_previous = setSinkFactory([state = m_state](const QString &printer) -> std::unique_ptr<Sink> {
        // Checked for each new sink, so a refusal also applies when it is added after the capture
        // started.
        if (state->refused.contains(printer))
            throw Error(state->refused.value(printer));
        return std::make_unique<CaptureSink>(state, printer);
    });
}

JobCapture::~JobCapture()
{
    // Nested captures must end in reverse order, since each puts back the factory it found.
    setSinkFactory(std::move(m_previous));
}

QList<CapturedJob> JobCapture::jobs() const
{
    QList<CapturedJob> copies;
    for (const auto &job : m_state->jobs)
        copies.append(*job);
    return copies;
}

QByteArray JobCapture::lastBytes() const
{
    // Searches from the newest job back, passing over open and aborted ones.
    for (auto it = m_state->jobs.crbegin(); it != m_state->jobs.crend(); ++it) {
        if ((*it)->state == CapturedJob::Finished)
            return (*it)->bytes;
    }
    return {};
}

void JobCapture::clear()
{
    m_state->jobs.clear();
}

void JobCapture::refusePrinter(const QString &printer, const QString &message)
{
    m_state->refused.insert(printer, message);
}

} // namespace print
