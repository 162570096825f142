/*
 * Drives one raw print job through a single shared record, turning text into Windows-1252 bytes
 * with margins and control codes between them. RawBeginDoc raises the state from 0 to 3, RawWrite
 * sends text and counts lines, and RawEndDoc or RawAbort brings the state back to 0. All bytes go
 * through send(), which passes them on only in state 3 and reports a refusal by its result, not by
 * an exception. Attribute calls record their values, so the margin code can switch to plain
 * printing and back.
 */
#include "output/RawPrinter.h"

#include "platform/print/RawJob.h"
#include "platform/print/Windows1252.h"


#include <array>
#include <memory>

namespace output {

namespace {

constexpr char ESC = 27;
constexpr int SlotCount = 20;

// Spooler "open printer", "start document" and "start page" are one step for
// print::Job, so the job is begun when the printer is opened; the states
// still go 0 -> 1 -> 2 -> 3 so that abort and close undo the same steps.
struct Unit {
    QString printerName;
    QString documentName;
    // `job` is set whenever this is above 0.
    int state = 0;
    int lineEndMode = 2;
    int pageLength = 0;
    int linesOnPage = 0;
    int topMargin = 0;
    int leftMargin = 0;
    bool formFeedAtEnd = false;
    bool sendReset = false;
    // Sends the left margin with plain attributes, so its width and look do not follow the text.
    bool plainMargins = false;
    int quality = 0;
    int pitch = 0;
    int style = 0;
    int commandSet = 1;
    // Slot 0 is the reset, 1 and 2 the quality, 3 to 6 the pitch, 7 ends double width, and 8 to 19
    // are on and off pairs, one per style bit.
    std::array<QByteArray, SlotCount> commands;
    std::unique_ptr<print::Job> job;
};

QByteArray esc(const char *rest)
{
    return QByteArray(1, ESC) + QByteArray(rest);
}

// Both tables use the same slot numbers; a sequence the set lacks is an empty slot, which send()
// accepts without writing. An unknown set leaves `commands` untouched.
bool fillSlots(std::array<QByteArray, SlotCount> &commands, int set)
{
    if (set == 1) {
        commands = {esc("@"), esc("x0"), esc("x1"), QByteArray("\x12") + esc("M"), QByteArray("\x0f"),
                 esc("P"), esc("W1"), esc("W0"), esc("E"), esc("F"), esc("4"), esc("5"), esc("-1"),
                 esc("-0"), esc("G"), esc("H"), esc("S1"), esc("T"), esc("S0"), esc("T")};
        return true;
    }
    if (set == 0) {
        commands = {QByteArray(), esc("I\x08"), esc("I\x0a"), esc(":"), esc("\x0f"), esc("\x12"), esc("W1"),
                 esc("W0"), esc("E"), esc("F"), esc("G"), esc("H"), esc("-1"), esc("-0"), esc("_1"),
                 esc("_0"), QByteArray(), QByteArray(), QByteArray(), QByteArray()};
        return true;
    }
    return false;
}

Unit &unit()
{
    // Filled on first use, so RawCommand answers for set 1 even before RawInit.
    static Unit u = [] {
        Unit fresh;
        fillSlots(fresh.commands, fresh.commandSet);
        return fresh;
    }();
    return u;
}

QByteArray lineEnd()
{
    switch (unit().lineEndMode) {
    case 0:
        return QByteArray("\n");
    case 1:
        return QByteArray("\r");
    case 3:
        return QByteArray("\r\n");
    default:
        return QByteArray("\n\r");
    }
}

QString documentError()
{
    return QStringLiteral("Error printing the document \"%1\".").arg(unit().documentName);
}

// Bytes reach the job only while a page is open; a refused write leaves the
// job aborted, which RawEndDoc then reports.
bool send(const QByteArray &bytes)
{
    Unit &u = unit();
    if (u.state != 3 || !u.job)
        return false;
    if (bytes.isEmpty())
        return true;
    try {
        u.job->write(bytes);
        return true;
    } catch (const print::Error &) {
        return false;
    }
}

QByteArray qualityBytes(int quality, int pitchInForce)
{
    const Unit &u = unit();
    // Switching the quality resets the pitch on some printers, so the pitch
    // in force is sent again.
    return u.commands[quality == 0 ? 1 : 2] + u.commands[7] + u.commands[3 + pitchInForce];
}

QByteArray pitchBytes(int pitch)
{
    const Unit &u = unit();
    // Double width is a switch of its own that another pitch does not end, so it is turned off
    // first. `pitch` must be 0 to 3, as a 4 would pick slot 7.
    return u.commands[7] + u.commands[3 + pitch];
}

QByteArray styleBytes(int bits)
{
    const Unit &u = unit();
    QByteArray out;
    // Each bit sends its on or its off code, so the result replaces the old style: bits 5 picks
    // slots 8, 11, 12, 15, 17 and 19.
    for (int bit = 0; bit < 6; ++bit)
        out += u.commands[(bits & (1 << bit)) ? 8 + 2 * bit : 9 + 2 * bit];
    return out;
}

// The plain attributes (quality 0, pitch 1, style 0) applied as the
// attribute operations would, then the current ones again.
QByteArray plainBytes()
{
    const Unit &u = unit();
    return qualityBytes(0, u.pitch) + pitchBytes(1) + styleBytes(0);
}

QByteArray currentBytes()
{
    const Unit &u = unit();
    // Pitch 1 is passed as the one in force because plainBytes() left the printer there; the two
    // belong together around a margin.
    return qualityBytes(u.quality, 1) + pitchBytes(u.pitch) + styleBytes(u.style);
}

void sendMargin()
{
    const Unit &u = unit();
    if (u.plainMargins)
        send(plainBytes());
    send(QByteArray(qMax(0, u.leftMargin), ' '));
    if (u.plainMargins)
        send(currentBytes());
}

void sendTopMargin()
{
    const Unit &u = unit();
    for (int i = 0; i < u.topMargin; ++i)
        send(lineEnd());
}

int clampPitch(int pitch)
{
    return qBound(0, pitch, 3);
}

} // namespace

void RawInit(int width, int pageLength, int leftMargin, int reserve, bool plainMargins)
{
    Q_UNUSED(width);
    Q_UNUSED(reserve);
    Unit &u = unit();
    u.printerName.clear();
    // A document still open is lost, as the callers finish or abort first;
    // the job object is dropped without sending anything more.
    u.job.reset();
    u.state = 0;
    u.quality = 0;
    u.pitch = 0;
    u.style = 0;
    u.documentName = QStringLiteral("Retail Printing");
    u.formFeedAtEnd = false;
    u.sendReset = false;
    u.lineEndMode = 2;
    u.plainMargins = plainMargins;
    RawSetCommandSet(1);
    u.leftMargin = leftMargin;
    u.pageLength = pageLength;
    u.topMargin = 0;
    u.linesOnPage = 0;
}

bool RawBeginDoc()
{
    Unit &u = unit();
    // Each check leads into the next, so one call takes a closed unit from 0 to 3.
    if (u.state == 0) {
        if (u.printerName.isEmpty())
            u.printerName = GetDefaultPrinter();
        auto job = std::make_unique<print::Job>(u.printerName);
        try {
            job->begin(u.documentName);
        } catch (const print::Error &e) {
            throw ERAWPrinterError(QStringLiteral("The printer \"%1\" is not available.").arg(u.printerName),
                                   e.message());
        }
        // Stored only after begin() succeeded: a refused printer leaves state 0 and no job, and a
        // later call tries the same name again.
        u.job = std::move(job);
        u.state = 1;
    }
    if (u.state == 1)
        u.state = 2;
    if (u.state == 2)
        u.state = 3;
    if (u.state == 3) {
        if (u.sendReset)
            send(u.commands[0]);
        if (u.plainMargins)
            send(plainBytes());
        sendTopMargin();
        send(QByteArray(qMax(0, u.leftMargin), ' '));
        if (u.plainMargins)
            send(currentBytes());
        u.linesOnPage = 0;
    }
    return u.state == 3;
}

bool RawWrite(const QString &text)
{
    Unit &u = unit();
    if (u.state != 3)
        return false;
    const QByteArray bytes = print::toWindows1252(text);
    const bool accepted = send(bytes);
    // Counting is per call: a text with two line ends still adds 1, so keep to one line end per
    // call. With a page length of 60, the sixtieth line sends the form feed and the count returns
    // to 0. The result covers the text alone, not the margin or page break bytes.
    if (bytes.contains(lineEnd())) {
        ++u.linesOnPage;
        sendMargin();
        if (u.linesOnPage >= u.pageLength) {
            send(lineEnd() + QByteArray("\f"));
            // Ending and starting a spooler page has no bytes of its own.
            u.linesOnPage = 0;
            sendTopMargin();
        }
    }
    return accepted;
}

bool RawWriteLn(const QString &text)
{
    // Converted back to text so that RawWrite's own conversion gives the same bytes and finds the
    // line end.
    return RawWrite(text + print::fromWindows1252(lineEnd()));
}

bool RawEndDoc()
{
    Unit &u = unit();
    if (u.state == 3) {
        if (u.formFeedAtEnd && u.linesOnPage != u.pageLength)
            send(QByteArray("\f"));
        u.state = 2;
    }
    if (u.state == 2) {
        // After either throw the state stays 2 and the job is kept, so RawAbort or RawClose is
        // still needed.
        if (!u.job || !u.job->isOpen())
            throw ERAWPrinterError(documentError(), QStringLiteral("the printer refused part of the document"));
        try {
            u.job->end();
        } catch (const print::Error &e) {
            throw ERAWPrinterError(documentError(), e.message());
        }
        u.state = 1;
    }
    if (u.state == 1) {
        u.job.reset();
        u.state = 0;
    }
    return u.state == 0;
}

bool RawAbort()
{
    Unit &u = unit();
    if (u.state == 2 || u.state == 3) {
        if (u.job)
            u.job->abort();
        u.state = 1;
    }
    if (u.state == 1) {
        // A job begun with the printer but never started as a document has
        // printed nothing; dropping it closes the printer.
        if (u.job)
            u.job->abort();
        u.job.reset();
        u.state = 0;
    }
    return u.state == 0;
}

// Does nothing in state 0, so it may follow a successful RawEndDoc.
void RawClose()
{
    if (unit().state != 0)
        RawAbort();
}

QString GetDefaultPrinter()
{
    QString entry;
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        entry = qEnvironmentVariable(variable);
        if (!entry.trimmed().isEmpty())
            break;
    }
    // The loop can end with a blank $PRINTER still in `entry`, hence the second test.
    if (entry.trimmed().isEmpty())
        entry = print::defaultQueue();
    qsizetype start = 0;
    while (start < entry.size() && entry[start] == u' ')
        ++start;
    entry = entry.mid(start);
    // "  kasir,raw,lp0" ends as "kasir"; an entry that starts with a comma ends empty and throws
    // below.
    entry = entry.left(entry.indexOf(u',') < 0 ? entry.size() : entry.indexOf(u','));
    if (entry.isEmpty())
        throw ERAWPrinterError(QStringLiteral("No default printer found."));
    return entry;
}

void RawSetCommandSet(int set)
{
    Unit &u = unit();
    if (fillSlots(u.commands, set))
        u.commandSet = set;
}

// Without an open page the value is recorded but no codes go out. RawBeginDoc sends recorded
// attributes only with plain margins, so otherwise set them after it.
void RawSetQuality(int quality)
{
    Unit &u = unit();
    u.quality = quality == 0 ? 0 : 1;
    send(qualityBytes(u.quality, u.pitch));
}

void RawSetPitch(int pitch)
{
    Unit &u = unit();
    send(u.commands[7]);
    // Clamped because the pitch is an index into the slots: 7 becomes 3, -1 becomes 0.
    u.pitch = clampPitch(pitch);
    send(u.commands[3 + u.pitch]);
}

void RawSetStyle(int bits)
{
    Unit &u = unit();
    // Only six bits have slots, so 0x41 is kept as 0x01.
    u.style = bits & 0x3f;
    send(styleBytes(u.style));
}

RawPrinterState RawCurrentState()
{
    const Unit &u = unit();
    RawPrinterState s;
    s.state = u.state;
    s.printerName = u.printerName;
    s.documentName = u.documentName;
    s.pageLength = u.pageLength;
    s.linesOnPage = u.linesOnPage;
    s.leftMargin = u.leftMargin;
    s.plainMargins = u.plainMargins;
    s.quality = u.quality;
    s.pitch = u.pitch;
    s.style = u.style;
    s.commandSet = u.commandSet;
    return s;
}

// An empty result means a slot out of range or one the current set leaves empty.
QByteArray RawCommand(int slot)
{
    return slot >= 0 && slot < SlotCount ? unit().commands[size_t(slot)] : QByteArray();
}

} // namespace output
