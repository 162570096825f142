#include "app/LineTyping.h"

#include "app/DocumentForm.h"

#include "platform/db/MemTable.h"

#include "support/FormTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A document form whose lines route the item code and the unit to handlers
// that note what they saw.
class TFBarisUji : public app::DocumentForm {
public:
    explicit TFBarisUji(QWidget *parent = nullptr) : app::DocumentForm(parent)
    {
        for (const QString &f : {u"KodeBrg"_s, u"Satuan"_s, u"Keterangan"_s})
            lines.addField(f, db::FieldType::String);
        app::onLineTyped(*this, lines,
                         {{u"KodeBrg"_s, [this] { seen << u"kode:"_s + lines.field(u"KodeBrg"_s).asString(); }},
                          {u"Satuan"_s, [this] { seen << u"satuan:"_s + lines.field(u"Satuan"_s).asString(); }}});
    }

    db::MemTable lines;
    QStringList seen;
};

class LineTypingTest : public testsupport::FormTest {};

TEST_F(LineTypingTest, EachFieldRunsItsOwnHandlerOnlyWhenTheUserChangesIt)
{
    TFBarisUji f;
    f.lines.append();
    f.lines.field(u"KodeBrg"_s).setValue(u"A01"_s);
    f.lines.field(u"Keterangan"_s).setValue(u"tanpa handler"_s);
    f.lines.field(u"Satuan"_s).setValue(u"PCS"_s);
    {
        const auto filling = f.fillingLines();
        f.lines.field(u"KodeBrg"_s).setValue(u"B02"_s);
    }
    {
        const auto loading = f.loadingDocument();
        f.lines.field(u"Satuan"_s).setValue(u"BOX"_s);
    }
    f.lines.field(u"KodeBrg"_s).setValue(u"C03"_s);
    EXPECT_EQ(f.seen, (QStringList{u"kode:A01"_s, u"satuan:PCS"_s, u"kode:C03"_s}));
}

TEST_F(LineTypingTest, APickedCodeIsEnteredAsTypedOnTheLineAPickFills)
{
    TFBarisUji f;
    // An empty grid: the pick starts the first line.
    app::enterPicked(f.lines, u"KodeBrg"_s, u"A01"_s);
    // A line being typed without its code takes the next pick.
    f.lines.append();
    f.lines.field(u"Keterangan"_s).setValue(u"diketik"_s);
    app::enterPicked(f.lines, u"KodeBrg"_s, u"B02"_s);
    // After a filled line the pick adds one.
    app::enterPicked(f.lines, u"KodeBrg"_s, u"C03"_s);

    EXPECT_EQ(f.lines.state(), db::Dataset::State::Browse);
    ASSERT_EQ(f.lines.recordCount(), 3);
    const int kode = f.lines.fieldIndex(u"KodeBrg"_s);
    EXPECT_EQ(f.lines.cell(0, kode).toString(), u"A01"_s);
    EXPECT_EQ(f.lines.cell(1, kode).toString(), u"B02"_s);
    EXPECT_EQ(f.lines.cell(1, f.lines.fieldIndex(u"Keterangan"_s)).toString(), u"diketik"_s);
    EXPECT_EQ(f.lines.cell(2, kode).toString(), u"C03"_s);
    EXPECT_EQ(f.seen, (QStringList{u"kode:A01"_s, u"kode:B02"_s, u"kode:C03"_s}));
}

} // namespace
