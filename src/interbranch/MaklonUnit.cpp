#include "interbranch/MaklonUnit.h"

#include "interbranch/MaklonStore.h"
#include "interbranch/MutasiCabangStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace interbranch {

void MaklonUnit::receive(const QString &noJualMaklon, const QString &user)
{
    db::Query q(m_connection, u"UPDATE %1 SET Diterima = 'Ya', UserIDPenerima = :User WHERE NoJualMaklon = :No"_s.arg(
                                  shared(u"tr_jualmaklon_m"_s)));
    q.bind(u"User"_s, user);
    q.bind(u"No"_s, noJualMaklon);
    q.exec();
}

QString MaklonUnit::sendBack(const QString &branch, const QString &noPO, const QDate &date,
                             const std::vector<Line> &lines)
{
    db::Transaction tx(m_connection);
    db::Query n(m_connection, u"SELECT UUID() AS UID, %1('JM', :Tgl, 'No Jual Maklon dari DSV', NULL) AS NoBaru"_s.arg(
                                  shared(u"NoBaru"_s)));
    n.bind(u"Tgl"_s, date.toString(u"yyyy-MM-dd"_s));
    n.open();
    const QString uid = n.field(u"UID"_s).asString();
    const QString number = n.field(u"NoBaru"_s).asString();
    db::Currency nilai;
    for (const Line &l : lines)
        nilai += l.HargaAvg * l.Jml;
    db::Query h(m_connection,
                u"INSERT INTO %1 (NoJualMaklon, CabangAsal, CabangTujuan, NoPOMaklon, TglJualMaklon, Nilai, UID,"
                u" UserIDPengirim, Diterima, KodeGD) VALUES (:No, 'DSV', :Cabang, :PO, :Tgl, :Nilai, :UID, 'dsv', 'Tidak', 'GD')"_s
                    .arg(shared(u"tr_jualmaklon_m"_s)));
    h.bind(u"No"_s, number);
    h.bind(u"Cabang"_s, branch);
    h.bind(u"PO"_s, noPO);
    h.bind(u"Tgl"_s, date);
    h.bind(u"Nilai"_s, nilai);
    h.bind(u"UID"_s, uid);
    h.exec();
    db::Query d(m_connection,
                u"INSERT INTO %1 (NoJualMaklon, ItemJualMaklon, NoPOMaklon, KodeBrg, NamaBrg, KodeBrgJadi, NamaBrgJadi,"
                u" HargaAvg, Harga, HargaJual, Jml, Satuan, Total, UID, KodeGD) VALUES (:No, :Item, :PO, :Kode, :Nama,"
                u" :Jadi, :NamaJadi, :Avg, :Avg, :Jual, :Jml, :Satuan, :Total, :UID, 'GD')"_s.arg(shared(u"tr_jualmaklon_d"_s)));
    int item = 0;
    for (const Line &l : lines) {
        d.bind(u"No"_s, number);
        d.bind(u"Item"_s, ++item);
        d.bind(u"PO"_s, noPO);
        d.bind(u"Kode"_s, l.KodeBrg);
        d.bind(u"Nama"_s, l.NamaBrg);
        d.bind(u"Jadi"_s, l.KodeBrgJadi);
        d.bind(u"NamaJadi"_s, l.NamaBrgJadi);
        d.bind(u"Avg"_s, l.HargaAvg);
        d.bind(u"Jual"_s, l.HargaJual);
        d.bind(u"Jml"_s, l.Jml);
        d.bind(u"Satuan"_s, l.Satuan);
        d.bind(u"Total"_s, l.HargaAvg * l.Jml);
        d.bind(u"UID"_s, uid);
        d.exec();
    }
    tx.commit();
    return number;
}

} // namespace interbranch
