// Every table description of the program is registered, and every one holds
// what the demo branch's schema holds: each described column exists there
// with the type, the text size and the key it is described with.

#include "app/Dmodul.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/TableRegistry.h"

#include "support/TestDatabase.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The server's column types each field type is stored in.
const std::map<db::FieldType, QStringList> kStoredAs{
    {db::FieldType::String, {u"varchar"_s, u"char"_s, u"text"_s, u"mediumtext"_s, u"longtext"_s}},
    {db::FieldType::Integer, {u"int"_s, u"smallint"_s, u"tinyint"_s, u"mediumint"_s, u"bigint"_s}},
    {db::FieldType::Float, {u"double"_s, u"float"_s}},
    {db::FieldType::Currency, {u"decimal"_s}},
    {db::FieldType::Date, {u"date"_s}},
    {db::FieldType::DateTime, {u"datetime"_s, u"timestamp"_s}},
    {db::FieldType::Time, {u"time"_s}},
    {db::FieldType::Boolean, {u"tinyint"_s, u"bit"_s}},
    {db::FieldType::Blob, {u"blob"_s, u"longblob"_s, u"varbinary"_s, u"binary"_s}},
};

// The columns whose description names another type than the one they are
// stored in, each with the type it is stored in: amounts described as
// Currency in DOUBLE columns, quantities as Float in DECIMAL ones, dates as
// Date in DATETIME columns and the other way round. Their values are written
// as the description's literals today, which the server converts; a
// description that moves onto the stored type leaves this list.
const std::map<QString, QString> kDescribedOtherwise{
    {u"tr_beli_m.TglBeli"_s, u"datetime"_s},
    {u"tr_beli_m.TglJT"_s, u"datetime"_s},
    {u"tr_bayarbelimaklon_d.TglJT"_s, u"datetime"_s},
    {u"tr_bayarbelimaklon_m.TglBayarB"_s, u"datetime"_s},
    {u"tr_buanggd_d.Harga"_s, u"double"_s},
    {u"tr_buanggd_m.TglBuangGd"_s, u"datetime"_s},
    {u"tr_koreksistc_d.Harga"_s, u"double"_s},
    {u"tr_koreksistc_m.Nilai"_s, u"double"_s},
    {u"tr_pindahgd_d.HargaAVG"_s, u"double"_s},
    {u"tr_pindahgd_d.HargaJual"_s, u"double"_s},
    {u"tr_pindahgd_d.TotalAVG"_s, u"double"_s},
    {u"tr_pindahgd_d.TotalJual"_s, u"double"_s},
    {u"tr_pindahgd_m.TglPindahGd"_s, u"datetime"_s},
    {u"tr_pindahgd_m.TotAVG"_s, u"double"_s},
    {u"tr_pindahgd_m.TotJual"_s, u"double"_s},
    {u"tr_retbeli_d.Harga"_s, u"double"_s},
    {u"tr_retbeli_m.DiscRp"_s, u"double"_s},
    {u"tr_retbeli_m.ExRate"_s, u"double"_s},
    {u"tr_retbeli_m.Nilai"_s, u"double"_s},
    {u"tr_retbeli_m.PPNRps"_s, u"double"_s},
    {u"tr_retbeli_m.Sisa"_s, u"double"_s},
    {u"tr_retbeli_m.Tambahan"_s, u"double"_s},
    {u"tr_retbeli_m.TglRetB"_s, u"date"_s},
    {u"tr_retjual_d.Jml"_s, u"decimal"_s},
    {u"tr_retjual_d.Konv"_s, u"decimal"_s},
    {u"tr_retjual_m.PPN"_s, u"decimal"_s},
};

// The tables the sources describe: the names of every "db::Table t(u"...")
// and "db::RecordTable<...> t(u"..."), and of every VELMORA_RECORD_TABLE and
// VELMORA_COLUMN_TABLE.
QSet<QString> describedInSources()
{
    const QString root = testsupport::sourcePath(u"src"_s);
    const QRegularExpression description(uR"re((?:db::(?:Record)?Table(?:<\w+>)? t\(|VELMORA_RECORD_TABLE\(\w+,\s*\w+,\s*|VELMORA_COLUMN_TABLE\(\w+,\s*)u"(\w+)"_s)re"_s);
    QSet<QString> names;
    QDirIterator it(root, {u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = description.globalMatch(text); m.hasNext();)
            names << m.next().captured(1);
    }
    return names;
}

TEST(TableSchema, EveryDescriptionIsRegistered)
{
    QSet<QString> registered;
    for (db::TableDescription d : db::registeredTables())
        registered << d().name();
    for (const QString &name : describedInSources())
        EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is described but not registered";
}

TEST(TableSchema, EveryDescriptionHoldsWhatTheDemoBranchHolds)
{
    const QString database = testsupport::createScratchDatabase(u"schema"_s);
    const testsupport::ScriptRun run = testsupport::loadDemo(database);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    db::Connection c(testsupport::paramsFor(database));
    // A table of the shared database is looked for there (the demo branch
    // joined the tests' shared database).
    app::TDmodul::setDefaultSharedDatabase(testsupport::sharedDatabase());
    db::Query q(c, u"SELECT DATA_TYPE, IFNULL(CHARACTER_MAXIMUM_LENGTH, 0), COLUMN_KEY FROM information_schema.COLUMNS"
                   " WHERE TABLE_SCHEMA = IF(IFNULL(:s, '') = '', DATABASE(), :s) AND TABLE_NAME = :t AND COLUMN_NAME = :c"_s);
    for (db::TableDescription d : db::registeredTables()) {
        const db::Table &table = d();
        q.bind(u"s"_s, table.database());
        for (const db::Column &col : table.columns()) {
            if (!col.stored())
                continue; // a display field of the working record
            const std::string where = (table.name() + u'.' + col.name).toStdString();
            q.bind(u"t"_s, table.name());
            q.bind(u"c"_s, col.name);
            q.open();
            if (q.isEmpty()) {
                ADD_FAILURE() << where << " is not in the schema";
                continue;
            }
            const QString type = q.field(0).asString().toLower();
            const auto known = kDescribedOtherwise.find(table.name() + u'.' + col.name);
            if (known != kDescribedOtherwise.end())
                EXPECT_EQ(type, known->second) << where;
            else
                EXPECT_TRUE(kStoredAs.at(col.type).contains(type)) << where << " is stored as " << type.toStdString();
            if (type == u"varchar" || type == u"char")
                EXPECT_EQ(col.size, int(q.field(1).asInteger())) << where;
            else
                EXPECT_EQ(col.size, 0) << where;
            EXPECT_EQ(col.is(db::Column::Key), q.field(2).asString() == u"PRI") << where;
        }
    }
}

} // namespace
