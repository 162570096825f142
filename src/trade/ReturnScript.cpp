/*
 * Loads, totals, checks, saves and deletes the returns of either trade side, with a ReturnSide
 * supplying the table names, column names and SQL fragments that differ. A new return starts from
 * loadReturnSource, a stored one from loadReturnHeader and loadReturnLines; computeReturnTotals
 * gives the figures for the entry, and checkReturnSave decides whether they may be written. The
 * build functions then only add statements to a DocumentScript, and writeReturn and
 * deleteReturnAsked run it. Inside a script the order matters: locks and period checks first, the
 * "Before" routines while the old rows still stand, then the row changes, the recalculated values
 * and the source's open amount.
 */
#include "trade/ReturnScript.h"

#include "app/DocumentScript.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "trade/LineValues.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace trade {

const QString kAboveRemaining = u"Jumlah Retur tidak boleh lebih besar dari sisa retur"_s;

// Describes the header table once for both sides: names that differ come from `s` or the
// parameters, and a side's extra columns arrive in `own`. An entry without a member, such as
// KetTambahan, is known to the table but has no place in ReturnHeader.
std::vector<db::MappedColumn<ReturnHeader>> returnHeaderColumns(const ReturnSide &s, const QString &sourceCodeColumn,
                                                                const QString &currencyColumn,
                                                                const std::vector<db::MappedColumn<ReturnHeader>> &own)
{
    using db::Column;
    using db::FieldType;
    using H = ReturnHeader;
    std::vector<db::MappedColumn<H>> columns{
        {s.codeField, &H::TransRetJ, 2},
        {s.numberField, &H::NoRetJ, 11, Column::Key},
        {s.dateField, &H::TglRetJ},
        {u"TglBatal"_s, FieldType::DateTime, &H::TglBatal},
        {s.partnerField, &H::KodeCust, 10},
        {u"Keterangan"_s, &H::Keterangan, 200},
        {sourceCodeColumn, &H::TRansJual, 2},
        {s.sourceNumber, &H::NoJual, 11},
        {u"DiscRp"_s, &H::DiscRp},
        {u"Tambahan"_s, &H::Tambahan},
        {u"KetTambahan"_s, FieldType::String, 50},
        {u"PPN"_s, &H::PPN},
        {u"PPNRps"_s, &H::PPNRps},
        {u"Nilai"_s, &H::Nilai},
        {currencyColumn, &H::Valas, 10},
        {u"ExRate"_s, &H::ExRate},
        {u"Sisa"_s, FieldType::Currency, 0, Column::ReadOnly},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    // These names are not stored columns but the aliases loadReturnHeader gives to the joined
    // partner's columns. They are the same for both sides, so an alias changed there must be
    // changed here too.
    columns.insert(columns.end(), {
        {u"NamaPartner"_s, &H::NamaCust, 0, Column::Display},
        {u"AlamatPartner"_s, &H::Alamat, 0, Column::Display},
        {u"KotaPartner"_s, &H::Kota, 0, Column::Display},
    });
    return columns;
}

// The key is the return's number with the item number. Code and number have no member in
// ReturnLine, so buildReturnSave must hand them over with each line it inserts.
std::vector<db::MappedColumn<ReturnLine>> returnLineColumns(const ReturnSide &s,
                                                            const std::vector<db::MappedColumn<ReturnLine>> &own)
{
    using db::Column;
    using db::FieldType;
    using L = ReturnLine;
    // Disc changes its meaning with the side, a percentage or an amount of money per unit, and its
    // column type follows: a percentage is a Float, an amount is Currency.
    std::vector<db::MappedColumn<L>> columns{
        // The return's code and number, given beside the line.
        {s.codeField, FieldType::String, 2},
        {s.numberField, FieldType::String, 11, Column::Key},
        {s.itemField, &L::ItemRetJ, 0, Column::Key},
        {s.sourceCodeField, &L::TransJual, 2},
        {s.sourceNumber, &L::NoJual, 11},
        {s.sourceItem, &L::ItemJual},
        {u"KodeBrg"_s, &L::KodeBrg, 20},
        {u"KodeGd"_s, &L::KodeGd, 5},
        {u"Jml"_s, &L::Jml},
        {u"Satuan"_s, &L::Satuan, 10},
        {u"Harga"_s, &L::Harga},
        {u"Disc"_s, s.discountPercent ? FieldType::Float : FieldType::Currency, &L::Disc},
        {u"Konv"_s, &L::Konv},
    };
    columns.insert(columns.end(), own.begin(), own.end());
    // Display columns come from the query and not from the line table: loadReturnLines joins
    // NamaBrg and works out SisaRetur under these very names.
    columns.insert(columns.end(), {
        {u"NamaBrg"_s, &L::NamaBrg, 0, Column::Display},
        {u"SisaRetur"_s, &L::SisaRetur, 0, Column::Display},
    });
    return columns;
}

VELMORA_RECORD_TABLE(RetJualM, ReturnHeader, u"tr_retjual_m"_s,
                     returnHeaderColumns(customerReturn(), u"TRansJual"_s, u"Valas"_s, {
                         {u"TransUIDRetJual"_s, FieldType::Integer, 0, Column::ReadOnly},
                         {u"PlafonLimitTransaksi"_s, FieldType::Currency, 0, Column::ReadOnly},
                     }));

VELMORA_RECORD_TABLE(RetJualD, ReturnLine, u"tr_retjual_d"_s, returnLineColumns(customerReturn(), {
    {u"HargaAVG"_s, &Row::HargaAVG},
    {u"UpdRetJX"_s, FieldType::Integer, &Row::UpdRetJX},
}));

// The customer side's description, built on the first call. The table descriptions above call this
// function while it takes only their addresses, so neither needs the other to be finished first.
// The two value expressions use bare column names because they stand inside subqueries over one
// table; sourceCostSql needs the alias `a`, which loadReturnSource gives to the source lines.
const ReturnSide &customerReturn()
{
    static const ReturnSide side{
        .headerTable = u"tr_retjual_m"_s,
        .lineTable = u"tr_retjual_d"_s,
        .codeField = u"TransRetJ"_s,
        .numberField = u"NoRetJ"_s,
        .dateField = u"TglRetJ"_s,
        .itemField = u"ItemRetJ"_s,
        .partnerField = u"KodeCust"_s,
        .sourceLines = u"tr_jual_d"_s,
        .sourceNumber = u"NoJual"_s,
        .sourceItem = u"ItemJual"_s,
        .sourceCodeField = u"TransJual"_s,
        .settlement = invoiceSettlement(),
        .partnerTable = u"tm_customer"_s,
        .partnerName = u"NamaCust"_s,
        .kind = u"ReturJual"_s,
        .balance = u"Piutang"_s,
        .journalWord = u"ReturGrosir"_s,
        .numberSeries = u"Tr_RetJual"_s,
        .firstNumber = u"07000001"_s,
        .codeGroup = u"Trans Retur Jual"_s,
        .sourceCodeGroup = u"Trans Jual Grosir"_s,
        .sourceCode = u"JT"_s,
        .saveDebugFile = u"simpan_retur_penjualan.sql"_s,
        .deleteDebugFile = u"hapus_retur_penjualan.sql"_s,
        .auditDocument = u"Retur Jual"_s,
        .auditLine = u"Item Retur Penjualan"_s,
        .overReturnMessage = u"Pembayaran tidak boleh lebih besar dari nilai nota"_s,
        .sourceValueSql = u"IFNULL(Jml,0)*(IFNULL(Harga,0)-IFNULL(Disc,0))"_s,
        .returnValueSql = u"IFNULL(Konv,1)*IFNULL(Jml,0)*(IFNULL(Harga,0)-IFNULL(Disc,0))"_s,
        .sourceCostSql = u"IFNULL(a.HargaAvg,0)"_s,
        .header = &RetJualM,
        .lines = &RetJualD,
    };
    return side;
}

// The discount here is an amount per unit, taken off before multiplying: Harga 100, Disc 10 and
// Jml 3 give 270.
db::Currency ReturnLine::total() const
{
    return (Harga - Disc) * Jml;
}

db::Currency ReturnLine::total(const ReturnSide &side) const
{
    if (!side.discountPercent)
        return total();
    // Disc is a percentage here and Jml is converted by Konv: Harga 100, Konv 12, Jml 2 and Disc
    // 10 give 100 * (24 * 0.9) = 2160. The brackets keep the whole factor in double, so the money
    // value is multiplied only once.
    return Harga * (Konv * Jml * (1.0 - Disc.toDouble() / 100.0));
}

namespace {

qint64 tenThousandths(double v)
{
    return std::llround(v * 10000.0);
}

// A line as `q` holds it: a return line, or a source line (whose item, store,
// unit, price and discount columns carry the return's names).
ReturnLine lineFrom(db::Query &q, const ReturnSide &s)
{
    ReturnLine l = s.lines().read(q);
    // A missing Konv counts as 1, as in the customer side's returnValueSql; a zero would wipe out
    // a line value that is multiplied by it.
    if (q.field(u"Konv"_s).isNull())
        l.Konv = 1.0;
    return l;
}

// The source's lines' value beside its discount and extra charge.
const db::Mapping<ReturnSource> &sourceLineValue()
{
    static const db::Mapping<ReturnSource> m({{u"LineValue"_s, &ReturnSource::lineValue}});
    return m;
}

// The source's header as loadReturnSource reads it beside its lines.
const db::Mapping<ReturnHeader> &sourceHeader()
{
    using H = ReturnHeader;
    // The aliases keep the source header's columns apart from those of the lines, which the same
    // query selects with a.*. DiscRp and Tambahan are left out because loadSourceShare has already
    // read them.
    static const db::Mapping<H> m({
        {u"KodePartner"_s, &H::KodeCust},
        {u"NamaPartner"_s, &H::NamaCust},
        {u"AlamatPartner"_s, &H::Alamat},
        {u"KotaPartner"_s, &H::Kota},
        {u"KetJual"_s, &H::Keterangan},
        {u"PPNJual"_s, &H::PPN},
        {u"ValasJual"_s, &H::Valas},
    });
    return m;
}

// A source line's cost of one unit, as loadReturnSource reads it.
const db::Mapping<ReturnLine> &sourceCost()
{
    static const db::Mapping<ReturnLine> m({{u"Biaya"_s, &ReturnLine::HargaAVG}});
    return m;
}

// The sum over a return's lines of Konv x Jml x (Harga - Disc), as SQL on
// the return header (alias a).
QString lineValueSql(const ReturnSide &s)
{
    // The bare %2 is the line table's own column and a.%2 that of the outer header, which ties the
    // sum to one return. A return without lines gives 0 and not NULL, so the sums built on it stay
    // numbers.
    return u"(SELECT IFNULL(SUM(%3),0) FROM %1 WHERE %2=a.%2)"_s.arg(s.lineTable, s.numberField, s.returnValueSql);
}

// The share of the source's header amount `column`, or the return's own
// amount when the source is gone.
QString shareSql(const ReturnSide &s, const QString &column)
{
    const QString whole = u"(SELECT IFNULL(SUM(%3),0) FROM %1 WHERE %2=j.%2)"_s
                              .arg(s.sourceLines, s.sourceNumber, s.sourceValueSql);
    // A source discount of 50 on lines worth 1000 gives a return worth 200 a share of 50 * 200 /
    // 1000 = 10. Source lines worth 0 give 0 instead of a division by zero. When no source row is
    // found the subquery is NULL, and COALESCE keeps the amount the return already has.
    return u"COALESCE((SELECT IF(%1=0, 0, ROUND(IFNULL(j.%2,0) * %3 / %1, 4)) FROM %4 j WHERE j.%5=a.%5 LIMIT 1), a.%2)"_s
        .arg(whole, column, lineValueSql(s), s.settlement.documentTable, s.sourceNumber);
}

// The return's stored value from its lines: the shares of the source's
// discount and extra charge, then Nilai, PPNRps and Nilai with VAT.
void addValueStatements(app::DocumentScript &script, const ReturnSide &s, const QString &number)
{
    // The shares must be written before Nilai, which subtracts DiscRp and adds Tambahan. Without
    // scriptShare the header's two amounts stay as they were stored.
    if (s.scriptShare)
        script.add(u"UPDATE %1 a SET a.DiscRp=%2, a.Tambahan=%3 WHERE a.%4=%5;"_s.arg(
        s.headerTable, shareSql(s, u"DiscRp"_s), shareSql(s, u"Tambahan"_s), s.numberField, number));
    script.add(u"UPDATE %1 a SET a.Nilai=%2 - IFNULL(a.DiscRp,0) + IFNULL(a.Tambahan,0) WHERE a.%3=%4;"_s.arg(
        s.headerTable, lineValueSql(s), s.numberField, number));
    // MySQL carries out the assignments from left to right, so PPNRps must come first, while Nilai
    // is still without VAT. With Nilai 1000 and PPN 10, PPNRps becomes 100 and Nilai 1100;
    // swapped, the VAT would be taken from 1100. Running this statement twice would add the VAT
    // twice, so the Nilai statement must come before it each time.
    script.add(u"UPDATE %1 a SET a.PPNRps = (IFNULL(a.PPN,0)/100*a.Nilai), a.Nilai= a.Nilai * (1+ (IFNULL(a.PPN,0)/100))"
               u" WHERE a.%2=%3;"_s.arg(s.headerTable, s.numberField, number));
}

// The source's open amount and paid date after its returns changed, read
// without locks (the source's partner is locked).
void addSettlementStatements(app::DocumentScript &script, const ReturnSide &s, const QString &source)
{
    script.add(openAmountStatements(s.settlement, source));
    if (s.settlement.paidDate)
        script.add(paidDateStatements(s.settlement, source));
}

// Calls one stored routine with the side's kind and the return's number. `number` must already be
// SQL text, as the callers get it from script.text; only the kind is converted here. A balance
// routine's name is put together by the caller, "PiutangBefore" for customers.
void callBoth(app::DocumentScript &script, const QString &routine, const ReturnSide &s, const QString &number)
{
    script.call(routine, {script.text(s.kind), number});
}

} // namespace

bool aboveRemaining(double jml, double sisaRetur)
{
    return tenThousandths(jml) > tenThousandths(sisaRetur);
}

db::Currency headerShare(db::Currency amount, db::Currency part, db::Currency whole)
{
    return shareOf(amount, part, whole);
}

// Reads just what sharing out the header amounts needs. LineValue covers the source's whole lines,
// including those already returned, so that the base stays the same for each partial return. For
// an unknown number the result comes back with `found` unset, and computeReturnTotals then leaves
// the discount and extra charge alone.
ReturnSource loadSourceShare(db::Connection &connection, const ReturnSide &s, const QString &sourceNumber)
{
    ReturnSource src;
    db::Query q(connection, u"SELECT j.DiscRp, j.Tambahan, (SELECT IFNULL(SUM(%4),0)"
                            u" FROM %1 WHERE %2=j.%2) LineValue FROM %3 j WHERE j.%2=:No LIMIT 1"_s
                                .arg(s.sourceLines, s.sourceNumber, s.settlement.documentTable, s.sourceValueSql));
    q.bind(u"No"_s, sourceNumber);
    q.open();
    if (q.isEmpty())
        return src;
    src.found = true;
    // The query holds the header's DiscRp and Tambahan and no other of its columns.
    s.header().read(q, src.header);
    sourceLineValue().read(q, src);
    return src;
}

// Proposes a new return of everything still returnable. Partner, VAT and currency come from the
// line query, so a source that has a header but no lines is still found, yet brings neither lines
// nor partner data.
ReturnSource loadReturnSource(db::Connection &connection, const ReturnSide &s, const QString &sourceNumber)
{
    ReturnSource src = loadSourceShare(connection, s, sourceNumber);
    if (!src.found)
        return src;
    // The first arg call fills %1 to %9 and the second the remaining %10, so the two calls may not
    // change places. TotalDiRetur adds up what the stored returns took from the same source line.
    // The left joins keep a line even if its header or partner is gone.
    db::Query q(connection,
                u"SELECT a.*, b.%8 KodePartner, b.%10 KodeSumber, b.Keterangan KetJual, b.PPN PPNJual, b.Valas ValasJual,"
                u" c.%1 NamaPartner, c.Alamat AlamatPartner, c.Kota KotaPartner, %9 Biaya,"
                u" (SELECT SUM(IFNULL(Jml,0)) FROM %2 WHERE %3=a.%3 AND %4=a.%4) TotalDiRetur"
                u" FROM %5 a LEFT JOIN %6 b ON a.%3=b.%3 LEFT JOIN %7 c ON c.%8=b.%8 WHERE a.%3=:No ORDER BY a.%4"_s
                    .arg(s.partnerName, s.lineTable, s.sourceNumber, s.sourceItem, s.sourceLines,
                         s.settlement.documentTable, s.partnerTable, s.partnerField, s.sourceCostSql)
                    .arg(s.sourceCodeField));
    q.bind(u"No"_s, sourceNumber);
    q.open();
    // Number and default code are set even when the query gives no rows; the document's own code
    // replaces the default only if it is not blank.
    ReturnHeader &h = src.header;
    h.NoJual = sourceNumber;
    h.TRansJual = s.sourceCode;
    if (!q.isEmpty()) {
        // The return names its document by that document's own code.
        if (const QString own = q.field(u"KodeSumber"_s).asString().trimmed(); !own.isEmpty())
            h.TRansJual = own;
        sourceHeader().read(q, h);
    }
    for (q.first(); !q.eof(); q.next()) {
        const double left = q.field(u"Jml"_s).asFloat() - q.field(u"TotalDiRetur"_s).asFloat();
        // A line that is used up, or returned beyond its quantity, is not offered. A rest below
        // half a ten-thousandth, such as 0.00004, rounds to 0 and counts as used up.
        if (tenThousandths(left) <= 0)
            continue;
        ReturnLine l = lineFrom(q, s);
        // Numbers run over the lines kept, so skipping a used-up line leaves no gap.
        l.ItemRetJ = int(src.lines.size()) + 1;
        sourceCost().read(q, l);
        // Of 10 sold with 4 already returned, 6 remain. This is both the limit and the proposed
        // quantity, and it replaces the full source quantity that lineFrom read into Jml.
        l.SisaRetur = double(tenThousandths(left)) / 10000.0;
        l.Jml = l.SisaRetur;
        // The source's conversion is taken over only for a side with sourceKonv; otherwise 1
        // replaces whatever lineFrom has read.
        l.Konv = s.sourceKonv && !q.field(u"Konv"_s).isNull() ? q.field(u"Konv"_s).asFloat() : 1.0;
        src.lines.push_back(l);
    }
    return src;
}

// `h` is assigned only when the return exists, so after false the caller's header is unchanged.
bool loadReturnHeader(db::Connection &connection, const ReturnSide &s, const QString &number, ReturnHeader &h)
{
    db::Query q(connection, u"SELECT a.*, b.%1 NamaPartner, b.Alamat AlamatPartner, b.Kota KotaPartner FROM %2 a"
                            u" LEFT JOIN %3 b ON b.%4=a.%4 WHERE a.%5=:No"_s
                                .arg(s.partnerName, s.headerTable, s.partnerTable, s.partnerField, s.numberField));
    q.bind(u"No"_s, number);
    q.open();
    if (q.isEmpty())
        return false;
    h = s.header().read(q);
    return true;
}

std::vector<ReturnLine> loadReturnLines(db::Connection &connection, const ReturnSide &s, const QString &number)
{
    // SisaRetur is the most this line may hold, so its own stored quantity is added back. With 10
    // sold and 7 returned in all, 3 of them by this line, it is 10 - 7 + 3 = 6. Without that term,
    // an unchanged line could be refused on saving.
    db::Query q(connection,
                u"SELECT a.*, b.NamaBrg,"
                u" IFNULL((SELECT IFNULL(Jml,0) FROM %1 WHERE %2=a.%2 AND %3=a.%3 LIMIT 1),0)"
                u" - IFNULL((SELECT SUM(IFNULL(Jml,0)) FROM %4 WHERE %2=a.%2 AND %3=a.%3),0) + IFNULL(a.Jml,0) SisaRetur"
                u" FROM %4 a LEFT JOIN tm_barang b ON b.KodeBrg=a.KodeBrg WHERE a.%5=:No ORDER BY a.%6"_s
                    .arg(s.sourceLines, s.sourceNumber, s.sourceItem, s.lineTable, s.numberField, s.itemField));
    q.bind(u"No"_s, number);
    q.open();
    std::vector<ReturnLine> lines;
    for (q.first(); !q.eof(); q.next()) {
        lines.push_back(lineFrom(q, s));
    }
    return lines;
}

void computeReturnTotals(ReturnHeader &h, const std::vector<ReturnLine> &lines, const ReturnSource &source)
{
    computeReturnTotals(customerReturn(), h, lines, source);
}

// Fills SubTotal, PPNRps and Nilai from the lines. DiscRp and Tambahan are replaced by the
// source's shares only if the source was found; otherwise the header's own amounts count. With
// lines worth 200, DiscRp 10, Tambahan 4 and PPN 10, the base is 194, the VAT 19.40 and Nilai
// 213.40.
void computeReturnTotals(const ReturnSide &side, ReturnHeader &h, const std::vector<ReturnLine> &lines,
                         const ReturnSource &source)
{
    db::Currency sub;
    for (const ReturnLine &l : lines)
        sub += l.total(side);
    h.SubTotal = sub;
    if (source.found) {
        h.DiscRp = headerShare(source.header.DiscRp, sub, source.lineValue);
        h.Tambahan = headerShare(source.header.Tambahan, sub, source.lineValue);
    }
    const db::Currency base = sub + h.Tambahan - h.DiscRp;
    h.PPNRps = base * (h.PPN / 100.0);
    h.Nilai = base + h.PPNRps;
}

// Returns the message for the first line that fails, or an empty string when none does. An empty
// list passes too, which is why checkReturnSave tests for that first. The limit is the SisaRetur
// held in the line, as it was when loaded, and not a fresh look at the database.
QString checkReturnLines(const std::vector<ReturnLine> &lines)
{
    for (const ReturnLine &l : lines) {
        if (tenThousandths(l.Jml) <= 0)
            return u"Jumlah Retur harus lebih besar dari 0, Kode Barang : "_s + l.KodeBrg + u" ..!"_s;
        if (aboveRemaining(l.Jml, l.SisaRetur))
            return kAboveRemaining;
    }
    return {};
}

std::optional<app::DocumentSaveResult> returnSavedBefore(db::Connection &connection, const ReturnSide &side,
                                                         const QString &code, const ReturnTexts &texts,
                                                         app::DrawnNumber &drawn)
{
    // The lookup is narrowed to this return code, so the same number under another code does not
    // count as this return. The last argument words the stored return for the user, with code and
    // number joined by a hyphen.
    return app::savedBefore(
        drawn, app::storedIn(connection, side.headerTable, side.numberField, side.codeField + u" = :Kode"_s,
                             {{u"Kode"_s, code}}),
        [&](const QString &n) { return u"Retur "_s + texts.documentWord.toLower() + u" no "_s + code + u"-"_s + n; });
}

QString drawReturnNumber(db::Connection &connection, const ReturnSide &s, const QString &code, const QDate &date)
{
    // The number comes from the database function BuatNo. :Kode stands twice in the call and is
    // bound once by name; the result is given the number field's name so that it can be read back
    // under it.
    db::Query q(connection, u"Select BuatNo(:Seri, :Kode, :Tgl, :Kode, :Awal) as %1"_s.arg(s.numberField));
    q.bind(u"Seri"_s, s.numberSeries);
    q.bind(u"Kode"_s, code);
    q.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    q.bind(u"Awal"_s, s.firstNumber);
    q.open();
    return q.field(s.numberField).asString();
}

namespace {

// The partner and items the return shares with other documents, with the
// stored return's.
app::SharedRows sharedRows(const ReturnSide &s, const ReturnHeader &h, const QStringList &items)
{
    app::SharedRows rows;
    rows.partnerTable = s.partnerTable;
    rows.partnerKey = s.partnerField;
    rows.partners = {h.KodeCust};
    rows.items = items;
    rows.stored = {s.headerTable, s.lineTable, s.numberField, h.NoRetJ};
    return rows;
}

} // namespace

// Adds the statements that store a new or an edited return; nothing runs until the script does.
// h.NoRetJ must already hold the number. An edit removes the old rows and inserts them afresh, so
// what is not in `h`, `lines` or the values added here is not carried over.
void buildReturnSave(app::DocumentScript &script, const ReturnSide &s, const ReturnHeader &h,
                     const std::vector<ReturnLine> &lines, bool editMode)
{
    db::Connection &c = script.connection();
    const QString number = script.text(h.NoRetJ);
    const QString source = script.text(h.NoJual);
    script.startTransaction();
    QStringList items;
    for (const ReturnLine &l : lines)
        items << l.KodeBrg;
    script.lockShared(sharedRows(s, h, items));
    script.cekTglPosting(h.TglRetJ.date());
    // An edited return may not leave a closed period either.
    if (editMode)
        script.cekTglPostingStored(s.headerTable, h.NoRetJ);
    // Both routines must come before the deletes below, while an edited return's old rows can
    // still be read; their "After" partners follow once the new rows and values stand.
    callBoth(script, s.balance + u"Before"_s, s, number);
    callBoth(script, u"StockBefore"_s, s, number);
    // Only a stored return has rows to clear: a delete of a number not
    // stored yet locks the gap after the latest return, where every other
    // desk's new return goes, and two new returns saved at once would
    // deadlock on it.
    if (editMode) {
        script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(s.lineTable, s.numberField, number));
        script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(s.headerTable, s.numberField, number));
    }
    // A return is stored in rupiah, whatever the source's currency.
    script.add(s.header().insertSql(c, s.header().valuesOf(h, {{u"Valas"_s, u"IDR"_s}, {u"ExRate"_s, 1}})) + u";"_s);
    // Lines are numbered anew by their position, whatever ItemRetJ they carry: after item 2 of
    // three is taken out, items 1 and 3 are stored as 1 and 2.
    int item = 0;
    for (const ReturnLine &l : lines) {
        ++item;
        script.add(s.lines().insertSql(
                       c, s.lines().valuesOf(l, {{s.codeField, h.TransRetJ}, {s.numberField, h.NoRetJ}, {s.itemField, item}}))
                   + u";"_s);
    }
    // Has to follow the line inserts, since it sums the stored rows. It replaces the Nilai and
    // PPNRps just inserted from `h`, so the stored value rests on the lines and not on the screen.
    addValueStatements(script, s, number);
    addSettlementStatements(script, s, source);
    // An invoice without payments counts their sum as 0, so it is guarded too.
    // Read by a plain SELECT ... INTO, without locks, as the open amount is.
    const QString &d = s.settlement.documentTable;
    // The flag becomes 1 when returns and payments exceed the document's value: 1000 less 300
    // returned and 800 paid is -100. The outer SELECT has no FROM and so gives one row in any
    // case; a missing source sets the variable to NULL instead of leaving a value from an earlier
    // script on the same connection.
    script.add(u"SELECT FLOOR((SELECT IFNULL(j.Nilai,0) - IFNULL((SELECT SUM(IFNULL(Nilai,0)) FROM %1 WHERE %2=j.%2),0)"
               u" - IFNULL((SELECT SUM(IFNULL(Nilai,0)) FROM %3 WHERE %2=j.%2),0) FROM %4 j WHERE j.%2=%5 LIMIT 1)) < 0"
               u" INTO @retur_lebih;"_s.arg(s.settlement.returnTable, s.sourceNumber, s.settlement.allocationTable, d,
                                            source));
    script.showError(s.overReturnMessage, u"@retur_lebih"_s);
    callBoth(script, s.balance + u"After"_s, s, number);
    callBoth(script, u"StockAfter"_s, s, number);
    script.journal(s.journalWord, h.NoRetJ);
    // A side's own saveLog takes precedence over the general text, and a side with neither that
    // nor an auditDocument logs nothing here. The general text shows h.Nilai as the caller passed
    // it, not the value recalculated by the script.
    if (s.saveLog)
        script.audit(s.saveLog(editMode, h), false);
    else if (!s.auditDocument.isEmpty())
        script.audit(u": Transaksi %1 %2, No Retur: %3, Nilai: %4, NoJual: %5, Cust: %6"_s.arg(
        editMode ? u"Edit"_s : u"Buat"_s, s.auditDocument, h.NoRetJ, h.Nilai.toDisplay(2), h.NoJual, h.KodeCust));
}

// Removes the whole return. `h` must be the stored header, because its partner, date and source
// number steer the locks, the period check and the settlement. Both "Before" routines run while
// the rows exist; the "After" routines would find them gone and are called only for a side that
// asks for it.
void buildReturnDelete(app::DocumentScript &script, const ReturnSide &s, const ReturnHeader &h)
{
    const QString number = script.text(h.NoRetJ);
    script.startTransaction();
    // No items are passed, because sharedRows also names the stored return, through which its
    // items are found.
    script.lockShared(sharedRows(s, h, {}));
    script.cekTglPosting(h.TglRetJ.date());
    script.cekTglPostingStored(s.headerTable, h.NoRetJ);
    callBoth(script, u"StockBefore"_s, s, number);
    // Without its balance routine the partner's balance would keep the return.
    callBoth(script, s.balance + u"Before"_s, s, number);
    script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(s.lineTable, s.numberField, number));
    script.add(u"DELETE FROM %1 WHERE %2=%3;"_s.arg(s.headerTable, s.numberField, number));
    addSettlementStatements(script, s, script.text(h.NoJual));
    if (s.afterOnDelete) {
        callBoth(script, u"StockAfter"_s, s, number);
        callBoth(script, s.balance + u"After"_s, s, number);
    }
    script.call(u"DeleteJurnal_"_s + s.journalWord, {number});
}

// Removes one line and keeps the header, even when it was the last line; the line value is then 0.
// The other lines keep their numbers, so a gap may remain until the return is next saved.
// `line.ItemRetJ` must be the stored item number, as it selects the row.
void buildReturnLineDelete(app::DocumentScript &script, const ReturnSide &s, const ReturnHeader &h,
                           const ReturnLine &line)
{
    const QString number = script.text(h.NoRetJ);
    script.startTransaction();
    script.lockShared(sharedRows(s, h, {line.KodeBrg}));
    script.cekTglPosting(h.TglRetJ.date());
    script.cekTglPostingStored(s.headerTable, h.NoRetJ);
    callBoth(script, u"StockBefore"_s, s, number);
    callBoth(script, s.balance + u"Before"_s, s, number);
    script.add(u"DELETE FROM %1 WHERE %2=%3 AND %4=%5;"_s.arg(s.lineTable, s.numberField, number, s.itemField,
                                                            QString::number(line.ItemRetJ)));
    // Runs after the delete so that the sums leave the line out: of lines worth 300 and 200,
    // deleting the second leaves a line value of 300. The settlement comes next, once the return's
    // new value is stored.
    addValueStatements(script, s, number);
    addSettlementStatements(script, s, script.text(h.NoJual));
    if (!s.auditLine.isEmpty())
        script.audit(u": Hapus %1, NoRetJ: %2, No Jual: %3, Item No : %4, KodeBrg: %5"_s.arg(
        s.auditLine, h.NoRetJ, h.NoJual, QString::number(line.ItemJual), line.KodeBrg));
    callBoth(script, u"StockAfter"_s, s, number);
    callBoth(script, s.balance + u"After"_s, s, number);
    script.journal(s.journalWord, h.NoRetJ);
}

// The first failed test decides the message and where the cursor goes. Missing numbers are refused
// only for an edit. Saved means here only that nothing was refused; no row has been written yet.
app::DocumentSaveResult checkReturnSave(const std::vector<ReturnLine> &lines, bool editMode, bool numbersGiven,
                                        const ReturnTexts &texts)
{
    using R = app::DocumentSaveResult;
    R result;
    if (lines.empty()) {
        result.message = texts.emptyLines;
        result.asError = !texts.emptyLinesAsWarning;
        result.focus = R::Focus::Grid;
    } else if (editMode && !numbersGiven) {
        result.message = u"Pengisian Data Tidak Lengkap* ..!"_s;
        result.focus = R::Focus::Number;
    } else if (QString refusal = checkReturnLines(lines); !refusal.isEmpty()) {
        result.message = std::move(refusal);
        result.focus = R::Focus::Grid;
    } else {
        result.outcome = R::Saved;
    }
    return result;
}

// Writes without checking the lines, so checkReturnSave must have passed and header.NoRetJ must be
// set. The result is filled in only after run() has returned.
app::DocumentSaveResult writeReturn(db::Connection &connection, const app::ScriptEnvironment &environment,
                                    const ReturnSide &side, const ReturnHeader &header,
                                    const std::vector<ReturnLine> &lines, bool editMode)
{
    app::DocumentScript script(connection, side.saveDebugFile, environment);
    buildReturnSave(script, side, header, lines, editMode);
    script.run();
    app::DocumentSaveResult result;
    result.outcome = app::DocumentSaveResult::Saved;
    result.number = header.NoRetJ;
    result.isNew = !editMode;
    return result;
}

// A null `line` means the whole return, otherwise just that line. `number` only words the question
// while the script works on stored.NoRetJ, so both must name the same return.
app::DocumentDeleteResult deleteReturnAsked(db::Connection &connection, const app::ScriptEnvironment &environment,
                                            const ReturnSide &side, const QString &number, const ReturnHeader &stored,
                                            const ReturnLine *line, const ReturnTexts &texts,
                                            const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    const QString question =
        line ? u"Yakin Hapus Input Detil Retur "_s + texts.documentWord + u", No : "_s + QString::number(line->ItemRetJ)
                   + u", No Retur : '"_s + number + u"' ..?"_s
             : u"Yakin Hapus Transaksi Retur "_s + texts.documentWord + u" No Retur : '"_s + number + u"' ..?"_s;
    // A refusal leaves before any script is built and returns the result as it was created.
    if (!confirm(question))
        return result;
    app::DocumentScript script(connection, side.deleteDebugFile, environment);
    if (line)
        buildReturnLineDelete(script, side, stored, *line);
    else
        buildReturnDelete(script, side, stored);
    script.run(app::DocumentScript::Opening::LoneCommit);
    result.outcome = app::DocumentDeleteResult::Deleted;
    // Tells the caller whether the return itself is gone or only one of its lines, in which case
    // its header is still stored.
    result.headerDeleted = !line;
    return result;
}

} // namespace trade
