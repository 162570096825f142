/*
 * Stores, prices, loads and deletes receipt and issue documents of inventory items, and keeps the
 * FIFO stock figures in step with them. A save checks the lines, locks the item rows, checks the
 * dates, rewrites the document's lines and recounts each touched item, all in one transaction that
 * a deadlock repeats. An issue line is first split over the open receipts, so the recount of the
 * old lines must come before the split. The rest reads and updates the status of a received piece,
 * and lists and runs the journal validation of documents.
 */
#include "assets/InventarisStore.h"

#include "app/Dmodul.h"
#include "app/Umum.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RecordTableDescription.h"
#include "platform/db/SqlText.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

#include <QSet>

#include <functional>

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace assets {

// The key is the number together with Tipe, so each query on a header has to give both. Total and
// TglEntry are read-only and map to no member of the header.
VELMORA_RECORD_TABLE(InventarisM, InventarisHeader, u"tr_inventaris_m"_s, {
    {u"NoTransaksi"_s, &Row::NoTransaksi, 12, Column::Key},
    {u"Tipe"_s, &Row::Tipe, 6, Column::Key},
    {u"TglTransaksi"_s, &Row::TglTransaksi},
    {u"Divisi"_s, &Row::Divisi, 50},
    {u"TipeBarang"_s, &Row::TipeBarang, 10},
    {u"Keterangan"_s, &Row::Keterangan, 250},
    {u"Total"_s, FieldType::Float, 0, Column::ReadOnly},
    {u"TglEntry"_s, FieldType::DateTime, 0, Column::ReadOnly},
});

// TipeTransaksi and NoTransaksi have no member in InventarisLine, so whoever writes a line must
// supply them, as lineValues does. The columns built by hand before the table are those whose
// value needs converting on the way in or out.
const db::RecordTable<InventarisLine> &InventarisD()
{
    using db::Column;
    using db::FieldType;
    using L = InventarisLine;
    // Codes are trimmed as they are read, so padding in a stored code does not reach the
    // comparisons and the recount.
    db::MappedColumn<L> kodeBrg(u"KodeBrg"_s, &L::KodeBrg, 20);
    kodeBrg.set = [](L &l, const QVariant &v) { l.KodeBrg = db::values::toString(v).trimmed(); };
    // NULL and an absent optional stand for each other, which keeps "not entered" apart from an
    // age of 0.
    db::MappedColumn<L> umurGanti(u"UmurGanti"_s, FieldType::Integer);
    umurGanti.get = [](const L &l) { return l.UmurGanti ? QVariant(*l.UmurGanti) : QVariant(); };
    umurGanti.set = [](L &l, const QVariant &v) {
        l.UmurGanti = v.isNull() ? std::nullopt : std::optional(int(db::values::toInteger(v)));
    };
    // An absent price is kept apart from a price of 0: checkLine refuses the first and accepts the
    // second.
    db::MappedColumn<L> harga(u"Harga"_s, FieldType::Float);
    harga.get = [](const L &l) { return l.Harga ? QVariant(*l.Harga) : QVariant(); };
    harga.set = [](L &l, const QVariant &v) {
        l.Harga = v.isNull() ? std::nullopt : std::optional(db::values::toFloat(v));
    };
    // Total has a getter and no setter of its own: what is written comes from price and quantity
    // at that moment, and InventarisLine keeps no second copy that could differ.
    db::MappedColumn<L> total(u"Total"_s, FieldType::Float);
    total.get = [](const L &l) { return QVariant(l.total()); };
    static const db::RecordTable<InventarisLine> t(u"tr_inventaris_d"_s, {
        {u"TipeTransaksi"_s, FieldType::String, 6, Column::Key},
        {u"NoTransaksi"_s, FieldType::String, 12, Column::Key},
        {u"NoItem"_s, &L::NoItem, 0, Column::Key},
        std::move(kodeBrg),
        {u"NamaBrg"_s, &L::NamaBrg, 200},
        {u"Kelompok"_s, &L::Kelompok, 100},
        {u"Satuan"_s, &L::Satuan, 20},
        {u"StdUmur"_s, &L::StdUmur},
        {u"TipeBarang"_s, &L::TipeBarang, 250},
        {u"KodeKendaraan"_s, &L::KodeKendaraan, 50},
        {u"InputNamaKendaraan"_s, &L::InputNamaKendaraan, 50},
        {u"InputNoPol"_s, &L::InputNoPol, 30},
        {u"KodeInventaris"_s, &L::KodeInventaris, 50},
        {u"NomorSurat"_s, &L::NomorSurat, 100},
        {u"NomorSuratLama"_s, &L::NomorSuratLama, 100},
        db::MappedColumn<L>(u"TglNomorSuratLama"_s, &L::TglNomorSuratLama).nullWhenEmpty(),
        std::move(umurGanti),
        {u"PenanggungJawab"_s, &L::PenanggungJawab, 50},
        {u"PemegangInventaris"_s, &L::PemegangInventaris, 50},
        {u"Mengetahui"_s, &L::Mengetahui, 50},
        {u"Lokasi"_s, &L::Lokasi, 100},
        {u"Posisi"_s, &L::Posisi, 250},
        {u"Jml"_s, &L::Jml},
        std::move(harga),
        std::move(total),
        {u"Keterangan"_s, &L::Keterangan, 250},
        {u"Debet"_s, FieldType::Float, 0, Column::ReadOnly},
        {u"Kredit"_s, FieldType::Float, 0, Column::ReadOnly},
        {u"PerubahanStock"_s, FieldType::Float, 0, Column::ReadOnly},
        {u"SisaFifo"_s, FieldType::Float, 0, Column::ReadOnly},
    });
    return t;
}
VELMORA_TABLE(InventarisD);

// lockItems locks rows of this table, so an item code without a row here gets no lock from it.
VELMORA_COLUMN_TABLE(MasterInventaris, u"tm_inventaris"_s, {
    {u"KodeBrg"_s, FieldType::String, 15, Column::Key},
    {u"NamaBrg"_s, FieldType::String, 200},
    {u"Kelompok"_s, FieldType::String, 40},
    {u"Satuan"_s, FieldType::String, 20},
    {u"StandarUmur"_s, FieldType::Integer},
});

VELMORA_COLUMN_TABLE(MasterKendaraan, u"tm_kendaraan"_s, {
    {u"KodeKendaraan"_s, FieldType::String, 50, Column::Key},
    {u"NamaKendaraan"_s, FieldType::String, 200},
    {u"JenisKendaraan"_s, FieldType::String, 100},
    {u"Model"_s, FieldType::String, 100},
    {u"Merk"_s, FieldType::String, 100},
    {u"Tahun"_s, FieldType::Integer},
    {u"TglPengambilan"_s, FieldType::Date},
    {u"TglLunas"_s, FieldType::Date},
    {u"NoRangka"_s, FieldType::String, 50},
    {u"NoMesin"_s, FieldType::String, 50},
    {u"NoPol"_s, FieldType::String, 15},
    {u"TglPajak"_s, FieldType::Date},
    {u"TglSTNK"_s, FieldType::Date},
    {u"TglKIR"_s, FieldType::Date},
});

// The kinds are spelled in capitals because documentKind capitalises its argument before it
// compares. A new kind in mixed case would not be found.
const std::vector<DocumentKind> &documentKinds()
{
    static const std::vector<DocumentKind> kinds{
        {u"INVENTARIS"_s, {u"INVENTARIS KANTOR"_s}, u"KodeInventaris"_s},
        {u"DOKUMEN"_s, {u"SURAT JAMINAN"_s, u"DOKUMEN"_s}, u"NomorSurat"_s},
        {u"KENDARAAN"_s, {u"KENDARAAN"_s}, u"KodeKendaraan"_s},
        {u"SPAREPART"_s, {u"PERALATAN"_s, u"SPAREPART"_s}, u"NomorSurat"_s},
    };
    return kinds;
}

// The pointer leads into the static list, so it stays valid and the caller must not delete it. An
// unknown kind gives null.
const DocumentKind *documentKind(const QString &kind)
{
    const QString k = kind.trimmed().toUpper();
    for (const DocumentKind &d : documentKinds())
        if (d.kind == k)
            return &d;
    return nullptr;
}

const QStringList &divisions()
{
    static const QStringList codes{u"Q7V"_s,        u"WUJ"_s,        u"JQT LARVOSETA"_s,
                                   u"JQT VENTOK"_s, u"UZT LARVOSETA"_s, u"UZT VENTOK"_s,
                                   u"DREVANHOLT"_s, u"JQT ORVADO"_s,   u"QDZ"_s};
    return codes;
}

// Maps a column name from outside to one of three known spellings, so that "nomorsurat " gives
// "NomorSurat". Anything else gives an empty string, on which readPieceStatus and writePieceStatus
// stop before they build a statement with the name in it.
QString pieceColumn(const QString &tipeId)
{
    static const QStringList columns{u"KodeKendaraan"_s, u"KodeInventaris"_s, u"NomorSurat"_s};
    for (const QString &c : columns)
        if (c.compare(tipeId.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// Builds a LIKE pattern that finds the text literally anywhere in a value: the wildcards and the
// backslash itself get a backslash in front, so 50%_a becomes %50\%\_a%. An empty text gives %%,
// which matches every value but NULL. The result is a pattern, not a quoted SQL literal.
QString likeContains(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// Looks for both quotes, the percent sign, the backslash and the backtick. An underscore passes,
// and so does an empty code, so a required code needs its own check.
bool codeHasForbiddenCharacters(const QString &code)
{
    for (const QChar c : code)
        if (c == u'\'' || c == u'"' || c == u'%' || c == u'\\' || c == u'`')
            return true;
    return false;
}

// Rounds to four decimals and takes an absent price as 0. For example 3 pieces at 1.23456 make
// 3.70368, which is scaled to 37036.8, rounded to 37037 and returned as 3.7037.
double InventarisLine::total() const
{
    return std::round(Harga.value_or(0) * Jml * 10000.0) / 10000.0;
}

namespace {

// The open priced receipt lines of an item that an issue line's codes match,
// oldest first. A code matches when the issue gives it and the receipt line
// holds the same; an issue line with none of the three codes takes from any
// receipt line of its item. What an issue document took before (:own, in
// mode Edit) counts as open again, since its save gives it back first.
const QString kPriceSql =
    u"SELECT * FROM (SELECT d.Harga, d.NoTransaksi, d.NoItem, m.TglTransaksi, m.Divisi, d.Keterangan,"
    " d.SisaFifo + IFNULL((SELECT SUM(a.Jml) FROM tb_fifo_ambil a WHERE a.KodeBrg = d.KodeBrg"
    "   AND a.NoMasuk = d.NoTransaksi AND a.ItemMasuk = d.NoItem AND a.NoKeluar = :own), 0) AS SisaFifo"
    " FROM tr_inventaris_d d JOIN tr_inventaris_m m ON m.NoTransaksi = d.NoTransaksi AND m.Tipe = d.TipeTransaksi"
    " WHERE d.TipeTransaksi = 'Masuk' AND d.KodeBrg = :brg AND IFNULL(d.Harga, 0) <> 0"
    " AND ((:kend = '' AND :surat = '' AND :inv = '')"
    "      OR (:kend <> '' AND d.KodeKendaraan = :kend) OR (:surat <> '' AND d.NomorSurat = :surat)"
    "      OR (:inv <> '' AND d.KodeInventaris = :inv))) r"
    " WHERE r.SisaFifo > 0 ORDER BY r.NoTransaksi, r.NoItem"_s;

// Fills the parameters of kPriceSql. The three codes are trimmed because the statement tells "not
// given" by comparing with an empty string, and blanks would turn the line into one that matches
// no receipt. `own` is the issue whose earlier takings count as open again.
void bindPiece(db::Query &q, const InventarisLine &line, const QString &own = {})
{
    q.bind(u"brg"_s, line.KodeBrg);
    q.bind(u"kend"_s, line.KodeKendaraan.trimmed());
    q.bind(u"surat"_s, line.NomorSurat.trimmed());
    q.bind(u"inv"_s, line.KodeInventaris.trimmed());
    q.bind(u"own"_s, own);
}

// Any mode other than kKeluar is worded as a receipt; codeOf decides the same way, so the noun and
// the code agree.
QString nounOf(const QString &mode)
{
    return mode == kKeluar ? u"Inventaris Keluar"_s : u"Inventaris Masuk"_s;
}

// The same two letters go to NoBaru when a number is drawn and stand before the number in the
// journal lookup of validationStatement, so a change here affects both.
QString codeOf(const QString &mode)
{
    return mode == kKeluar ? u"IK"_s : u"IM"_s;
}

// A number as the user finds it again: NoBaru's numbers begin with their
// code ("IM26000001"), which is not put in front a second time.
QString shownNumber(const QString &code, const QString &number)
{
    // With code IM, "IM26000001" stays as it is and "000123" becomes "IM-000123".
    return number.startsWith(code) ? number : code + u'-' + number;
}

// The items' rows in key order, before the document's own rows: two saves
// of documents sharing items then wait for each other instead of
// deadlocking in the FIFO recount.
void lockItems(db::Connection &connection, QStringList items)
{
    // Blank codes are dropped, and with nothing left no statement is run, since an empty IN list
    // is not valid SQL. The locks last until the transaction ends, so the caller must have opened
    // one before.
    items.removeDuplicates();
    items.removeAll(QString());
    if (items.isEmpty())
        return;
    QStringList quoted;
    for (const QString &i : items)
        quoted << connection.quote(i);
    db::Query q(connection, u"SELECT KodeBrg FROM tm_inventaris WHERE KodeBrg IN ("_s + quoted.join(u',')
                                + u") ORDER BY KodeBrg FOR UPDATE"_s);
    q.open();
}

// Runs the stored FIFO calculation once for each distinct item, in sorted order so that two runs
// with common items take them in the same sequence. An empty list does nothing, which is what a
// new document passes for its earlier items.
void recount(db::Connection &connection, QStringList items)
{
    items.removeDuplicates();
    items.removeAll(QString());
    items.sort();
    for (const QString &item : items) {
        db::Query q(connection, u"CALL HitungFifoInventaris(:brg)"_s);
        q.bind(u"brg"_s, item);
        q.exec();
    }
}

// The items a document holds in the database now. An edit or a deletion can take an item off the
// document, and that item still has to be locked and recounted although the new lines no longer
// name it.
QStringList storedItems(db::Connection &connection, const QString &number, const QString &mode)
{
    db::Query q(connection, u"SELECT DISTINCT KodeBrg FROM tr_inventaris_d WHERE NoTransaksi = :no AND TipeTransaksi = :t"_s);
    q.bind(u"no"_s, number);
    q.bind(u"t"_s, mode);
    q.open();
    QStringList items;
    for (q.first(); !q.eof(); q.next())
        items << q.field(u"KodeBrg"_s).asString();
    return items;
}

// The stored header's date, read under a lock; invalid when there is none.
std::optional<QDate> lockedHeaderDate(db::Connection &connection, const QString &number, const QString &mode)
{
    db::Query q(connection, u"SELECT TglTransaksi FROM tr_inventaris_m WHERE NoTransaksi = :no AND Tipe = :t FOR UPDATE"_s);
    q.bind(u"no"_s, number);
    q.bind(u"t"_s, mode);
    q.open();
    // The absent value also tells saveInventaris that no header exists under this number, which
    // decides between a new and an existing document.
    if (q.isEmpty())
        return std::nullopt;
    return q.field(u"TglTransaksi"_s).asDate();
}

// The number and mode come from the caller, not from the line, and an absent price is written as
// 0, so a row is not stored with a NULL price from here.
db::Table::ValueOf lineValues(const InventarisLine &l, const QString &number, const QString &mode)
{
    return InventarisD().valuesOf(l, {{u"TipeTransaksi"_s, mode},
                                      {u"NoTransaksi"_s, number},
                                      {u"Harga"_s, l.Harga.value_or(0)}});
}

// An issue line as taken from the open receipts, oldest first, one part per
// receipt at its price; `taken` carries what earlier lines of the document
// took. What the receipts do not cover is one more part at the price the
// user typed, else 0. Only the oldest receipts are read, more when they do
// not cover the line (an item may have thousands open).
std::vector<InventarisLine> issueParts(db::Connection &connection, const InventarisLine &line,
                                       std::map<QString, double> &taken, const QString &own)
{
    // The limit starts above the number of receipts that earlier lines have drawn on, because
    // those may be used up and would otherwise fill the page without giving anything. With none
    // taken it goes 16, 128, 1024 and so on, each pass starting again from the oldest receipt.
    for (qsizetype limit = 16 + qsizetype(taken.size());; limit *= 8) {
        db::Query q(connection, kPriceSql + u" LIMIT "_s + QString::number(limit));
        bindPiece(q, line, own);
        q.open();
        // Each pass works on a copy, so a pass that is given up for a larger limit leaves no
        // takings behind that the next one would count again.
        std::map<QString, double> takenNow = taken;
        std::vector<InventarisLine> parts;
        double left = line.Jml;
        // Quantities are floating point, so a remainder up to 1e-9 counts as nothing left. A
        // quantity of 0 or less therefore gives no part at all; checkLine has to refuse it
        // beforehand.
        for (q.first(); !q.eof() && left > 1e-9; q.next()) {
            const QString key = q.field(u"NoTransaksi"_s).asString() + u'/' + q.field(u"NoItem"_s).asString();
            // The stored balance does not know yet what earlier lines of this document take, so
            // that is subtracted here. With receipts of 5 at 100 and 10 at 120, a line of 8
            // becomes 5 at 100 and 3 at 120. A following line of 4 finds 0 left in the first
            // receipt, skips it, and takes 4 of the 7 left in the second.
            const double open = q.field(u"SisaFifo"_s).asFloat() - takenNow[key];
            if (open <= 1e-9)
                continue;
            const double part = std::min(open, left);
            takenNow[key] += part;
            left -= part;
            InventarisLine p = line;
            p.Jml = part;
            p.Harga = q.field(u"Harga"_s).asFloat();
            p.priceTyped = false;
            parts.push_back(p);
        }
        // A page with fewer rows than the limit held the last open receipt, so the shortage is
        // real. A full page may have been cut off, and the search is repeated with a larger one.
        if (left > 1e-9 && q.recordCount() >= limit)
            continue;   // more receipts may be open
        taken = std::move(takenNow);
        if (left > 1e-9) {
            InventarisLine rest = line;
            rest.Jml = left;
            // For a line of 8 with 5 open, this sets the price of the last 3. A price the user did
            // not type was a receipt's price, and no receipt stands behind this part.
            if (!rest.priceTyped && rest.Harga)   // a line without any price stays without one
                rest.Harga = 0.0;
            parts.push_back(rest);
        }
        return parts;
    }
}

} // namespace

// Splits the lines in their order, with one shared record of takings so that two lines of an item
// do not use the same stock twice. `from` is optional and gets, for each stored part, the index of
// the line it came from: a first line split in two and a whole second one append 0, 0, 1. It is
// added to, not cleared.
std::vector<InventarisLine> issueLines(db::Connection &connection, const std::vector<InventarisLine> &lines,
                                       const QString &own, std::vector<int> *from)
{
    std::vector<InventarisLine> stored;
    std::map<QString, double> taken;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<InventarisLine> parts = issueParts(connection, lines[i], taken, own);
        stored.insert(stored.end(), parts.begin(), parts.end());
        if (from)
            from->insert(from->end(), parts.size(), int(i));
    }
    return stored;
}

// Gives the oldest matching receipt that is still open, or nothing when there is none. The line's
// quantity and the takings of other lines are not considered, so issueLines may price part of the
// line differently.
std::optional<IssuePrice> issuePrice(db::Connection &connection, const InventarisLine &line, const QString &own)
{
    db::Query q(connection, kPriceSql + u" LIMIT 1"_s);
    bindPiece(q, line, own);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    static const db::Mapping<IssuePrice> price({
        {u"Harga"_s, &IssuePrice::Harga},
        {u"NoTransaksi"_s, &IssuePrice::NoTransaksi},
        {u"TglTransaksi"_s, &IssuePrice::TglTransaksi},
        {u"Divisi"_s, &IssuePrice::Divisi},
        {u"Keterangan"_s, &IssuePrice::Keterangan},
        {u"SisaFifo"_s, &IssuePrice::SisaFifo},
    });
    return price.read(q);
}

// Absent texts keep their place between the separators, so the position of each part is the same
// in every caption.
QString issuePriceCaption(const IssuePrice &price)
{
    return QStringList{QString::number(price.Harga, 'f', 2), price.NoTransaksi,
                       price.TglTransaksi.toString(u"dd/MM/yyyy"_s), price.Divisi, price.Keterangan}
        .join(u" | "_s);
}

QString ReceivedDocument::caption() const
{
    return QStringList{NomorSurat, TipeBarang, PenanggungJawab, PemegangInventaris}.join(u" | "_s);
}

// Gives one row for each letter number, however many receipt lines carry it. MIN picks the
// smallest text of each column on its own, so the three values of a row may stem from different
// lines, and an empty text comes before any other.
std::vector<ReceivedDocument> receivedDocuments(db::Connection &connection)
{
    db::Query q(connection, u"SELECT NomorSurat, MIN(IFNULL(TipeBarang, '')) AS TipeBarang,"
                            " MIN(IFNULL(PenanggungJawab, '')) AS PenanggungJawab,"
                            " MIN(IFNULL(PemegangInventaris, '')) AS PemegangInventaris"
                            " FROM tr_inventaris_d WHERE TipeTransaksi = 'Masuk'"
                            " AND Kelompok IN ('DOKUMEN', 'SURAT JAMINAN') AND IFNULL(NomorSurat, '') <> ''"
                            " GROUP BY NomorSurat ORDER BY NomorSurat"_s);
    q.open();
    std::vector<ReceivedDocument> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.field(u"NomorSurat"_s).asString(), q.field(u"TipeBarang"_s).asString(),
                        q.field(u"PenanggungJawab"_s).asString(), q.field(u"PemegangInventaris"_s).asString()});
    return rows;
}

// Counts days: issued on 1 January and today 31 January gives 30. An absent date gives 0, and a
// date after today a negative number.
int replacementAge(const QDate &issued, const QDate &today)
{
    return issued.isValid() ? int(issued.daysTo(today)) : 0;
}

// An inventory code or a letter number names one single piece, so any other quantity is
// overwritten with 1. A vehicle code alone leaves the quantity as entered.
void settleQuantity(InventarisLine &line)
{
    if (!line.KodeInventaris.trimmed().isEmpty() || !line.NomorSurat.trimmed().isEmpty())
        line.Jml = 1;
}

// Checks one line and may change its quantity. A refusal stops the save, while a warning is left
// for the caller to show; saveInventaris reads the refusal alone. The first refusal found is the
// one reported.
LineCheck checkLine(InventarisLine &line, const QString &kind, const QString &mode)
{
    LineCheck check;
    if (kind.trimmed().toUpper() == u"DOKUMEN" && line.NomorSurat.trimmed().isEmpty()) {
        check.refusal = u"Nomor Dokumen / Surat wajib diisi!"_s;
        return check;
    }
    // Concerns replacements, that is lines that name an old letter. An absent age counts as 0:
    // with a standard of 365, both an age of 300 and a blank one give the warning.
    if (line.UmurGanti.value_or(0) < line.StdUmur && !line.NomorSuratLama.trimmed().isEmpty())
        check.warning = u"Peringatan!! Umur penggantian di bawah standar umur!"_s;
    if (!line.Harga) {
        check.refusal = u"Harga wajib diisi!"_s;
        return check;
    }
    // Has to come before the quantity check, so that a line with an inventory code and a quantity
    // of 0 is set to 1 and passes.
    settleQuantity(line);
    if (line.Jml <= 0) {
        check.refusal = u"Jumlah "_s + nounOf(mode) + u" barang "_s + line.KodeBrg + u" harus lebih dari 0 ..!"_s;
        return check;
    }
    return check;
}

// Refusals of the input return before the database is touched. The lines are a copy, so quantities
// settled here do not reach the caller, while the header is changed in place and carries the
// number after a successful save.
app::DocumentSaveResult saveInventaris(db::Connection &connection, InventarisHeader &header,
                                       std::vector<InventarisLine> lines, const InventarisSettings &settings,
                                       app::DrawnNumber *kept)
{
    using SaveResult = app::DocumentSaveResult;
    using Focus = SaveResult::Focus;
    const QString mode = settings.mode;
    if (header.TipeBarang.trimmed().isEmpty())
        return SaveResult::invalidField(u"Tipe barang harus diisi!"_s, u"TipeBarang"_s);
    if (!header.TglTransaksi.isValid())
        return SaveResult::invalid(u"Tanggal harus diisi!"_s, Focus::Date);
    if (header.Divisi.trimmed().isEmpty())
        return SaveResult::invalidField(u"Departemen harus diisi!"_s, u"Divisi"_s);
    header.NoTransaksi = header.NoTransaksi.trimmed().toUpper();
    if (settings.editMode && header.NoTransaksi.isEmpty())
        return SaveResult::invalid(u"No Transaksi "_s + nounOf(mode) + u" belum diisi ..!"_s, Focus::Number);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineCheck check = checkLine(lines[i], header.TipeBarang, mode);
        if (!check.refusal.isEmpty())
            return SaveResult::invalid(check.refusal, Focus::Grid, int(i));
    }
    header.Tipe = mode;

    // With `kept` the drawn number outlives this call, so that a later attempt can use it again.
    // Without it the number is shared by the repeated runs of this one call.
    app::DrawnNumber local;
    app::DrawnNumber &drawn = kept ? *kept : local;
    // When the document of an earlier attempt is found stored under its drawn number, that outcome
    // is returned here. Going on would save the same document again.
    if (auto before = app::savedBefore(
            !settings.editMode, drawn,
            app::storedIn(connection, u"tr_inventaris_m"_s, u"NoTransaksi"_s, u"Tipe = :t"_s, {{u"t"_s, mode}}),
            [&](const QString &n) { return u"No Transaksi : "_s + shownNumber(codeOf(mode), n); }, &header.NoTransaksi))
        return *before;

    // A deadlock runs the save again with the number of its first run; so
    // does the user after an outcome that was not known (see app::DrawnNumber).
    app::DocumentSaveResult saved = db::retryDeadlocks([&]() -> app::DocumentSaveResult {
        app::DocumentSaveResult result;
        db::Transaction tx(connection);
        // Taken afresh from the header in each run. The header gets the new number after the
        // commit, so a run that was rolled back has not altered the starting values of the next.
        QString number = header.NoTransaksi;
        QStringList items;
        for (const InventarisLine &l : lines)
            items << l.KodeBrg;
        // Items taken off by the edit are in `before` and no longer in `lines`, so both lists are
        // locked here and recounted at the end.
        const QStringList before = settings.editMode ? storedItems(connection, number, mode) : QStringList();
        lockItems(connection, items + before);

        app::cekTglPosting(connection, header.TglTransaksi);
        std::optional<QDate> storedDate;
        if (settings.editMode) {
            // An edit is checked against the stored date as well as the new one, so a document
            // cannot be moved out of a closed period by giving it an open date. When the typed
            // number has no header, the document is stored as a new one under that number.
            storedDate = lockedHeaderDate(connection, number, mode);
            if (storedDate && *storedDate != header.TglTransaksi)
                app::cekTglPosting(connection, *storedDate);
        } else {
            number = drawn.take([&] {
                db::Query q(connection, u"SELECT NoBaru(:Trans, DATE(NOW()), :Keterangan) Nomor"_s);
                q.bind(u"Trans"_s, codeOf(mode));
                q.bind(u"Keterangan"_s, u"Transaksi "_s + nounOf(mode));
                q.open();
                return q.field(u"Nomor"_s).asString();
            });
        }

        // For a new document the drawn number is not in the header yet, so it is supplied here.
        // The kind is stored in capitals, the form in which validationStatement looks for
        // SPAREPART.
        const auto headerValue = InventarisM().valuesOf(header, {{u"NoTransaksi"_s, number},
                                                                  {u"Tipe"_s, mode},
                                                                  {u"TipeBarang"_s, header.TipeBarang.trimmed().toUpper()}});
        InventarisM().store(connection, headerValue, storedDate.has_value());

        // The old lines are removed and all lines written again, since an issue line can split
        // into another number of rows than last time.
        db::Query clear(connection, u"DELETE FROM tr_inventaris_d WHERE NoTransaksi = :no AND TipeTransaksi = :t"_s);
        clear.bind(u"no"_s, number);
        clear.bind(u"t"_s, mode);
        clear.exec();

        std::vector<InventarisLine> stored;
        if (mode == kKeluar) {
            // What the document held before is open again for its new lines.
            recount(connection, before);
            // No own number is passed: the old lines are deleted and recounted by now, so what
            // they held is already in the open balances.
            stored = issueLines(connection, lines);
        } else {
            stored = lines;
        }
        // Numbering follows the split, so two entered issue lines may be stored as items 1 to 3.
        int n = 0;
        for (InventarisLine &l : stored) {
            l.NoItem = ++n;
            InventarisD().insert(connection, lineValues(l, number, mode));
        }
        // Must follow the inserts, so that the FIFO figures committed with the document include
        // its new lines.
        recount(connection, items + before);
        tx.commit();
        drawn.keep(number);
        header.NoTransaksi = number;
        result.outcome = app::DocumentSaveResult::Saved;
        result.number = number;
        result.isNew = !storedDate.has_value();
        result.message = u"Proses simpan berhasil. No Transaksi : "_s + shownNumber(codeOf(mode), number);
        return result;
    });
    // Reached when the runs have ended with a result. If an exception leaves the call, the number
    // stays with the caller's `kept` for the next attempt.
    drawn.forget();
    return saved;
}

// The lines are emptied even when no document is found, while the header then keeps its former
// content. Callers have to look at the result before they use the header.
bool loadInventaris(db::Connection &connection, const QString &number, const QString &mode, InventarisHeader &header,
                    std::vector<InventarisLine> &lines)
{
    db::Query h(connection, u"SELECT * FROM tr_inventaris_m WHERE NoTransaksi = :no AND Tipe = :t"_s);
    h.bind(u"no"_s, number);
    h.bind(u"t"_s, mode);
    h.open();
    lines.clear();
    if (h.isEmpty())
        return false;
    InventarisM().read(h, header);
    header.Tipe = mode;
    db::Query d(connection, u"SELECT * FROM tr_inventaris_d WHERE NoTransaksi = :no AND TipeTransaksi = :t ORDER BY NoItem"_s);
    d.bind(u"no"_s, number);
    d.bind(u"t"_s, mode);
    d.open();
    lines = InventarisD().readAll(d);
    for (InventarisLine &l : lines)
        l.priceTyped = true;   // a stored price stands where no open receipt covers the line
    return true;
}

// Deletes one line, or the whole document when it has fewer than two lines; `noItem` then does not
// matter. A missing document, an unknown line and a declined question return the untouched default
// result.
app::DocumentDeleteResult deleteInventaris(db::Connection &connection, const QString &number, const QString &mode,
                                           int noItem, const app::Confirm &confirm)
{
    app::DocumentDeleteResult result;
    InventarisHeader header;
    std::vector<InventarisLine> lines;
    if (!loadInventaris(connection, number, mode, header, lines))
        return result;
    // A closed period refuses before any question.
    app::cekTglPosting(connection, header.TglTransaksi);
    const bool whole = lines.size() < 2;
    QString kodeBrg;
    for (const InventarisLine &l : lines)
        if (l.NoItem == noItem)
            kodeBrg = l.KodeBrg;
    if (!whole && kodeBrg.isEmpty())
        return result;
    if (!confirm(whole ? u"Hapus transaksi ini?"_s : u"Hapus item ini?"_s))
        return result;
    return db::retryDeadlocks([&]() -> app::DocumentDeleteResult {
        app::DocumentDeleteResult run;
        db::Transaction tx(connection);
        // Items and date are read again inside the transaction, because another user may have
        // changed the document while the question was open. The date is checked a second time for
        // the same reason.
        const QStringList items = storedItems(connection, number, mode);
        lockItems(connection, items);
        const std::optional<QDate> date = lockedHeaderDate(connection, number, mode);
        if (!date)
            return run;
        app::cekTglPosting(connection, *date);
        const QString audit = u"Hapus "_s + header.TipeBarang + u' ' + mode + u" NoTrans: "_s + number;
        if (whole) {
            db::Query q(connection, u"DELETE FROM tr_inventaris_m WHERE NoTransaksi = :no AND Tipe = :t"_s);
            q.bind(u"no"_s, number);
            q.bind(u"t"_s, mode);
            q.exec();
            run.headerDeleted = true;
        } else {
            db::Query q(connection, u"DELETE FROM tr_inventaris_d WHERE NoTransaksi = :no AND TipeTransaksi = :t AND NoItem = :i"_s);
            q.bind(u"no"_s, number);
            q.bind(u"t"_s, mode);
            q.bind(u"i"_s, noItem);
            q.exec();
        }
        // Uses the items read before the deletion; afterwards the deleted line's item could no
        // longer be found through the document.
        recount(connection, items);
        if (app::Dmodul)
            app::WriteUserLog(whole ? audit : audit + u" KodeBrg: "_s + kodeBrg);
        tx.commit();
        run.outcome = app::DocumentDeleteResult::Deleted;
        run.message = u"Proses hapus berhasil"_s;
        return run;
    });
}

// Codes are a 1 followed by six digits: after 1000041 comes 1000042, and with no code of that form
// the first is 1000001. The highest number is taken from the last six digits of seven-character
// codes, and codes of another shape are ignored.
QString nextVehicleCode(db::Connection &connection)
{
    db::Query q(connection,
                u"SELECT CONCAT('1', LPAD(IFNULL(MAX(CAST(RIGHT(KodeKendaraan, 6) AS UNSIGNED)), 0) + 1, 6, '0')) AS Nomor"
                " FROM tm_kendaraan WHERE CHAR_LENGTH(KodeKendaraan) = 7 AND RIGHT(KodeKendaraan, 6) REGEXP '^[0-9]{6}$'"_s);
    q.open();
    return q.field(u"Nomor"_s).asString();
}

// Reading and writing share this condition and order, so both meet the same row, the earliest
// receipt line of the piece. The statement in front must name the table `d`, and the caller binds
// :id and :brg. LIMIT comes last so that FOR UPDATE can follow it.
QString firstReceiptLine(const QString &column)
{
    return u" WHERE d."_s + db::quoteIdentifier(column)
           + u" = :id AND d.KodeBrg = :brg AND d.TipeTransaksi = 'Masuk' ORDER BY d.NoTransaksi, d.NoItem LIMIT 1"_s;
}

std::optional<PieceStatus> readPieceStatus(db::Connection &connection, const QString &tipeId, const QString &kodeBrg,
                                           const QString &idValue)
{
    const QString column = pieceColumn(tipeId);
    if (column.isEmpty())
        return std::nullopt;
    db::Query q(connection, u"SELECT d.Lokasi, d.Posisi, d.PenanggungJawab, d.PemegangInventaris, d.Mengetahui"
                            " FROM tr_inventaris_d d"_s + firstReceiptLine(column));
    q.bind(u"id"_s, idValue);
    q.bind(u"brg"_s, kodeBrg);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return PieceStatus{q.field(u"Lokasi"_s).asString(), q.field(u"Posisi"_s).asString(),
                       q.field(u"PenanggungJawab"_s).asString(), q.field(u"PemegangInventaris"_s).asString(),
                       q.field(u"Mengetahui"_s).asString()};
}

// Finds and locks the receipt line first, then updates it by its full key, so that other receipt
// lines with the same code stay as they are. False means an unknown column or no such receipt, and
// nothing is written.
bool writePieceStatus(db::Connection &connection, const QString &tipeId, const QString &kodeBrg,
                      const QString &idValue, const PieceStatus &status)
{
    const QString column = pieceColumn(tipeId);
    if (column.isEmpty())
        return false;
    db::Transaction tx(connection);
    db::Query find(connection, u"SELECT d.NoTransaksi, d.NoItem FROM tr_inventaris_d d"_s + firstReceiptLine(column)
                                   + u" FOR UPDATE"_s);
    find.bind(u"id"_s, idValue);
    find.bind(u"brg"_s, kodeBrg);
    find.open();
    if (find.isEmpty())
        return false;
    db::Query q(connection, u"UPDATE tr_inventaris_d SET Lokasi = :lok, Posisi = :pos, PenanggungJawab = :pj,"
                            " PemegangInventaris = :pi, Mengetahui = :mg"
                            " WHERE TipeTransaksi = 'Masuk' AND NoTransaksi = :no AND NoItem = :item"_s);
    q.bind(u"lok"_s, status.Lokasi);
    q.bind(u"pos"_s, status.Posisi);
    q.bind(u"pj"_s, status.PenanggungJawab);
    q.bind(u"pi"_s, status.PemegangInventaris);
    q.bind(u"mg"_s, status.Mengetahui);
    q.bind(u"no"_s, find.field(u"NoTransaksi"_s).asString());
    q.bind(u"item"_s, find.field(u"NoItem"_s).asInteger());
    q.exec();
    tx.commit();
    return true;
}

// The stored functions do their work as the SELECT is opened, and their result is not read. All
// marks share one transaction, so a failure at one of them keeps the earlier ones from being
// committed, and a deadlock runs the whole list again.
void runValidation(db::Connection &connection, const std::vector<ValidationMark> &marks)
{
    if (marks.empty())
        return;
    db::retryDeadlocks([&] {
        db::Transaction tx(connection);
        for (const ValidationMark &m : marks) {
            const QString function = (m.journal ? u"SimpanJurnal_Inventaris"_s : u"DeleteJurnal_Inventaris"_s)
                                     + (m.Tipe == kKeluar ? kKeluar : kMasuk);
            db::Query q(connection, u"SELECT "_s + function + u"(:no) Hasil FROM DUAL"_s);
            q.bind(u"no"_s, m.NoTransaksi);
            q.open();
        }
        tx.commit();
    });
}

// Lists the SPAREPART documents of a period that have at least one line, each with Yes or No for
// an existing journal. An empty `tipe` gives both modes; otherwise it must equal one of them, or
// no SELECT is left inside the brackets. The caller binds :TglStart and :TglEnd. Urut puts
// receipts before issues, whatever their dates.
QString validationStatement(const QString &tipe)
{
    QStringList parts;
    for (const QString &t : {kMasuk, kKeluar}) {
        if (!tipe.isEmpty() && tipe != t)
            continue;
        const QString code = codeOf(t);
        parts << u"SELECT IF(EXISTS (SELECT 1 FROM tjurnal_m j WHERE j.No_bukti = CONCAT('%1', m.NoTransaksi)),"
                 " 'Yes', 'No') AS ProsesJurnal, m.Divisi, m.TglTransaksi, m.Tipe, m.NoTransaksi, m.TipeBarang,"
                 " m.Total, m.TglEntry, m.Keterangan, %2 AS Urut"
                 " FROM tr_inventaris_m m"
                 " WHERE m.Tipe = '%3' AND m.TipeBarang = 'SPAREPART' AND m.TglTransaksi BETWEEN :TglStart AND :TglEnd"
                 " AND EXISTS (SELECT 1 FROM tr_inventaris_d d WHERE d.NoTransaksi = m.NoTransaksi"
                 " AND d.TipeTransaksi = m.Tipe)"_s.arg(code, t == kMasuk ? u"1"_s : u"2"_s, t);
    }
    return u"SELECT * FROM ("_s + parts.join(u" UNION ALL "_s) + u") v ORDER BY Urut, TglTransaksi, NoTransaksi"_s;
}

} // namespace assets
