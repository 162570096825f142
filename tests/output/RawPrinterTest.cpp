/*
 * Checks the raw printer unit byte by byte and state by state. The unit is a set of free functions
 * over shared state: RawInit sets it up, RawBeginDoc opens printer, document and page, the write
 * and attribute calls send bytes, and RawEndDoc or RawAbort closes again. A capture object held by
 * the fixture collects the jobs, so the tests compare what would have reached the printer. Because
 * that state outlives a single test, the fixture closes the unit afterwards.
 */
#include "output/RawPrinter.h"
#include "platform/print/Capture.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace output;

namespace {

// Control bytes as readable text, so that a failing comparison shows where
// two byte strings part: ESC as "<ESC>", LF as "<LF>" and so on.
std::string visible(const QByteArray &bytes)
{
    // Indexed by the byte value itself, so the order of the 32 names must not change.
    static const char *const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                          "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                          "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    std::string out;
    for (char c : bytes) {
        // A plain char may be signed: byte 0xE9 would then be negative, pass the test below as
        // less than 32 and index outside the table.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
            out += std::string("<") + names[u] + ">";
        else
            out += c;
    }
    return out;
}

// Puts byte 27 in front of the rest. The argument is a C string and ends at its first zero byte,
// so a command containing one cannot be written this way.
QByteArray esc(const char *rest)
{
    return QByteArray(1, 27) + QByteArray(rest);
}

// Every test starts from a closed unit and a fixed default printer.
class RawPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A non-empty LPDEST takes precedence over PRINTER, so a value inherited from the
        // developer's shell would redirect the jobs.
        qunsetenv("LPDEST");
        qputenv("PRINTER", "struk-test");
    }
    void TearDown() override
    {
        // Closes a document that a failed assertion left open, which would otherwise leak into the
        // next test.
        RawClose();
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    // As a member it is destroyed after TearDown, so it still exists when RawClose runs.
    print::JobCapture capture;
};

TEST_F(RawPrinterTest, CommandSlotsOfBothSets)
{
    // The index is the slot number. Slot 3 holds two commands in a row, and slots 17 and 19 are
    // deliberately the same.
    const QByteArray set1[20] = {esc("@"),  esc("x0"), esc("x1"), QByteArray("\x12") + esc("M"), "\x0f",
                                 esc("P"),  esc("W1"), esc("W0"), esc("E"),  esc("F"),
                                 esc("4"),  esc("5"),  esc("-1"), esc("-0"), esc("G"),
                                 esc("H"),  esc("S1"), esc("T"),  esc("S0"), esc("T")};
    // Slots 0 and 16 to 19 are empty: this set has no command for them, and asking for one gives
    // no bytes.
    const QByteArray set0[20] = {"",        esc("I\x08"), esc("I\n"), esc(":"),  esc("\x0f"),
                                 esc("\x12"), esc("W1"), esc("W0"), esc("E"), esc("F"),
                                 esc("G"),  esc("H"),  esc("-1"), esc("-0"), esc("_1"),
                                 esc("_0"), "",        "",        "",        ""};
    // Initialising selects set 1, so set 0 has to be chosen explicitly further down.
    RawInit(40, 999, 0, 0, false);
    EXPECT_EQ(RawCurrentState().commandSet, 1);
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(visible(RawCommand(slot)), visible(set1[slot])) << "set 1, slot " << slot;
    RawSetCommandSet(0);
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ(visible(RawCommand(slot)), visible(set0[slot])) << "set 0, slot " << slot;
    RawSetCommandSet(7); // not a set: nothing changes
    EXPECT_EQ(RawCurrentState().commandSet, 0);
    EXPECT_EQ(visible(RawCommand(1)), visible(set0[1]));
}

// One document: its settings, the calls that write it and the bytes they must produce.
struct DocumentCase {
    const char *name;
    int pageLength;
    int leftMargin;
    std::function<void()> body; // what is written between RawBeginDoc and RawEndDoc
    QByteArray expected;
};

TEST_F(RawPrinterTest, BytesOfADocument)
{
    const std::vector<DocumentCase> cases = {
        {"each line: text, LF, CR, then the next line's margin",
         999,
         3,
         [] {
             // The margin is sent when the page opens and again after each line end, so the output
             // finishes with a margin of three blanks that no text follows.
             RawWriteLn(QStringLiteral("AB"));
             RawWriteLn(QStringLiteral("CD"));
         },
         "   AB\n\r   CD\n\r   "},
        {"an empty text gives an empty line", 999, 0, [] { RawWriteLn(); }, "\n\r"},
        {"a text without a line end counts no line; a later line end does",
         2,
         1,
         [] {
             // The three pieces and the margin form one line, " abcd", which makes "e" the second
             // line. With a page length of 2 the break is sent at once, although nothing more is
             // written.
             RawWrite(QStringLiteral("ab"));
             RawWrite(QStringLiteral("c"));
             RawWriteLn(QStringLiteral("d"));
             RawWriteLn(QStringLiteral("e"));
         },
         " abcd\n\r e\n\r \n\r\f"},
        {"the page break follows the page-length-th line; the new page has no margin",
         2,
         2,
         [] {
             // After "b" the margin of the next line is already out; then LF, CR and FF end the
             // page. So "c" starts at the left edge, and the margin returns only after its line
             // end.
             RawWriteLn(QStringLiteral("a"));
             RawWriteLn(QStringLiteral("b"));
             RawWriteLn(QStringLiteral("c"));
         },
         "  a\n\r  b\n\r  \n\r\fc\n\r  "},
        {"text is Windows-1252, a missing character a question mark",
         999,
         0,
         [] { RawWriteLn(QStringLiteral(u"Caf\u00e9 \u20ac \u4e00")); },
         "Caf\xe9 \x80 ?\n\r"},
        {"attribute operations send their slots: pitch, quality (pitch again), style",
         999,
         0,
         [] {
             RawSetPitch(1);
             RawSetQuality(1);
             // 0x05 has bits 0 and 2 set: ESC E and ESC -1 switch their styles on, while ESC 5,
             // ESC H and the two ESC T switch the others off.
             RawSetStyle(0x05);
         },
         esc("W0") + "\x0f" + esc("x1") + esc("W0") + "\x0f" + esc("E") + esc("5") + esc("-1") + esc("H")
             + esc("T") + esc("T")},
    };
    for (const DocumentCase &c : cases) {
        // Drops the job of the previous case, so that lastBytes() can only be this one's.
        capture.clear();
        RawInit(40, c.pageLength, c.leftMargin, 0, false);
        ASSERT_TRUE(RawBeginDoc()) << c.name;
        c.body();
        EXPECT_TRUE(RawEndDoc()) << c.name;
        EXPECT_EQ(visible(capture.lastBytes()), visible(c.expected)) << c.name;
    }
}

TEST_F(RawPrinterTest, PlainMarginsWrapEveryMarginInPlainAttributes)
{
    // The last argument turns the wrapping on; with it the margin is two blanks between a switch
    // to the plain attributes and a switch back.
    RawInit(40, 999, 2, 0, true);
    ASSERT_TRUE(RawBeginDoc());
    // The style is 0 in both directions, so the same six commands end both sequences; only the
    // order of the two pitches differs.
    const QByteArray styleOff = esc("F") + esc("5") + esc("-0") + esc("H") + esc("T") + esc("T");
    // plain: quality 0 (with the pitch in force, 0), pitch 1, style 0
    const QByteArray plain = esc("x0") + esc("W0") + QByteArray("\x12") + esc("M") + esc("W0") + "\x0f" + styleOff;
    // current: quality 0 (with the plain pitch in force), pitch 0, style 0
    const QByteArray current =
        esc("x0") + esc("W0") + "\x0f" + esc("W0") + QByteArray("\x12") + esc("M") + styleOff;
    // One line means two margins, one as the page opens and one after the line end, so the wrapped
    // margin appears twice around a single "x".
    RawWriteLn(QStringLiteral("x"));
    RawEndDoc();
    EXPECT_EQ(visible(capture.lastBytes()),
              visible(plain + "  " + current + "x\n\r" + plain + "  " + current));
}

// A call with the result it must return and the state it must leave behind: 0 is closed, 3 is a
// page open for writing.
struct StateStep {
    const char *call;
    std::function<bool()> run;
    bool result;
    int state;
};

TEST_F(RawPrinterTest, StatesOfTheUnit)
{
    // The steps share one unit and run in this order; each starts from the state the one before
    // left.
    const std::vector<StateStep> steps = {
        {"write before begin sends nothing", [] { return RawWrite(QStringLiteral("lost")); }, false, 0},
        {"begin opens printer, document and page", [] { return RawBeginDoc(); }, true, 3},
        {"write on the open page", [] { return RawWriteLn(QStringLiteral("ok")); }, true, 3},
        {"end closes everything", [] { return RawEndDoc(); }, true, 0},
        {"close after end does nothing", [] { RawClose(); return true; }, true, 0},
        {"write after end sends nothing", [] { return RawWrite(QStringLiteral("late")); }, false, 0},
        {"a second document", [] { return RawBeginDoc(); }, true, 3},
        {"abort drops it", [] { return RawAbort(); }, true, 0},
        {"abort when closed", [] { return RawAbort(); }, true, 0},
    };
    RawInit(40, 999, 0, 0, false);
    for (const StateStep &s : steps) {
        EXPECT_EQ(s.run(), s.result) << s.call;
        EXPECT_EQ(RawCurrentState().state, s.state) << s.call;
    }
    const QList<print::CapturedJob> jobs = capture.jobs();
    // The refused writes open no job of their own, so only the two documents that were begun are
    // counted.
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0].state, print::CapturedJob::Finished);
    EXPECT_EQ(visible(jobs[0].bytes), visible("ok\n\r"));
    EXPECT_EQ(jobs[0].documentName, QStringLiteral("Retail Printing"));
    EXPECT_EQ(jobs[0].printer, QStringLiteral("struk-test"));
    EXPECT_EQ(jobs[1].state, print::CapturedJob::Aborted);
}

TEST_F(RawPrinterTest, TheDefaultPrinterIsTheNameBeforeTheFirstComma)
{
    // An empty LPDEST counts as not set. In the second case the two leading blanks and everything
    // from the first comma on are dropped; a path without a comma stays whole.
    struct Case {
        const char *lpdest;
        const char *printer;
        const char *expected;
    };
    const Case cases[] = {
        {"", "struk-test", "struk-test"},
        {"", "  Epson LX-310,winspool,LPT1:", "Epson LX-310"},
        {"kasir2", "struk-test", "kasir2"},
        {"", "/dev/usb/lp0", "/dev/usb/lp0"},
    };
    for (const Case &c : cases) {
        qputenv("LPDEST", c.lpdest);
        qputenv("PRINTER", c.printer);
        EXPECT_EQ(GetDefaultPrinter(), QString::fromLatin1(c.expected)) << c.printer;
    }
    qputenv("LPDEST", "");
    qputenv("PRINTER", "  Epson LX-310,winspool,LPT1:");
    RawInit(40, 999, 0, 0, false);
    ASSERT_TRUE(RawBeginDoc());
    EXPECT_EQ(RawCurrentState().printerName, QStringLiteral("Epson LX-310"));
    RawEndDoc();
    EXPECT_EQ(capture.jobs().last().printer, QStringLiteral("Epson LX-310"));
}

TEST_F(RawPrinterTest, AnUnavailablePrinterLeavesTheUnitClosed)
{
    capture.refusePrinter(QStringLiteral("struk-test"), QStringLiteral("offline"));
    RawInit(40, 999, 0, 0, false);
    // A refused printer is reported by an exception and not by a false result. The message names
    // the printer, and the reason carries the text given to refusePrinter.
    try {
        RawBeginDoc();
        ADD_FAILURE() << "no error";
    } catch (const ERAWPrinterError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The printer \"struk-test\" is not available."));
        EXPECT_EQ(e.reason(), QStringLiteral("offline"));
    }
    EXPECT_EQ(RawCurrentState().state, 0);
    // The failed begin must leave no half-open state, so a write is refused just as before any
    // begin.
    EXPECT_FALSE(RawWriteLn(QStringLiteral("x")));
}

TEST_F(RawPrinterTest, InitialisingLosesAnOpenDocument)
{
    RawInit(40, 999, 0, 0, false);
    ASSERT_TRUE(RawBeginDoc());
    RawWriteLn(QStringLiteral("half"));
    // The second call finds a page open: it aborts that job instead of finishing it and forgets
    // the printer's name.
    RawInit(40, 999, 0, 0, false);
    EXPECT_EQ(RawCurrentState().state, 0);
    EXPECT_TRUE(RawCurrentState().printerName.isEmpty());
    ASSERT_EQ(capture.jobs().size(), 1);
    EXPECT_EQ(capture.jobs()[0].state, print::CapturedJob::Aborted);
}

} // namespace
