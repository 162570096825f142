/*
 * Reads the AutoJurnal settings, asks the chart of the year about each account code, and turns
 * missing or unknown accounts into text lines. The chart queries are posted together and collected
 * in one go, then judged in two passes: the required accounts first, then whatever else the branch
 * has filled in. autoJurnalWarning() wraps the lines into one message.
 */
#include "app/AutoJurnalCheck.h"

#include "app/SetupTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace app {

QStringList autoJurnalProblems(db::Connection &connection, int year)
{
    static const QStringList required = {u"Hpp"_s,          u"Kas"_s,          u"PendapatanDiskon"_s,
                                         u"PersediaanBarang"_s, u"PendapatanPenjualan"_s, u"PendapatanLain"_s,
                                         u"BebanBarangRusak"_s, u"MasterSupplier"_s, u"MasterCustomer"_s};

    // the first row of each subgroup counts, as every reader takes it; the
    // chart is asked about each in one round trip
    struct Row {
        QString code;
        bool known = false;
    };
    // The map finds a subgroup in any case, while order keeps its stored spelling and the reading
    // sequence. order[i] and charts[i] belong together, so both must grow in the same step.
    std::map<QString, Row> rows; // by subgroup, ignoring case
    QStringList order;
    std::vector<std::unique_ptr<db::Query>> charts;
    for (const SetupTable::Row &setting : SetupTable(connection).rows({u"AutoJurnal"_s})) {
        const QString key = setting.subgroup.toLower();
        if (rows.count(key))
            continue;
        // EXISTS returns a row even for an unknown code, so each query has an answer to read. The
        // server trims the code, and a value of blanks comes back empty.
        auto chart = std::make_unique<db::Query>(connection, u"SELECT TRIM(:kode) AS Kode, EXISTS (SELECT 1 FROM mperkiraan p"
                                                             " WHERE p.Tahun = :tahun AND p.Kode_perk = TRIM(:kode)) AS Ada"_s);
        chart->bind(u"tahun"_s, year);
        chart->bind(u"kode"_s, setting.text);
        chart->postOpen();
        charts.push_back(std::move(chart));
        // Reserves the key before the answer is there, so that a repeated subgroup is skipped
        // above.
        rows[key] = {};
        order.append(setting.subgroup);
    }
    // Has to come before the loop below, which reads the results of the posted queries.
    connection.finishPosted();
    for (qsizetype i = 0; i < order.size(); ++i) {
        db::Query &chart = *charts[size_t(i)];
        rows[order[i].toLower()] = {chart.field(u"Kode"_s).asString(), chart.field(u"Ada"_s).asInteger() == 1};
    }
    if (rows.empty())
        return {};
    const auto aktif = rows.find(u"aktif"_s);
    // Only a stored N or n switches the check off; without an "Aktif" row it goes on.
    if (aktif != rows.end() && aktif->second.code.compare(u"N"_s, Qt::CaseInsensitive) == 0)
        return {};

    auto problem = [year](const QString &sub) {
        return u"Akun AutoJurnal '%1' belum diisi / tidak ada di perkiraan tahun %2"_s.arg(sub).arg(year);
    };
    QStringList problems;
    for (const QString &sub : required) {
        const auto it = rows.find(sub.toLower());
        if (it == rows.end() || it->second.code.isEmpty() || !it->second.known)
            problems.append(problem(sub));
    }
    for (const QString &sub : order) {
        // "Aktif" is a switch and not an account, and the required ones were judged in the first
        // pass.
        if (sub.compare(u"Aktif"_s, Qt::CaseInsensitive) == 0
            || required.contains(sub, Qt::CaseInsensitive))
            continue;
        const Row &row = rows[sub.toLower()];
        // An optional account may stay empty; it is a problem only when filled with a code the
        // chart lacks.
        if (!row.code.isEmpty() && !row.known)
            problems.append(problem(sub));
    }
    return problems;
}

QString autoJurnalWarning(db::Connection &connection, int year)
{
    const QStringList problems = autoJurnalProblems(connection, year);
    if (problems.isEmpty())
        return {};
    return u"Setting AutoJurnal belum sesuai dengan perkiraan tahun %1:\n"_s.arg(year) + problems.join(u'\n')
           + u"\nJurnal otomatis dokumen yang memakai akun tersebut akan ditolak ..!"_s;
}

} // namespace app
