/*
 * Rules and storage for the accounts of the chart, which are kept per year. codeRule derives an
 * account's kind, level and normal side from its code, and saveAccount uses it to check an entry
 * before writing through chartEntryTable. Saving first checks, then asks the user, and only then
 * opens a transaction. Deleting asks first and looks for journal lines inside its transaction.
 * Refusals come back as results with a message, not as exceptions.
 */
#include "ledger/Chart.h"

#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

using namespace Qt::StringLiterals;

namespace ledger {

// "Sub Perkiraan" is kept as the texts "True" and "False".
db::MappedColumn<ChartAccount> subAccountColumn()
{
    // The column is declared on a bool but stored as text, so both conversions are replaced.
    // Reading is strict: only the exact text "True" gives true, and an empty or differently
    // written value counts as false.
    db::MappedColumn<ChartAccount> c(u"Sub_perk"_s, db::FieldType::String, &ChartAccount::sub, 5);
    c.get = [](const ChartAccount &a) { return QVariant(a.sub ? u"True"_s : u"False"_s); };
    c.set = [](ChartAccount &a, const QVariant &v) { a.sub = db::values::toString(v) == u"True"; };
    return c;
}

const db::RecordTable<ChartAccount> &chartEntryTable()
{
    using A = ChartAccount;
    // Year and code together form the key, so the same code can stand once in each year. Neraca
    // and Saldo have no member behind them: saveAccount supplies their values, and they are
    // written on insert only, so editing an account leaves the stored ones alone.
    static const db::RecordTable<A> t(u"mperkiraan"_s, {
        {u"Tahun"_s, &A::year, 0, db::Column::Key},
        {u"Kode_perk"_s, &A::code, 10, db::Column::Key},
        {u"Nama_perk"_s, &A::name, 50},
        {u"Saldo_awal"_s, &A::openingBalance},
        subAccountColumn(),
        {u"Neraca"_s, db::FieldType::Integer, 0, db::Column::InsertOnly},
        {u"DK"_s, &A::dk, 1},
        {u"Saldo"_s, db::FieldType::Float, 0, db::Column::InsertOnly},
        {u"Sub"_s, &A::subNeraca, 1},
        {u"Master_kode"_s, &A::masterCode, 10},
    });
    return t;
}
VELMORA_TABLE(chartEntryTable);

// The first digit decides: a code starting with 1, 5 or 6 gives D, so "1100" is D and "2100" is K.
// An empty code also gives K.
QString normalSide(const QString &code)
{
    const QChar first = code.isEmpty() ? QChar() : code.front();
    return first == u'1' || first == u'5' || first == u'6' ? u"D"_s : u"K"_s;
}

// A sub-account has level 2 whatever its code. Otherwise the ending decides: "1100" gives 0 and
// "1110" gives 1.
int newAccountLevel(const QString &code, bool sub)
{
    if (sub)
        return 2;
    return code.endsWith(u"00"_s) ? 0 : 1;
}

// The trimmed length decides the kind. With lengths of 4 and 6, "1100" is a main account, "110001"
// a sub-account, and an empty or five-character code stays invalid. ListClosed stops early with
// level 1 and leaves dk unset.
CodeRule codeRule(const QString &code, const CodeLengths &lengths, CodeEntry entry)
{
    const QString trimmed = code.trimmed();
    CodeRule rule;
    const qsizetype length = trimmed.size();
    if (length == 0 || (length != lengths.main && length != lengths.sub))
        return rule;
    rule.valid = true;
    // Equal lengths make every code a main account.
    rule.sub = length != lengths.main;
    rule.subPerk = rule.sub ? u"True"_s : u"False"_s;
    if (entry == CodeEntry::ListClosed) {
        rule.neraca = 1;
        return rule;
    }
    rule.neraca = newAccountLevel(trimmed, rule.sub);
    rule.dk = normalSide(trimmed);
    return rule;
}

namespace {

using Result = app::DocumentSaveResult;

Result refused(const QString &message, const QString &field)
{
    Result r;
    r.outcome = Result::Invalid;
    r.message = message;
    r.focus = Result::Focus::Field;
    r.field = field;
    return r;
}

bool found(db::Connection &connection, const QString &sql, const QVariantMap &values)
{
    db::Query q(connection, sql);
    q.bind(values);
    q.open();
    return !q.isEmpty();
}

bool accountExists(db::Connection &connection, int year, const QString &code)
{
    return chartEntryTable().exists(connection, {year, code});
}

} // namespace

// The checks run from cheap to costly, texts first and database lookups after, and the first
// failure is returned with its field. The user is asked only about an entry that passed them all.
app::DocumentSaveResult saveAccount(db::Connection &connection, const ChartAccount &account,
                                    const CodeLengths &lengths, const app::Confirm &confirm)
{
    const QString code = account.code.trimmed();
    if (code.isEmpty() || account.name.trimmed().isEmpty())
        return refused(u"Pengisian data kode perkiraan atau nama perkiraan tidak lengkap ..!"_s, chartfield::code);
    const CodeRule rule = codeRule(code, lengths, CodeEntry::Enter);
    if (!rule.valid)
        return refused(u"Pengisian Kode Perkiraan Salah ..!"_s, chartfield::code);
    if (account.dk != u"D" && account.dk != u"K")
        return refused(u"Pengisian data salah ..!"_s, chartfield::dk);
    const QString subNeraca = account.subNeraca.trimmed();
    if (!subNeraca.isEmpty() && subNeraca != u"S")
        return refused(u"Pengisian data salah ..!"_s, chartfield::sub);

    const bool exists = accountExists(connection, account.year, code);
    // Kind and parent are checked for new accounts only, so editing does not test them again. With
    // a main length of 4, a new "110001" needs "1100" to exist in the same year.
    if (!exists) {
        // A new account's kind follows its code, so that every sub-account
        // rolls up into the main account its code begins with.
        if (account.sub != rule.sub)
            return refused(u"Kode Perkiraan %1 Tidak Sesuai Dengan Jenis %2 ..!"_s.arg(
                               code, account.sub ? u"Sub Perkiraan"_s : u"Perkiraan"_s),
                           chartfield::code);
        const QString main = code.left(lengths.main);
        if (account.sub && !accountExists(connection, account.year, main))
            return refused(u"Perkiraan Induk %1 Tahun %2 Belum Ada ..!"_s.arg(main).arg(account.year),
                           chartfield::code);
    }
    // The master code is optional, but one that is given must be a known customer or supplier;
    // either table will do.
    const QString master = account.masterCode.trimmed();
    if (!master.isEmpty()
        && !found(connection,
                  u"SELECT KodeCust FROM tm_customer WHERE KodeCust = :kode"
                  u" UNION ALL SELECT KodeSupp FROM tm_supplier WHERE KodeSupp = :kode LIMIT 1"_s,
                  {{u"kode"_s, master}}))
        return refused(u"Master Kode %1 Tidak Terdaftar Sebagai Customer Atau Supplier ..!"_s.arg(master),
                       chartfield::masterCode);

    if (!confirm(exists ? u"Simpan Edit Data..?"_s : u"Simpan Data Baru..?"_s)) {
        Result declined;
        declined.outcome = Result::Declined;
        return declined;
    }

    ChartAccount row = account;
    row.code = code;
    row.subNeraca = subNeraca;
    row.masterCode = master;
    const auto value = chartEntryTable().valuesOf(
        row, {{u"Neraca"_s, newAccountLevel(code, account.sub)}, {u"Saldo"_s, 0.0}});
    // The block can run again after a deadlock, so the transaction and the log entry are inside it
    // and start afresh. The row values and the choice between insert and update are settled
    // beforehand.
    db::retryDeadlocks([&] {
        db::Transaction tx(connection);
        app::WriteUserLog((exists ? u"Update Perkiraan (Kode Perkiraan="_s : u"Buat Perkiraan (Kode Perkiraan="_s)
                          + code + u')');
        if (exists)
            chartEntryTable().update(connection, value);
        else
            chartEntryTable().insert(connection, value);
        tx.commit();
    });
    Result saved;
    saved.outcome = Result::Saved;
    saved.number = code;
    saved.isNew = !exists;
    return saved;
}

app::DocumentDeleteResult deleteAccount(db::Connection &connection, int year, const QString &code,
                                        const QString &question, bool audit, const app::Confirm &confirm)
{
    using Delete = app::DocumentDeleteResult;
    if (code.isEmpty() || !confirm(question))
        return {};
    return db::retryDeadlocks([&]() -> Delete {
        db::Transaction tx(connection);
        // An account used by a journal line of that year is kept. The refusal returns without a
        // commit.
        if (found(connection,
                  u"SELECT 1 FROM tjurnal_d WHERE Tahun = :tahun AND Kode_perk = :kode LIMIT 1"_s,
                  {{u"tahun"_s, year}, {u"kode"_s, code}}))
            return {Delete::Refused,
                    u"Kode Perkiraan %1 Sudah Dipakai Jurnal Tahun %2, Tidak Bisa Dihapus ..!"_s.arg(code).arg(year),
                    false};
        if (audit)
            app::WriteUserLog(u"Hapus Perkiraan (kode perkiraan="_s + code + u')');
        // The outcome is Deleted even when no row matched; the last value of the result tells
        // whether one was really removed.
        const bool deleted = chartEntryTable().remove(connection, {year, code}) > 0;
        tx.commit();
        return {Delete::Deleted, {}, deleted};
    });
}

} // namespace ledger
