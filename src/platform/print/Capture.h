#pragma once

#include "platform/print/RawJob.h"

#include <QList>

#include <memory>

namespace print {

struct CapturedJob {
    enum State { Open, Finished, Aborted };
    QString printer;       // the setting the job was opened with
    QString documentName;
    QByteArray bytes;
    State state = Open;
};

// While alive, every print job is captured here instead of reaching a
// printer, so that tests can compare the bytes of printouts exactly. Restores
// the previous way on destruction. Not for use from several threads at once.
class JobCapture {
public:
    JobCapture();
    ~JobCapture();
    JobCapture(const JobCapture &) = delete;
    JobCapture &operator=(const JobCapture &) = delete;

    QList<CapturedJob> jobs() const;
    // The bytes of the last finished job; empty when none finished.
    QByteArray lastBytes() const;
    void clear();

    // Jobs on this printer fail at begin with `message`, as an unreachable
    // printer would.
    void refusePrinter(const QString &printer, const QString &message);

    struct State;  // shared with the jobs' sinks

private:
    std::shared_ptr<State> m_state;
    SinkFactory m_previous;
};

} // namespace print
