#pragma once

// `RawPrinter`: one raw print job at a time, kept in state shared by the
// whole program. A caller initialises it, opens the document, writes lines
// and ends (or aborts) the document; the unit counts lines, breaks pages,
// puts the left margin in front of every line and knows the control codes
// of two printer command sets. The bytes reach the printer through
// print::Job (a CUPS queue, a device or a file), so tests capture them
// with print::JobCapture.
//
// Calling order: RawInit, RawBeginDoc, any number of RawWriteLn, RawEndDoc,
// RawClose. A caller that gives up calls RawAbort (RawClose does it too).
// For the user-interface thread only.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace output {

class ERAWPrinterException : public std::runtime_error {
public:
    explicit ERAWPrinterException(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    // The message of the unit, in English, as it is shown to the user.
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Every failure of the unit. `reason` is what the printer layer said (for a
// log or a second line of a message box); the message itself stays the
// unit's fixed text.
class ERAWPrinterError : public ERAWPrinterException {
public:
    explicit ERAWPrinterError(const QString &message, QString reason = {})
        : ERAWPrinterException(message), m_reason(std::move(reason)) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Clears the printer name, closes nothing (finish or abort first), and sets
// the defaults: document name "Retail Printing", line end LF then CR, no top
// margin, no form feed at the end, no reset, command set 1, quality, pitch
// and style 0. `width` and `reserve` are accepted and not used.
void RawInit(int width, int pageLength, int leftMargin, int reserve, bool plainMargins);

// Opens the printer (the default printer when no name is set), starts the
// job and a page, and writes the start of the first line. True when a page
// is open. Throws ERAWPrinterError.
bool RawBeginDoc();

// Sends the text (Windows-1252) when a page is open; otherwise sends nothing
// and returns false. Counts a line when the text holds the current line end,
// writes the left margin for the next line, and breaks the page when the
// page length is reached. True when the printer took the bytes.
bool RawWrite(const QString &text);
// RawWrite of the text and the current line end.
bool RawWriteLn(const QString &text = {});

// Ends the page, the job and the printer. True when closed.
bool RawEndDoc();
// Drops an open job and closes the printer. True when closed.
bool RawAbort();
// RawAbort when anything is still open.
void RawClose();

// The printer jobs go to when none is named: $LPDEST, else $PRINTER, else
// the default destination of CUPS; leading blanks removed and only the text
// before a first comma kept (a "name,driver,port" entry names its printer
// first). Throws ERAWPrinterError "No default printer found." when there is none.
QString GetDefaultPrinter();

// 1: ESC/P; 0: the older command set. Other values change nothing.
void RawSetCommandSet(int set);
// Attribute operations: record the value and send its control codes.
void RawSetQuality(int quality);  // 0 draft, 1 letter quality
void RawSetPitch(int pitch);      // 0 12 cpi, 1 condensed, 2 10 cpi, 3 double width
void RawSetStyle(int bits);       // bold, italic, underline, double strike, subscript, superscript

// What the unit holds, for callers that report it and for tests.
struct RawPrinterState {
    int state = 0;  // 0 closed, 1 printer open, 2 document started, 3 page started
    QString printerName;
    QString documentName;
    int pageLength = 0;
    int linesOnPage = 0;
    int leftMargin = 0;
    bool plainMargins = false;
    int quality = 0;
    int pitch = 0;
    int style = 0;
    int commandSet = 1;
};
RawPrinterState RawCurrentState();
// The control sequence of a command slot (0..19) of the current set.
QByteArray RawCommand(int slot);

} // namespace output
