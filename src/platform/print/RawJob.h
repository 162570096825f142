#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include "platform/Error.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <stdexcept>

namespace print {

// A printer that cannot be reached or refuses a job. The message names the
// printer and the reason, ready to be shown to the user.
class Error : public platform::Error {
public:
    using platform::Error::Error;
};

// What a printer setting names, before anyone asks CUPS.
struct Target {
    enum Kind {
        Queue,   // a CUPS queue name (to be confirmed by CUPS)
        Device,  // a device path that must exist: a port name mapped, or a path under /dev/
        File,    // a file that is created or overwritten by each job
    };
    Kind kind = Queue;
    QString name;  // the queue name or the path

    friend bool operator==(const Target &, const Target &) = default;
};

// "lpt1".."lpt9" (any case, an optional ":") and "prn" are the parallel
// ports /dev/lp0.., "com1".."com9" the serial ports /dev/ttyS0..; a setting
// with a "/" is a path; anything else is a queue name, since CUPS queue names
// never hold a "/". A relative file therefore needs "./" in front.
Target classifyPrinter(QStringView setting);

// Where the bytes of one print job go. Each job gets its own sink.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void begin(const QString &documentName) = 0;
    virtual void write(QByteArrayView bytes) = 0;
    virtual void end() = 0;
    // Called at most once, instead of end(); must not throw.
    virtual void abort() noexcept = 0;
};

// Opens the sink for a printer setting. Throws Error when the printer does
// not exist; the real factory asks CUPS for queue names.
using SinkFactory = std::function<std::unique_ptr<Sink>(const QString &printer)>;

// The sink of a real printer: a raw CUPS job, or the device or file.
std::unique_ptr<Sink> openPrinter(const QString &printer);

// Replaces how jobs reach printers (tests capture the bytes this way) and
// returns the factory it replaces. An empty factory restores openPrinter.
SinkFactory setSinkFactory(SinkFactory factory);

// The print queue the print system names as this computer's default, or an
// empty name where it names none.
QString defaultQueue();

// One raw print job: begin, any number of writes, then end (or abort). A
// job dropped while open is aborted. Every step throws Error on failure,
// after which the job is aborted and closed.
class Job {
public:
    explicit Job(const QString &printer);
    ~Job();
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;

    void begin(const QString &documentName);
    void write(QByteArrayView bytes);
    // The text encoded as Windows-1252 ("?" for what it lacks).
    void writeText(QStringView text);
    void end();
    void abort();

    bool isOpen() const { return m_sink != nullptr; }
    const QString &printer() const { return m_printer; }

private:
    void fail();

    QString m_printer;
    std::unique_ptr<Sink> m_sink;
};

// Prints `bytes` as one job.
void printRaw(const QString &printer, const QString &documentName, QByteArrayView bytes);

} // namespace print
