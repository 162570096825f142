/*
 * Keeps the automatic journal of a document in step with the document. write() drops the empty
 * lines, looks the journal up, stops at a posted one, and then removes, rewrites or creates it;
 * balance and accounts are checked before the first change. Nothing here opens or ends a
 * transaction, so a thrown error or a Posted result leaves the rollback to the caller. The account
 * read is posted ahead of the look-up and evaluated after it, which fixes the order of those
 * calls. The column tables at the end map the row structs to the database.
 */
#include "ledger/JournalWriter.h"

#include "ledger/JournalStore.h"

#include "platform/db/CodeKey.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/ui/Clock.h"

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace ledger {

namespace {

const QString &kKind = kAutomaticJournal;

// An invalid date becomes the zero date as text, so a condition on a key column compares with the
// value the tables hold for "no date".
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(u"0000-00-00"_s);
}

// A line of the journal as its row in tjurnal_d.
JournalLineRow lineRow(const QString &number, const QDate &date, int row, const JournalWriter::Line &line)
{
    JournalLineRow r;
    r.year = date.year();
    r.date = date;
    r.number = number;
    r.rowId = row;
    r.account = line.account;
    r.debit = line.debit;
    r.credit = line.credit;
    r.kind = kKind;
    return r;
}

} // namespace

std::optional<JournalWriter::Found> JournalWriter::find(const QString &code, const QString &number) const
{
    return find(code, number, QDate());
}

std::optional<JournalWriter::Found> JournalWriter::find(const QString &code, const QString &number,
                                                        const QDate &date) const
{
    // Should several journals match, a posted one comes first, so write() and isPosted() meet the
    // lock before any unposted journal; after that the earliest date and lowest number win.
    db::Query q(m_connection, u"select No_bukti, Tgl_validasi, Status_Val, Pst from tjurnal_m"
                              u" where Jns_jurnal=:jns and Sandi_Trans_Id=:code and Nobukti_Rtl=:no"_s
                              + (date.isValid() ? u" and Tgl_validasi=:tgl"_s : QString())
                              + u" order by Pst desc, Tgl_validasi, No_bukti limit 1"_s);
    q.bind(u"jns"_s, kKind);
    q.bind(u"code"_s, code);
    q.bind(u"no"_s, number);
    if (date.isValid())
        q.bind(u"tgl"_s, date);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    const JournalHeaderRow row = journalHeaderTable().read(q);
    return Found{row.number, row.validatedOn, row.validated == u"1"_s, row.posted == 1};
}

bool JournalWriter::isPosted(const QString &code, const QString &number) const
{
    // This look-up ignores the date. For a document that keeps one journal per date, a single
    // posted day therefore answers true for the whole code and number.
    const std::optional<Found> found = find(code, number);
    return found && found->posted;
}

namespace {

QString documentLabel(const JournalWriter::Document &document)
{
    return document.label.isEmpty() ? document.code + u"-"_s + document.number : document.label;
}

} // namespace

QString JournalWriter::postedMessage(const Document &document)
{
    return documentLabel(document) + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Update atau Delete ..!"_s;
}

QString JournalWriter::postedDeleteMessage(const QString &label, const QString &code, const QString &number)
{
    // Nothing is put between label and code, so the label must bring its own separator, unlike in
    // postedMessage(), where the label replaces code and number.
    return label + code + u"-"_s + number + u", di Jurnal Sudah Diposting, Data Tidak Dapat Di Delete ..!"_s;
}

std::unique_ptr<db::Query> JournalWriter::readAccounts(int year, const std::vector<Line> &lines) const
{
    // Every account of the lines in one read.
    QString codes;
    // Blank accounts stay out of the read, because checkAccounts() refuses them without the chart.
    // If all are blank, the list becomes NULL, which keeps the SQL valid and matches no row.
    for (const Line &line : lines) {
        if (line.account.trimmed().isEmpty())
            continue;
        if (!codes.isEmpty())
            codes += u", ";
        m_connection.appendQuoted(codes, line.account);
    }
    auto q = std::make_unique<db::Query>(
        m_connection, u"select Kode_perk from mperkiraan where Tahun=%1 and Kode_perk in (%2)"_s.arg(year).arg(
                          codes.isEmpty() ? u"NULL"_s : codes));
    q->postOpen();
    return q;
}

void JournalWriter::checkAccounts(int year, const std::vector<Line> &lines, db::Query &accounts) const
{
    // The read was only posted. If no later statement has brought its result yet, it is fetched
    // now, before the rows are counted.
    if (!accounts.isActive())
        m_connection.finishPosted();
    // Chart codes and line accounts are both turned into their db::codeKey() form; the set and the
    // look-up below must use the same form, or existing accounts would be refused.
    std::set<QString> known;
    for (int r = 0; r < accounts.recordCount(); ++r)
        known.insert(db::codeKey(db::values::toString(accounts.cell(r, 0))));
    for (const Line &line : lines) {
        const bool ok = !line.account.trimmed().isEmpty() && known.count(db::codeKey(line.account));
        // The first bad line ends the check. It is named by its setting, which the user can
        // correct, and by the account itself only when the setting is empty.
        if (!ok)
            throw AccountError(u"Akun AutoJurnal '%1' belum diisi / tidak ada di perkiraan tahun %2"_s
                                   .arg(line.setting.isEmpty() ? line.account : line.setting)
                                   .arg(year));
    }
}

void JournalWriter::checkBalance(const Document &document, const std::vector<Line> &lines)
{
    db::Currency debit, credit;
    for (const Line &line : lines) {
        debit += line.debit;
        credit += line.credit;
    }
    // Only the totals count, not the pairing of lines: a debit of 100 against credits of 60 and 40
    // passes, against 60 and 30 it throws with totals of 100 and 90.
    if (debit != credit)
        throw UnbalancedError(u"%1, Jurnal Tidak Balance (Debet %2, Kredit %3)"_s.arg(
            documentLabel(document), debit.toDisplay(), credit.toDisplay()));
}

QString JournalWriter::partnerAccount(Partner partner, const QString &code, const QString &name, int year) const
{
    // One routine for the program's journals and the database's own.
    db::Query q(m_connection, u"select jrn_AkunPartner(:master, :kode, :nama, :tahun) as akun"_s);
    q.bind(u"master"_s, partner == Partner::Customer ? u"MasterCustomer"_s : u"MasterSupplier"_s);
    q.bind(u"kode"_s, code.trimmed());
    q.bind(u"nama"_s, name);
    q.bind(u"tahun"_s, year);
    try {
        q.open();
    } catch (const db::Error &e) {
        // The routine's own refusal of a missing master account.
        if (e.sqlState() == u"45000")
            throw AccountError(e.message());
        throw;
    }
    return q.field(u"akun"_s).asString();
}

void JournalWriter::insertLine(const QString &number, const QDate &date, int row, const Line &line) const
{
    const auto &t = journalLineTable();
    m_connection.exec(t.insertSql(m_connection, t.valuesOf(lineRow(number, date, row, line))));
}

// Brings a found, unposted journal to the given lines while keeping its number and validation
// state. The header and existing lines are first moved from the old date to the new one, since the
// date is part of both keys; each statement after the move looks the lines up under document.date.
void JournalWriter::rewrite(const Found &found, const Document &document, const std::vector<Line> &lines) const
{
    // The journal follows its document's date: header, lines and their year.
    db::Query head(m_connection, u"update tjurnal_m set keterangan=:ket, tgl_edit=:now, user=:user,"
                                 u" Tgl_validasi=:tgl, Tanggal=if(Status_Val='1', :tgl, Tanggal)"
                                 u" where Jns_Jurnal=:jns and Tgl_validasi=:old and No_bukti=:no"_s);
    head.bind(u"ket"_s, document.description);
    head.bind(u"now"_s, ui::Clock::now());
    head.bind(u"user"_s, document.user);
    // The statement uses this date twice: Tgl_validasi takes it in any case, Tanggal only when the
    // journal is validated. An unvalidated journal keeps its Tanggal and so does not become
    // validated by a rewrite.
    head.bind(u"tgl"_s, dateValue(document.date));
    head.bind(u"jns"_s, kKind);
    head.bind(u"old"_s, dateValue(found.date));
    head.bind(u"no"_s, found.number);
    head.exec();
    // Tahun moves with the date because accounts belong to the chart of a year: a journal going
    // from 31 December 2024 to 2 January 2025 gets 2025 on its lines.
    if (found.date != document.date) {
        db::Query move(m_connection, u"update tjurnal_d set Tanggal=:tgl, Tahun=:tahun"
                                     u" where Jns_Jurnal=:jns and Tanggal=:old and No_bukti=:no"_s);
        move.bind(u"tgl"_s, dateValue(document.date));
        move.bind(u"tahun"_s, document.date.year());
        move.bind(u"jns"_s, kKind);
        move.bind(u"old"_s, dateValue(found.date));
        move.bind(u"no"_s, found.number);
        move.exec();
    }

    db::Query rows(m_connection, u"select Row_id from tjurnal_d where Jns_Jurnal=:jns and Tanggal=:tgl and No_bukti=:no"_s);
    rows.bind(u"jns"_s, kKind);
    rows.bind(u"tgl"_s, dateValue(document.date));
    rows.bind(u"no"_s, found.number);
    rows.open();
    // The stored row numbers decide between update and insert. With rows 1, 2 and 4 stored and
    // three lines given, 1 and 2 are updated, 3 is inserted, and the delete at the end takes 4.
    std::set<qint64> stored;
    for (int r = 0; r < rows.recordCount(); ++r)
        stored.insert(db::values::toInteger(rows.cell(r, 0)));

    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i) + 1;
        if (!stored.count(row)) {
            insertLine(found.number, document.date, row, lines[i]);
            continue;
        }
        // Only account and amounts change; columns not named here, such as Divisi, keep their
        // stored values.
        db::Query q(m_connection, u"update tjurnal_d set kode_perk=:perk, debet=:debet, kredit=:kredit"
                                  u" where Jns_Jurnal=:jns and Tanggal=:tgl and No_bukti=:no and Row_id=:row"_s);
        q.bind(u"perk"_s, lines[i].account);
        q.bind(u"debet"_s, lines[i].debit);
        q.bind(u"kredit"_s, lines[i].credit);
        q.bind(u"jns"_s, kKind);
        q.bind(u"tgl"_s, dateValue(document.date));
        q.bind(u"no"_s, found.number);
        q.bind(u"row"_s, row);
        q.exec();
    }
    db::Query rest(m_connection, u"delete from tjurnal_d where Jns_Jurnal=:jns and Tanggal=:tgl and No_bukti=:no"
                                 u" and Row_id>:n"_s);
    rest.bind(u"jns"_s, kKind);
    rest.bind(u"tgl"_s, dateValue(document.date));
    rest.bind(u"no"_s, found.number);
    rest.bind(u"n"_s, qint64(lines.size()));
    rest.exec();
}

// Deletes under the stored date of the journal, not the document's, which may have changed since.
// Lines go before their header, so a failure between the two statements cannot leave lines without
// a header; only the caller's transaction makes it both or neither.
void JournalWriter::remove(const Found &found) const
{
    db::Query lines(m_connection, u"delete from tJurnal_d where Jns_Jurnal=:jns and Tanggal=:tgl and No_bukti=:no"_s);
    lines.bind(u"jns"_s, kKind);
    lines.bind(u"tgl"_s, dateValue(found.date));
    lines.bind(u"no"_s, found.number);
    lines.exec();
    db::Query head(m_connection, u"delete from tJurnal_m where Jns_Jurnal=:jns and Tgl_validasi=:tgl and No_bukti=:no"_s);
    head.bind(u"jns"_s, kKind);
    head.bind(u"tgl"_s, dateValue(found.date));
    head.bind(u"no"_s, found.number);
    head.exec();
}

JournalWriter::Result JournalWriter::write(Action action, const Document &document, const std::vector<Line> &given) const
{
    // A row without an amount takes no row number.
    std::vector<Line> lines;
    for (const Line &line : given) {
        // One non-zero side is enough to keep a line, so negative amounts stay. Dropping happens
        // before numbering, which leaves no gaps in Row_id.
        if (!line.debit.isZero() || !line.credit.isZero())
            lines.push_back(line);
    }
    // The accounts are read with the journal's own look-up: one round trip.
    const std::unique_ptr<db::Query> accounts =
        action == Action::DeleteMaster || lines.empty() ? nullptr : readAccounts(document.date.year(), lines);
    // With perDate the date is part of the search: a journal of 14 January is not found for 15
    // January, and an Insert then creates a second one. Without it, the old journal is found and
    // moved.
    const std::optional<Found> found = document.perDate ? find(document.code, document.number, document.date)
                                                         : find(document.code, document.number);
    // This comes before the removal below, so deleting a document cannot take a posted journal
    // with it.
    if (found && found->posted)
        return Posted;
    // An update whose amounts have all become zero ends here too and removes the journal. The
    // condition matches the one that leaves accounts null, so this branch must return before
    // accounts is dereferenced; change both together.
    if (action == Action::DeleteMaster || lines.empty()) {
        if (found)
            remove(*found);
        return Written;
    }
    // Returning before the checks means that unbalanced lines or unknown accounts raise no refusal
    // for a document that has no journal to change.
    if (!found && action != Action::Insert)
        return Written; // a document stored without a journal keeps none
    // Both checks run before the first write and before a number is drawn, so a refusal uses up no
    // number and leaves a found journal as it was.
    checkBalance(document, lines);
    checkAccounts(document.date.year(), lines, *accounts);
    if (found) {
        // A line deleted from the document rewrites the rows as a change
        // does: the stored journal is always the rows it was given.
        rewrite(*found, document, lines);
        return Written;
    }
    // numberCode shapes only the number. The header below still stores document.code, the code
    // find() searches by, so the journal is found again even when its number starts with another
    // code.
    const QString number = JournalStore(m_connection).drawNumber(
        documentPrefix(document.numberCode.isEmpty() ? document.code : document.numberCode, document.date));
    JournalHeaderRow head;
    head.number = number;
    head.description = document.description;
    head.code = document.code;
    // Together with head.date, which is left unset, "0" marks the journal as unvalidated; posted
    // keeps its default of 0.
    head.validated = u"0"_s;
    head.documentNumber = document.number;
    head.kind = kKind;
    head.validatedOn = document.date;
    head.edited = ui::Clock::now();
    head.user = document.user;
    // The header and the lines are posted: inside a transaction they go to
    // the server with its next statement (its COMMIT), whose answer tells
    // their errors.
    const auto &headers = journalHeaderTable();
    m_connection.post(headers.insertSql(m_connection, headers.valuesOf(head)));
    const auto &rows = journalLineTable();
    for (size_t i = 0; i < lines.size(); ++i)
        m_connection.post(rows.insertSql(m_connection, rows.valuesOf(lineRow(number, document.date, int(i) + 1, lines[i]))));
    // Outside a transaction nothing may wait for a later statement.
    if (!m_connection.inTransaction())
        m_connection.finishPosted();
    return Written;
}

// One table serves both insertSql() and read(), so a member tied to the wrong column would be
// written and read wrongly alike. The key columns are the three that rewrite() and remove() name
// in their conditions.
VELMORA_RECORD_TABLE(journalHeaderTable, JournalHeaderRow, u"tjurnal_m"_s, {
    {u"Tanggal"_s, &Row::date},
    {u"No_bukti"_s, &Row::number, 14, db::Column::Key},
    {u"Keterangan"_s, &Row::description, 90},
    {u"Sandi_Trans_Id"_s, &Row::code, 2},
    {u"Status_Val"_s, &Row::validated, 1},
    {u"Nobukti_Rtl"_s, &Row::documentNumber, 11},
    {u"Pst"_s, &Row::posted},
    {u"Jns_jurnal"_s, &Row::kind, 10, db::Column::Key},
    {u"Tgl_validasi"_s, &Row::validatedOn, 0, db::Column::Key},
    {u"Tgl_Edit"_s, &Row::edited},
    {u"User"_s, &Row::user, 50},
    {u"Penerima"_s, db::FieldType::String, &Row::party, 100},
    {u"JenisBukti"_s, db::FieldType::String, &Row::voucherKind, 10},
});

// Tahun is not part of the key although it follows from Tanggal, so a statement that changes the
// date has to set the year as well, as rewrite() does.
VELMORA_RECORD_TABLE(journalLineTable, JournalLineRow, u"tjurnal_d"_s, {
    {u"Tahun"_s, &Row::year},
    {u"Tanggal"_s, &Row::date, 0, db::Column::Key},
    {u"No_bukti"_s, &Row::number, 14, db::Column::Key},
    {u"Row_id"_s, &Row::rowId, 0, db::Column::Key},
    {u"Kode_perk"_s, &Row::account, 10},
    {u"Debet"_s, &Row::debit},
    {u"Kredit"_s, &Row::credit},
    {u"Divisi"_s, db::FieldType::String, &Row::division, 90},
    {u"Jns_jurnal"_s, &Row::kind, 10, db::Column::Key},
});

// Year and code form the key: the same account code can stand once in the chart of each year,
// which is why accounts are checked against the document's year.
VELMORA_COLUMN_TABLE(chartTable, u"mperkiraan"_s, {
    {u"Tahun"_s, FieldType::Integer, 0, Column::Key},
    {u"Kode_perk"_s, FieldType::String, 10, Column::Key},
    {u"Nama_perk"_s, FieldType::String, 50},
    {u"Saldo_awal"_s, FieldType::Float},
    {u"Sub_perk"_s, FieldType::String, 5},
    {u"Neraca"_s, FieldType::Integer},
    {u"DK"_s, FieldType::String, 1},
    {u"Saldo"_s, FieldType::Float},
    {u"KetSub"_s, FieldType::String, 40},
    {u"Sub"_s, FieldType::String, 1},
    {u"Master_kode"_s, FieldType::String, 10},
    {u"Saldo_BlnLalu"_s, FieldType::Float},
    {u"Updater"_s, FieldType::Integer},
});

// Saldo is Currency here but Float in chartTable(), and there is no Master_kode column to tie an
// account to a partner.
VELMORA_COLUMN_TABLE(consolidatedChartTable, u"mperkiraan_konsolidasi"_s, {
    {u"Tahun"_s, FieldType::Integer, 0, Column::Key},
    {u"Kode_perk"_s, FieldType::String, 10, Column::Key},
    {u"Nama_perk"_s, FieldType::String, 50},
    {u"Neraca"_s, FieldType::Integer},
    {u"Sub"_s, FieldType::String, 1},
    {u"DK"_s, FieldType::String, 1},
    {u"Saldo"_s, FieldType::Currency},
});

} // namespace ledger
