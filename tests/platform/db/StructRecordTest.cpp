// A document's header struct bound to entries through a one-record dataset,
// and its lines struct kept in step with an editable grid's table.

#include "platform/db/StructRecord.h"

#include "platform/ui/FieldRows.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RecordBinder.h"

#include "support/FormTest.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Header {
    QString Nomor;
    QString Kota;
    QDate Tanggal;
    db::Currency Nilai;
};

struct Line {
    int Item = 0;
    QString KodeBrg;
    double Jml = 0;
    db::Currency Harga;
    bool operator==(const Line &o) const
    {
        return Item == o.Item && KodeBrg == o.KodeBrg && Jml == o.Jml && Harga == o.Harga;
    }
};

const db::RecordTable<Header> &headerTable()
{
    static const db::RecordTable<Header> t(u"tr_contoh_m"_s, {
        {u"Nomor"_s, &Header::Nomor, 11, db::Column::Key},
        {u"Kota"_s, &Header::Kota, 30},
        {u"Tanggal"_s, &Header::Tanggal},
        {u"Nilai"_s, &Header::Nilai},
        {u"Catatan"_s, db::FieldType::String, 50}, // kept by others: no field
    });
    return t;
}

const db::RecordTable<Line> &lineTable()
{
    static const db::RecordTable<Line> t(u"tr_contoh_d"_s, {
        {u"Item"_s, &Line::Item, 0, db::Column::Key},
        {u"KodeBrg"_s, &Line::KodeBrg, 20},
        {u"Jml"_s, &Line::Jml},
        {u"Harga"_s, &Line::Harga},
    });
    return t;
}

// A line as a form holds it: a factor that is 1 unless given, a cost kept
// once known, an order item that means nothing without its order, a
// quantity stored as a decimal but typed as a float.
struct OrderedLine {
    QString NoPO;
    int ItemPO = 0;
    double Jml = 0;
    double Konv = 1;
    std::optional<db::Currency> Avg;
};

const db::Mapping<OrderedLine> &orderedLine()
{
    using M = db::MappedColumn<OrderedLine>;
    static const db::Mapping<OrderedLine> m({
        M(u"NoPO"_s, &OrderedLine::NoPO).nullWhenEmpty(),
        M(u"ItemPO"_s, &OrderedLine::ItemPO).nullWhen([](const OrderedLine &l) { return l.NoPO.isEmpty(); }),
        M(u"Jml"_s, db::FieldType::Currency, &OrderedLine::Jml).heldAs(db::FieldType::Float),
        M(u"Konv"_s, &OrderedLine::Konv).nullKeeps(),
        {u"Avg"_s, &OrderedLine::Avg},
    });
    return m;
}

class StructRecordTest : public testsupport::FormTest {};

TEST_F(StructRecordTest, NullsAndHeldTypesOfALine)
{
    db::MemTable table;
    db::StructLines<OrderedLine> lines(table, orderedLine());
    EXPECT_EQ(table.fieldType(table.fieldIndex(u"Jml"_s)), db::FieldType::Float);
    EXPECT_EQ(table.fieldType(table.fieldIndex(u"Avg"_s)), db::FieldType::Currency);

    lines.show({{{}, 7, 2.5, 3, std::nullopt}, {u"SO1"_s, 2, 1, 1, db::Currency::fromInteger(800)}});
    // Without an order neither its number nor its item is stored; no cost is no value.
    EXPECT_TRUE(table.cell(0, table.fieldIndex(u"NoPO"_s)).isNull());
    EXPECT_TRUE(table.cell(0, table.fieldIndex(u"ItemPO"_s)).isNull());
    EXPECT_TRUE(table.cell(0, table.fieldIndex(u"Avg"_s)).isNull());
    EXPECT_EQ(table.cell(1, table.fieldIndex(u"ItemPO"_s)).toInt(), 2);

    // A line typed in without a factor reads as 1; a cost read back is kept.
    table.append();
    table.field(u"Jml"_s).setValue(4.0);
    table.post();
    const std::vector<OrderedLine> read = lines.lines();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].Konv, 3);
    EXPECT_EQ(read[2].Konv, 1);
    EXPECT_EQ(read[2].Jml, 4);
    EXPECT_FALSE(read[0].Avg.has_value());
    EXPECT_EQ(read[1].Avg, db::Currency::fromInteger(800));
}

TEST_F(StructRecordTest, EntriesReadAndWriteTheHeadersMembers)
{
    db::StructRecord<Header> header(headerTable(), Header{u"A1"_s, u"Solo"_s, QDate(2024, 3, 5), {}});
    EXPECT_EQ(header.fieldNames(), (QStringList{u"Nomor"_s, u"Kota"_s, u"Tanggal"_s, u"Nilai"_s}));
    EXPECT_EQ(header.fieldType(header.fieldIndex(u"Nilai"_s)), db::FieldType::Currency);

    // The form goes before the record its binder watches.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    auto *binder = new ui::RecordBinder(header, form.get());
    auto *keys = new ui::KeyBindings(form.get());
    ui::FieldRows rows(form.get(), *keys, binder);
    ui::FieldGrid grid;
    rows.into(grid);
    auto *kota = rows.add<QLineEdit>(u"Kota"_s, u"dbKota"_s, {.field = u"Kota"_s});
    rows.add<QLineEdit>(u"Nilai"_s, u"dbNilai"_s, {.field = u"Nilai"_s, .format = ui::Format::Money});
    auto *layout = new QVBoxLayout(form.get());
    layout->addLayout(grid.layout());
    showWindow(form.get());
    EXPECT_EQ(kota->text(), u"Solo"_s);

    // Typed and left: the members hold it.
    type(u"dbKota"_s, u"Klaten"_s);
    press(Qt::Key_Tab);
    type(u"dbNilai"_s, u"1500"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(header.row().Kota, u"Klaten"_s);
    EXPECT_EQ(header.row().Nilai, db::Currency::fromInteger(1500));
    EXPECT_EQ(header.field(u"Kota"_s).asString(), u"Klaten"_s);

    // A member changed in code, or the whole struct replaced, shows.
    header.edit([](Header &h) { h.Kota = u"Boyolali"_s; });
    EXPECT_EQ(kota->text(), u"Boyolali"_s);
    header.set(Header{u"A2"_s, u"Sragen"_s, {}, {}});
    EXPECT_EQ(kota->text(), u"Sragen"_s);
    // A date not given is no value, as in a working record.
    EXPECT_TRUE(header.field(u"Tanggal"_s).isNull());
}

TEST_F(StructRecordTest, TheGridsRowsAndTheLinesAgree)
{
    db::MemTable table;
    db::StructLines<Line> lines(table, lineTable());
    EXPECT_EQ(table.fieldNames(), (QStringList{u"Item"_s, u"KodeBrg"_s, u"Jml"_s, u"Harga"_s}));

    std::vector<Line> expected{{1, u"B1"_s, 2, db::Currency::fromInteger(100)}, {2, u"B2"_s, 1.5, {}}};
    lines.show(expected);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_EQ(lines.lines(), expected);

    // A line appended as the grid appends one.
    table.append();
    lines.write({3, u"B3"_s, 4, db::Currency::fromInteger(7)});
    EXPECT_EQ(lines.current().KodeBrg, u"B3"_s);
    table.post();
    expected.push_back({3, u"B3"_s, 4, db::Currency::fromInteger(7)});
    EXPECT_EQ(lines.lines(), expected);

    // A cell edited, a line deleted.
    table.moveTo(0);
    table.edit();
    table.field(u"Jml"_s).setValue(5.0);
    table.post();
    expected[0].Jml = 5;
    table.moveTo(1);
    table.remove();
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(lines.lines(), expected);

    lines.show({});
    EXPECT_EQ(table.recordCount(), 0);
}

} // namespace
