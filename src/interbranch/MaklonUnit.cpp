/*
 * Plays the processing unit's side of the toll exchange on the shared tables: it lists dispatches
 * waiting for "DSV", marks them received and writes the dispatch that carries the finished goods
 * back. The command function parses its arguments and hands them to one `MaklonUnit`, whose
 * `process` chains the steps: load the branch's dispatch, turn what was made into priced lines,
 * then `receive`, then `sendBack`. The incoming dispatch's number becomes the order number of the
 * one sent back, which ties the two together. Refusals travel as `std::invalid_argument` and end
 * as a printed line and exit code 1.
 */
#include "interbranch/MaklonUnit.h"

#include "interbranch/MaklonStore.h"
#include "interbranch/MutasiCabangStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace interbranch {

// The update is keyed on the number alone and reports nothing back, so a number without a row
// changes nothing silently. Callers check first: the command looks in `waiting()`, and `process`
// loads the dispatch.
void MaklonUnit::receive(const QString &noJualMaklon, const QString &user)
{
    db::Query q(m_connection, u"UPDATE %1 SET Diterima = 'Ya', UserIDPenerima = :User WHERE NoJualMaklon = :No"_s.arg(
                                  shared(u"tr_jualmaklon_m"_s)));
    q.bind(u"User"_s, user);
    q.bind(u"No"_s, noJualMaklon);
    q.exec();
}

// Header and lines are written in one transaction, so a failure before the commit leaves neither.
// The number it returns is the one drawn here.
QString MaklonUnit::sendBack(const QString &branch, const QString &noPO, const QDate &date,
                             const std::vector<Line> &lines)
{
    db::Transaction tx(m_connection);
    // The column aliases are the record's field names, which lets `JualMaklonM().read` fill UID
    // and number straight from this row; the remaining header fields are set by hand.
    db::Query n(m_connection, u"SELECT UUID() AS UID, %1('JM', :Tgl, 'No Jual Maklon dari DSV', NULL) AS NoJualMaklon"_s
                                  .arg(shared(u"NoBaru"_s)));
    n.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    n.open();
    JualMaklon h = JualMaklonM().read(n);
    h.CabangAsal = kDSV;
    h.CabangTujuan = branch;
    h.NoPOMaklon = noPO;
    h.TglJualMaklon = date;
    // "Tidak" marks the goods as still on their way, the counterpart of the "Ya" that `receive`
    // writes.
    h.Diterima = u"Tidak"_s;
    std::vector<JualMaklonLine> rows;
    db::Currency nilai;
    for (const Line &l : lines) {
        JualMaklonLine d;
        d.ItemJualMaklon = int(rows.size() + 1);
        d.NoPOMaklon = noPO;
        d.KodeBrg = l.KodeBrg;
        d.NamaBrg = l.NamaBrg;
        d.KodeBrgJadi = l.KodeBrgJadi;
        d.NamaBrgJadi = l.NamaBrgJadi;
        d.HargaAvg = d.Harga = l.HargaAvg;
        d.HargaJual = l.HargaJual;
        d.Jml = l.Jml;
        d.Satuan = l.Satuan;
        rows.push_back(d);
        // The header's Nilai adds up the same cost products that each line stores as its Total, so
        // the two agree. The processing price HargaJual enters neither.
        nilai += l.HargaAvg * l.Jml;
    }
    // Column values that both inserts need and the records have no field for; header and lines
    // each start from a copy and add their own.
    const QVariantMap unit{{u"UserIDPengirim"_s, u"dsv"_s}, {u"KodeGD"_s, u"GD"_s}};
    QVariantMap header = unit;
    header.insert(u"Nilai"_s, QVariant::fromValue(nilai));
    JualMaklonM().insert(m_connection, JualMaklonM().valuesOf(h, header));
    std::vector<db::Table::ValueOf> values;
    for (const JualMaklonLine &d : rows) {
        QVariantMap given = unit;
        given.insert(u"NoJualMaklon"_s, h.NoJualMaklon);
        given.insert(u"UID"_s, h.UID);
        given.insert(u"Total"_s, QVariant::fromValue(d.HargaAvg * d.Jml));
        values.push_back(JualMaklonD().valuesOf(d, given));
    }
    // All lines go in as one statement. Without lines there is nothing to build it from, and the
    // header is stored alone.
    if (!values.empty())
        m_connection.exec(JualMaklonD().insertSql(m_connection, values));
    tx.commit();
    return h.NoJualMaklon;
}

std::vector<MaklonUnit::Waiting> MaklonUnit::waiting()
{
    // The left join keeps a dispatch without lines in the list, and counting a column of the
    // joined table gives it 0 rather than 1. IFNULL is needed because a NULL Diterima compared
    // with 'Ya' would otherwise drop the row.
    db::Query q(m_connection,
                u"SELECT m.NoJualMaklon, m.CabangAsal, m.TglJualMaklon, m.Nilai, COUNT(d.ItemJualMaklon) AS Baris"
                u" FROM %1 m LEFT JOIN %2 d ON d.NoJualMaklon = m.NoJualMaklon"
                u" WHERE m.CabangTujuan = 'DSV' AND IFNULL(m.Diterima, '') <> 'Ya'"
                u" GROUP BY m.NoJualMaklon ORDER BY m.TglJualMaklon, m.NoJualMaklon"_s.arg(
                    shared(u"tr_jualmaklon_m"_s), shared(u"tr_jualmaklon_d"_s)));
    q.open();
    std::vector<Waiting> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.field(u"NoJualMaklon"_s).asString(), q.field(u"CabangAsal"_s).asString(),
                        q.field(u"TglJualMaklon"_s).asDate(), q.field(u"Nilai"_s).asCurrency(),
                        int(q.field(u"Baris"_s).asInteger())});
    return rows;
}

// Everything that can be refused is checked before the first write, so a bad item, quantity or
// price leaves the dispatch unreceived. The new dispatch goes to the branch that sent the raw
// material.
QString MaklonUnit::process(const QString &noJualMaklon, const QDate &date, const std::vector<Made> &made)
{
    JualMaklon sent;
    if (!JualMaklonM().load(m_connection, {noJualMaklon}, sent) || sent.CabangTujuan.compare(kDSV, Qt::CaseInsensitive) != 0)
        throw std::invalid_argument(u"no dispatch %1 to DSV"_s.arg(noJualMaklon).toStdString());
    const QString branch = sent.CabangAsal;
    struct Raw {
        QString NamaBrg, Satuan;
        db::Currency cost; // of the whole line
    };
    // Keyed by the upper-case item code, so that the raw item named in `made` matches whatever its
    // letter case.
    std::map<QString, Raw> raw;
    for (const JualMaklonLine &l : JualMaklonD().loadAll(m_connection, {noJualMaklon}))
        raw[l.KodeBrg.toUpper()] = {l.NamaBrg, l.Satuan, l.HargaAvg * l.Jml};
    // A finished item named without its name or unit takes those its
    // branch's item master gives it, where the branch's database is known.
    const auto finished = [&](const QString &kodeBrg) -> std::pair<QString, QString> {
        db::Query where(m_connection,
                        u"SELECT DatabaseName FROM %1 WHERE Cabang = :Cabang"_s.arg(shared(u"tm_cabang"_s)));
        where.bind(u"Cabang"_s, branch);
        where.open();
        const QString database = where.isEmpty() ? QString() : where.field(0).asString();
        // Asks the catalogue first, because selecting from a database or table that does not exist
        // would raise an error instead of giving an empty result. An empty pair makes the caller
        // use its fallbacks.
        db::Query known(m_connection, u"SELECT COUNT(*) FROM information_schema.TABLES"
                                      u" WHERE TABLE_SCHEMA = :Db AND TABLE_NAME = 'tm_barang'"_s);
        known.bind(u"Db"_s, database);
        known.open();
        if (database.isEmpty() || known.field(0).asInteger() == 0)
            return {};
        // A schema name cannot be a bound parameter, so it is quoted into the text; the item code
        // is bound.
        db::Query item(m_connection, u"SELECT NamaBrg, Satuan FROM %1.tm_barang WHERE KodeBrg = :Kode"_s.arg(
                                         db::quoteIdentifier(database)));
        item.bind(u"Kode"_s, kodeBrg);
        item.open();
        if (item.isEmpty())
            return {};
        return {item.field(u"NamaBrg"_s).asString(), item.field(u"Satuan"_s).asString()};
    };
    std::vector<Line> lines;
    for (const Made &m : made) {
        const auto r = raw.find(m.KodeBrg.toUpper());
        if (r == raw.end())
            throw std::invalid_argument(
                u"dispatch %1 holds no item %2"_s.arg(noJualMaklon, m.KodeBrg).toStdString());
        // Written as a negation so that a NaN quantity is refused as well. The cost is divided by
        // this quantity below, so zero must not get through.
        if (!(m.Jml > 0) || m.HargaJual < db::Currency())
            throw std::invalid_argument(u"%1: a quantity above 0 and a price of 0 or more"_s.arg(m.KodeBrgJadi).toStdString());
        // The item master is queried only when the name or the unit is missing, and a value that
        // was given still wins. The name falls back to the finished item's code, the unit to that
        // of the raw item.
        const auto [namaJadi, satuanJadi] =
            m.NamaBrgJadi.isEmpty() || m.Satuan.isEmpty() ? finished(m.KodeBrgJadi) : std::pair<QString, QString>();
        const QString nama = !m.NamaBrgJadi.isEmpty() ? m.NamaBrgJadi : !namaJadi.isEmpty() ? namaJadi : m.KodeBrgJadi;
        const QString satuan = !m.Satuan.isEmpty() ? m.Satuan : !satuanJadi.isEmpty() ? satuanJadi : r->second.Satuan;
        // The raw line's whole cost is spread over the finished quantity: 10 raw pieces at 5000
        // cost 50000, so 4 finished pieces carry 12500 each.
        lines.push_back({m.KodeBrg, r->second.NamaBrg, m.KodeBrgJadi, nama,
                         db::Currency::fromDouble(r->second.cost.toDouble() / m.Jml).rounded(4), m.HargaJual, m.Jml,
                         satuan});
    }
    if (lines.empty())
        throw std::invalid_argument("nothing made");
    receive(noJualMaklon);
    return sendBack(branch, noJualMaklon, date, lines);
}

namespace {

// "RAW=DONE,QTY,PRICE[,UNIT[,NAME]]"; false when it does not read so.
bool readMade(const QString &text, MaklonUnit::Made &m)
{
    // The split is at the first "=", and both a missing one and an empty raw code are refused.
    // "A=B,4,1500,PCS" reads as raw A, finished B, quantity 4, price 1500, unit PCS and no name. A
    // name containing a comma makes a sixth part and is refused.
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return false;
    const QStringList parts = text.mid(eq + 1).split(u',');
    if (parts.size() < 3 || parts.size() > 5 || parts[0].trimmed().isEmpty())
        return false;
    bool qtyOk = false, priceOk = false;
    m.KodeBrg = text.left(eq).trimmed();
    m.KodeBrgJadi = parts[0].trimmed();
    m.Jml = parts[1].toDouble(&qtyOk);
    m.HargaJual = db::Currency::fromDouble(parts[2].toDouble(&priceOk));
    // `value` gives an empty string past the end of the list, which `process` takes as "look it
    // up".
    m.Satuan = parts.value(3).trimmed();
    m.NamaBrgJadi = parts.value(4).trimmed();
    return qtyOk && priceOk;
}

int usage(QTextStream &out)
{
    out << "usage: list | receive NO | send-back NO RAW=DONE,QTY,PRICE[,UNIT[,NAME]]... [--date yyyy-mm-dd]\n";
    return 2;
}

} // namespace

// Returns 0 when the command was carried out, 1 when it was refused with a message and 2 for
// arguments that do not read. Only `std::invalid_argument` is caught; other exceptions reach the
// caller.
int runMaklonUnit(db::Connection &connection, const QStringList &arguments, QTextStream &out)
{
    QStringList args = arguments;
    QDate date = QDate::currentDate();
    // The option may stand anywhere. It is taken out together with its value before the positional
    // arguments are read; a missing value reads as an empty string, hence an invalid date and the
    // usage text.
    if (const qsizetype at = args.indexOf(u"--date"_s); at >= 0) {
        date = QDate::fromString(args.value(at + 1), u"yyyy-MM-dd"_s);
        if (!date.isValid())
            return usage(out);
        args.remove(at, 2);
    }
    if (args.isEmpty())
        return usage(out);
    MaklonUnit unit(connection);
    const QString command = args.takeFirst();
    // Numbers are shown with their code once ("JM250000001"); one typed after
    // a further "JM-" is taken too.
    const QString number = args.isEmpty() ? QString() : QString(args.takeFirst()).remove(QRegularExpression(u"^JM-"_s));
    try {
        if (command == u"list" && number.isEmpty()) {
            for (const MaklonUnit::Waiting &w : unit.waiting())
                out << u"%1  %2  %3  %4 lines  %5\n"_s.arg(tollNumber(u"JM"_s, w.NoJualMaklon),
                                                         w.TglJualMaklon.toString(u"yyyy-MM-dd"_s), w.CabangAsal)
                           .arg(w.lines)
                           .arg(w.Nilai.toDisplay(2));
            return 0;
        }
        if (command == u"receive" && !number.isEmpty() && args.isEmpty()) {
            // Looked up first because the update itself would not tell an unknown or already
            // received number from a waiting one.
            const std::vector<MaklonUnit::Waiting> w = unit.waiting();
            if (std::none_of(w.begin(), w.end(), [&](const MaklonUnit::Waiting &x) { return x.NoJualMaklon == number; })) {
                out << u"%1 is not waiting for the unit\n"_s.arg(tollNumber(u"JM"_s, number));
                return 1;
            }
            unit.receive(number);
            out << u"%1 received\n"_s.arg(tollNumber(u"JM"_s, number));
            return 0;
        }
        if (command == u"send-back" && !number.isEmpty() && !args.isEmpty()) {
            std::vector<MaklonUnit::Made> made;
            // Every argument is parsed before `process` runs, so one malformed item stops the
            // command with nothing written.
            for (const QString &a : args) {
                MaklonUnit::Made m;
                if (!readMade(a, m))
                    return usage(out);
                made.push_back(m);
            }
            const QString sent = unit.process(number, date, made);
            out << u"%1 received; sent back as %2 under order %3\n"_s.arg(tollNumber(u"JM"_s, number),
                                                                           tollNumber(u"JM"_s, sent), number);
            return 0;
        }
    } catch (const std::invalid_argument &e) {
        out << QString::fromStdString(e.what()) << u'\n';
        return 1;
    }
    // Reached by an unknown command and by a known one with the wrong number of arguments, such as
    // "list" followed by a number.
    return usage(out);
}

} // namespace interbranch
