/*
 * Runs the registered minimum-price export against a small seeded branch and reads the workbook it
 * opens back through the xlsx reader. Registration has to come first, since the action is looked
 * up by name in the form registry. The sheet is then flattened to strings, so the header, the row
 * filter and the cell values can each be compared in one step.
 */
#include "admin/Register.h"
#include "app/FormRegistry.h"
#include "platform/xlsx/Reader.h"

#include "support/MasterFormTest.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class ImportFormsTest : public testsupport::MasterFormTest {
protected:
    ImportFormsTest() : MasterFormTest(u"ximpform"_s) {}
    void prepareBranch() override
    {
        // B02 names a group GX that has no row in tm_golongan, and B03 is inactive. The first must
        // still be exported with an empty group name, the second must not appear.
        branch->exec(u"DELETE FROM tm_barang; DELETE FROM tm_golongan; "
                     "INSERT INTO tm_golongan (KodeGol, NamaGol) VALUES ('G1', 'Semen'); "
                     "INSERT INTO tm_barang (KodeBrg, NamaBrg, KodeGol, Aktif, HargaMinim, HargaMinim1, HargaMinim2, "
                     "HargaMinim3, HargaMinim4, HargaMinim5) VALUES "
                     "('B01', 'Semen 50kg', 'G1', 'Y', 1500.5, 1, 2, 3, 4, 5), "
                     "('B02', 'Paku', 'GX', 'Y', 0, 0, 0, 0, 0, 10), "
                     "('B03', 'Lama', 'G1', 'T', 9, 9, 9, 9, 9, 9)"_s);
    }
};

TEST_F(ImportFormsTest, ExportOfMinimumPricesListsTheActiveItemsAsTheImportReadsThem)
{
    admin::registerImportForms();
    const app::FormRegistry::Action exportPrices = app::FormRegistry::action(u"ExportHargaLockBarang1Click"_s);
    ASSERT_TRUE(exportPrices);
    exportPrices();

    ASSERT_EQ(openedFiles().size(), 1);
    const xlsx::SheetData sheet = xlsx::Reader(openedFiles().first()).sheet(0);
    QStringList header;
    for (int col = 0; col < sheet.columnCount; ++col)
        header << sheet.cell(0, col).value.toString();
    EXPECT_EQ(header, (QStringList{u"KodeBrg"_s, u"NamaBrg"_s, u"NamaGol"_s, u"MinimDefault"_s, u"MinimArea1"_s,
                                   u"MinimArea2"_s, u"MinimArea3"_s, u"MinimArea4"_s, u"MinimArea5"_s}));
    // One header row plus the two active items.
    ASSERT_EQ(sheet.rowCount, 3);
    QStringList rows;
    for (int row = 1; row < sheet.rowCount; ++row) {
        QStringList cells;
        for (int col = 0; col < sheet.columnCount; ++col) {
            const xlsx::Cell &cell = sheet.cell(row, col);
            // Numeric cells go through the number, so 1500.5 compares as "1500.5".
            cells << (cell.type == xlsx::CellType::Number ? QString::number(cell.number) : cell.value.toString());
        }
        rows << cells.join(u'|');
    }
    // Sorted, so the check does not depend on the order of the export.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"B01|Semen 50kg|Semen|1500.5|1|2|3|4|5"_s, u"B02|Paku||0|0|0|0|0|10"_s}));
    for (const QString &file : openedFiles())
        QFile::remove(file);
}

} // namespace
