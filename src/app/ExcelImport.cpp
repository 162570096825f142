/*
 * Turns the rows of a workbook's first sheet into UPDATE statements on the branch database and
 * reports the outcome in a closing message. The public imports pass their kind to one shared
 * routine, which asks, opens the file, walks the rows and converts cells through the amount, date
 * and text helpers. Price rows are executed one by one, while the target and customer rows go
 * through transactions of BatchSize statements. A flag common to the importer objects keeps a
 * second import from starting while the first still handles window events.
 */
#include "app/ExcelImport.h"

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/export/ImportPlan.h"
#include "platform/ui/Dialogs.h"
#include "platform/xlsx/CellRef.h"
#include "platform/xlsx/Reader.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The function-local static is built on first use, so the hook can be set at any point of
// start-up. The default constructor takes a copy of it: an importer that already exists keeps the
// hook it was given.
TExcelImport::StatusText &defaultStatus()
{
    static TExcelImport::StatusText status;
    return status;
}

bool s_running = false;

const QString kWorkbookFilter = u"Excel (*.xlsx)"_s;

} // namespace

// Without a problem, `value` is what gets written; with one, `value` is just the default and must
// not be used. A truly empty cell gives the default amount, but a text cell holding nothing but
// spaces fails the pattern and is a problem.
ImportAmount importAmount(const xlsx::Cell &cell)
{
    const auto notANumber = [](const QString &shown) { return ImportAmount{{}, u"\"%1\" bukan angka"_s.arg(shown)}; };
    // Beyond the amounts' range: the amount's own overflow message.
    const auto amount = [](const QString &shown, const auto &convert) {
        // The conversion runs inside this try, so an amount out of range becomes a problem of its
        // own cell and does not end the import.
        try {
            return ImportAmount{convert(), {}};
        } catch (const db::Error &e) {
            return ImportAmount{{}, shown + u": "_s + e.message()};
        }
    };
    switch (cell.type) {
    case xlsx::CellType::Empty:
        return {};
    case xlsx::CellType::Number:
    case xlsx::CellType::Date:
    case xlsx::CellType::DateTime: {
        // This text serves the messages; the conversion below works on the double itself, not on
        // these 15 digits.
        const QString shown = QString::number(cell.number, 'g', 15);
        if (!std::isfinite(cell.number))
            return notANumber(shown);
        return amount(shown, [&] { return db::Currency::fromDouble(cell.number); });
    }
    case xlsx::CellType::Text: {
        // The user's decimal comma and nothing else: "1.500" is no amount.
        static const QRegularExpression pattern(u"^[+-]?(\\d+(,\\d*)?|,\\d+)$"_s);
        const QString shown = cell.value.toString().trimmed();
        if (!pattern.match(shown).hasMatch())
            return notANumber(shown);
        QString text = shown;
        // After the pattern there is at most one comma, so "1500,5" becomes "1500.5", and "1500,"
        // becomes "1500." and loses its point to reach the parser as "1500".
        text.replace(u',', u'.');
        if (text.endsWith(u'.'))
            text.chop(1);
        return amount(shown, [&] {
            const std::optional<db::Currency> parsed = db::Currency::parse(text);
            // The pattern has already settled the form, so a failed parse is treated as a number
            // too large. The dereference below relies on overflow() throwing.
            if (!parsed)
                db::Currency::overflow();
            return *parsed;
        });
    }
    case xlsx::CellType::Boolean:
        return notANumber(cell.value.toBool() ? u"TRUE"_s : u"FALSE"_s);
    case xlsx::CellType::Error:
        return notANumber(cell.value.toString());
    }
    return notANumber(cell.value.toString());
}

QDate importDate(const xlsx::Cell &cell, xlsx::DateSystem system)
{
    // A plain 0 ends here as "no date" and is never read as a day serial.
    if (cell.type == xlsx::CellType::Number && cell.number == 0)
        return {};
    if (cell.type == xlsx::CellType::Text) {
        // Only the user's order: day, month, year, and perhaps a time.
        static const QRegularExpression date(u"^(\\d{1,2})/(\\d{1,2})/(\\d{4})(\\s+(\\d{1,2}):(\\d{2})(:(\\d{2}))?)?$"_s);
        const QRegularExpressionMatch m = date.match(cell.value.toString().trimmed());
        if (!m.hasMatch())
            return {};
        // The time is checked and then dropped. "05/03/2024 14:30" has no seconds group, which
        // reads as 0, and gives 5 March 2024; "05/03/2024 25:00" gives no date at all.
        if (m.hasCaptured(4)) {
            const QTime time(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(8).toInt());
            if (!time.isValid())
                return {};
        }
        // QDate itself turns an impossible day such as 31/02/2024 into an invalid date, which the
        // caller tests with isValid().
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }
    // The workbook's date system matters here, because the same day serial means a different day
    // in the 1900 and 1904 systems.
    const dataexport::CellValue v = dataexport::readCell(cell, db::FieldType::Date, {}, system);
    if (!v.problem.isEmpty() || v.value.isNull())
        return {};
    return v.value.toDate();
}

QString importText(const xlsx::Cell &cell)
{
    if (cell.type == xlsx::CellType::Text)
        return cell.value.toString().trimmed();
    // The null and truth texts of the general import are plain texts here.
    dataexport::ValueTexts texts;
    texts.nullText.clear();
    return dataexport::readCell(cell, db::FieldType::String, texts).value.toString().trimmed();
}

// The connection is kept by reference and must outlive the importer.
TExcelImport::TExcelImport(db::Connection &connection, StatusText status, QString userName)
    : m_connection(connection), m_status(std::move(status)), m_userName(std::move(userName))
{
}

// Needs the data module to exist already, since its connection and user name are read here.
TExcelImport::TExcelImport()
    : TExcelImport(Dmodul->dbMydac, defaultStatus(), Dmodul->UserName)
{
}

void TExcelImport::setDefaultStatus(StatusText status)
{
    defaultStatus() = std::move(status);
}

bool TExcelImport::isRunning()
{
    return s_running;
}

void TExcelImport::ImportHargaLockBarang()
{
    run(Kind::Prices);
}

void TExcelImport::ImportTargetSPV()
{
    run(Kind::Target);
}

void TExcelImport::ImportRKS()
{
    run(Kind::Customers);
}

void TExcelImport::ImportRKS4()
{
    run(Kind::Customers4);
}

void TExcelImport::run(Kind kind)
{
    // The progress lets the window repaint; one import at a time.
    if (s_running)
        return;

    QString question;
    switch (kind) {
    case Kind::Prices:
        break;
    case Kind::Target:
        question = u"Format file excel harus: kolom A (NoJual), kolom B (TargetSPV), kolom C (KeteranganSPV)"_s;
        break;
    case Kind::Customers:
        question = u"Format file excel harus: kolom A (KodeCustomer), kolom B (SistemPembayaran), kolom C (Hari RKS)"_s;
        break;
    case Kind::Customers4:
        question = u"Format file excel harus 4 kolom: kolom A (KodeCustomer), kolom B (SistemPembayaran), "
                   u"Kolom C (Hari RKS PT Utama), Kolom D (Hari RKS Divisi)"_s;
        break;
    }
    // Prices leave the question empty and go straight to the file dialog. A "No" here or a
    // cancelled dialog returns before Running is built, so the `running` hook gets no call.
    if (!question.isEmpty() && !ui::Dialogs::confirm(question + u"\n"_s + u"Lanjutkan?"_s))
        return;
    const QString path = ui::Dialogs::openFileName({}, {}, kWorkbookFilter);
    if (path.isEmpty())
        return;

    // The destructor restores the status text and the flag on every way out, including an
    // exception from the reader. It lives to the end of the routine, so the import still counts as
    // running while the summary is shown.
    struct Running {
        TExcelImport &self;
        explicit Running(TExcelImport &s) : self(s)
        {
            s_running = true;
            if (self.running)
                self.running(true);
        }
        ~Running()
        {
            if (self.m_status)
                self.m_status(u" :: "_s + self.m_userName + u" ::"_s);
            // The flag changes before the hook is called, here and in the constructor, so a hook
            // that asks isRunning() gets the new state.
            s_running = false;
            if (self.running)
                self.running(false);
        }
    } runningNow(*this);

    const auto status = [this](const QString &text) {
        if (m_status)
            m_status(text);
    };

    xlsx::Reader reader(path);
    const xlsx::SheetData sheet = reader.sheet(0);
    const xlsx::DateSystem dates = reader.dateSystem();

    int processed = 0;
    int errors = 0;
    QString errorList;
    const QString separator = kind == Kind::Prices ? QString() : u","_s;
    QStringList cellProblems; // "Baris 5, kolom D (B05): ..." of each cell that is no amount
    const auto reject = [&](const QString &code) {
        ++errors;
        errorList += code + separator;
    };

    // The rows of the open batch not yet reported; when the batch fails as a
    // whole they are reported with it.
    std::optional<db::Transaction> batch;
    // Codes whose statement succeeded but is not yet committed; a row that failed by itself is
    // reported at once and stays out.
    QStringList batchCodes;
    // Counts attempted statements, failed ones included: five attempts with one failure close the
    // batch with four codes waiting.
    int inBatch = 0;
    const auto failBatch = [&] {
        batch.reset();
        inBatch = 0;
        for (const QString &code : std::as_const(batchCodes))
            reject(code);
        batchCodes.clear();
    };
    // Needs an open batch. A failed commit loses the whole batch, so its waiting codes are all
    // reported as errors.
    const auto commitBatch = [&] {
        try {
            batch->commit();
            batch.reset();
            batchCodes.clear();
            inBatch = 0;
        } catch (const std::exception &) {
            failBatch();
        }
    };

    if (!sheet.isEmpty()) {
        const int last = sheet.lastRow() + 1; // rows as the spreadsheet numbers them
        // Prices skip the first used row as a heading: with data from the top of the sheet they
        // start at row 2, the others at row 1.
        const int first = sheet.firstRow + 1 + (kind == Kind::Prices ? 1 : 0);
        status(u" :: Proses Import.... (0/%1) ::"_s.arg(last));
        db::Query q(m_connection);
        for (int r = first; r <= last; ++r) {
            status(u" :: Proses Import.... (%1/%2) ::"_s.arg(r).arg(last));
            // Lets the window repaint between rows while clicks and keys are held back.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const int row = r - 1;
            const QString code = importText(sheet.cell(row, 0));
            // A row without a code is passed over and counts neither as processed nor as an error.
            if (code.isEmpty())
                continue;

            switch (kind) {
            case Kind::Prices: {
                static const QStringList columns{u"HargaMinim"_s, u"HargaMinim1"_s, u"HargaMinim2"_s,
                                                 u"HargaMinim3"_s, u"HargaMinim4"_s, u"HargaMinim5"_s};
                q.setSql(u"UPDATE tm_barang SET HargaMinim=:HargaMinim, HargaMinim1=:HargaMinim1, "
                         u"HargaMinim2=:HargaMinim2, HargaMinim3=:HargaMinim3, HargaMinim4=:HargaMinim4, "
                         u"HargaMinim5=:HargaMinim5 WHERE KodeBrg=:KodeBrg"_s);
                // A cell that is no amount refuses its row, with the row
                // and column in the summary; the next rows are read on.
                bool readable = true;
                // The six prices sit in columns D to I (index 3 to 8). The loop goes on after a
                // bad cell so that each one is listed. An empty cell is a valid amount and
                // overwrites the stored price with 0.
                for (int c = 0; c < columns.size(); ++c) {
                    const ImportAmount amount = importAmount(sheet.cell(row, 3 + c));
                    if (!amount.problem.isEmpty()) {
                        readable = false;
                        cellProblems << u"Baris %1, kolom %2 (%3): %4"_s.arg(r).arg(xlsx::columnName(3 + c), code,
                                                                             amount.problem);
                    } else {
                        q.bind(columns[c], amount.value);
                    }
                }
                q.bind(u"KodeBrg"_s, code);
                // Such a row is never sent: it raises the error count but not the processed count.
                if (!readable) {
                    reject(code);
                    continue;
                }
                break;
            }
            case Kind::Target: {
                const QDate target = importDate(sheet.cell(row, 1), dates);
                // Without a readable date the row is skipped silently, so an existing target
                // cannot be cleared by a blank cell.
                if (!target.isValid())
                    continue;
                q.setSql(u"UPDATE tr_jual_m SET Target3=:Target3, KeteranganTarget=:KeteranganTarget "
                         u"WHERE NoJual=:NoJual"_s);
                q.bind(u"Target3"_s, target);
                q.bind(u"KeteranganTarget"_s, importText(sheet.cell(row, 2)));
                q.bind(u"NoJual"_s, code);
                break;
            }
            case Kind::Customers:
            case Kind::Customers4: {
                const QString sistem = importText(sheet.cell(row, 1));
                if (sistem.isEmpty())
                    continue;
                const QString hari = importText(sheet.cell(row, 2));
                // The four-column form writes the days even when their cells are blank, clearing
                // the stored ones. The three-column form leaves the days alone when column C is
                // blank. The one :Hari value fills both Hari and Hari1.
                if (kind == Kind::Customers4) {
                    q.setSql(u"UPDATE tm_customer SET SistemPembayaran=:SistemPembayaran, Hari=:Hari, Hari1=:Hari, "
                             u"Hari2=:Hari2 WHERE KodeCust=:KodeCust"_s);
                    q.bind(u"Hari"_s, hari);
                    q.bind(u"Hari2"_s, importText(sheet.cell(row, 3)));
                } else if (!hari.isEmpty()) {
                    q.setSql(u"UPDATE tm_customer SET SistemPembayaran=:SistemPembayaran, Hari=:Hari, Hari1=:Hari "
                             u"WHERE KodeCust=:KodeCust"_s);
                    q.bind(u"Hari"_s, hari);
                } else {
                    q.setSql(u"UPDATE tm_customer SET SistemPembayaran=:SistemPembayaran WHERE KodeCust=:KodeCust"_s);
                }
                q.bind(u"SistemPembayaran"_s, sistem);
                q.bind(u"KodeCust"_s, code);
                break;
            }
            }
            // Counted before execution, so a failing statement appears in both totals: ten sent
            // rows with two failures give Processed 10, Errors 2.
            ++processed;

            if (kind == Kind::Prices) {
                try {
                    q.exec();
                } catch (const std::exception &) {
                    reject(code);
                }
                continue;
            }

            // Opened by the first row that has a statement to send, so skipped rows never start a
            // transaction.
            if (!batch)
                batch.emplace(m_connection);
            ++inBatch;
            try {
                q.exec();
                batchCodes << code;
            } catch (const std::exception &) {
                // The server undoes the failed statement only, unless it
                // ended the whole transaction (a deadlock): then the batch's
                // earlier rows are gone too and are reported with this one.
                reject(code);
                if (!m_connection.inTransaction())
                    failBatch();
            }
            // The batch may just have been dropped by failBatch, hence the first test. Twelve
            // statements without such a loss commit after the fifth and the tenth, and the last
            // two after the loop.
            if (batch && inBatch == BatchSize)
                commitBatch();
        }
        if (batch)
            commitBatch();
    }

    QString label;
    switch (kind) {
    case Kind::Prices:
        label = u"Barang Error"_s;
        break;
    case Kind::Target:
        label = u"NoJual Error"_s;
        break;
    case Kind::Customers:
    case Kind::Customers4:
        label = u"Customer Error"_s;
        break;
    }
    QString summary = u"Import selesai! Processed: %1, Errors: %2 "_s.arg(processed).arg(errors) + label + u": "_s
        + errorList;
    // Filled by the price import alone; the other kinds end with the list of codes.
    if (!cellProblems.isEmpty())
        summary += u"\n"_s + cellProblems.join(u'\n');
    ui::Dialogs::message(summary);
}

} // namespace app
