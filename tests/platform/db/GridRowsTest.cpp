// A grid's working table kept in step with the structs of its rows through
// a mapping: the fields it defines, the rows it fills and reads back.

#include "platform/db/GridRows.h"
#include "platform/db/Values.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Nota {
    QString NoNota;
    db::Currency Nilai;
    double Jml = 0;
};

// A grid's own mapping: a figure of the row beside its members.
const db::Mapping<Nota> &notaRow()
{
    static const db::Mapping<Nota> m({
        {u"NoNota"_s, &Nota::NoNota, 11},
        {u"Nilai"_s, &Nota::Nilai},
        {u"Jml"_s, &Nota::Jml},
        {u"Total"_s, db::FieldType::Currency},
    });
    return m;
}

TEST(GridRows, TheTableHoldsTheRowsInOrderWithWhatTheyShowBesideThemAndReadsThemBack)
{
    db::MemTable grid;
    db::defineFields(notaRow(), grid);
    ASSERT_EQ(grid.fieldCount(), 4);
    const QStringList names{u"NoNota"_s, u"Nilai"_s, u"Jml"_s, u"Total"_s};
    const std::vector<db::FieldType> types{db::FieldType::String, db::FieldType::Currency, db::FieldType::Float,
                                           db::FieldType::Currency};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.fieldName(i), names[i]);
        EXPECT_EQ(grid.fieldType(i), types[i]);
    }

    const std::vector<Nota> notes{{u"N-001"_s, db::Currency::fromInteger(1500), 2},
                                  {u"N-002"_s, db::Currency::fromInteger(250), 4}};
    db::fillRows(notaRow(), notes, grid, [&grid](const Nota &n) {
        grid.field(u"Total"_s).setValue(QVariant::fromValue(n.Nilai * db::Currency::fromDouble(n.Jml)));
    });
    ASSERT_EQ(grid.recordCount(), 2);
    EXPECT_EQ(grid.recNo(), 0); // the first row current
    EXPECT_EQ(grid.field(u"NoNota"_s).asString(), u"N-001"_s);
    EXPECT_EQ(db::values::toCurrency(grid.cell(1, 3)), db::Currency::fromInteger(1000));

    const std::vector<Nota> back = notaRow().readAll(grid);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].NoNota, u"N-002"_s);
    EXPECT_EQ(back[1].Nilai, db::Currency::fromInteger(250));
    EXPECT_EQ(back[1].Jml, 4);

    // Filled again, the table holds only the new rows: none at all here,
    // and a row left half-typed goes with the old ones.
    grid.append();
    db::fillRows(notaRow(), std::vector<Nota>{}, grid);
    EXPECT_EQ(grid.recordCount(), 0);
    EXPECT_EQ(grid.state(), db::Dataset::State::Browse);
}

} // namespace
