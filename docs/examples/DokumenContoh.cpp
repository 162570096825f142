#include "DokumenContoh.h"

#include "platform/db/Connection.h"
#include "platform/db/TableRegistry.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace contoh {

const db::Table &DokumenHeader()
{
    static const db::Table t(u"tr_contoh_m"_s, {
        {u"NoDok"_s, db::FieldType::String, 11, db::Column::Key},
        {u"Tgl"_s, db::FieldType::Date},
        {u"Keterangan"_s, db::FieldType::String, 50},
    });
    return t;
}
VELMORA_TABLE(DokumenHeader);

const db::Table &DokumenLine()
{
    static const db::Table t(u"tr_contoh_d"_s, {
        {u"NoDok"_s, db::FieldType::String, 11, db::Column::Key},
        {u"Item"_s, db::FieldType::Integer, 0, db::Column::Key},
        {u"KodeBrg"_s, db::FieldType::String, 20},
        {u"Jml"_s, db::FieldType::Float},
    });
    return t;
}
VELMORA_TABLE(DokumenLine);

DokumenResult saveDokumen(db::Connection &connection, const DokumenHeaderRow &header,
                          const std::vector<DokumenLineRow> &lines, const std::function<bool(const QString &)> &confirm)
{
    if (header.NoDok.trimmed().isEmpty())
        return {DokumenResult::Refused, u"No Dokumen masih kosong ..!"_s, u"dbNoDok"_s};
    if (lines.empty())
        return {DokumenResult::Refused, u"Detail Dokumen %1 masih kosong ..!"_s.arg(header.NoDok), u"grid"_s};
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].KodeBrg.trimmed().isEmpty() || lines[i].Jml <= 0)
            return {DokumenResult::Refused, u"Baris %1 Dokumen %2 belum lengkap ..!"_s.arg(i + 1).arg(header.NoDok),
                    u"grid"_s};
    if (!confirm(u"Simpan Dokumen %1 ..?"_s.arg(header.NoDok)))
        return {DokumenResult::Declined, {}, {}};

    db::Transaction tx(connection);
    const auto headerValue = [&](const db::Column &c) -> QVariant {
        if (c.name == u"NoDok") return header.NoDok;
        if (c.name == u"Tgl") return header.Tgl;
        return header.Keterangan;
    };
    if (DokumenHeader().exists(connection, {header.NoDok}))
        DokumenHeader().update(connection, headerValue);
    else
        DokumenHeader().insert(connection, headerValue);
    connection.exec(u"DELETE FROM tr_contoh_d WHERE NoDok = "_s + connection.quote(header.NoDok));
    for (size_t i = 0; i < lines.size(); ++i)
        DokumenLine().insert(connection, [&](const db::Column &c) -> QVariant {
            if (c.name == u"NoDok") return header.NoDok;
            if (c.name == u"Item") return int(i + 1);
            if (c.name == u"KodeBrg") return lines[i].KodeBrg;
            return lines[i].Jml;
        });
    tx.commit();
    return {};
}

} // namespace contoh
